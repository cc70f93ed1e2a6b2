#pragma once
// The host's add-on interface as a bundle sees it: records, error codes and the host functions
// of this host version. The functions are served through the table the host hands over when it
// binds the bundle (see HostBinding.hpp); the glue library linked into the bundle forwards them.
#include <cstdarg>
#include <cstring>
#include <functional>
#include <optional>

#include "API_Guid.hpp"
#include "GS/Array.hpp"
#include "GS/HashTable.hpp"
#include "GS/Optional.hpp"
#include "GS/Owner.hpp"
#include "GS/Time.hpp"
#include "GS/Types.hpp"
#include "GS/UniString.hpp"
#include "HostErrors.hpp"
#include "HostVersion.hpp"
#include "IO/Location.hpp"

// ---- Identifiers ----------------------------------------------------------------------------

// ---- Entry points ---------------------------------------------------------------------------

// What CheckEnvironment answers: whether and how the host should keep the add-on.
using API_AddonType = Int32;
constexpr API_AddonType APIAddon_DontRegister = 0;
constexpr API_AddonType APIAddon_Normal = 1;
constexpr API_AddonType APIAddon_Preload = 2;

struct API_AddOnInfo {
    GS::UniString name;
    GS::UniString description;
};

struct API_ServerApplicationInfo {
    Int32 mainVersion = HostVersion;
    Int32 releaseVersion = 0;
};

struct API_EnvirParams {
    API_AddOnInfo addOnInfo;
    API_ServerApplicationInfo serverInfo;
};

// The four entry points every add-on defines; the glue hands them to the host.
API_AddonType CheckEnvironment(API_EnvirParams* envir);
GSErrCode RegisterInterface(void);
GSErrCode Initialize(void);
GSErrCode FreeData(void);

// ---- Menus ----------------------------------------------------------------------------------

// Where the host puts a registered menu (0: the add-on's own menu; other codes name host menus).
using APIMenuCodeID = Int32;

struct API_MenuItemRef {
    short menuResID = 0;
    Int32 itemIndex = 0;  // counted from 1
};

struct API_MenuParams {
    API_MenuItemRef menuItemRef;
};

using APIMenuCommandProc = GSErrCode(const API_MenuParams* menuParams);

// ---- Environment ----------------------------------------------------------------------------

using API_EnvironmentID = Int32;
constexpr API_EnvironmentID APIEnv_GetSpecFolderID = HostFourCharCode("GSPF");

// The host's special folders; only the user data folder is offered by this host.
using API_SpecFolderID = Int32;
constexpr API_SpecFolderID API_UserDataFolderID = 7;

// ---- Commands -------------------------------------------------------------------------------

using APICommand = std::function<GSErrCode()>;

// ---- Classification -------------------------------------------------------------------------

struct API_ClassificationSystem {
    API_Guid guid = APINULLGuid;
    GS::UniString name;
    GS::UniString description;
    GS::UniString source;
    GS::UniString editionVersion;
    GSDateRecord editionDate;
};

struct API_ClassificationItem {
    API_Guid guid = APINULLGuid;
    GS::UniString id;
    GS::UniString name;
    GS::UniString description;
};

// ---- Properties -----------------------------------------------------------------------------

enum API_PropertyGroupType {
    API_PropertyStaticBuiltInGroupType = 0,
    API_PropertyDynamicBuiltInGroupType = 1,
    API_PropertyCustomGroupType = 2
};

enum API_PropertyDefinitionType {
    API_PropertyStaticBuiltInDefinitionType = 0,
    API_PropertyDynamicBuiltInDefinitionType = 1,
    API_PropertyCustomDefinitionType = 2
};

enum API_PropertyCollectionType {
    API_PropertyUndefinedCollectionType = 0,
    API_PropertySingleCollectionType = 1,
    API_PropertyListCollectionType = 2,
    API_PropertySingleChoiceEnumerationCollectionType = 3,
    API_PropertyMultipleChoiceEnumerationCollectionType = 4
};

// The type of a value, and of a variant that holds one.
enum API_VariantType {
    API_PropertyUndefinedValueType = 0,
    API_PropertyIntegerValueType = 1,
    API_PropertyRealValueType = 2,
    API_PropertyStringValueType = 3,
    API_PropertyBooleanValueType = 4,
    API_PropertyGuidValueType = 5
};

