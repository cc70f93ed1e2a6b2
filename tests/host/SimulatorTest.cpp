// The simulated host's own rules, driven through the function table as a bundle calls it.
#include <cstdarg>
#include <string>

#include <gtest/gtest.h>

#include "Simulator.hpp"
#include "TestSupport.hpp"

namespace {

using host::JournalEntry;

const HostFunctionTable& Table()
{
    return hostsim::Host::FunctionTable();
}

GSErrCode Report(const char* format, Int32 withDialog, ...)
{
    va_list arguments;
    va_start(arguments, withDialog);
    const GSErrCode result = Table().ACAPI_WriteReport(format, withDialog, arguments);
    va_end(arguments);
    return result;
}

GSErrCode GetSpecialFolder(API_SpecFolderID folder, IO::Location* location)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return Table().ACAPI_ProjectSettings_GetSpecFolder(&folder, location);
#else
    return Table().ACAPI_Environment(APIEnv_GetSpecFolderID, &folder, location, nullptr);
#endif
}

void AddLayer(hostsim::Host& host, const std::string& name)
{
    hostsim::Attribute layer;
    layer.index = static_cast<Int32>(host.GetProject().attributes["layers"].size()) + 1;
    layer.name = name;
    host.GetProject().attributes["layers"].push_back(layer);
}

// A command that adds a layer called `name` and answers `result`.
APICommand AddingLayer(hostsim::Host& host, const std::string& name, GSErrCode result = NoError)
{
    return [&host, name, result] {
        AddLayer(host, name);
        return result;
    };
}

std::size_t LayerCount(hostsim::Host& host)
{
    return host.GetProject().attributes["layers"].size();
}

TEST(SimulatedHost, UndoRestoresTheProjectAsItWasBeforeTheCommand)
{
    hostsim::Host host;
    const std::size_t before = LayerCount(host);
    ASSERT_EQ(Table().ACAPI_CallUndoableCommand("First", AddingLayer(host, "a")), NoError);
    ASSERT_EQ(Table().ACAPI_CallUndoableCommand("Second", AddingLayer(host, "b")), NoError);
    EXPECT_EQ(LayerCount(host), before + 2);

    EXPECT_EQ(host.Undo(), NoError);
    EXPECT_EQ(LayerCount(host), before + 1);
    EXPECT_EQ(host.Undo(), NoError);
    EXPECT_EQ(LayerCount(host), before);
    EXPECT_EQ(host.Undo(), APIERR_UNDOEMPTY);

    const std::vector<JournalEntry> undone = host.GetJournal().OfKind(JournalEntry::Kind::Undo);
    ASSERT_EQ(undone.size(), 2u);
    EXPECT_EQ(undone[0].name, "Second");
    EXPECT_EQ(undone[1].name, "First");
}

TEST(SimulatedHost, AFailedOrThrowingCommandLeavesNoTrace)
{
    hostsim::Host host;
    const std::size_t before = LayerCount(host);
    EXPECT_EQ(Table().ACAPI_CallUndoableCommand("Fails", AddingLayer(host, "a", APIERR_GENERAL)), APIERR_GENERAL);
    EXPECT_EQ(Table().ACAPI_CallUndoableCommand("Throws",
                                                [&]() -> GSErrCode {
                                                    AddLayer(host, "b");
                                                    throw std::runtime_error("broken");
                                                }),
              APIERR_GENERAL);
    EXPECT_EQ(LayerCount(host), before);
    EXPECT_TRUE(host.UndoSteps().empty());
}

