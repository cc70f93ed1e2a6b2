#pragma once
// The simulated host: loads bundles as the real host does, serves the add-on interface through
// its function table, keeps the project with its undo steps, and journals every call.
// Only one Host exists at a time; the table's functions act on it.
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "HostBinding.hpp"
#include "HostRuntime.hpp"
#include "Project.hpp"

namespace hostsim {

struct HostOptions {
    // Special folder 7, the host's user data folder; made when missing. Empty: a fresh
    // temporary folder that the host removes when it ends.
    std::string dataFolder;
    // The new project's embedded library folder; made when missing. Empty: a fresh temporary
    // folder that the host removes when it ends.
    std::string libraryFolder;
};

struct MenuRegistration {
    std::string addOn;  // bundle name
    GSResID menuList = 0;
    GSResID promptList = 0;
    APIMenuCodeID position = 0;
    GSFlags flags = 0;
    std::vector<std::string> texts;    // the menu's string list (title, then items)
    std::vector<std::string> prompts;  // the prompt list, when one was given
    APIMenuCommandProc* handler = nullptr;
};

struct UndoStep {
    std::string name;
    Project before;
};

struct LoadedAddOn {
    std::string bundleName;  // the bundle folder's name without ".bundle"
    std::string bundlePath;
    void* library = nullptr;
    GSResModule resModule = 0;
    HostAddOnDescription description;
    API_AddonType type = APIAddon_DontRegister;
    std::string name;
    std::string descriptionText;
    GSErrCode registerResult = 0;
    GSErrCode initializeResult = 0;
};

struct LoadResult {
    bool loaded = false;
    std::string error;  // why nothing was loaded: one line
};

// ---- The object tool, the toolbox and the object settings dialog (Dialogs.cpp) ----

// What the user does in one object settings dialog: cancel, or confirm the library part at `libInd`
// (0: the part the dialog opened with). A cancelled dialog may still leave a new parameter handle
// in the record (`leaveParameters`), as hosts are free to.
struct ObjectSettingsAnswer {
    bool confirm = false;
    Int32 libInd = 0;
    bool leaveParameters = false;
};

// One object settings dialog as it opened.
struct ObjectSettingsOpening {
    API_ElemTypeID type = API_ZombieElemID;
    std::string text;  // the record's text field as the host read it
};

// The parameter handles the host handed out and nobody has disposed of yet. Those left when the
// host ends are released then, so that a leak shows in the count and not in the process.
class ParameterHandles {
public:
    ParameterHandles() = default;
    ParameterHandles(const ParameterHandles&) = delete;
    ParameterHandles& operator=(const ParameterHandles&) = delete;
    ~ParameterHandles();

    // A new handle holding these parameters.
    API_AddParType** Make(const std::vector<API_AddParType>& parameters);
    // The parameters a live handle holds; none for a handle the host does not know.
    std::vector<API_AddParType> Read(API_AddParType** handle) const;
    bool IsLive(API_AddParType** handle) const { return live_.count(handle) != 0; }
    void Release(API_AddParType** handle);
    Int32 Count() const { return static_cast<Int32>(live_.size()); }

private:
    std::set<API_AddParType**> live_;
};

class Host {
public:
    explicit Host(HostOptions options = {});
    ~Host();
    // For a process that ends right after: unloads the add-ons and removes the host's own folders as
    // the destructor does, but leaves the project, its undo steps and the index to the end of the
    // process instead of freeing a large project attribute by attribute. The host then holds an
    // empty project.
    void EndForExit();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Loads every bundle ("NAME.bundle/NAME.so") of the folder: binding, the environment check,
    // interface registration and initialisation. A bundle built for another host version is
    // refused before any of its entry points runs.
    LoadResult Load(const std::string& addOnFolder);
    // Calls the data release of every loaded add-on and unloads it.
    void UnloadAll();

    // Runs what choosing an item of a menu runs. Answers the handler's result, or
    // APIERR_BADID when no handler serves the menu.
    GSErrCode RunMenuCommand(GSResID menuList, Int32 item);
    // Undoes the last undoable command; APIERR_UNDOEMPTY when there is none.
    GSErrCode Undo();

    // Binds glue linked into this process to the host, as the loader binds a bundle's glue.
    GSErrCode BindInProcess(HostBindFunction bind, const std::string& bundlePath, GSResModule resModule);

