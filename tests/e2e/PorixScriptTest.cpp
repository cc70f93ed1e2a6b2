// ./porix as a user types it in a folder of their own. A `cmake` first on PATH that only says it
// ran and fails stands for every build, so a command that should answer before building shows it
// when it does not; a `dpkg-query` that finds every package keeps apt-get out of it. The imports run the programs this
// build made (PORIX_BUILT_DIR) from a folder that links to them, so what ./porix keeps between runs lands in the test's
// scratch folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostTestSupport.hpp"

#ifndef PORIX_SCRIPT
#error "PORIX_SCRIPT must name the ./porix script"
#endif

namespace {

namespace fs = std::filesystem;
using testsupport::HostRun;
using testsupport::ScopedVariable;
using testsupport::TempFolder;

constexpr int kBuildStarted = 97;

class PorixScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(scratch.Path() / "tools");
        fs::create_directories(user);
        fs::create_directories(built);
        Tool("cmake", "echo \"cmake $*\" >&2\nexit " + std::to_string(kBuildStarted));
        Tool("dpkg-query", "echo 'install ok installed'");
        for (const char* made : {"bin", "AddOns"})
            fs::create_directory_symlink(fs::path(PORIX_BUILD_DIR) / made, built / made);
    }

    // A program NAME in the tools folder, first on PATH, that runs the shell text `body`.
    void Tool(const std::string& name, const std::string& body)
    {
        const fs::path program = scratch.Path() / "tools" / name;
        std::ofstream(program) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(program, fs::perms::owner_all);
    }

    // ./porix ARGUMENTS typed in the user's folder; with `prebuilt`, on the programs already built.
    HostRun Porix(const std::vector<std::string>& arguments, bool prebuilt = false)
    {
        const ScopedVariable path("PATH", (scratch.Path() / "tools").string() + ":" + std::getenv("PATH"));
        const ScopedVariable programs("PORIX_BUILT_DIR",
                                      prebuilt ? std::optional<std::string>(built.string()) : std::nullopt);
        std::vector<std::string> all = {"-C", user.string(), script};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return testsupport::RunProgram("/usr/bin/env", all, scratch);
    }

    // Runs that import download, and only the test's namespace keeps them off the network.
    void SkipWithoutNamespace()
    {
        if (const char* why = std::getenv("PORIX_NAMESPACE_UNAVAILABLE"))
            GTEST_SKIP() << why;
    }

    TempFolder scratch;
    const fs::path user = scratch.Path() / "elsewhere";
    const fs::path built = scratch.Path() / "built";
    std::string script = PORIX_SCRIPT;
};

struct EarlyAnswerCase : testsupport::NamedCase {
    std::vector<std::string> arguments;
    int status;
    std::string shown;  // on standard output for status 0, otherwise on standard error
};

const EarlyAnswerCase kEarlyAnswers[] = {
    {{"MisspeltTestOption"}, {"test", "--prset", "asan"}, 2, "porix: unknown option '--prset'"},
    {{"MisspeltTestOptionWithValue"},
     {"test", "--preset", "asan", "--output-on-failur"},
     2,
     "porix: unknown option '--output-on-failur'"},
    {{"ImportHelp"}, {"import", "--help"}, 0, "--log"},
    {{"UnknownBenchOption"}, {"bench", "--benchmark_filer=Parser"}, 2, "porix: unknown option"},
    // ctest's own options pass the check and reach the build.
    {{"CtestOptions"},
     {"test",
      "--preset",
      "asan",
      "-R",
      "addon",
      "-E",
      "slow",
      "-L",
      "label",
      "-j",
      "3",
      "-j3",
      "--output-on-failure",
      "-V",
      "--rerun-failed",
      "--repeat",
      "until-fail:2",
      "-N",
      "--timeout",
      "60",
      "--parallel=2",
      "--no-tests=error"},
     kBuildStarted,
     "cmake --"},
    {{"BenchFilter"}, {"bench", "Parser"}, kBuildStarted, "cmake --"},
    // libFuzzer takes a time it cannot read as no limit.
    {{"FuzzTimeNotANumber"}, {"fuzz", "abc"}, 2, "porix: fuzz takes a whole number of seconds above 0, not 'abc'"},
    {{"FuzzTimeZero"}, {"fuzz", "0"}, 2, "porix: fuzz takes a whole number of seconds above 0, not '0'"},
    {{"FuzzTimeAndMore"}, {"fuzz", "10", "20"}, 2, "porix: fuzz takes a whole number of seconds above 0"},
    {{"FuzzTime"}, {"fuzz", "30"}, kBuildStarted, "cmake --"},
    {{"DepsWithNothingMissing"}, {"deps"}, 0, "porix: every package is already installed\n"},
};

class PorixCommand : public PorixScript, public ::testing::WithParamInterface<EarlyAnswerCase> {};

TEST_P(PorixCommand, RefusesAnswersOrBuilds)
{
    const EarlyAnswerCase& row = GetParam();
    const HostRun run = Porix(row.arguments);
    EXPECT_EQ(run.status, row.status) << run.errors;
    if (row.status == kBuildStarted)
        return;
    EXPECT_EQ(run.errors.find("cmake "), std::string::npos) << run.errors;
    if (row.status == 0) {
        EXPECT_NE(run.output.find(row.shown), std::string::npos) << run.output;
    } else {
        EXPECT_EQ(run.errors.rfind(row.shown, 0), 0U) << run.errors;
        EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << "one line: " << run.errors;
    }
}

INSTANTIATE_TEST_SUITE_P(Typed, PorixCommand, ::testing::ValuesIn(kEarlyAnswers), testsupport::CaseName());

