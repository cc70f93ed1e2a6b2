// The real bundle of this host version, loaded by the simulated host: how it names itself,
// registers its menus and runs each menu command as one undoable step.
#include <dlfcn.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/writer.h>

#include "Simulator.hpp"
#include "HostTestSupport.hpp"

namespace {

namespace fs = std::filesystem;
using host::JournalEntry;
using testsupport::TempFolder;

#if HOST_HAS_GROUPED_FUNCTIONS
const std::string RegisterMenuFunction = "ACAPI_MenuItem_RegisterMenu";
const std::string InstallMenuHandlerFunction = "ACAPI_MenuItem_InstallMenuHandler";
#else
const std::string RegisterMenuFunction = "ACAPI_Register_Menu";
const std::string InstallMenuHandlerFunction = "ACAPI_Install_MenuHandler";
#endif

const testsupport::Bundle bundle;

std::string ResourceText(GSResID list, Int32 item)
{
    return testsupport::ResourceText(bundle.resources, list, item);
}

std::vector<JournalEntry> Reports(hostsim::Host& host)
{
    return host.GetJournal().OfKind(JournalEntry::Kind::Report);
}

class AddOnShell : public ::testing::Test {
protected:
    hostsim::Host host;

    void LoadBundle(const std::string& folder = testsupport::Bundle().addOnFolder)
    {
        const hostsim::LoadResult result = host.Load(folder);
        ASSERT_TRUE(result.loaded) << result.error;
        ASSERT_EQ(host.AddOns().size(), 1u);
    }
};

TEST(AddOnBundle, ExportsOnlyTheTwoBindingFunctions)
{
    const testsupport::CommandResult symbols =
        testsupport::RunCommand("nm -D --defined-only --format=posix '" + bundle.library + "'");
    ASSERT_EQ(symbols.status, 0);
    std::set<std::string> exported;
    std::istringstream lines(symbols.output);
    for (std::string name, type, rest; lines >> name >> type && std::getline(lines, rest);)
        exported.insert(name);
    EXPECT_EQ(exported, (std::set<std::string>{"HostGlue_Bind", "HostGlue_Describe"}));
}

TEST_F(AddOnShell, NamesItselfFromItsResourcesAndRegistersBothMenus)
{
    LoadBundle();
    const hostsim::LoadedAddOn& addOn = host.AddOns().front();
    EXPECT_EQ(addOn.type, 2);
    EXPECT_EQ(addOn.name, ResourceText(32000, 1));
    EXPECT_EQ(addOn.descriptionText, ResourceText(32000, 2));
    EXPECT_FALSE(addOn.name.empty());
    EXPECT_EQ(addOn.registerResult, NoError);
    EXPECT_EQ(addOn.initializeResult, NoError);

    const std::vector<JournalEntry> registrations = host.GetJournal().CallsOf(RegisterMenuFunction);
    ASSERT_EQ(registrations.size(), 2u);
    EXPECT_EQ(registrations[0].args, (std::vector<std::string>{"32700", "0", "0", "0"}));
    EXPECT_EQ(registrations[1].args, (std::vector<std::string>{"32710", "32710", "12", "0"}));

    ASSERT_EQ(host.Menus().size(), 2u);
    const hostsim::MenuRegistration& commands = host.Menus()[0];
    const hostsim::MenuRegistration& second = host.Menus()[1];
    EXPECT_EQ(commands.menuList, 32700);
    EXPECT_TRUE(commands.prompts.empty());
    EXPECT_NE(commands.handler, nullptr);
    EXPECT_GE(commands.texts.size(), 3u) << "a title and the two commands";
    EXPECT_EQ(second.menuList, 32710);
    EXPECT_FALSE(second.prompts.empty());
    EXPECT_EQ(second.handler, nullptr);

    const std::vector<JournalEntry> installs = host.GetJournal().CallsOf(InstallMenuHandlerFunction);
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].args[0], "32700");
    EXPECT_TRUE(Reports(host).empty());
}

