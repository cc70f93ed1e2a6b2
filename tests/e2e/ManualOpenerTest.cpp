// Menu item 2 of the real bundle, loaded by the simulated host: the manual beside the add-on reaches
// the system's `open` as exactly one argument, whatever the add-on's folder is called, and nothing
// else runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostTestSupport.hpp"
#include "ManualOpenerScene.hpp"
#include "Simulator.hpp"

namespace {

using Calls = std::vector<std::vector<std::string>>;

constexpr GSResID CommandMenu = 32700;
constexpr Int32 ManualItem = 2;

class ManualOpener : public ::testing::Test {
protected:
    // Loads the add-on of the folder; answers why it did not load, or "" when it did.
    std::string Load(const std::string& addOnFolder)
    {
        const hostsim::LoadResult loaded = host.Load(addOnFolder);
        return loaded.loaded ? "" : loaded.error;
    }
    GSErrCode ChooseManual() { return host.RunMenuCommand(CommandMenu, ManualItem); }

    testsupport::ManualOpenerScene scene;
    hostsim::Host host;
};

struct FolderName : testsupport::NamedCase {
    std::string folder;
};

class ManualOpenerFolders : public ManualOpener, public ::testing::WithParamInterface<FolderName> {};

TEST_P(ManualOpenerFolders, OpenGetsTheManualsPathAsOneArgumentAndNothingElseRuns)
{
    const std::string addOnFolder = scene.InstallAddOn(GetParam().folder, true);
    ASSERT_EQ(Load(addOnFolder), "");
    EXPECT_EQ(ChooseManual(), NoError);
    EXPECT_EQ(scene.OpenCalls(), (Calls{{addOnFolder + "/PorixManual.pdf"}}));
    EXPECT_EQ(scene.LeftInTheWorkingFolder(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::ReportTexts(host.GetJournal()), std::vector<std::string>{});
    // The host sees the command that the add-on handed the shell.
    const std::vector<host::JournalEntry> shell = host.GetJournal().OfKind(host::JournalEntry::Kind::Shell);
    ASSERT_EQ(shell.size(), 1u);
    EXPECT_EQ(shell[0].text.rfind("open ", 0), 0u) << shell[0].text;
}

INSTANTIATE_TEST_SUITE_P(ManualOpener, ManualOpenerFolders,
                         ::testing::ValuesIn(std::vector<FolderName>{
                             {{"Plain"}, "Porix"},
                             {{"Spaces"}, "Porix Add-On  Folder"},
                             {{"Quotes"}, "Anna's \"Porix\""},
                             {{"CommandSubstitution"}, "$(touch marker)"},
                             {{"Backquote"}, "`touch marker`"},
                             {{"CommandSeparators"}, "a; touch marker & touch marker2 | cat"},
                             {{"Newline"}, "first\ntouch marker"},
                             {{"NonAscii"}, "Ziegelgröße – €"},
                             {{"Everything"}, testsupport::AwkwardFolderName},
                         }),
                         testsupport::CaseName());

TEST_F(ManualOpener, WithoutTheManualNothingHappens)
{
    ASSERT_EQ(Load(scene.InstallAddOn("Porix", false)), "");
    EXPECT_EQ(ChooseManual(), NoError);
    EXPECT_EQ(scene.OpenCalls(), Calls{});
    EXPECT_EQ(testsupport::ReportTexts(host.GetJournal()), std::vector<std::string>{});
    EXPECT_EQ(host.UndoSteps().size(), 1u) << "the command itself still runs";
    EXPECT_EQ(host.GetJournal().OfKind(host::JournalEntry::Kind::Shell).size(), 0u);
}

TEST_F(ManualOpener, WithoutMemoryForTheCommandNothingRuns)
{
    ASSERT_EQ(Load(scene.InstallAddOn("Porix", true)), "");
    host.GetFaultPlan().Fail("GS_malloc", APIERR_MEMFULL);
    EXPECT_EQ(ChooseManual(), NoError);
    EXPECT_EQ(scene.OpenCalls(), Calls{});
}

}  // namespace
