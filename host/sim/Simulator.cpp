/*
 * Runs a simulated host that loads add-on bundles, calls their entry points, and serves their
 * requests against one project. At most one Host exists at a time, recorded in currentHost, which
 * Host::Current hands to the service calls. Every call into an add-on goes through CallAddOn,
 * which catches what the add-on throws. While that code runs, RunningAddOn names the add-on so
 * that its reports can be attributed. Loading must run in this order: dlopen, bind the function
 * table, then CheckEnvironment, RegisterInterface and Initialize; menus can be registered only
 * during those three calls. Undoable commands keep a full copy of the project for each undo step,
 * and the project index is rebuilt only when marked dirty or found stale.
 */
#include "Simulator.hpp"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "HostPlatform.hpp"
#include "HostResources.hpp"

namespace hostsim {

namespace fs = std::filesystem;

namespace {

// Set as the constructor's last step and cleared by the destructor, so a constructor that throws
// leaves no host registered.
Host* currentHost = nullptr;

void JournalEvent(const std::string& name, const std::string& text)
{
    host::JournalEvent(host::JournalEntry::Kind::Event, name, text);
}

// The host survives whatever an add-on throws at it; it notes it and treats the call as failed.
template <typename Call>
auto CallAddOn(const std::string& what, Call call, decltype(call()) failed)
{
    // The scope covers the whole call, a throw included. An exception is journaled as an
    // "exception" event with `what` in front.
    const host::TimeSplit::Scope addOnSide(host::TimeSplit::Side::AddOn);
    try {
        return call();
    } catch (const std::exception& exception) {
        JournalEvent("exception", what + ": " + exception.what());
    } catch (...) {
        JournalEvent("exception", what + ": unknown exception");
    }
    // For example, a CheckEnvironment that throws gives APIAddon_DontRegister, and the bundle is
    // then unloaded as if it had declined.
    return failed;
}

// While an add-on's entry point or menu handler runs, the host knows whose code calls it: what
// that code writes to the report window is shown as the add-on's.
class RunningAddOn {
public:
    // The previous name is saved and put back on destruction, so nested scopes restore the outer
    // add-on. Copying is deleted because two copies would both restore.
    RunningAddOn(std::string& running, const std::string& bundleName) : running_(running), before_(running)
    {
        running_ = bundleName;
    }
    RunningAddOn(const RunningAddOn&) = delete;
    RunningAddOn& operator=(const RunningAddOn&) = delete;
    ~RunningAddOn() { running_ = before_; }

private:
    std::string& running_;
    std::string before_;
};

std::vector<std::string> ToUtf8(const std::vector<GS::UniString>& texts)
{
    std::vector<std::string> result;
    result.reserve(texts.size());
    for (const GS::UniString& text : texts)
        result.push_back(text.ToUtf8());
    return result;
}

}  // namespace

Host::Host(HostOptions options) : options_(std::move(options))
{
    // If making the library folder throws, the data folder just made is removed before the
    // exception goes on.
    if (currentHost != nullptr)
        throw std::logic_error("only one simulated host can run at a time");
    host::ResetRuntime();
    dataFolder_ = MakeFolder(options_.dataFolder, "hostsim-data-XXXXXX", "data folder", &ownsDataFolder_);
    try {
        libraryFolder_ =
            MakeFolder(options_.libraryFolder, "hostsim-library-XXXXXX", "library folder", &ownsLibraryFolder_);
    } catch (...) {
        RemoveOwnFolders();
        throw;
    }
    project_ = NewProject(HostVersion, libraryFolder_);
    currentHost = this;
}

Host::~Host()
{
    // Add-ons are unloaded before the folders go, so FreeData still finds its data folder.
    UnloadAll();
    RemoveOwnFolders();
    host::TheJournal().SetListener(nullptr);
    currentHost = nullptr;
}

void Host::EndForExit()
{
    UnloadAll();
    RemoveOwnFolders();
    // Ownership is dropped so that the destructor does not try to remove the folders a second
    // time.
    ownsDataFolder_ = false;
    ownsLibraryFolder_ = false;
    // Kept where the process can still reach it, so that a leak check does not count it.
    struct Left {
        Project project;
        std::vector<UndoStep> undoSteps;
        ProjectIndex index;
        std::unordered_map<GS::Guid, DefinitionPlace> definitionPlaces;
    };
    // The state is moved into objects reachable through a static pointer that is never freed. The
    // members are then reset, and both dirty flags are set so that a later Index call rebuilds for
    // the empty project.
    static std::vector<Left*>* const left = new std::vector<Left*>;
    left->push_back(
        new Left{std::move(project_), std::move(undoSteps_), std::move(index_), std::move(definitionPlaces_)});
    project_ = Project();
    undoSteps_.clear();
    index_ = ProjectIndex();
    definitionPlaces_.clear();
    indexDirty_ = true;
    definitionsDirty_ = true;
}

void Host::OpenProject(Project project)
{
    project_ = std::move(project);
    indexDirty_ = true;
    definitionsDirty_ = true;
}

// The folder's name comes from the user: every file-system error becomes one line of text.
std::string Host::MakeFolder(const std::string& given, const char* pattern, const std::string& what, bool* owned)
{
    std::error_code error;
    *owned = false;
    // An empty name gives a new temporary folder from the pattern; mkdtemp fills in the X's, and
    // only such a folder is owned and later removed.
    if (given.empty()) {
        const fs::path temporary = fs::temp_directory_path(error);
        std::string path = (temporary / pattern).string();
        if (!error && ::mkdtemp(path.data()) == nullptr)
            error = std::error_code(errno, std::generic_category());
        if (error)
            throw std::runtime_error("cannot make a temporary " + what + ": " + error.message());
        *owned = true;
        return path;
    }
    const fs::path absolute = fs::absolute(given, error);
    // If fs::absolute fails, the given text is normalised as it is. For example, "out/../data"
    // becomes "<working folder>/data".
    std::string folder = (error ? fs::path(given) : absolute).lexically_normal().string();
    error.clear();
    fs::create_directories(folder, error);
    // A path that already names something other than a directory is refused with not_a_directory.
    if (!error && !fs::is_directory(folder, error) && !error)
        error = std::make_error_code(std::errc::not_a_directory);
    if (error)
        throw std::runtime_error("cannot make the " + what + " " + folder + ": " + error.message());
    return folder;
}

void Host::RemoveOwnFolders()
{
    std::error_code error;
    // Errors while removing are ignored; removing is only tidying up.
    if (ownsDataFolder_)
        fs::remove_all(dataFolder_, error);
    if (ownsLibraryFolder_)
        fs::remove_all(libraryFolder_, error);
}

const ProjectIndex& Host::Index()
{
    // The host's own changes keep the index or mark it dirty; only a project handed out to be
    // changed from outside can have changed behind its back.
    if (indexDirty_ || (projectHandedOut_ && !index_.Fits(project_))) {
        index_.Rebuild(project_);
        indexDirty_ = false;
    }
    // Checked builds catch a change of the host's own that left the index behind.
    assert(index_.Fits(project_));
    return index_;
}

// For example, with lastModiTime_ at 5 and a project whose highest stamp is 9, the call returns
// 10, and the next call returns 11.
UInt64 Host::NextModiTime()
{
    // A project that replaced the host's (opened from a file, restored by undo) brings its own
    // stamps: new ones go on above them, so that a stamp never goes back nor is given twice.
    lastModiTime_ = std::max(lastModiTime_, Index().HighestModiTime());
    return ++lastModiTime_;
}

Host& Host::Current()
{
    if (currentHost == nullptr)
        throw std::logic_error("no simulated host is running");
    return *currentHost;
}

LoadResult Host::Load(const std::string& addOnFolder)
{
    std::error_code error;
    if (!fs::is_directory(addOnFolder, error))
        return {false, "add-on folder not found: " + addOnFolder};
    std::vector<fs::path> bundles;
    // Only subfolders ending in ".bundle" count. An iteration error leaves the list empty and
    // gives the "no add-on bundle" answer.
    for (const fs::directory_entry& entry : fs::directory_iterator(addOnFolder, error))
        if (entry.is_directory() && entry.path().extension() == ".bundle")
            bundles.push_back(entry.path());
    if (bundles.empty())
        return {false, "no add-on bundle in " + addOnFolder};
    // Sorting makes the load order the same on every run. Every bundle is tried even after a
    // failure, and the first failure's reason is the one returned.
    std::sort(bundles.begin(), bundles.end());
    LoadResult result{true, ""};
    for (const fs::path& bundle : bundles) {
        LoadResult one = LoadBundle(fs::absolute(bundle).lexically_normal().string());
        if (!one.loaded && result.loaded)
            result = one;
    }
    return result;
}

LoadResult Host::LoadBundle(const std::string& bundlePath)
{
    const std::string bundleName = fs::path(bundlePath).stem().string();
    // For example, "/x/Foo.bundle" must hold "/x/Foo.bundle/Foo.so".
    const std::string libraryPath = bundlePath + "/" + bundleName + ".so";
    if (!fs::is_regular_file(libraryPath))
        return {false, bundleName + ".bundle holds no " + bundleName + ".so"};

    // RTLD_NOW resolves every symbol at once, so a missing one fails here and not later in the
    // middle of a call. RTLD_LOCAL keeps one bundle's symbols from binding another's.
    void* library = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return {false, "cannot load " + libraryPath + ": " + ::dlerror()};
    auto describe = reinterpret_cast<HostDescribeFunction>(::dlsym(library, HOST_BINDING_DESCRIBE_NAME));
    auto bind = reinterpret_cast<HostBindFunction>(::dlsym(library, HOST_BINDING_BIND_NAME));
    LoadedAddOn addOn;
    addOn.bundleName = bundleName;
    addOn.bundlePath = bundlePath;
    addOn.library = library;
    if (describe == nullptr || bind == nullptr || describe(&addOn.description) != NoError) {
        ::dlclose(library);
        return {false, bundleName + " is not an add-on: it has no binding functions"};
    }
    if (addOn.description.apiVersion != HostVersion) {
        ::dlclose(library);
        const std::string why = bundleName + " was built for host " + std::to_string(addOn.description.apiVersion) +
                                ", this is host " + std::to_string(HostVersion);
        JournalEvent("refused", why);
        return {false, why};
    }
    // The resource module is opened before binding, because the load data carries it to the
    // add-on.
    addOn.resModule = RSOpenModule((bundlePath + "/Resources/" + bundleName + ".rsrc").c_str());
    HostLoadData loadData;
    loadData.ownLocation = IO::Location(bundlePath.c_str());
    loadData.resModule = addOn.resModule;
    if (bind(&FunctionTable(), &loadData) != NoError) {
        RSCloseModule(addOn.resModule);
        ::dlclose(library);
        return {false, bundleName + " refused the host's function table"};
    }

    // The add-on goes into addOns_ before its entry points run, so that service calls made during
    // loading see it through loading_.
    addOns_.push_back(addOn);
    LoadedAddOn& loaded = addOns_.back();
    loading_ = &loaded;
    const RunningAddOn running(runningAddOn_, bundleName);
    JournalEvent("load", bundleName);
    API_EnvirParams environment;
    loaded.type = CallAddOn(
        bundleName + " CheckEnvironment", [&] { return loaded.description.checkEnvironment(&environment); },
        APIAddon_DontRegister);
    // The name and description are taken even from an add-on that declines.
    loaded.name = environment.addOnInfo.name.ToUtf8();
    loaded.descriptionText = environment.addOnInfo.description.ToUtf8();
    if (loaded.type == APIAddon_DontRegister) {
        loading_ = nullptr;
        // Unload still calls FreeData and closes the library before the entry is removed.
        Unload(loaded);
        addOns_.pop_back();
        return {false, bundleName + " declined to be loaded"};
    }
    // The results of RegisterInterface and Initialize are only stored: the load counts as a
    // success whatever they return.
    loaded.registerResult = CallAddOn(
        bundleName + " RegisterInterface", [&] { return loaded.description.registerInterface(); }, APIERR_GENERAL);
    loaded.initializeResult = CallAddOn(
        bundleName + " Initialize", [&] { return loaded.description.initialize(); }, APIERR_GENERAL);
    loading_ = nullptr;
    return {true, ""};
}

void Host::Unload(LoadedAddOn& addOn)
{
    // A null library marks an add-on that is already unloaded, so a second call does nothing.
    if (addOn.library == nullptr)
        return;
    {
        const RunningAddOn running(runningAddOn_, addOn.bundleName);
        CallAddOn(
            addOn.bundleName + " FreeData", [&] { return addOn.description.freeData(); }, APIERR_GENERAL);
    }
    // The add-on's menus are dropped before dlclose, because their handlers point into the
    // library's code.
    menus_.erase(std::remove_if(menus_.begin(), menus_.end(),
                                [&](const MenuRegistration& menu) { return menu.addOn == addOn.bundleName; }),
                 menus_.end());
    ::dlclose(addOn.library);
    addOn.library = nullptr;
    RSCloseModule(addOn.resModule);
    addOn.resModule = 0;
    JournalEvent("unload", addOn.bundleName);
}

void Host::UnloadAll()
{
    // Add-ons are unloaded in the reverse of their load order.
    for (auto addOn = addOns_.rbegin(); addOn != addOns_.rend(); ++addOn)
        Unload(*addOn);
    addOns_.clear();
}

GSErrCode Host::RunMenuCommand(GSResID menuList, Int32 item)
{
    // The first registration with this menu list and a handler is used, whatever add-on it belongs
    // to. The item number is not checked against the menu texts.
    auto menu = std::find_if(menus_.begin(), menus_.end(), [&](const MenuRegistration& each) {
        return each.menuList == menuList && each.handler != nullptr;
    });
    if (menu == menus_.end())
        return APIERR_BADID;
    // The event text is "list:item", for example "32500:2".
    JournalEvent("menu", std::to_string(menuList) + ":" + std::to_string(item));
    API_MenuParams params;
    params.menuItemRef.menuResID = menuList;
    params.menuItemRef.itemIndex = item;
    APIMenuCommandProc* handler = menu->handler;
    const RunningAddOn running(runningAddOn_, menu->addOn);
    const GSErrCode result = CallAddOn(
        menu->addOn + " menu handler", [&] { return handler(&params); }, APIERR_GENERAL);
    // As the host's event loop does after each event, what the add-on autoreleased outside a pool
    // of its own is given back.
    host::DrainHostAutoreleasePool();
    return result;
}

GSErrCode Host::Undo()
{
    // Undo is refused inside an undoable command, because the command's snapshot would otherwise
    // stand for a project that undo had replaced.
    if (inUndoableCommand_)
        return APIERR_REFUSEDCMD;
    if (undoSteps_.empty())
        return APIERR_UNDOEMPTY;
    host::JournalEntry entry;
    entry.kind = host::JournalEntry::Kind::Undo;
    entry.name = undoSteps_.back().name;
    // The last step's snapshot replaces the project, and both caches are marked dirty. The journal
    // entry carries the name of the step undone.
    project_ = std::move(undoSteps_.back().before);
    undoSteps_.pop_back();
    indexDirty_ = true;
    definitionsDirty_ = true;
    host::TheJournal().Add(entry);
    return NoError;
}

// Gives an add-on linked into the process the same function table and load data that LoadBundle
// gives; no entry point is called.
GSErrCode Host::BindInProcess(HostBindFunction bind, const std::string& bundlePath, GSResModule resModule)
{
    HostLoadData loadData;
    loadData.ownLocation = IO::Location(bundlePath.c_str());
    loadData.resModule = resModule;
    return bind(&FunctionTable(), &loadData);
}

// ---- Services ----

GSErrCode Host::RegisterMenu(short menuList, short promptList, APIMenuCodeID position, GSFlags flags)
{
    // loading_ is set from just before CheckEnvironment until Initialize returns, or until the
    // add-on declines.
    if (loading_ == nullptr)
        return APIERR_REFUSEDCMD;  // menus are registered only while an add-on registers its interface
    bool found = false;
    MenuRegistration menu;
    menu.addOn = loading_->bundleName;
    menu.menuList = menuList;
    menu.promptList = promptList;
    menu.position = position;
    menu.flags = flags;
    // The menu texts come from the add-on's own string list, which must exist and must not be
    // empty. A promptList of 0 means there are no prompts.
    menu.texts = ToUtf8(RSGetStringList(loading_->resModule, RS_StringListKind, menuList, &found));
    if (!found || menu.texts.empty())
        return APIERR_BADPARS;
    if (promptList != 0) {
        menu.prompts = ToUtf8(RSGetStringList(loading_->resModule, RS_PromptListKind, promptList, &found));
        if (!found)
            return APIERR_BADPARS;
    }
    // A second registration of the same list by the same add-on is refused. Another add-on may
    // register the same list number, and RunMenuCommand then takes the first one that has a
    // handler.
    for (const MenuRegistration& each : menus_)
        if (each.addOn == menu.addOn && each.menuList == menuList)
            return APIERR_REFUSEDPAR;
    menus_.push_back(menu);
    return NoError;
}

// The handler attaches only to a menu that the loading add-on has already registered, so it must
// follow RegisterMenu or it gets APIERR_BADID.
GSErrCode Host::InstallMenuHandler(short menuList, APIMenuCommandProc* handler)
{
    if (loading_ == nullptr)
        return APIERR_REFUSEDCMD;
    if (handler == nullptr)
        return APIERR_BADPARS;
    for (MenuRegistration& menu : menus_) {
        if (menu.addOn == loading_->bundleName && menu.menuList == menuList) {
            menu.handler = handler;
            return NoError;
        }
    }
    return APIERR_BADID;
}

GSErrCode Host::GetSpecialFolder(const API_SpecFolderID* folder, IO::Location* location)
{
    // Only the user data folder is served; any other folder ID gets APIERR_BADPARS.
    if (folder == nullptr || location == nullptr || *folder != API_UserDataFolderID)
        return APIERR_BADPARS;
    *location = IO::Location(dataFolder_.c_str());
    return NoError;
}

GSErrCode Host::CallUndoableCommand(const GS::UniString& name, const APICommand& command)
{
    // A command cannot start another, so an undo step always holds the project from before one
    // outermost command.
    if (inUndoableCommand_)
        return APIERR_NESTING;
    if (!command)
        return APIERR_BADPARS;
    // A full copy of the project is kept as the undo snapshot. On failure it is moved back and
    // both caches are marked dirty; on success it becomes the new undo step.
    Project before = project_;
    inUndoableCommand_ = true;
    const GSErrCode result = CallAddOn("undoable command", command, APIERR_GENERAL);
    inUndoableCommand_ = false;
    if (result != NoError) {
        project_ = std::move(before);  // a failed command leaves the project as it was
        indexDirty_ = true;
        definitionsDirty_ = true;
        return result;
    }
    undoSteps_.push_back({name.ToUtf8(), std::move(before)});
    host::JournalEntry entry;
    entry.kind = host::JournalEntry::Kind::UndoStep;
    entry.name = name.ToUtf8();
    host::TheJournal().Add(entry);
    return NoError;
}

GSErrCode Host::WriteReport(const char* format, Int32 withDialog, va_list arguments)
{
    if (format == nullptr)
        return APIERR_BADPARS;
    // The format is run twice: first to measure, on a copy because a va_list can be read only
    // once, then to write. For example, "%d walls" with 12 gives a length of 8 into a buffer of 9,
    // and the resize drops the final NUL.
    va_list measure;
    va_copy(measure, arguments);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format is the add-on's, as the report call takes it. (The analyzer does not see that
    // va_copy of a va_list parameter initialises the copy.)
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0)
        return APIERR_BADPARS;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
#pragma GCC diagnostic pop
    text.resize(static_cast<std::size_t>(length));
    host::JournalEntry entry;
    entry.kind = host::JournalEntry::Kind::Report;
    entry.name = "report";
    entry.text = text;
    entry.alertFlag = withDialog != 0;
    // Reports are credited to the add-on whose code is running; outside it the name is empty, and
    // the run log shows null.
    entry.addOn = runningAddOn_;
    host::TheJournal().Add(entry);
    return NoError;
}

