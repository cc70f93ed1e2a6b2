// The command-line host as a user runs it: a child process with arguments, standard output,
// standard error and an exit status.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "Project.hpp"
#include "TestSupport.hpp"

#ifndef HOSTSIM_BINARY
#error "HOSTSIM_BINARY must name the command-line host to run"
#endif
#ifndef PORIX_ADDON_FOLDER
#error "PORIX_ADDON_FOLDER must name the folder that holds the add-on bundle"
#endif

namespace {

using testsupport::TempFolder;

// Error lines must start with this name, the last part of the binary's path.
const std::string Program = std::filesystem::path(HOSTSIM_BINARY).filename().string();

// status stays -1 when the child could not be started or waited for.
struct HostRun {
    int status = -1;
    std::string output;
    std::string errors;
};

// Runs the host with stdin from /dev/null, so an unscripted alert can never wait for an answer.
HostRun RunHost(const std::vector<std::string>& arguments, const TempFolder& scratch)
{
    // Output goes to files in scratch rather than pipes, so the parent only reads once the child
    // has exited.
    const std::string outputPath = scratch / "stdout.txt";
    const std::string errorPath = scratch / "stderr.txt";
    // The full path comes first, as execv takes argv[0] as the program to run.
    std::vector<std::string> all = {HOSTSIM_BINARY};
    all.insert(all.end(), arguments.begin(), arguments.end());
    // The pointers point into all, which stays alive until execv; std::string::data gives a
    // writable buffer since C++17.
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    // execv needs a null pointer at the end of the list.
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // Any failure to open or redirect exits with 127, so a broken setup shows as a status
        // instead of running the host.
        const int input = ::open("/dev/null", O_RDONLY);
        const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errors = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // _exit skips atexit handlers and stdio flushing, so the child does not repeat the
        // parent's buffered output.
        if (input < 0 || output < 0 || errors < 0 || ::dup2(input, STDIN_FILENO) < 0 ||
            ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(errors, STDERR_FILENO) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    HostRun run;
    int status = 0;
    // A failed fork or wait returns status -1 with no output.
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return run;
    // A signal maps to 128 plus its number, as shells do: SIGKILL, 9, gives 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = testsupport::ReadFile(outputPath);
    run.errors = testsupport::ReadFile(errorPath);
    return run;
}

// Checks the status and that standard error holds exactly one line that starts with the program's
// name.
void ExpectOneErrorLine(const HostRun& run, int status)
{
    EXPECT_EQ(run.status, status) << run.errors;
    // rfind with position 0 only matches at the start, so this is a starts-with test.
    EXPECT_EQ(run.errors.rfind(Program + ": ", 0), 0u) << run.errors;
    // One newline, and the next check puts it last: exactly one line.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.errors.back(), '\n') << run.errors;
}

// A named set of arguments that the host must refuse.
struct BadInput {
    std::string name;
    // "{addons}" stands for the real bundle's folder and "{scratch}" for a scratch folder that
    // holds broken.json, a plain file, an empty folder and a bundle that is no shared object.
    std::vector<std::string> arguments;
};

// Lets GoogleTest print a case by its name instead of its bytes.
void PrintTo(const BadInput& input, std::ostream* out)
{
    *out << input.name;
}

class CommandLineHostBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(CommandLineHostBadInput, GivesOneLineOnStandardErrorAndStatus2)
{
    TempFolder scratch;
    // Each file holds a different kind of bad input; the other-host project names 26 when this
    // build is 27, otherwise 27.
    testsupport::WriteFile(scratch / "broken.json", R"({"pens": [)");
    testsupport::WriteFile(scratch / "other-host.json", R"({"hostVersion": )" + std::to_string(HOST_VERSION == 27 ? 26 : 27) + "}");
    testsupport::WriteFile(scratch / "plain.txt", "not a folder");
    std::filesystem::create_directory(scratch / "empty");
    std::filesystem::create_directories(scratch / "fake/Fake.bundle");
    testsupport::WriteFile(scratch / "fake/Fake.bundle/Fake.so", "not a shared object");

    std::vector<std::string> arguments;
    // Copied per argument so the placeholders are replaced in the copy; only the first match of
    // each is replaced.
    for (std::string argument : GetParam().arguments) {
        for (const auto& [placeholder, value] :
             {std::pair<std::string, std::string>{"{addons}", PORIX_ADDON_FOLDER}, {"{scratch}", scratch.Path().string()}}) {
            const std::size_t at = argument.find(placeholder);
            if (at != std::string::npos)
                argument.replace(at, placeholder.size(), value);
        }
        arguments.push_back(argument);
    }
    const HostRun run = RunHost(arguments, scratch);
    ExpectOneErrorLine(run, 2);
}

// Every case must end with status 2 and one error line.
INSTANTIATE_TEST_SUITE_P(
    CommandLineHost, CommandLineHostBadInput,
    ::testing::ValuesIn(std::vector<BadInput>{
        {"NoArguments", {}},
        {"MissingAddOnFolder", {"{scratch}/no such folder"}},
        {"AddOnFolderIsAFile", {"{scratch}/plain.txt"}},
        {"FolderWithoutBundle", {"{scratch}/empty"}},
        {"BundleThatIsNoSharedObject", {"{scratch}/fake"}},
        {"UnreadableProjectFile", {"--project", "{scratch}/missing.json", "{addons}"}},
        {"InvalidJsonProjectFile", {"--project={scratch}/broken.json", "{addons}"}},
        {"ProjectFileIsAFolder", {"--project", "{scratch}/empty", "{addons}"}},
        {"ProjectOfAnotherHost", {"--project", "{scratch}/other-host.json", "{addons}"}},
        {"UnknownOption", {"--frobnicate", "{addons}"}},
        {"UnknownShortOption", {"-x", "{addons}"}},
        {"MissingOptionValue", {"{addons}", "--save"}},
        {"EmptyOptionValue", {"--log=", "{addons}"}},
        {"AnswerNotANumber", {"--answer", "yes", "{addons}"}},
        {"FailWithoutCode", {"--fail", "ACAPI_MenuItem_RegisterMenu", "{addons}"}},
        {"FailWithBadCall", {"--fail", "ACAPI_MenuItem_RegisterMenu=-1@0", "{addons}"}},
        {"CommandWithoutItem", {"{addons}", "menu:32700"}},
        {"CommandWithTextItem", {"{addons}", "menu:32700:first"}},
        {"CommandWithItemZero", {"{addons}", "menu:32700:0"}},
        {"CommandWithTrailingText", {"{addons}", "menu:32700:1x"}},
        {"UnknownCommand", {"{addons}", "redo"}},
        {"SaveIntoMissingFolder", {"--save", "{scratch}/no such folder/project.json", "{addons}"}},
    }),
    [](const ::testing::TestParamInfo<BadInput>& param) { return param.param.name; });

TEST(CommandLineHost, OpensTheProjectGivenAndSavesItWithTheRunLog)
{
    TempFolder scratch;
    // A new project with one layer, so the saved copy has something to compare.
    hostsim::Project project = hostsim::NewProject(HOST_VERSION, "");
    hostsim::Attribute layer;
    layer.index = 4;
    layer.guid = hostsim::MakeHostGuid(77);
    layer.name = "Kept layer";
    project.attributes["layers"].push_back(layer);
    std::string error;
    ASSERT_TRUE(hostsim::SaveProject(project, scratch / "in.json", &error)) << error;

    // Options are given both as separate words and with "=", so both forms are exercised.
    const HostRun run = RunHost({"--project", scratch / "in.json", "--save=" + (scratch / "out.json"), "--log",
                             scratch / "log.json", PORIX_ADDON_FOLDER, "undo"},
                            scratch);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_NE(run.output.find("\nmenu "), std::string::npos) << run.output;
    // Undo with nothing done answers APIERR_UNDOEMPTY, so the project saved afterwards should
    // equal the one opened.
    EXPECT_NE(run.output.find("undo -> APIERR_UNDOEMPTY"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("layers 1,"), std::string::npos) << run.output;

    hostsim::Project saved;
    ASSERT_TRUE(hostsim::LoadProject(scratch / "out.json", &saved, &error)) << error;
    // Compared as JSON, so the whole project, the layer included, must come back unchanged.
    EXPECT_EQ(hostsim::ProjectToJson(saved), hostsim::ProjectToJson(project));

    rapidjson::Document log;
    log.Parse(testsupport::ReadFile(scratch / "log.json").c_str());
    ASSERT_TRUE(log.IsObject()) << "the run log is not a JSON object";
    // Each of these members must be present and an array.
    for (const char* member : {"reports", "alerts", "undoSteps", "shellCommands", "browserOpens", "calls"}) {
        ASSERT_TRUE(log.HasMember(member)) << member;
        EXPECT_TRUE(log[member].IsArray()) << member;
    }
    // At least one call is logged, because loading the add-on already calls the host.
    EXPECT_FALSE(log["calls"].Empty()) << "loading the add-on calls the host";
}

// The host itself is fine, but a command cannot run: status 1, and one line that says why.
TEST(CommandLineHost, MenuCommandNobodyServesGivesStatus1)
{
    TempFolder scratch;
    // Neither menu 1 nor item 99 of menu 32700 has a handler, so each gives status 1 rather than
    // the 2 of bad input.
    for (const std::string command : {"menu:1:1", "menu:32700:99"}) {
        SCOPED_TRACE(command);
        const HostRun run = RunHost({PORIX_ADDON_FOLDER, command}, scratch);
        ExpectOneErrorLine(run, 1);
    }
}

}  // namespace