TEST_F(AddOnShell, LoadsWithoutItsNameWhenTheResourcesLackIt)
{
    TempFolder folder;
    const fs::path copy = folder.Path() / (bundle.name + ".bundle");
    fs::copy(bundle.folder, copy, fs::copy_options::recursive);
    const std::string resources = (copy / "Resources" / (bundle.name + ".rsrc")).string();
    rapidjson::Document module;
    module.Parse(testsupport::ReadFile(resources).c_str());
    ASSERT_TRUE(module.IsObject());
    ASSERT_TRUE(module["STR#"].RemoveMember("32000"));
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    module.Accept(writer);
    testsupport::WriteFile(resources, buffer.GetString());

    LoadBundle(folder.Path().string());
    EXPECT_EQ(host.AddOns().front().type, 2);
    EXPECT_EQ(host.AddOns().front().name, "");
    EXPECT_EQ(host.Menus().size(), 2u);
}

struct RegistrationFault {
    Int32 nth;  // 0: every call
    GSErrCode expectedResult;
    std::vector<GSResID> expectedMenus;
};

void PrintTo(const RegistrationFault& fault, std::ostream* out)
{
    *out << "registration " << fault.nth << " fails";
}

class RegisterInterfaceFaults : public AddOnShell, public ::testing::WithParamInterface<RegistrationFault> {};

TEST_P(RegisterInterfaceFaults, AnswersTheSecondRegistrationsCode)
{
    const RegistrationFault& fault = GetParam();
    host.GetFaultPlan().Fail(RegisterMenuFunction, APIERR_REFUSEDPAR, fault.nth);
    LoadBundle();
    EXPECT_EQ(host.AddOns().front().registerResult, fault.expectedResult);
    std::vector<GSResID> menus;
    for (const hostsim::MenuRegistration& menu : host.Menus())
        menus.push_back(menu.menuList);
    EXPECT_EQ(menus, fault.expectedMenus);
    EXPECT_TRUE(Reports(host).empty()) << "the wrapper and the shell report nothing";
}

INSTANTIATE_TEST_SUITE_P(AddOnShell, RegisterInterfaceFaults,
                         ::testing::Values(RegistrationFault{1, NoError, {32710}},
                                           RegistrationFault{2, APIERR_REFUSEDPAR, {32700}},
                                           RegistrationFault{0, APIERR_REFUSEDPAR, {}}));

TEST_F(AddOnShell, InitializeAnswersTheHandlerInstallationsCode)
{
    host.GetFaultPlan().Fail(InstallMenuHandlerFunction, APIERR_BADID);
    LoadBundle();
    EXPECT_EQ(host.AddOns().front().initializeResult, APIERR_BADID);
    EXPECT_EQ(host.RunMenuCommand(32700, 1), APIERR_BADID) << "no handler serves the menu";
}

class MenuItems : public AddOnShell, public ::testing::WithParamInterface<Int32> {};

TEST_P(MenuItems, EachRunsExactlyOneUndoableCommandNamedPorix)
{
    LoadBundle();
    EXPECT_EQ(host.RunMenuCommand(32700, GetParam()), NoError);

    const std::vector<JournalEntry> commands = host.GetJournal().CallsOf("ACAPI_CallUndoableCommand");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].args[0], "\"Porix\"");
    ASSERT_EQ(host.UndoSteps().size(), 1u);
    EXPECT_EQ(host.UndoSteps()[0].name, "Porix");
}

INSTANTIATE_TEST_SUITE_P(AddOnShell, MenuItems, ::testing::Values(1, 2, 3));

TEST_F(AddOnShell, HandlerAnswersWhatTheHostAnsweredForTheCommand)
{
    host.GetFaultPlan().Fail("ACAPI_CallUndoableCommand", APIERR_REFUSEDCMD);
    LoadBundle();
    EXPECT_EQ(host.RunMenuCommand(32700, 1), APIERR_REFUSEDCMD);
    EXPECT_TRUE(host.UndoSteps().empty());
    EXPECT_TRUE(Reports(host).empty());
}

struct ThrowingService {
    std::string function;
    std::string entryPoint;
};

void PrintTo(const ThrowingService& service, std::ostream* out)
{
    *out << service.function << " throws in " << service.entryPoint;
}

class ExceptionsStayInTheAddOn : public AddOnShell, public ::testing::WithParamInterface<ThrowingService> {};