enum API_PropertyMeasureType {
    API_PropertyUndefinedMeasureType = 0,
    API_PropertyDefaultMeasureType = 1,
    API_PropertyLengthMeasureType = 2,
    API_PropertyAreaMeasureType = 3,
    API_PropertyVolumeMeasureType = 4,
    API_PropertyAngleMeasureType = 5
};

enum API_VariantStatus { API_VariantStatusNull = 0, API_VariantStatusUserUndefined = 1, API_VariantStatusNormal = 2 };

// What the host does with a definition of an imported file whose name its group already holds.
enum API_PropertyDefinitionNameConflictResolutionPolicy {
    API_ReplaceConflictingProperties = 0,
    API_SkipConflictingProperties = 1,
    API_AppendConflictingProperties = 2
};

// One value; `type` says which member holds it.
struct API_Variant {
    API_VariantType type = API_PropertyUndefinedValueType;
    Int32 intValue = 0;
    double doubleValue = 0.0;
    bool boolValue = false;
    GS::UniString uniStringValue;
    API_Guid guidValue = APINULLGuid;
};

struct API_SingleVariant {
    API_Variant variant;
};

struct API_ListVariant {
    GS::Array<API_Variant> variants;
};

// One value an enumeration definition offers: a key, the text shown for it and, optionally, a
// text that does not change with the language.
struct API_SingleEnumerationVariant {
    API_Variant keyVariant;
    API_Variant displayVariant;
    std::optional<GS::UniString> nonLocalizedValue;
};

struct API_PropertyValue {
    API_VariantStatus variantStatus = API_VariantStatusNormal;
    API_SingleVariant singleVariant;
    API_ListVariant listVariant;
};

struct API_PropertyDefaultValue {
    bool hasExpression = false;
    GS::Array<GS::UniString> propertyExpressions;
    API_PropertyValue basicValue;
};

struct API_PropertyGroup {
    API_Guid guid = APINULLGuid;
    API_PropertyGroupType groupType = API_PropertyCustomGroupType;
    GS::UniString name;
    GS::UniString description;
};

struct API_PropertyDefinition {
    API_Guid guid = APINULLGuid;
    API_Guid groupGuid = APINULLGuid;
    GS::UniString name;
    GS::UniString description;
    API_PropertyDefinitionType definitionType = API_PropertyCustomDefinitionType;
    API_PropertyCollectionType collectionType = API_PropertyUndefinedCollectionType;
    API_VariantType valueType = API_PropertyUndefinedValueType;
    API_PropertyMeasureType measureType = API_PropertyUndefinedMeasureType;
    bool canValueBeEditable = true;
    API_PropertyDefaultValue defaultValue;
    // The classification items whose elements offer the definition.
    GS::Array<API_Guid> availability;
    // The values an enumeration offers, in order.
    GS::Array<API_SingleEnumerationVariant> possibleEnumValues;
};

// A property of an element or attribute: its definition and its value.
enum API_PropertyStatus { API_Property_NotAvailable = 0, API_Property_NotEvaluated = 1, API_Property_HasValue = 2 };

struct API_Property {
    API_PropertyDefinition definition;
    API_PropertyStatus status = API_Property_NotAvailable;
    bool isDefault = true;
    API_PropertyValue value;
};

// ---- Attributes -----------------------------------------------------------------------------
// Attribute records are plain data without constructors: a caller zero-fills one (the host's
// records are memory, not objects), sets what the call asks for and hands it over. Texts the host allocates for a
// reader (a surface's texture location) belong to the reader.

// The attribute types. Their numbers differ between host versions: code uses the names.
enum API_AttrTypeID : Int32 {
    API_ZombieAttrID = 0,
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    API_PenID = 1,
#endif
    API_LayerID = HostVersion >= 27 ? 1 : 2,
    API_LinetypeID = HostVersion >= 27 ? 2 : 3,
    API_FilltypeID = HostVersion >= 27 ? 3 : 4,
    API_CompWallID = HostVersion >= 27 ? 4 : 5,
    API_MaterialID = HostVersion >= 27 ? 5 : 6,
    API_ProfileID = HostVersion >= 27   ? 8
                    : HostVersion == 26 ? 10
                                        : 11,
    API_BuildingMaterialID = HostVersion >= 27   ? 12
                             : HostVersion == 26 ? 16
                                                 : 17
};

