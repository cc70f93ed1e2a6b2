// The real bundle of this host version, loaded by the simulated host: how it names itself,
// registers its menus and runs each menu command as one undoable step.
#include <dlfcn.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/writer.h>

#include "Simulator.hpp"
#include "HostTestSupport.hpp"

namespace {

namespace fs = std::filesystem;
using host::JournalEntry;
using ::testing::HasSubstr;
using testsupport::TempFolder;

#if HOST_HAS_GROUPED_FUNCTIONS
// Hosts with grouped functions name these two services differently, and the journal lookups and
// fault plans below find calls by these names.
const std::string RegisterMenuFunction = "ACAPI_MenuItem_RegisterMenu";
const std::string InstallMenuHandlerFunction = "ACAPI_MenuItem_InstallMenuHandler";
#else
const std::string RegisterMenuFunction = "ACAPI_Register_Menu";
const std::string InstallMenuHandlerFunction = "ACAPI_Install_MenuHandler";
#endif

// This is the bundle under test, shared by every test in the file; ResourceText and Load use it
// unless told otherwise.
const testsupport::Bundle bundle;

std::string ResourceText(GSResID list, Int32 item)
{
    return testsupport::ResourceText(bundle.resources, list, item);
}

// The add-on's reports; one without the alert flag has "[no alert] " before it.
std::vector<std::string> Reports(hostsim::Host& host)
{
    return testsupport::ReportTexts(host.GetJournal());
}

// The names of the add-ons the host loaded.
std::vector<std::string> AddOnNames(const hostsim::Host& host)
{
    std::vector<std::string> names;
    for (const hostsim::LoadedAddOn& addOn : host.AddOns())
        names.push_back(addOn.name);
    return names;
}

std::vector<GSResID> MenuLists(const hostsim::Host& host)
{
    std::vector<GSResID> lists;
    for (const hostsim::MenuRegistration& menu : host.Menus())
        lists.push_back(menu.menuList);
    return lists;
}

// Events of the exceptions that reached the host.
std::vector<std::string> ExceptionsAtTheHost(hostsim::Host& host)
{
    std::vector<std::string> texts;
    // Only journal events named "exception" are kept, so an empty result means that no exception
    // got out of the add-on.
    for (const JournalEntry& event : host.GetJournal().OfKind(JournalEntry::Kind::Event))
        if (event.name == "exception")
            texts.push_back(event.text);
    return texts;
}

// Each test gets a new simulated host, so its loads, menus, journal and undo steps never carry
// over into another test.
class AddOnShell : public ::testing::Test {
protected:
    hostsim::Host host;

    // Loads the bundles of `folder`; answers why they did not load, or "" when they did.
    std::string Load(const std::string& folder = bundle.addOnFolder)
    {
        const hostsim::LoadResult result = host.Load(folder);
        // Answering "" on success lets a test write ASSERT_EQ(Load(), "") and still see the host's
        // error text when the load fails.
        return result.loaded ? "" : result.error;
    }
};

TEST(AddOnBundle, ExportsOnlyTheTwoBindingFunctions)
{
    // nm -D --defined-only lists only the dynamic symbols that the library itself defines, and the
    // posix format puts each symbol's name first on its line.
    const testsupport::CommandResult symbols =
        testsupport::RunCommand("nm -D --defined-only --format=posix '" + bundle.library + "'");
    ASSERT_EQ(symbols.status, 0);
    std::set<std::string> exported;
    std::istringstream lines(symbols.output);
    // Each line is read as a name, a type and the rest of the line, and only the name is kept; the
    // loop stops at the first line that does not have two words.
    for (std::string name, type, rest; lines >> name >> type && std::getline(lines, rest);)
        exported.insert(name);
    // Comparing the whole set fails on any extra exported symbol as well as on a missing one.
    EXPECT_EQ(exported, (std::set<std::string>{"HostGlue_Bind", "HostGlue_Describe"}));
}

TEST_F(AddOnShell, NamesItselfFromItsResourcesAndRegistersBothMenus)
{
    ASSERT_EQ(Load(), "");
    // The add-on's name must be item 1 of resource list 32000, and its description, checked below,
    // item 2 of the same list.
    ASSERT_EQ(AddOnNames(host), std::vector<std::string>{ResourceText(32000, 1)});
    const hostsim::LoadedAddOn& addOn = host.AddOns().front();
    EXPECT_EQ(addOn.type, 2);
    EXPECT_FALSE(addOn.name.empty());
    EXPECT_EQ(addOn.descriptionText, ResourceText(32000, 2));
    EXPECT_EQ(addOn.registerResult, NoError);
    EXPECT_EQ(addOn.initializeResult, NoError);

    const std::vector<JournalEntry> registrations = host.GetJournal().CallsOf(RegisterMenuFunction);
    ASSERT_EQ(registrations.size(), 2u);
    // The registrations are journalled in call order: first 32700 with zeros, then 32710 with the
    // arguments 32710, 12 and 0.
    EXPECT_EQ(registrations[0].args, (std::vector<std::string>{"32700", "0", "0", "0"}));
    EXPECT_EQ(registrations[1].args, (std::vector<std::string>{"32710", "32710", "12", "0"}));

    ASSERT_EQ(MenuLists(host), (std::vector<GSResID>{32700, 32710}));
    const hostsim::MenuRegistration& commands = host.Menus()[0];
    const hostsim::MenuRegistration& second = host.Menus()[1];
    // The first menu has no prompts and gets the handler, while the second has prompts and no
    // handler; the single installation below is for 32700.
    EXPECT_TRUE(commands.prompts.empty());
    EXPECT_NE(commands.handler, nullptr);
    EXPECT_GE(commands.texts.size(), 3u) << "a title and the two commands";
    EXPECT_FALSE(second.prompts.empty());
    EXPECT_EQ(second.handler, nullptr);

    const std::vector<JournalEntry> installs = host.GetJournal().CallsOf(InstallMenuHandlerFunction);
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].args[0], "32700");
    // A clean load writes no report at all.
    EXPECT_EQ(Reports(host), std::vector<std::string>{});
}

