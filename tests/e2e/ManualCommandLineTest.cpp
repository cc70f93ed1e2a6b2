// Menu item 2 from the command-line host, as a user runs it on an add-on folder with an awkward
// name: the system's `open` receives the manual's path as its one argument.
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

}  // namespace