TEST(SimulatedHost, RefusesNestedCommandsAndChangesOutsideACommand)
{
    hostsim::Host host;
    EXPECT_EQ(host.RequireUndoScope(), APIERR_NEEDSUNDOSCOPE);
    GSErrCode inner = NoError;
    GSErrCode scope = APIERR_GENERAL;
    Table().ACAPI_CallUndoableCommand("Outer", [&] {
        scope = host.RequireUndoScope();
        inner = Table().ACAPI_CallUndoableCommand("Inner", [] { return NoError; });
        return NoError;
    });
    EXPECT_EQ(scope, NoError);
    EXPECT_EQ(inner, APIERR_NESTING);
    ASSERT_EQ(host.UndoSteps().size(), 1u);
    EXPECT_EQ(host.UndoSteps()[0].name, "Outer");
}

TEST(SimulatedHost, InjectedFaultsFailTheChosenCallOnlyAndChangeNothing)
{
    hostsim::Host host;
    host.GetFaultPlan().Fail("ACAPI_KeepInMemory", APIERR_REFUSEDCMD, 2);
    EXPECT_EQ(Table().ACAPI_KeepInMemory(false), NoError);
    EXPECT_EQ(Table().ACAPI_KeepInMemory(true), APIERR_REFUSEDCMD);
    EXPECT_FALSE(host.KeepInMemoryRequested()) << "a failed call must not act";
    EXPECT_EQ(Table().ACAPI_KeepInMemory(true), NoError);
    EXPECT_TRUE(host.KeepInMemoryRequested());

    const std::vector<JournalEntry> calls = host.GetJournal().CallsOf("ACAPI_KeepInMemory");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FALSE(calls[0].injected);
    EXPECT_TRUE(calls[1].injected);
    EXPECT_EQ(calls[1].result, APIERR_REFUSEDCMD);
    EXPECT_EQ(calls[2].args, std::vector<std::string>{"true"});
}

TEST(SimulatedHost, ReportsAreFormattedAndJournaledWithTheirAlertFlag)
{
    hostsim::Host host;
    EXPECT_EQ(Report("Could not open %s", 1, "/data/notes.txt"), NoError);
    EXPECT_EQ(Report("100%% done, %d left", 0, 3), NoError);
    const std::vector<JournalEntry> reports = host.GetJournal().OfKind(JournalEntry::Kind::Report);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].text, "Could not open /data/notes.txt");
    EXPECT_TRUE(reports[0].alertFlag);
    EXPECT_EQ(reports[1].text, "100% done, 3 left");
    EXPECT_FALSE(reports[1].alertFlag);
}

TEST(SimulatedHost, SpecialFolderSevenIsTheUserDataFolder)
{
    testsupport::TempFolder folder;
    hostsim::HostOptions options;
    options.dataFolder = folder / "data";
    hostsim::Host host(options);

    IO::Location location;
    EXPECT_EQ(GetSpecialFolder(API_UserDataFolderID, &location), NoError);
    EXPECT_EQ(location.ToDisplayText().ToUtf8(), folder / "data");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data"));

    IO::Location untouched("/unchanged");
    EXPECT_EQ(GetSpecialFolder(3, &untouched), APIERR_BADPARS);
    EXPECT_EQ(untouched.ToDisplayText().ToUtf8(), "/unchanged");
    EXPECT_EQ(GetSpecialFolder(API_UserDataFolderID, nullptr), APIERR_BADPARS);
}

TEST(SimulatedHost, MenusAreRegisteredOnlyWhileAnAddOnRegistersItsInterface)
{
    hostsim::Host host;
#if HOST_HAS_GROUPED_FUNCTIONS
    EXPECT_EQ(Table().ACAPI_MenuItem_RegisterMenu(32700, 0, 0, 0), APIERR_REFUSEDCMD);
#else
    EXPECT_EQ(Table().ACAPI_Register_Menu(32700, 0, 0, 0), APIERR_REFUSEDCMD);
#endif
    EXPECT_TRUE(host.Menus().empty());
    EXPECT_EQ(host.RunMenuCommand(32700, 1), APIERR_BADID);
}

TEST(SimulatedHost, OnlyOneHostRunsAtATime)
{
    hostsim::Host host;
    EXPECT_THROW(hostsim::Host second, std::logic_error);
}

}  // namespace