TEST_P(ExceptionsStayInTheAddOn, BecomeOneReportWithAlert)
{
    const ThrowingService& service = GetParam();
    host.GetFaultPlan().Throw(service.function);
    const hostsim::LoadResult result = host.Load(testsupport::Bundle().addOnFolder);
    ASSERT_TRUE(result.loaded) << result.error;
    const hostsim::LoadedAddOn& addOn = host.AddOns().front();
    EXPECT_EQ(addOn.type, 2);
    if (service.entryPoint == "RegisterInterface") {
        EXPECT_EQ(addOn.registerResult, APIERR_GENERAL);
    }
    if (service.entryPoint == "Initialize") {
        EXPECT_EQ(addOn.initializeResult, APIERR_GENERAL);
    }
    if (service.entryPoint == "PorixCommandHandler") {
        EXPECT_EQ(host.RunMenuCommand(32700, 1), APIERR_GENERAL);
    }

    for (const JournalEntry& event : host.GetJournal().OfKind(JournalEntry::Kind::Event))
        EXPECT_NE(event.name, "exception") << "reached the host: " << event.text;
    const std::vector<JournalEntry> reports = Reports(host);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "Unexpected error in Porix: injected fault in " + service.function);
    EXPECT_TRUE(reports[0].alertFlag);
}

INSTANTIATE_TEST_SUITE_P(AddOnShell, ExceptionsStayInTheAddOn,
                         ::testing::Values(ThrowingService{"RSGetIndString_ParamAdapter", "CheckEnvironment"},
                                           ThrowingService{RegisterMenuFunction, "RegisterInterface"},
                                           ThrowingService{InstallMenuHandlerFunction, "Initialize"},
                                           ThrowingService{"ACAPI_CallUndoableCommand", "PorixCommandHandler"}));

struct BodyFault {
    std::string function;
    std::vector<std::string> expectedReports;
};

void PrintTo(const BodyFault& fault, std::ostream* out)
{
    *out << fault.function << " throws";
}

class ExceptionsInTheCommandBody : public AddOnShell, public ::testing::WithParamInterface<BodyFault> {};

TEST_P(ExceptionsInTheCommandBody, LeaveTheCommandSuccessfulAndTheHostUntouched)
{
    LoadBundle();
    host.GetFaultPlan().Throw(GetParam().function);
    EXPECT_EQ(host.RunMenuCommand(32700, 1), NoError);
    EXPECT_EQ(host.UndoSteps().size(), 1u);
    for (const JournalEntry& event : host.GetJournal().OfKind(JournalEntry::Kind::Event))
        EXPECT_NE(event.name, "exception") << "reached the host: " << event.text;
    std::vector<std::string> reports;
    for (const JournalEntry& report : Reports(host))
        reports.push_back(report.text);
    EXPECT_EQ(reports, GetParam().expectedReports);
}

INSTANTIATE_TEST_SUITE_P(
    AddOnShell, ExceptionsInTheCommandBody,
    ::testing::Values(BodyFault{"IO::Folder", {"Unexpected error in Porix: injected fault in IO::Folder"}},
                      // Not even the report of the exception can be written.
                      BodyFault{"ACAPI_WriteReport", {}}));

TEST_F(AddOnShell, UnloadReallyUnloadsAndANewLoadIsAFreshRun)
{
    LoadBundle();
    ASSERT_EQ(host.RunMenuCommand(32700, 1), NoError);
    host.UnloadAll();
    EXPECT_TRUE(host.Menus().empty());
    EXPECT_EQ(::dlopen(bundle.library.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the bundle is still mapped";

    host.GetJournal().Clear();
    LoadBundle();
    EXPECT_EQ(host.GetJournal().CallsOf(RegisterMenuFunction).size(), 2u);
    EXPECT_EQ(host.RunMenuCommand(32700, 2), NoError);
    EXPECT_EQ(host.UndoSteps().size(), 2u);
}

TEST_F(AddOnShell, ABundleForAnotherHostVersionIsRefusedBeforeAnyEntryPoint)
{
    const hostsim::LoadResult result = host.Load(testsupport::Bundle(HostVersion == 27 ? 26 : 27).addOnFolder);
    EXPECT_FALSE(result.loaded);
    EXPECT_NE(result.error.find("built for host"), std::string::npos) << result.error;
    EXPECT_TRUE(host.AddOns().empty());
    EXPECT_TRUE(host.Menus().empty());
    EXPECT_TRUE(host.GetJournal().OfKind(JournalEntry::Kind::Call).empty()) << "an entry point ran";
}

}  // namespace