TEST_F(AddOnShell, LoadsWithoutItsNameWhenTheResourcesLackIt)
{
    TempFolder folder;
    // The bundle is copied into a temporary folder so that the edit to its resources leaves the
    // shared bundle as it is.
    const fs::path copy = folder.Path() / (bundle.name + ".bundle");
    fs::copy(bundle.folder, copy, fs::copy_options::recursive);
    const std::string resources = (copy / "Resources" / (bundle.name + ".rsrc")).string();
    rapidjson::Document module;
    module.Parse(testsupport::ReadFile(resources).c_str());
    ASSERT_TRUE(module.IsObject());
    // Removing list 32000 from the "STR#" member takes away the name and the description;
    // RemoveMember answers false, and the assertion fails, if the list was not there.
    ASSERT_TRUE(module["STR#"].RemoveMember("32000"));
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    module.Accept(writer);
    testsupport::WriteFile(resources, buffer.GetString());

    ASSERT_EQ(Load(folder.Path().string()), "");
    // The add-on still loads, with an empty name and the same type, and it still registers both
    // menus.
    EXPECT_EQ(AddOnNames(host), std::vector<std::string>{""});
    EXPECT_EQ(host.AddOns().front().type, 2);
    EXPECT_EQ(MenuLists(host), (std::vector<GSResID>{32700, 32710}));
}

struct RegistrationFault : testsupport::NamedCase {
    // Calls are counted from 1, so 1 fails only the first registration (32700) and 2 only the
    // second (32710).
    Int32 nth;  // 0: every call
    GSErrCode expectedResult;
    std::vector<GSResID> expectedMenus;
};

class RegisterInterfaceFaults : public AddOnShell, public ::testing::WithParamInterface<RegistrationFault> {};

TEST_P(RegisterInterfaceFaults, AnswersTheSecondRegistrationsCode)
{
    const RegistrationFault& fault = GetParam();
    host.GetFaultPlan().Fail(RegisterMenuFunction, APIERR_REFUSEDPAR, fault.nth);
    ASSERT_EQ(Load(), "");
    // registerResult follows the second registration only: when just the first fails, the result
    // is NoError and only 32710 is registered, and when the second fails it is APIERR_REFUSEDPAR.
    EXPECT_EQ(host.AddOns().front().registerResult, fault.expectedResult);
    EXPECT_EQ(MenuLists(host), fault.expectedMenus);
    EXPECT_EQ(Reports(host), std::vector<std::string>{}) << "the wrapper and the shell report nothing";
}

INSTANTIATE_TEST_SUITE_P(AddOnShell, RegisterInterfaceFaults,
                         ::testing::Values(RegistrationFault{{"FirstFails"}, 1, NoError, {32710}},
                                           RegistrationFault{{"SecondFails"}, 2, APIERR_REFUSEDPAR, {32700}},
                                           RegistrationFault{{"BothFail"}, 0, APIERR_REFUSEDPAR, {}}),
                         testsupport::CaseName());