// A run of the whole suite shows what did not pass and the summary, on every core the machine gives.
TEST_F(PorixScript, TestRunShowsWhatDidNotPass)
{
    const std::string ctest = testsupport::RunCommand("command -v ctest").output;
    Tool("cmake", "exit 0");
    Tool("ctest", "[ \"$1\" = --help ] && exec " + ctest.substr(0, ctest.find('\n')) +
                      " --help\n"
                      "echo \"ctest $*\"\n"
                      "cat <<'RUN'\n"
                      "Test project /build\n"
                      "    Start 1: host.Fine\n"
                      "    Start 2: host.Broken\n"
                      "1/3 Test #1: host.Fine ........   Passed    0.01 sec\n"
                      "    Start 3: host.ElseWhere\n"
                      "2/3 Test #3: host.ElseWhere ...***Skipped   0.01 sec\n"
                      "3/3 Test #2: host.Broken ......***Failed    0.02 sec\n"
                      "what host.Broken said\n"
                      "\n"
                      "67% tests passed, 1 tests failed out of 3\n"
                      "RUN\n"
                      "exit 8");
    // nproc counts OMP_NUM_THREADS cores where that is set: here a machine of three.
    const ScopedVariable cores("OMP_NUM_THREADS", "3");

    const HostRun run = Porix({"test", "-R", "host"});
    EXPECT_EQ(run.status, 8) << run.errors;
    EXPECT_EQ(run.output,
              "ctest --preset default -j 3 -R host\n"
              "Test project /build\n"
              "3/3 Test #2: host.Broken ......***Failed    0.02 sec\n"
              "what host.Broken said\n"
              "\n"
              "67% tests passed, 1 tests failed out of 3\n");
    EXPECT_NE(Porix({"test", "-j", "2"}).output.find("ctest --preset default -j 2\n"), std::string::npos);
}

// A selection that matches no test fails in one line, without running the suite.
TEST_F(PorixScript, TestRunThatSelectsNoTestFails)
{
    const std::string ctest = testsupport::RunCommand("command -v ctest").output;
    Tool("cmake", "exit 0");
    Tool("ctest",
         "[ \"$1\" = --help ] && exec " + ctest.substr(0, ctest.find('\n')) +
             " --help\n"
             "case \" $* \" in *\" -N \"*) printf 'Test project /build\\n\\nTotal Tests: 0\\n' ;; *) echo ran ;; esac");

    const HostRun run = Porix({"test", "-R", "NoSuchTestAnywhere"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "porix: no test matches -R NoSuchTestAnywhere\n");
    EXPECT_EQ(run.output.find("ran"), std::string::npos) << run.output;
}

// A configure that was interrupted, or failed, leaves the cache without the build file: the next
// command configures again, and only then; the folder is kept.
TEST_F(PorixScript, AConfigureThatDidNotFinishIsTakenUpAgain)
{
    const fs::path tree = scratch.Path() / "tree";
    fs::create_directories(tree / "build");
    fs::copy_file(PORIX_SCRIPT, tree / "porix");
    script = (tree / "porix").string();
    testsupport::WriteFile((tree / "build/CMakeCache.txt").string(), "# what the configure wrote\n");
    const std::string record = scratch / "cmake-calls";
    Tool("cmake", "echo \"$*\" >> '" + record + "'\n[ \"$1\" = --preset ] && touch build/build.ninja\nexit 0");

    const HostRun interrupted = Porix({"build"});
    EXPECT_EQ(interrupted.status, 0) << interrupted.errors;
    EXPECT_EQ(testsupport::ReadFile(record), "--preset default\n--build --preset default\n");
    const HostRun next = Porix({"build"});
    EXPECT_EQ(next.status, 0) << next.errors;
    EXPECT_EQ(testsupport::ReadFile(record), "--preset default\n--build --preset default\n--build --preset default\n");
    EXPECT_EQ(testsupport::ReadFile((tree / "build/CMakeCache.txt").string()), "# what the configure wrote\n");
}

TEST_F(PorixScript, RelativePathsAreTakenFromTheFolderTheCommandIsTypedIn)
{
    SkipWithoutNamespace();
    // A new project takes its library folder from --library; a saved one keeps its own.
    fs::create_directories(user / "library");
    const HostRun first = Porix({"import", "--save=first.json", "--library", "library"}, true);
    ASSERT_EQ(first.status, 0) << first.errors;
    ASSERT_TRUE(fs::exists(user / "first.json"));

    const HostRun second = Porix(
        {"import", "--project", "first.json", "--save", "second.json", "--log=run.json", "--data-dir=data"}, true);
    ASSERT_EQ(second.status, 0) << second.errors;
    for (const char* written :
         {"second.json", "run.json", "data/ulbar", "library/Porix Textures Library/PorixBrick.jpg"})
        EXPECT_TRUE(fs::exists(user / written)) << written;

    // The host says which file it tried: the one in the user's folder.
    const HostRun missing = Porix({"import", "--project", "missing.json"}, true);
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.errors.find((user / "missing.json").string()), std::string::npos) << missing.errors;
}

// A project library that already holds the texture gets no new copy, so a library shared by all
// host versions would leave the second version's project without it.
TEST_F(PorixScript, EachHostVersionKeepsItsOwnProjectLibrary)
{
    SkipWithoutNamespace();
    for (const char* host : {"27", "23"}) {
        const HostRun run = Porix({"import", "--host", host}, true);
        ASSERT_EQ(run.status, 0) << run.errors;
        EXPECT_NE(run.output.find("library parts: 1\n"), std::string::npos) << "host " << host << "\n" << run.output;
        EXPECT_TRUE(fs::exists(built / ("host-project-" + std::string(host) + ".json"))) << host;
    }
}

}  // namespace