#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
namespace ADB {
// An attribute's index within its type (from 1).
class AttributeIndex {
public:
    AttributeIndex() = default;
    constexpr explicit AttributeIndex(Int32 value) : value_(value) {}
    constexpr Int32 ToInt32() const { return value_; }
    // The index as a plain number, as the class libraries and older hosts hold it.
    constexpr Int32 ToGSAttributeIndex() const { return value_; }
    friend constexpr bool operator==(AttributeIndex left, AttributeIndex right) { return left.value_ == right.value_; }
    friend constexpr bool operator!=(AttributeIndex left, AttributeIndex right) { return !(left == right); }

private:
    Int32 value_ = 0;
};
}  // namespace ADB
using API_AttributeIndex = ADB::AttributeIndex;
// The index that names no attribute.
constexpr API_AttributeIndex APIInvalidAttributeIndex{0};
#else
using API_AttributeIndex = Int32;
#endif

struct API_RGBColor {
    double red;  // each from 0 to 1
    double green;
    double blue;
};

struct API_Coord {
    double x;
    double y;
};

struct API_Coord3D {
    double x;
    double y;
    double z;
};

// A straight segment from c1 to c2.
struct API_Sector {
    API_Coord c1;
    API_Coord c2;
};

// What every attribute record starts with. An attribute is read by its type and index, by its
// GUID, or (with neither) by its type and 8-bit name.
struct API_Attr_Head {
    API_AttrTypeID typeID;
    API_AttributeIndex index;
    GSFlags flags;
    char name[256];  // NUL-terminated, character code 0
    // When set at a creation or modification, the name in full; the host does not keep the pointer.
    GS::UniString* uniStringNamePtr;
    UInt64 modiTime;
    API_Guid guid;
};

#if HOST_HAS_PEN_ATTRIBUTE_TYPE
struct API_PenType {
    API_Attr_Head head;
    API_RGBColor rgb;
    double width;
    char description[128];
};
#else
// Host 27 reads pens with calls of their own.
struct API_Pen {
    Int16 index;
    UInt64 modiTime;
    API_RGBColor rgb;
    double width;
    char description[128];
};
#endif

// A layer's state is in its header's flags.
constexpr GSFlags APILay_Hidden = 0x0001;
constexpr GSFlags APILay_Locked = 0x0002;
constexpr GSFlags APILay_ForceToWire = 0x0010;

struct API_LayerType {
    API_Attr_Head head;
    Int32 intersectionGroup;  // elements of one group intersect each other
};

// A line type: solid (kind 0), dashed (1: dash items) or made of symbols (2: line items); the
// items are in the definition (ACAPI_Attribute_GetDef).
struct API_LinetypeType {
    API_Attr_Head head;
    Int32 kind;
    double defineScale;  // the scale the items are drawn for
    double period;       // the length of one repetition
    double height;       // the height of the symbols
    Int32 itemCount;
};

// One dash of a dashed line type: the dash, then the gap after it.
struct API_DashItems {
    double dash;
    double gap;
};

// One item of a symbol line type: its kind (1 to 9: separator, centre dot, centre line, dot, right
// angle, parallel line, line, circle, arc), where it lies in the period and its geometry.
struct API_LineItems {
    Int32 itemType;
    double itemCenterOffs;
    double itemLength;
    API_Coord itemBegPos;
    API_Coord itemEndPos;
    double itemRadius;
    double itemBegAngle;  // radians
    double itemEndAngle;
};

// A fill: a bit pattern for the screen, and for vectorial hatches its line items (in the
// definition) scaled by the two spacings.
struct API_FilltypeType {
    API_Attr_Head head;
    Int32 subType;
    UInt8 bitPattern[8];
    double xSpacing;
    double ySpacing;
    double angle;
    Int32 lineItemCount;
};

struct API_CompWallType {
    API_Attr_Head head;
    double totalThickness;
    Int16 skinCount;
};

struct API_Texture {
    IO::Location* fileLocation;  // the picture; the host copies what it points to
    bool fileLocationIsLibraryPart;
    GS::UniChar name[256];
    Int16 status;
    UInt8 statusFlags;  // further state bits of the texture, kept apart from `status`
    double xSize;       // metres
    double ySize;
    double rotation;
};

// A surface: how faces look in 3D and, with its vectorial fill, in sections.
struct API_MaterialType {
    API_Attr_Head head;
    Int32 surfaceType;
    Int16 ambientPercent;
    Int16 diffusePercent;
    Int16 specularPercent;
    Int16 transparencyPercent;
    Int16 shine;
    Int16 transparencyAttenuation;
    Int16 emissionAttenuation;
    API_RGBColor surfaceColor;
    API_RGBColor specularColor;
    API_RGBColor emissionColor;
    API_AttributeIndex vectorialFill;
    Int16 fillPen;  // the colour of the vectorial fill
    API_Texture texture;
};