    // Whoever changes the project through this reference makes the host rebuild its index. As the
    // reference may be kept and used later, from then on every call checks that the project still
    // has the attribute and folder counts the index was built from; a change that keeps the counts
    // (a rename, a new GUID) made later through a kept reference must call GetProject again.
    Project& GetProject()
    {
        indexDirty_ = true;
        definitionsDirty_ = true;
        projectHandedOut_ = true;
        return project_;
    }
    const Project& CurrentProject() const { return project_; }
    // Replaces the project, as opening a project file does.
    void OpenProject(Project project);
    const std::string& LibraryFolder() const { return libraryFolder_; }
    const std::vector<MenuRegistration>& Menus() const { return menus_; }
    const std::vector<UndoStep>& UndoSteps() const { return undoSteps_; }
    const std::vector<LoadedAddOn>& AddOns() const { return addOns_; }
    const std::string& DataFolder() const { return dataFolder_; }
    bool KeepInMemoryRequested() const { return keepInMemory_; }

    host::Journal& GetJournal() { return host::TheJournal(); }
    host::FaultPlan& GetFaultPlan() { return host::TheFaultPlan(); }
    host::AlertAnswers& GetAlertAnswers() { return host::TheAlertAnswers(); }

    // The host's function table, as handed to every bundle.
    static const HostFunctionTable& FunctionTable();
    // The host that is running; the table's functions act on it.
    static Host& Current();
    // Why a fault planned for `name` could never fire in this host; empty when `name` is one of
    // this version's host functions or a class-library operation.
    static std::string WhyNoFaultTarget(const std::string& name);

    // ---- Services behind the function table ----
    GSErrCode RegisterMenu(short menuList, short promptList, APIMenuCodeID position, GSFlags flags);
    GSErrCode InstallMenuHandler(short menuList, APIMenuCommandProc* handler);
    GSErrCode GetSpecialFolder(const API_SpecFolderID* folder, IO::Location* location);
    GSErrCode CallUndoableCommand(const GS::UniString& name, const APICommand& command);
    GSErrCode WriteReport(const char* format, Int32 withDialog, va_list arguments);
    GSErrCode KeepInMemory(bool keep);
    // The display name of an element type; a type the host does not name gives APIERR_BADPARS and
    // leaves `name` as it was.
    GSErrCode GetElemTypeName(API_ElemTypeID type, GS::UniString* name) const;
    // Changing services call this first: outside an undoable command they are refused.
    GSErrCode RequireUndoScope() const;

    // Classification systems and property definitions (ClassificationAndProperties.cpp). The list
    // calls append to the caller's array; a failed call changes and fills nothing.
    GSErrCode GetClassificationSystems(GS::Array<API_ClassificationSystem>& systems) const;
    GSErrCode CreateClassificationSystem(API_ClassificationSystem& system);
    GSErrCode GetClassificationSystemRootItems(const API_Guid& systemGuid,
                                               GS::Array<API_ClassificationItem>& items) const;
    GSErrCode CreateClassificationItem(API_ClassificationItem& item, const API_Guid& systemGuid,
                                       const API_Guid& parentGuid, const API_Guid& nextItemGuid);
    GSErrCode GetPropertyGroups(GS::Array<API_PropertyGroup>& groups) const;
    GSErrCode GetPropertyGroup(API_PropertyGroup& group) const;
    GSErrCode CreatePropertyGroup(API_PropertyGroup& group);
    GSErrCode GetPropertyDefinitions(const API_Guid& groupGuid, GS::Array<API_PropertyDefinition>& definitions) const;
    GSErrCode CreatePropertyDefinition(API_PropertyDefinition& definition);
    GSErrCode ChangePropertyDefinition(const API_PropertyDefinition& definition);
    // Imports the groups and definitions of a property XML text (see PropertyXml.hpp): all or nothing.
    GSErrCode ImportProperties(const GS::UniString& propertyXml,
                               API_PropertyDefinitionNameConflictResolutionPolicy policy);