TEST_F(AddOnShell, InitializeAnswersTheHandlerInstallationsCode)
{
    // The failed installation becomes Initialize's answer; with no handler in place, the host
    // itself answers APIERR_BADID for a command of menu 32700.
    host.GetFaultPlan().Fail(InstallMenuHandlerFunction, APIERR_BADID);
    ASSERT_EQ(Load(), "");
    EXPECT_EQ(host.AddOns().front().initializeResult, APIERR_BADID);
    EXPECT_EQ(host.RunMenuCommand(32700, 1), APIERR_BADID) << "no handler serves the menu";
}

class MenuItems : public AddOnShell, public ::testing::WithParamInterface<Int32> {};

// Items 1, 2 and 3 must each produce exactly one ACAPI_CallUndoableCommand call and exactly one
// undo step.
TEST_P(MenuItems, EachRunsExactlyOneUndoableCommandNamedPorix)
{
    ASSERT_EQ(Load(), "");
    EXPECT_EQ(host.RunMenuCommand(32700, GetParam()), NoError);

    const std::vector<JournalEntry> commands = host.GetJournal().CallsOf("ACAPI_CallUndoableCommand");
    ASSERT_EQ(commands.size(), 1u);
    // The journal keeps a text argument in quotes, so the expected value includes them.
    EXPECT_EQ(commands[0].args[0], "\"Porix\"");
    ASSERT_EQ(host.UndoSteps().size(), 1u);
    EXPECT_EQ(host.UndoSteps()[0].name, "Porix");
}

INSTANTIATE_TEST_SUITE_P(AddOnShell, MenuItems, ::testing::Values(1, 2, 3));

TEST_F(AddOnShell, HandlerAnswersWhatTheHostAnsweredForTheCommand)
{
    host.GetFaultPlan().Fail("ACAPI_CallUndoableCommand", APIERR_REFUSEDCMD);
    ASSERT_EQ(Load(), "");
    // The handler passes the host's refusal back unchanged, no undo step is added and the refusal
    // is not reported.
    EXPECT_EQ(host.RunMenuCommand(32700, 1), APIERR_REFUSEDCMD);
    EXPECT_TRUE(host.UndoSteps().empty());
    EXPECT_EQ(Reports(host), std::vector<std::string>{});
}

// A host service that throws the first time an entry point calls it: the entry point answers a
// general error, and the exception becomes one report with an alert instead of reaching the host.
struct ThrowingService : testsupport::NamedCase {
    // The host service whose first call throws, named as the fault plan knows it.
    std::string function;
    // The expected code for each entry point in turn: registering the interface, initializing, and
    // a menu command.
    GSErrCode expectedRegister;
    GSErrCode expectedInitialize;
    GSErrCode expectedCommand;  // of a menu command that runs no action
};

// The add-on's third item runs no action, so the command adds no reports of its own.
constexpr Int32 ItemWithoutAction = 3;

class ExceptionsStayInTheAddOn : public AddOnShell, public ::testing::WithParamInterface<ThrowingService> {};

TEST_P(ExceptionsStayInTheAddOn, BecomeOneReportWithAlert)
{
    const ThrowingService& service = GetParam();
    // The count 1 makes only the first call of the service throw, so later entry points meet it
    // working normally.
    host.GetFaultPlan().Throw(service.function, 1);
    ASSERT_EQ(Load(), "");
    const hostsim::LoadedAddOn& addOn = host.AddOns().front();
    EXPECT_EQ(addOn.type, 2);
    EXPECT_EQ(addOn.registerResult, service.expectedRegister);
    EXPECT_EQ(addOn.initializeResult, service.expectedInitialize);
    // Running item 3 keeps the exception's report as the only report, since this item runs no
    // action that could add reports of its own.
    EXPECT_EQ(host.RunMenuCommand(32700, ItemWithoutAction), service.expectedCommand);

    // No "exception" event means every throw was caught inside the add-on, and the report text
    // without the "[no alert] " prefix shows that it was written with the alert flag.
    EXPECT_EQ(ExceptionsAtTheHost(host), std::vector<std::string>{});
    EXPECT_EQ(Reports(host),
              std::vector<std::string>{"Unexpected error in Porix: injected fault in " + service.function});
}

// For the resource read, the exception stays inside the environment check and every entry point
// still answers NoError; when initializing throws, no handler is installed, so the later command
// gets APIERR_BADID from the host.
INSTANTIATE_TEST_SUITE_P(
    AddOnShell, ExceptionsStayInTheAddOn,
    ::testing::Values(
        ThrowingService{{"InCheckEnvironment"}, "RSGetIndString_ParamAdapter", NoError, NoError, NoError},
        // The handler is installed for a menu that was never registered.
        ThrowingService{{"InRegisterInterface"}, RegisterMenuFunction, APIERR_GENERAL, APIERR_BADID, APIERR_BADID},
        ThrowingService{{"InInitialize"}, InstallMenuHandlerFunction, NoError, APIERR_GENERAL, APIERR_BADID},
        ThrowingService{{"InTheMenuHandler"}, "ACAPI_CallUndoableCommand", NoError, NoError, APIERR_GENERAL}),
    testsupport::CaseName());