struct API_ProfileType {
    API_Attr_Head head;
    bool usableAsWall;
    bool usableAsBeam;
    bool usableAsColumn;
    bool usableAsHandrail;
    bool usableAsOpeningFrame;
};
using API_ProfileAttrType = API_ProfileType;

// A read fills the texts whose pointers the caller set; a creation or modification copies them.
struct API_BuildingMaterialType {
    API_Attr_Head head;
    GS::UniString* id;
    GS::UniString* manufacturer;
    GS::UniString* description;
    Int32 connectionPriority;
    API_AttributeIndex cutFill;
    Int16 cutFillPen;
    Int16 cutFillBackgroundPen;
    API_AttributeIndex cutSurface;
    Int32 cutSurfaceSetting;
    double thermalConductivity;
    double density;
    double heatCapacity;
    double embodiedEnergy;
    double embodiedCarbon;
    bool physicalPropertiesSet;
    bool physicalPropertiesLocked;
};

// One attribute of any type; `header.typeID` says which member is meant.
union API_Attribute {
    // Zero-filled, as the host's records are before a call.
    API_Attribute() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

    API_Attr_Head header;
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    API_PenType pen;
#endif
    API_LayerType layer;
    API_LinetypeType linetype;
    API_FilltypeType filltype;
    API_CompWallType compWall;
    API_MaterialType material;
    API_ProfileType profile;
    API_BuildingMaterialType buildingMaterial;
};

// One line of a vectorial hatch, in pattern units.
struct API_FillLine {
    double spacing;    // between repeats
    double direction;  // radians
    double offsetAlongLine;
    API_Coord offset;
    Int16 partCount;
    Int32 firstPart;  // index of its first part length
};

// What an attribute holds beyond its record, in host memory handles the caller allocates and
// releases (ACAPI_DisposeAttrDefsHdls); the host copies what they hold.
// ACAPI_Attribute_GetDef answers new handles that only ACAPI_DisposeAttrDefsHdls releases.
struct API_AttributeDef {
    API_FillLine** fillLineItems;
    double** fillLineLengths;
    API_DashItems** lineTypeDashItems;  // a dashed line type's items
    API_LineItems** lineTypeLineItems;  // a symbol line type's items
};

// One skin of a composite.
struct API_CWallComponent {
    API_AttributeIndex buildingMaterial;
    Int16 framePen;
    Int16 flagBits;
    double thickness;  // metres
};

// One contour line of a composite: skins + 1 of them, outside first.
struct API_CWallLineComponent {
    API_AttributeIndex lineType;
    Int16 pen;
};

// What the extended calls read beyond the record: a composite's skins and contour lines, in host
// memory handles the caller allocates and releases (ACAPI_DisposeAttrDefsHdlsExt).
class ProfileVectorImage;  // ProfileVectorImage.hpp

// ACAPI_Attribute_GetDefExt answers new handles and a new profile image that only
// ACAPI_DisposeAttrDefsHdlsExt releases.
struct API_AttributeDefExt {
    API_CWallComponent** compositeSkins;
    API_CWallLineComponent** compositeLines;
    ProfileVectorImage* profileItems;  // a profile's image; null for other types
};

struct API_AttributeFolder {
    API_AttrTypeID typeID = API_ZombieAttrID;
    GS::Array<GS::UniString> path;  // names from the top; empty with a null GUID: the type's root
    API_Guid guid = APINULLGuid;
};

struct API_AttributeFolderContent {
    GS::Array<API_AttributeFolder> subFolders;
    GS::Array<API_Guid> attributeIds;
};

// ---- Libraries ------------------------------------------------------------------------------

struct API_LibraryInfo {
    IO::Location location;
    GS::UniString name;
    Int32 libraryType = 0;  // 4: the project's own library
};

// A library part; the searches fill one from its name, file name or unique identifier.
struct API_LibPart {
    Int32 typeID;
    Int32 index;
    GS::UniChar name[256];
    GS::UniChar fileName[256];
    char uniqueId[128];
    IO::Location* location;  // a search allocates it for the caller
};

// ---- Function codes -------------------------------------------------------------------------