    // Attributes, attribute folders, priorities and libraries (Attributes.cpp). Records are read by
    // type and index, by GUID, or by type and name; the list calls append to the caller's array.
    GSErrCode GetAttribute(API_Attribute* attribute);
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    GSErrCode GetAttributeCount(API_AttrTypeID type, API_AttributeIndex* count);
#else
    GSErrCode GetAttributesByType(API_AttrTypeID type, GS::Array<API_Attribute>& attributes);
    GSErrCode GetPenCount(UInt32& count) const;
    GSErrCode GetPen(API_Pen& pen) const;
#endif
    // A composite is made and changed only with its skins and contour lines (the extended calls);
    // the plain calls refuse it.
    GSErrCode CreateAttribute(API_Attribute* attribute, API_AttributeDef* defs);
    GSErrCode ModifyAttribute(API_Attribute* attribute, API_AttributeDef* defs);
    // The definitions: new handles (and a profile's image) that only the dispose calls release. A
    // type without such a definition answers none; an attribute marked unreadable answers an error.
    GSErrCode GetAttributeDefinition(API_AttrTypeID type, API_AttributeIndex index, API_AttributeDef* defs);
    GSErrCode GetAttributeDefinitionExt(API_AttrTypeID type, API_AttributeIndex index, API_AttributeDefExt* defs);
    // Profile images handed out by GetAttributeDefinitionExt and not yet disposed of.
    Int32 LiveProfileImageCount() const
    {
        return liveProfileImages_;
    }
    GSErrCode DisposeAttributeDefs(API_AttributeDef* defs);
    GSErrCode CreateAttributeExt(API_Attribute* attribute, API_AttributeDefExt* defs);
    GSErrCode ModifyAttributeExt(API_Attribute* attribute, API_AttributeDefExt* defs);
    GSErrCode DisposeAttributeDefsExt(API_AttributeDefExt* defs);
    GSErrCode AddAttributeClassificationItem(const API_Attr_Head& head, const API_Guid& itemGuid);
    GSErrCode GetAttributePropertyValue(const API_Attr_Head& head, const API_Guid& definitionGuid,
                                        API_Property& property);
    GSErrCode SetAttributeProperty(const API_Attr_Head& head, const API_Property& property);
    // Deletion: the attribute a head names, or the attributes of a type at the indexes given (up to
    // host 25 in a host memory block of whole indexes, with a head that gives the type). All or
    // nothing: an index that names no attribute deletes none.
    GSErrCode DeleteAttribute(const API_Attr_Head& head);
#if HOST_HAS_INDEX_LIST_DELETION
    GSErrCode DeleteAttributes(API_AttrTypeID type, const GS::Array<API_AttributeIndex>& indexes);
#else
    GSErrCode DeleteAttributes(const API_Attr_Head& head, GSConstPtr indexBlock);
#endif
    GSErrCode GetAttributeFolderContent(const API_AttributeFolder& folder, API_AttributeFolderContent& content);
    GSErrCode CreateAttributeFolder(API_AttributeFolder& folder);
    GSErrCode MoveAttributes(const GS::Array<API_AttributeFolder>& folders, const GS::Array<API_Guid>& attributeIds,
                             const API_AttributeFolder& target);
    // Element priority = 2 * UI priority + 1, for UI priorities 0 to 999; others are refused.
    GSErrCode ConvertPriority(const Int32* uiPriority, Int32* elemPriority) const;
    GSErrCode ConvertElementPriority(const Int32* elemPriority, Int32* uiPriority) const;
    GSErrCode GetLibraries(GS::Array<API_LibraryInfo>* libraries, Int32* embeddedLibraryIndex) const;
    GSErrCode CopyFilesIntoLibrary(const IO::Location* folder, const GS::Array<IO::Location>* files,
                                   const bool* overwrite);
    GSErrCode RegisterLibraryPart(API_LibPart* libPart);

    // ---- The object tool, the toolbox and the object settings dialog (Dialogs.cpp) ----
    // Every library part has the sizes PartSizeA and PartSizeB and two parameters, "A" and "B",
    // holding them. The object tool starts with no library part, sizes 1 and 1 and no parameters;
    // the toolbox starts with no tool chosen.
    static constexpr double PartSizeA = 0.6;
    static constexpr double PartSizeB = 0.4;

    // The answer of the next object settings dialog; a dialog without a scripted answer is cancelled.
    void ScriptObjectSettings(ObjectSettingsAnswer answer)
    {
        objectSettingsAnswers_.push_back(answer);
    }
    const std::vector<ObjectSettingsOpening>& ObjectSettingsOpenings() const
    {
        return objectSettingsOpenings_;
    }
    const API_Element& ObjectDefaults() const
    {
        return objectDefaults_;
    }
    const std::vector<API_AddParType>& ObjectDefaultParameters() const
    {
        return objectDefaultParameters_;
    }
    const API_ToolBoxItem& ToolBoxMode() const
    {
        return toolBoxMode_;
    }
    // Parameter handles handed out and not yet disposed of.
    Int32 LiveParameterHandleCount() const
    {
        return parameterHandles_.Count();
    }