GSErrCode Host::KeepInMemory(bool keep)
{
    // The flag is stored and a KeepInMemory entry is journaled with "true" or "false".
    keepInMemory_ = keep;
    host::JournalEvent(host::JournalEntry::Kind::KeepInMemory, "keepInMemory", keep ? "true" : "false");
    return NoError;
}

GSErrCode Host::RequireUndoScope() const
{
    // Services that change the project can call this to refuse work done outside
    // CallUndoableCommand.
    return inUndoableCommand_ ? NoError : APIERR_NEEDSUNDOSCOPE;
}

GSErrCode Host::GetElemTypeName(API_ElemTypeID type, GS::UniString* name) const
{
    // The names the host shows for the element types it knows.
    static const struct {
        API_ElemTypeID type;
        const char* name;
    } names[] = {{API_WallID, "Wall"}, {API_ColumnID, "Column"}, {API_BeamID, "Beam"}, {API_WindowID, "Window"},
                 {API_DoorID, "Door"}, {API_ObjectID, "Object"}, {API_LampID, "Lamp"}, {API_SlabID, "Slab"}};
    if (name == nullptr)
        return APIERR_BADPARS;
    // A type that is not in the table gets APIERR_BADPARS, just as a null name does.
    for (const auto& each : names) {
        if (each.type == type) {
            *name = GS::UniString(each.name);
            return NoError;
        }
    }
    return APIERR_BADPARS;
}

}  // namespace hostsim