using API_GoodiesID = Int32;
// Converts a user-interface priority (par1: Int32*) to an element priority (par2: Int32*).
constexpr API_GoodiesID APIAny_UI2ElemPriorityID = HostFourCharCode("U2EP");
// Converts an element priority (par1: Int32*) to a user-interface priority (par2: Int32*).
constexpr API_GoodiesID APIAny_Elem2UIPriorityID = HostFourCharCode("E2UP");
// The project's libraries (par1: GS::Array<API_LibraryInfo>*, par2: Int32* or null).
constexpr API_EnvironmentID APIEnv_GetLibrariesID = HostFourCharCode("GLIB");
// Copies files into a library folder (par1: const IO::Location* folder, par2: const
// GS::Array<IO::Location>* files, par3: const bool* overwrite).
constexpr API_EnvironmentID APIEnv_CopyFilesIntoLibraryID = HostFourCharCode("CFIL");

// ---- Elements, library parts (records the support library passes on) -----------------------
// Only what the support library hands over is modelled; the simulated host serves a few of them.
// Records with a GUID in them are zero-filled by aggregate initialisation (`API_Elem_Head head{}`).

// The element types. A few are named; the host knows many more.
enum API_ElemTypeID : Int32 {
    API_ZombieElemID = 0,
    API_WallID = 1,
    API_ColumnID = 2,
    API_BeamID = 3,
    API_WindowID = 4,
    API_DoorID = 5,
    API_ObjectID = 6,
    API_LampID = 7,
    API_SlabID = 8
};

// Tells apart elements of one type that the host builds differently (0: the generic one).
using API_ElemVariationID = Int32;
constexpr API_ElemVariationID APIVarId_Generic = 0;

// An element type as hosts 26 and 27 name it.
struct API_ElemType {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
    API_Guid classificationID;
};

// A tool of the toolbox: the element type it places and the variation of that type.
struct API_ToolBoxItem {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
};

// What every element record starts with.
struct API_Elem_Head {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
    API_Guid guid;
    Int16 floorInd;
    API_Guid layer;
};

struct API_ObjectType {
    API_Elem_Head head;
    Int32 libInd;
    API_Coord pos;
    double angle;
    double xRatio;  // the object's size along its two axes
    double yRatio;
};

// One element of any type; `header.typeID` says which member is meant.
union API_Element {
    API_Elem_Head header;
    API_ObjectType object;
};

// One parameter of a library part, in host memory handles (API_AddParType**).
struct API_AddParType {
    char name[32];
    Int32 typeID;
    double value;
};

// What the object settings dialog opens on and what it writes back: the element (its head names
// the tool), the parameter handle the dialog allocates for the caller, and a text the host reads.
struct API_ObjectSettingsPars {
    API_Element element;
    API_AddParType** addPars;
    char text[256];
};

// A change mask is an element record filled with zero bytes in which the fields to change are marked:
// ACAPI_ELEMENT_MASK_SET(mask, object, libInd) marks the object's library-part index.
#define ACAPI_ELEMENT_MASK_SET(mask, member, field) std::memset(&(mask).member.field, 0xFF, sizeof((mask).member.field))

// Whose parameters ACAPI_LibraryPart_OpenParameters opens.
struct API_ParamOwnerType {
    API_ElemTypeID typeID;
    API_ElemVariationID variationID;
    Int32 libInd;
    API_Guid guid;
};

struct API_GetParamsType {
    double a;
    double b;
    API_AddParType** params;
};

// The element a drawing primitive comes from.
struct API_PrimElemRef {
    API_ElemTypeID typeID;
    API_Guid guid;
};

struct API_PrimElement {
    Int32 primTypeID;
    API_PrimElemRef elemRef;
};

// Called for each drawing primitive of an element's shape.
using ShapePrimsProc = GSErrCode(const API_PrimElement* primElem, const void* par1, const void* par2, const void* par3);

struct API_SectElemType {
    API_ElemTypeID typeID;
    API_Guid guid;
    API_Guid parentGuid;
};

// What ACAPI_Element_SearchElementByCoord looks for, and where.
struct API_ElemSearchPars {
    API_ElemTypeID typeID;
    API_Coord loc;
    Int16 floorInd;
    API_Guid filterGuid;
};

struct API_ElemInfo3D {
    Int32 fbody;  // the element's first and last body in the 3D model
    Int32 lbody;
};

enum API_3DTypeID : Int32 { API_3DBodyID = 1, API_3DPgonID = 2, API_3DEdgeID = 3, API_3DVertID = 4 };

struct API_Component3D {
    API_3DTypeID typeID;
    Int32 index;
};