    // Only the object tool's defaults are kept: other types answer APIERR_BADPARS. A memo given to
    // GetElementDefaults receives a new handle of the defaults' parameters; one given to
    // ChangeElementDefaults with a handle makes the host keep a copy of its parameters. Only the
    // fields the mask marks change (every field without a mask).
    GSErrCode GetElementDefaults(API_Element* element, API_ElementMemo* memo);
    GSErrCode ChangeElementDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask);
    // Finds a library part by the unique identifier in the record, the text of its GUID (braces and
    // case do not matter), and writes its index and type; APIERR_BADNAME when none has it. Searches
    // by name or file name are not served.
    GSErrCode SearchLibraryPart(API_LibPart* libPart) const;
    // The part's sizes and a new handle of its parameters; APIERR_BADINDEX for an unknown index.
    GSErrCode GetLibraryPartParameters(Int32 libInd, double* a, double* b, Int32* addParNum, API_AddParType*** addPars);
    // Releases a handle the host handed out and nulls the caller's pointer; a null handle is
    // nothing to do; one the host does not know (or already released) is refused with APIERR_BADPARS.
    GSErrCode DisposeParameterHandle(API_AddParType*** addPars);
    GSErrCode GetToolBoxMode(API_ToolBoxItem* item) const;
    GSErrCode SetToolBoxMode(const API_ToolBoxItem* item);
    // Opens the dialog on the record's element type and answers what the script says: cancelled,
    // APIERR_CANCEL and the record untouched; confirmed, the object defaults with the chosen part
    // (and the record's type) in the record's element and a new handle of its parameters.
    GSErrCode OpenObjectSettings(API_ObjectSettingsPars* pars);

private:
    // The index of the project as it is now, rebuilt when the project changed behind it.
    const ProjectIndex& Index();
    GSErrCode FindAttribute(const API_Attr_Head& head, AttributeType* type, Attribute** attribute);
    // Where a property definition is, with its record once one was asked for; null when the project
    // has none with the GUID.
    struct DefinitionPlace {
        std::size_t group = 0;
        std::size_t position = 0;
        std::optional<API_PropertyDefinition> record;
    };
    DefinitionPlace* FindDefinition(const GS::Guid& guid);
    GSErrCode FindDefinitionOwner(API_AttrTypeID typeID, API_AttributeIndex index, AttributeType* type,
                                  const Attribute** attribute);
    GSErrCode DeleteAttributesAt(AttributeType type, const std::vector<Int32>& indexes);
    // Creation and modification with what either kind of call hands over beyond the record.
    GSErrCode CreateAttributeFrom(API_Attribute* attribute, const API_AttributeDef* defs,
                                  const API_AttributeDefExt* defsExt);
    GSErrCode ModifyAttributeFrom(API_Attribute* attribute, const API_AttributeDef* defs,
                                  const API_AttributeDefExt* defsExt);
    // A stamp above every stamp the project holds and every stamp handed out before.
    UInt64 NextModiTime();
    // The folder a record names, by GUID or by type and path (empty: the type's root); false when
    // there is none.
    bool ResolveFolder(const API_AttributeFolder& folder, AttributeType* type, std::vector<std::string>* path);
    // Whether nothing of the project has the GUID.
    bool IsGuidFree(const GS::Guid& guid);

    // The next GUID of the run's numbering that nothing in `project` has yet.
    GS::Guid FreshGuid(const Project& project);

    // The folder given, made when missing, or a fresh temporary one that the host owns.
    static std::string MakeFolder(const std::string& given, const char* pattern, const std::string& what, bool* owned);
    void RemoveOwnFolders();
    LoadResult LoadBundle(const std::string& bundlePath);
    void Unload(LoadedAddOn& addOn);

    HostOptions options_;
    std::string dataFolder_;
    bool ownsDataFolder_ = false;
    Project project_;
    Int32 liveProfileImages_ = 0;
    std::vector<LoadedAddOn> addOns_;
    std::vector<MenuRegistration> menus_;
    std::vector<UndoStep> undoSteps_;
    const LoadedAddOn* loading_ = nullptr;  // the add-on whose entry point runs
    std::string runningAddOn_;              // the bundle name of the add-on whose code runs; empty: none
    bool inUndoableCommand_ = false;
    bool keepInMemory_ = false;
    UInt32 nextSerial_ = 1;  // the serial of the next GUID the host makes
    std::string libraryFolder_;
    bool ownsLibraryFolder_ = false;
    ProjectIndex index_;
    bool indexDirty_ = true;
    bool projectHandedOut_ = false;  // GetProject gave the project out to be changed
    // The property definitions by GUID. Definitions are only appended in place, so a GUID missing or
    // found elsewhere means a rebuild; whatever replaces the project or changes a definition marks it dirty.
    std::unordered_map<GS::Guid, DefinitionPlace> definitionPlaces_;
    bool definitionsDirty_ = true;
    UInt64 lastModiTime_ = 0;

    // The object tool, the toolbox and the dialog (Dialogs.cpp).
    API_Element objectDefaults_ = InitialObjectDefaults();
    std::vector<API_AddParType> objectDefaultParameters_;
    API_ToolBoxItem toolBoxMode_ = {API_ZombieElemID, APIVarId_Generic};
    std::deque<ObjectSettingsAnswer> objectSettingsAnswers_;
    std::vector<ObjectSettingsOpening> objectSettingsOpenings_;
    ParameterHandles parameterHandles_;
    static API_Element InitialObjectDefaults();
};

}  // namespace hostsim