struct BodyFault : testsupport::NamedCase {
    std::string function;
    std::vector<std::string> expectedReports;
};

class ExceptionsInTheCommandBody : public AddOnShell, public ::testing::WithParamInterface<BodyFault> {};

TEST_P(ExceptionsInTheCommandBody, LeaveTheCommandSuccessfulAndTheHostUntouched)
{
    ASSERT_EQ(Load(), "");
    // The throw is planned only after the load, so it can hit only the calls that the menu
    // command's body makes.
    host.GetFaultPlan().Throw(GetParam().function);
    // The command still succeeds and adds its one undo step, because the body's exception is
    // caught and reported inside the command.
    EXPECT_EQ(host.RunMenuCommand(32700, 1), NoError);
    EXPECT_EQ(host.UndoSteps().size(), 1u);
    EXPECT_EQ(ExceptionsAtTheHost(host), std::vector<std::string>{});
    EXPECT_EQ(Reports(host), GetParam().expectedReports);
}

INSTANTIATE_TEST_SUITE_P(AddOnShell, ExceptionsInTheCommandBody,
                         ::testing::Values(BodyFault{{"FolderThrows"},
                                                     "IO::Folder",
                                                     {"Unexpected error in Porix: injected fault in IO::Folder"}},
                                           // Not even the report of the exception can be written.
                                           BodyFault{{"ReportThrows"}, "ACAPI_WriteReport", {}}),
                         testsupport::CaseName());

TEST_F(AddOnShell, UnloadReallyUnloadsAndANewLoadIsAFreshRun)
{
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(host.RunMenuCommand(32700, 1), NoError);
    // Unloading must drop both menus and unmap the library; dlopen with RTLD_NOLOAD answers null
    // only when the library is no longer loaded in this process.
    host.UnloadAll();
    EXPECT_TRUE(host.Menus().empty());
    EXPECT_EQ(::dlopen(bundle.library.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the bundle is still mapped";

    // With the journal cleared, the second load's registrations are counted on their own, and two
    // of them show that the add-on set itself up again.
    host.GetJournal().Clear();
    ASSERT_EQ(Load(), "");
    EXPECT_EQ(host.GetJournal().CallsOf(RegisterMenuFunction).size(), 2u);
    EXPECT_EQ(host.RunMenuCommand(32700, 2), NoError);
    // The host keeps its undo steps across the unload, so the command from before and this one
    // make two.
    EXPECT_EQ(host.UndoSteps().size(), 2u);
}

TEST_F(AddOnShell, EndingForExitUnloadsRemovesTheOwnFoldersAndLeavesTheProjectBehind)
{
    ASSERT_EQ(Load(), "");
    ASSERT_EQ(host.RunMenuCommand(32700, 1), NoError);
    // Running item 1 first gives the project building materials, so the empty attributes later
    // show what EndForExit removed.
    ASSERT_FALSE(host.CurrentProject().attributes.at("buildingMaterials").empty());
    // The folder paths are taken before ending so that the checks afterwards can look for those
    // folders on disk.
    const std::string dataFolder = host.DataFolder();
    const std::string libraryFolder = host.LibraryFolder();
    host.EndForExit();
    EXPECT_TRUE(host.Menus().empty());
    EXPECT_EQ(::dlopen(bundle.library.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the bundle is still mapped";
    EXPECT_FALSE(std::filesystem::exists(dataFolder));
    EXPECT_FALSE(std::filesystem::exists(libraryFolder));
    EXPECT_TRUE(host.CurrentProject().attributes.empty());
    EXPECT_TRUE(host.UndoSteps().empty());
    // The destructor that follows has nothing left to do; a leak check at the process's end does
    // not count the project left behind.
}

TEST_F(AddOnShell, ABundleForAnotherHostVersionIsRefusedBeforeAnyEntryPoint)
{
    // The bundle of the other version, 26 or 27, must be refused with a text containing "built for
    // host", and with no call journalled, which means no entry point ran.
    EXPECT_THAT(Load(testsupport::Bundle(HostVersion == 27 ? 26 : 27).addOnFolder), HasSubstr("built for host"));
    EXPECT_TRUE(host.AddOns().empty());
    EXPECT_TRUE(host.Menus().empty());
    EXPECT_TRUE(host.GetJournal().OfKind(JournalEntry::Kind::Call).empty()) << "an entry point ran";
}

}  // namespace