enum API_3DSightID : Int32 { APISight_ModelWindow = 1, APISight_Render = 2 };

// Data an add-on keeps with an element.
struct API_UserData {
    Int16 dataVersion;
    UInt16 platformSign;
    GSHandle dataHdl;
};

struct API_ElementMemo {
    API_Coord** coords;
    Int32** pends;
    API_AddParType** params;  // a library-part element's parameters
};

// What an element snaps to; hosts name the element type from it.
enum API_NeigID : Int32 { APINeig_None = 0, APINeig_Wall = 1, APINeig_Colu = 2, APINeig_Beam = 3 };

// The arrangement tools.
using API_ToolCmdID = Int32;
constexpr API_ToolCmdID APITool_BringToFront = HostFourCharCode("OFR0");
constexpr API_ToolCmdID APITool_BringForward = HostFourCharCode("OFR1");
constexpr API_ToolCmdID APITool_SendToBack = HostFourCharCode("OBA0");
constexpr API_ToolCmdID APITool_SendBackward = HostFourCharCode("OBA1");

// A section of a library part's file.
struct API_LibPartSection {
    Int32 sectType;  // a four-character code
    Int16 subIdent;
};

struct API_LibPartDetails {
    bool fixSize;
    bool autoHotspot;
};

// Function codes of ACAPI_Database, ACAPI_Goodies and ACAPI_Environment up to host 26; each
// names what its leading parameters are, the rest are null.
using API_DatabaseID = Int32;
// The offset of the project's coordinates (par1: API_Coord*).
constexpr API_DatabaseID APIDb_GetOffsetID = HostFourCharCode("GOFS");
// Switches the 3D window to a sight (par1: the API_3DSightID's value in place of a pointer).
constexpr API_DatabaseID APIDb_Switch3DSightID = HostFourCharCode("S3DS");
// Triangulates a polygon (par1: API_ElementMemo*, par2: API_Coord***).
constexpr API_GoodiesID APIAny_TriangulatePolyID = HostFourCharCode("TRIP");
// An element type from a neig (par1: const API_NeigID*, par2: API_ElemTypeID*).
constexpr API_GoodiesID APIAny_NeigIDToElemTypeID = HostFourCharCode("NTOE");
#if !HOST_HAS_ELEM_TYPE_RECORD
// The display name of an element type (par1: the API_ElemTypeID's value in place of a pointer,
// par2: GS::UniString*). Hosts 26 and 27 name a type with a function of its own.
constexpr API_GoodiesID APIAny_GetElemTypeNameID = HostFourCharCode("GETN");
#endif
// Runs a library part's parameter script (par1: API_Elem_Head*, par2: const UInt32* flags).
constexpr API_GoodiesID APIAny_RunGDLParScriptID = HostFourCharCode("RPAS");
// The element at a place (par1: const API_ElemSearchPars*, par2: API_Guid*).
constexpr API_GoodiesID APIAny_SearchElementByCoordID = HostFourCharCode("SELM");
// Library part parameters (par1: API_ParamOwnerType* or API_GetParamsType*; none to close).
constexpr API_GoodiesID APIAny_OpenParametersID = HostFourCharCode("OPAR");
constexpr API_GoodiesID APIAny_CloseParametersID = HostFourCharCode("CPAR");
constexpr API_GoodiesID APIAny_GetActParametersID = HostFourCharCode("GPAR");
// Compares two library part unique identifiers (par1, par2: const char*).
constexpr API_GoodiesID APIAny_CompareLibPartUnIdsID = HostFourCharCode("COMP");
// A built-in library part's unique identifier (par1: const short* number, par2: char* text).
constexpr API_GoodiesID APIAny_GetBuiltInLibpartUnIdID = HostFourCharCode("GLUI");
// Whether library parts are overwritten when saved (par1: const bool*).
constexpr API_EnvironmentID APIEnv_OverwriteLibPartID = HostFourCharCode("OWLP");
// Sets the project's libraries (par1: GS::Array<API_LibraryInfo>*).
constexpr API_EnvironmentID APIEnv_SetLibrariesID = HostFourCharCode("SLIB");
// Adds a library folder (par1: const IO::Location*).
constexpr API_EnvironmentID APIEnv_AddLibrariesID = HostFourCharCode("ALIB");

// ---- Dialogs, user input, menu items, toolbox, 3D window, rendering, structure display ----
// Only what the support library hands over is modelled: the host reads and fills these records.

