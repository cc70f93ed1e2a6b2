// A read-only file system refuses even root, whatever the permission bits say: the command-line host
// finds it before anything runs. The test mounts one inside its private mount namespace.
#include <sys/mount.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostTestSupport.hpp"

namespace {

TEST(ReadOnlyPaths, AreRefusedBeforeAnythingRuns)
{
    if (const char* why = std::getenv("PORIX_NAMESPACE_UNAVAILABLE"))
        GTEST_SKIP() << "needs a private mount namespace: " << why;
    const testsupport::TempFolder scratch;
    const std::string readOnly = scratch / "read-only";
    std::filesystem::create_directory(readOnly);
    ASSERT_EQ(::mount("tmpfs", readOnly.c_str(), "tmpfs", MS_RDONLY, nullptr), 0) << std::strerror(errno);

    const std::vector<std::vector<std::string>> cases = {
        {"--save", readOnly + "/project.json"},
        {"--log", readOnly + "/log.json"},
        {"--data-dir", readOnly + "/data"},
        {"--library", readOnly},
    };
    for (std::vector<std::string> arguments : cases) {
        SCOPED_TRACE(arguments[0]);
        arguments.insert(arguments.end(), {testsupport::Bundle().addOnFolder, "menu:32700:2"});
        const testsupport::HostRun run = testsupport::RunProgram(testsupport::HostProgram(), arguments, scratch);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.errors.find(": Read-only file system\n"), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "") << "the add-on was loaded";
    }
    ::umount(readOnly.c_str());
}

}  // namespace
