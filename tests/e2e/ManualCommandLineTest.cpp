// Menu item 2 from the command-line host, as a user runs it on an add-on folder with an awkward
// name: the system's `open` receives the manual's path as its one argument.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "HostTestSupport.hpp"
#include "ManualOpenerScene.hpp"

namespace {

TEST(ManualFromTheCommandLine, OpenGetsTheManualsPathAsOneArgumentAndNothingElseRuns)
{
    const testsupport::ManualOpenerScene scene;
    const std::string addOnFolder = scene.InstallAddOn(testsupport::AwkwardFolderName, true);
    const testsupport::HostRun run =
        testsupport::RunProgram(testsupport::HostProgram(), {addOnFolder, "menu:32700:2"}, scene.scratch);
    EXPECT_EQ(run.status, 0) << run.errors;
    // The first command's update check finds no service in the test's network; that is its one line.
    EXPECT_EQ(run.errors, "curl_easy_perform() failed: Couldn't connect to server\n");
    EXPECT_EQ(scene.OpenCalls(), (std::vector<std::vector<std::string>>{{addOnFolder + "/PorixManual.pdf"}}));
    EXPECT_EQ(scene.LeftInTheWorkingFolder(), std::vector<std::string>{});
}

// The host journals the shell command that the add-on runs through the C library: a line as it
// happens and an entry in the run log's "shellCommands"; the command itself still runs.
TEST(ManualFromTheCommandLine, TheShellCommandIsShownAndLoggedAndStillRuns)
{
    const testsupport::ManualOpenerScene scene;
    const std::string addOnFolder = scene.InstallAddOn("Porix", true);
    const std::string log = scene.scratch / "log.json";
    const testsupport::HostRun run =
        testsupport::RunProgram(testsupport::HostProgram(), {"--log", log, addOnFolder, "menu:32700:2"}, scene.scratch);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string command = "open " + addOnFolder + "/PorixManual.pdf";
    EXPECT_NE(run.output.find("\nshell: " + command + "\n"), std::string::npos) << run.output;
    rapidjson::Document document;
    document.Parse(testsupport::ReadFile(log).c_str());
    ASSERT_TRUE(document.IsObject()) << "no run log";
    ASSERT_TRUE(document["shellCommands"].IsArray());
    ASSERT_EQ(document["shellCommands"].Size(), 1u);
    EXPECT_EQ(document["shellCommands"][0].GetString(), command);
    EXPECT_EQ(scene.OpenCalls(), (std::vector<std::vector<std::string>>{{addOnFolder + "/PorixManual.pdf"}}));
}

}  // namespace