// A colour with opacity, each part from 0 to 1.
struct API_RGBAColor {
    double f_red;
    double f_green;
    double f_blue;
    double f_alpha;
};

// What the rubber line follows while the user picks a point, a line or an arc.
struct API_RubberLineInfo {
    Int32 drawIndex;
    API_Coord3D actCoord;
};
using RubberLineInfoProc = void(const API_RubberLineInfo* info);

// The 3D component under the cursor while the user picks a point in the 3D window.
struct API_Get3DComponentType {
    API_Guid guid;
    Int32 componentIndex;
};
using Get3DComponentProc = void(const API_Get3DComponentType* component);

// The user's input: a prompt to show, the answers the host fills.
struct API_GetPointType {
    GS::UniString prompt;
    API_Coord3D pos;
    API_Guid guid;
};

struct API_GetLineType {
    GS::UniString prompt;
    API_Coord3D startCoord;
    API_Coord3D pos;
};

struct API_GetArcType {
    GS::UniString prompt;
    API_Coord3D origo;
    API_Coord3D startCoord;
    API_Coord3D pos;
    bool negArc;
};

struct API_GetPolyType {
    GS::UniString prompt;
    API_Coord3D** coords;
    Int32 nCoords;
};

struct API_RubberPolyCallbacks {
    RubberLineInfoProc* rubberLineInfoProc;
    void (*rubberPolyProc)(const API_Coord3D* coords, Int32 nCoords);
};

// A line or an arc the host draws while the user gives input.
struct API_RubberLineType {
    API_Coord3D c1;
    API_Coord3D c2;
};

struct API_RubberArcType {
    API_Coord3D origC;
    double r;
    double begAng;
    double endAng;
};

// What the cursor snaps to: a flag per kind of neig, set in a row of bits.
using API_NeigFilter = char[16];
enum API_InitNeigFilterID : Int32 { APIInitNeigFilter_Empty = 0, APIInitNeigFilter_Full = 1, APIInitNeigFilter_On = 2 };

// A user control of a dialog that the host draws for the add-on.
struct API_UCCallbackType {
    Int32 dialogID;
    Int32 itemID;
    Int32 type;
};

// What an attribute picker offers and which attribute it shows first.
struct API_AttributePickerParams {
    API_AttrTypeID attributeType;
    API_AttributeIndex initialAttributeIndex;
};

// A picker the host made; its owner deletes it.
class API_AttributePicker {
public:
    virtual ~API_AttributePicker() = default;
};

// The 3D window's settings, style, projection and rendering settings.
struct API_3DWindowInfo {
    double hSize;
    double vSize;
};

struct API_3DStyle {
    GS::UniString name;
    Int32 method;
};

struct API_3DProjectionInfo {
    bool isPersp;
    double azimuth;
};

// Which rendering settings a call reads or changes; the settings record follows from it.
enum API_RendSetTypeID : Int32 {
    APIRendSet_GeneralID = 1,
    APIRendSet_EffectsID = 2,
    APIRendSet_ImageID = 3,
    APIRendSet_BkgSkyColorID = 4
};

// How much of a structure the views show.
enum API_UIStructureDisplay : Int32 { API_EntireStructure = 0, API_CoreOnly = 1, API_WithoutFinishes = 2 };

// Function codes of ACAPI_Interface up to host 26; each names what its leading parameters are, the
// rest are null.
using API_InterfaceID = Int32;
// The object settings dialog (par1: API_ObjectSettingsPars*).
constexpr API_InterfaceID APIIo_ObjectSettingsID = HostFourCharCode("OBJS");
// A tool's settings dialog (par1: API_ToolBoxItem*, par2: const API_Guid*).
constexpr API_InterfaceID APIIo_SettingsDialogID = HostFourCharCode("SETD");
// Highlights elements (par1: const GS::HashTable<API_Guid, API_RGBAColor>*, par2: const
// GS::Optional<bool>*); with both null it clears the highlight.
constexpr API_InterfaceID APIIo_HighlightElementsID = HostFourCharCode("HGEL");
// User input (par1: the input record; par2: the rubber-line callback, or the poly callbacks).
constexpr API_InterfaceID APIIo_GetPointID = HostFourCharCode("IPOI");
constexpr API_InterfaceID APIIo_GetLineID = HostFourCharCode("ILIN");
constexpr API_InterfaceID APIIo_GetArcID = HostFourCharCode("IARC");
constexpr API_InterfaceID APIIo_GetPolyID = HostFourCharCode("IPOL");
constexpr API_InterfaceID APIIo_CancelInputID = HostFourCharCode("INCA");
// Rubber lines (par1: API_RubberLineType* or API_RubberArcType*).
constexpr API_InterfaceID APIIo_DrawRubberLineID = HostFourCharCode("DRLI");
constexpr API_InterfaceID APIIo_DrawRubberArcID = HostFourCharCode("DRAR");
// Menu items (par1: const API_MenuItemRef*, par2: char* text or GSFlags* flags, par3: GS::UniString*).
constexpr API_InterfaceID APIIo_GetMenuItemTextID = HostFourCharCode("GMIT");
constexpr API_InterfaceID APIIo_SetMenuItemTextID = HostFourCharCode("SMIT");
constexpr API_InterfaceID APIIo_AddMenuItemTextID = HostFourCharCode("AMIT");
constexpr API_InterfaceID APIIo_GetMenuItemFlagsID = HostFourCharCode("GMIF");
constexpr API_InterfaceID APIIo_SetMenuItemFlagsID = HostFourCharCode("SMIF");
// Neig filters (par1: API_NeigFilter*, par2: const API_InitNeigFilterID* or const API_NeigID*).
constexpr API_InterfaceID APIIo_InitNeigFilterID = HostFourCharCode("INFI");
constexpr API_InterfaceID APIIo_SetNeigFilterID = HostFourCharCode("SNFI");
// A user control's callback (par1: API_UCCallbackType*).
constexpr API_InterfaceID APIIo_SetUserControlCallbackID = HostFourCharCode("SUCC");

// Function codes of ACAPI_Environment up to host 26 for the toolbox, the 3D window, rendering,
// structure display and the host application.
// The toolbox's tool (par1: API_ToolBoxItem*).
constexpr API_EnvironmentID APIEnv_GetToolBoxModeID = HostFourCharCode("GTBX");
constexpr API_EnvironmentID APIEnv_SetToolBoxModeID = HostFourCharCode("STBX");
// The 3D window (par1: API_3DWindowInfo*, API_3DStyle* or API_3DProjectionInfo*).
constexpr API_EnvironmentID APIEnv_Get3DWindowSetsID = HostFourCharCode("GW3D");
constexpr API_EnvironmentID APIEnv_Change3DWindowSetsID = HostFourCharCode("CW3D");
constexpr API_EnvironmentID APIEnv_Get3DStyleID = HostFourCharCode("GD3S");
constexpr API_EnvironmentID APIEnv_Change3DStyleID = HostFourCharCode("CD3S");
constexpr API_EnvironmentID APIEnv_Get3DProjectionSetsID = HostFourCharCode("GP3D");
constexpr API_EnvironmentID APIEnv_Change3DProjectionSetsID = HostFourCharCode("CP3D");
// Rendering settings (par1: the settings record, par2: the API_RendSetTypeID's value in place of a
// pointer, par3: const GS::UniString* name of the rendering scene when reading).
constexpr API_EnvironmentID APIEnv_GetRenderingSetsID = HostFourCharCode("GREN");
constexpr API_EnvironmentID APIEnv_ChangeRenderingSetsID = HostFourCharCode("CREN");
// Structure display (par1: API_UIStructureDisplay*).
constexpr API_EnvironmentID APIEnv_GetStructureDisplayID = HostFourCharCode("GSTD");
constexpr API_EnvironmentID APIEnv_ChangeStructureDisplayID = HostFourCharCode("CSTD");
// The host application (par1: API_ServerApplicationInfo*).
constexpr API_EnvironmentID APIEnv_ApplicationID = HostFourCharCode("APPL");

// ---- Host functions -------------------------------------------------------------------------
// The one variadic function, the report, takes a printf format first and one fixed parameter
// after it, so the compiler checks every report's arguments against its format.

#define HOST_FUNCTION(result, name, parameters, arguments, first, last) \
    HOST_IF_PRESENT(first, last, result name parameters;)
#define HOST_VARIADIC_FUNCTION(result, name, parameters, arguments, lastFixed, first, last) \
    HOST_IF_PRESENT(first, last, result name(HOST_EXPAND parameters, ...) __attribute__((format(printf, 1, 3)));)
#include "HostFunctions.def"
#undef HOST_FUNCTION
#undef HOST_VARIADIC_FUNCTION

// Answered by the glue from what the host recorded when it bound the bundle.
GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc);
GSResModule ACAPI_GetOwnResModule();
