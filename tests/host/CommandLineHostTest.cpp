// The command-line host as a user meets it when something is wrong: bad input gives one line on
// standard error and exit status 2; a command that fails gives one line and status 1.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "HostTestSupport.hpp"
#include "Project.hpp"

namespace {

using testsupport::HostRun;
using testsupport::TempFolder;

// The lines of a text, without their line ends; a last line without one counts too.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The text with every placeholder of `values` replaced by its value: "{scratch}/x" -> "/tmp/.../x".
std::string Filled(std::string text, const std::vector<std::pair<std::string, std::string>>& values)
{
    for (const auto& [placeholder, value] : values)
        for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at))
            text.replace(at, placeholder.size(), value);
    return text;
}

// Standard error without the line that the add-on's update check writes at the first menu command
// when the update service cannot be reached: the host's own lines.
std::string HostErrors(const std::string& errors)
{
    std::string kept;
    for (const std::string& line : Lines(errors))
        if (line.rfind("curl_easy_perform() failed: ", 0) != 0)
            kept += line + "\n";
    return kept;
}

struct BadInput : testsupport::NamedCase {
    // "{addons}" stands for the real bundle's folder and "{scratch}" for a scratch folder that
    // holds broken project files, a plain file, an empty folder and a bundle that is no shared object.
    std::vector<std::string> arguments;
    std::string message;  // part of the line on standard error; empty: any
    int hostVersion = HostVersion;
};

class CommandLineHostBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(CommandLineHostBadInput, GivesOneLineOnStandardErrorAndStatus2)
{
    const BadInput& input = GetParam();
    TempFolder scratch;
    testsupport::WriteFile(scratch / "broken.json", R"({"pens": [)");
    testsupport::WriteFile(scratch / "other-host.json",
                           R"({"hostVersion": )" + std::to_string(input.hostVersion == 27 ? 26 : 27) + "}");
    testsupport::WriteFile(scratch / "no-host.json", R"({"pens": []})");
    const std::string layer = R"({"index": 1, "guid": "484F5354-0000-4000-8000-000000000001", "name": "Walls"})";
    testsupport::WriteFile(scratch / "repeated-guid.json", R"({"hostVersion": )" + std::to_string(input.hostVersion) +
                                                               R"(, "attributes": {"layers": [)" + layer +
                                                               R"(], "lineTypes": [)" + layer + "]}}");
    testsupport::WriteFile(scratch / "lone-surrogate.json",
                           R"({"hostVersion": 27, "libraries": [{"path": "\uDC00"}]})");
    testsupport::WriteFile(scratch / "nul.json", std::string("{\"hostVersion\": 27}\0garbage", 26));
    testsupport::WriteFile(scratch / "partial-bom.json", "\xEF\xBB{\"hostVersion\": 27}");
    testsupport::WriteFile(scratch / "huge-number.json", R"({"hostVersion": 27, "x": )" + std::string(80, '4') +
                                                             std::string(200, '0') + "112491348623157e308}");
    testsupport::WriteFile(scratch / "plain.txt", "not a folder");
    ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0) << std::strerror(errno);
    // The host only looks at the device that the link leads to; it neither opens nor reads it.
    std::filesystem::create_symlink("/dev/zero", scratch / "zero");
    std::filesystem::create_directory(scratch / "empty");
    std::filesystem::create_directory(scratch / "add-ons\xF0");
    std::filesystem::create_directories(scratch / "fake/Fake.bundle");
    testsupport::WriteFile(scratch / "fake/Fake.bundle/Fake.so", "not a shared object");

    std::vector<std::string> arguments;
    for (const std::string& argument : input.arguments)
        arguments.push_back(Filled(argument, {{"{addons}", testsupport::Bundle(input.hostVersion).addOnFolder},
                                              {"{scratch}", scratch.Path().string()}}));
    const std::string program = testsupport::HostProgram(input.hostVersion);
    const HostRun run = testsupport::RunProgram(program, arguments, scratch);

    EXPECT_EQ(run.status, 2) << run.errors;
    const std::vector<std::string> lines = Lines(HostErrors(run.errors));
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    EXPECT_EQ(lines[0].rfind(std::filesystem::path(program).filename().string() + ": ", 0), 0u) << run.errors;
    EXPECT_NE(lines[0].find(input.message), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineHost, CommandLineHostBadInput,
    ::testing::ValuesIn(std::vector<BadInput>{
        {"NoArguments", {}, "missing ADDON_FOLDER"},
        {"MissingAddOnFolder", {"{scratch}/no such folder"}, "add-on folder not found: "},
        {"AddOnFolderNameTooLong", {"{scratch}/" + std::string(300, 'a')}, "File name too long"},
        {"AddOnFolderIsAFile", {"{scratch}/plain.txt"}, "add-on folder is not a folder: "},
        {"AddOnFolderNotUnicode",
         {"{scratch}/add-ons\xF0"},
         "add-ons\xF0: its path is not Unicode text, which the host cannot hold"},
        {"FolderWithoutBundle", {"{scratch}/empty"}, "no add-on bundle in "},
        {"BundleThatIsNoSharedObject", {"{scratch}/fake"}, "cannot load "},
        // Nor does it make one: the way to start a project in a new file is the other option.
        {"MissingProjectFile",
         {"--project", "{scratch}/missing.json", "--save", "{scratch}/missing.json", "{addons}"},
         "missing.json not found: --project opens an existing project; to start a new project in a file, leave out "
         "--project and give --save FILE"},
        {"InvalidJsonProjectFile", {"--project={scratch}/broken.json", "{addons}"}, "is not valid JSON"},
        {"ProjectFileWithALoneSurrogate",
         {"--project", "{scratch}/lone-surrogate.json", "{addons}"},
         "is not valid JSON"},
        {"ProjectFileWithANulByte", {"--project", "{scratch}/nul.json", "{addons}"}, "is not valid JSON (offset 19"},
        {"ProjectFileWithAPartialByteOrderMark",
         {"--project", "{scratch}/partial-bom.json", "{addons}"},
         "is not valid JSON (offset 0"},
        {"ProjectFileIsAFolder", {"--project", "{scratch}/empty", "{addons}"}, "Is a directory"},
        // Neither waited on nor read without end.
        {"ProjectFileIsAFifo", {"--project", "{scratch}/fifo", "{addons}"}, "fifo: it is not a regular file"},
        {"ProjectFileIsADevice", {"--project", "{scratch}/zero", "{addons}"}, "zero: it is not a regular file"},
        {"ProjectFileWithANumberBeyondTheDoubles",
         {"--project", "{scratch}/huge-number.json", "{addons}"},
         "Number too big to be stored in double"},
        {"ProjectOfAnotherHost", {"--project", "{scratch}/other-host.json", "{addons}"}, "this is host"},
        {"ProjectThatNamesNoHost",
         {"--project", "{scratch}/no-host.json", "{addons}"},
         "no-host.json has no \"hostVersion\""},
        {"ProjectWithTwoAttributesOfOneGuid",
         {"--project", "{scratch}/repeated-guid.json", "{addons}"},
         R"("attributes.lineTypes[0]" ("Walls") has the GUID of "attributes.layers[0]" ("Walls"))"},
        {"DataFolderNameTooLong",
         {"--data-dir", "{scratch}/" + std::string(300, 'd'), "{addons}"},
         std::string(300, 'd') + ": File name too long"},
        {"DataFolderInsideAFile", {"--data-dir={scratch}/plain.txt/data", "{addons}"}, "cannot make the data folder /"},
        {"UnknownOption", {"--frobnicate", "{addons}"}, "unknown option --frobnicate"},
        {"UnknownShortOption", {"-x", "{addons}"}, "unknown option -x"},
        {"MissingOptionValue", {"{addons}", "--save"}, "option --save needs a value"},
        {"EmptyOptionValue", {"--log=", "{addons}"}, "option --log needs a value"},
        {"AnswerNotANumber", {"--answer", "yes", "{addons}"}, "bad --answer \"yes\""},
        {"AnswerBeyondTheButtons",
         {"--answer", "2", "--fail", "IO::Folder=-1", "{addons}", "menu:32700:1", "menu:32700:2"},
         "--answer 2 is beyond the buttons of the alert \"Porix\" (it has 1 button)"},
        {"FailWithoutCode", {"--fail", "ACAPI_MenuItem_RegisterMenu", "{addons}"}, "expected FUNC=CODE"},
        {"FailWithBadCall", {"--fail", "ACAPI_MenuItem_RegisterMenu=-1@0", "{addons}"}, "expected FUNC=CODE"},
        {"FailWithUnknownErrorName",
         {"--fail", "IO::File::Open=APIERR_NOSUCHERROR", "{addons}", "menu:32700:1"},
         "APIERR_NOSUCHERROR is neither a 32-bit number nor an error name of host"},
        {"FailOfUnknownFunction",
         {"--fail", "ACAPI_NoSuchThing=-1", "{addons}", "menu:32700:1"},
         "no host function or class-library operation is called ACAPI_NoSuchThing"},
        {"FailOfUnknownClassLibraryOperation",
         {"--fail", "IO::File::Rename=-1", "{addons}", "menu:32700:1"},
         "no host function or class-library operation is called IO::File::Rename"},
        {"FailOfFunctionOnlyANewerHostHas",
         {"--fail", "ACAPI_MenuItem_RegisterMenu=-1", "{addons}", "menu:32700:1"},
         "host 23 has no function ACAPI_MenuItem_RegisterMenu (only host 27 has it)",
         23},
        {"FailOfFunctionOnlyOlderHostsHave",
         {"--fail", "ACAPI_Environment=APIERR_BADPARS", "{addons}", "menu:32700:1"},
         "host 27 has no function ACAPI_Environment (hosts 23 to 26 have it)",
         27},
        {"CommandWithoutItem", {"{addons}", "menu:32700"}, "bad command \"menu:32700\""},
        {"CommandWithTextItem", {"{addons}", "menu:32700:first"}, "bad command"},
        {"CommandWithItemZero", {"{addons}", "menu:32700:0"}, "bad command"},
        {"CommandWithTrailingText", {"{addons}", "menu:32700:1x"}, "bad command"},
        {"UnknownCommand", {"{addons}", "redo"}, "bad command \"redo\""},
        {"SaveIntoMissingFolder",
         {"--save", "{scratch}/no such folder/project.json", "{addons}"},
         "cannot write project file "},
    }),
    testsupport::CaseName());

// A FIFO's reader, from before a run to its end: what it received. It reads without waiting, so
// that a host that never writes the FIFO cannot leave the test waiting; a read before the host
// opens the FIFO finds no writer and answers nothing. With `enough`, it stops reading and closes
// the FIFO once it has that many bytes.
class FifoReader {
public:
    explicit FifoReader(const std::string& fifo, std::size_t enough = 0) : enough_(enough)
    {
        readEnd_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // the host holds no read end
        if (readEnd_ < 0)
            return;
        // Small, so that a host writing a project must wait for the reader.
        ::fcntl(readEnd_, F_SETPIPE_SZ, 4096);
        thread_ = std::thread([this] { Read(); });
    }
    ~FifoReader() { Stop(); }

    bool Opened() const { return readEnd_ >= 0; }

    // Once the run has ended: what the reader received.
    const std::string& Received()
    {
        Stop();
        return received_;
    }

private:
    void Read()
    {
        char buffer[65536];
        for (bool last = false;;) {
            const ssize_t count = ::read(readEnd_, buffer, sizeof buffer);
            if (count > 0) {
                received_.append(buffer, static_cast<std::size_t>(count));
                if (enough_ != 0 && received_.size() >= enough_)
                    break;
            } else if (last) {
                break;
            } else {
                last = ran_;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
        ::close(readEnd_);
    }

    void Stop()
    {
        ran_ = true;
        if (thread_.joinable())
            thread_.join();
    }

    std::size_t enough_;
    int readEnd_ = -1;
    std::atomic<bool> ran_{false};
    std::string received_;
    std::thread thread_;
};

// What a folder holds, by name, each regular file with its contents and anything else by its kind;
// without the two files in which RunProgram keeps a run's output.
std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const std::string& name : testsupport::FolderEntries(folder)) {
        const std::filesystem::path path = folder / name;
        if (name == "stdout.txt" || name == "stderr.txt")
            continue;
        if (std::filesystem::is_symlink(path))
            contents[name] = "link to " + std::filesystem::read_symlink(path).string();
        else if (std::filesystem::is_regular_file(path))
            contents[name] = testsupport::ReadFile(path.string());
        else
            contents[name] = std::filesystem::is_directory(path) ? "folder" : "other";
    }
    return contents;
}

// Every path that a run writes is checked before anything runs, so a run is never lost to a path
// that could have been refused at its start: one line that names the path as given (and, when it
// is relative, the full path tried), status 2, no add-on loaded and nothing written.
struct UnwritablePath : testsupport::NamedCase {
    // Relative paths are taken in the scratch folder, which holds the file plain.txt, its second
    // name also.txt, the empty folder empty, the folder lib\xF0, the project file opened.json,
    // saved.link leading to saved.json, which is not there, and the FIFO fifo; "{scratch}" stands
    // for the scratch folder.
    std::vector<std::string> options;
    std::string message;  // the whole line after "hostsimNN: "
};

class CommandLineHostUnwritablePath : public ::testing::TestWithParam<UnwritablePath> {};

TEST_P(CommandLineHostUnwritablePath, IsRefusedBeforeAnythingRuns)
{
    TempFolder scratch;
    testsupport::WriteFile(scratch / "plain.txt", "not a folder");
    std::filesystem::create_hard_link(scratch / "plain.txt", scratch / "also.txt");
    std::filesystem::create_directory(scratch / "empty");
    std::filesystem::create_directory(scratch / "lib\xF0");
    std::string error;
    ASSERT_TRUE(hostsim::SaveProject(hostsim::NewProject(HostVersion, ""), scratch / "opened.json", &error)) << error;
    std::filesystem::create_symlink("saved.json", scratch / "saved.link");
    ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0) << std::strerror(errno);
    // A host that wrote the FIFO after all would fail the row rather than wait for a reader.
    FifoReader reader(scratch / "fifo");
    ASSERT_TRUE(reader.Opened()) << std::strerror(errno);
    const std::map<std::string, std::string> before = FolderContents(scratch.Path());
    const auto filled = [&scratch](const std::string& text) {
        return Filled(text, {{"{scratch}", scratch.Path().string()}});
    };
    std::vector<std::string> arguments;
    for (const std::string& option : GetParam().options)
        arguments.push_back(filled(option));
    arguments.insert(arguments.end(), {testsupport::Bundle().addOnFolder, "menu:32700:2"});

    const testsupport::ScopedWorkingFolder working(scratch.Path());
    const HostRun run = testsupport::RunProgram(testsupport::HostProgram(), arguments, scratch);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "hostsim" + std::to_string(HostVersion) + ": " + filled(GetParam().message) + "\n");
    EXPECT_EQ(run.output, "") << "the add-on was loaded";
    EXPECT_EQ(FolderContents(scratch.Path()), before);
    EXPECT_EQ(reader.Received(), "");
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineHost, CommandLineHostUnwritablePath,
    ::testing::ValuesIn(std::vector<UnwritablePath>{
        {"SaveInAMissingFolder",
         {"--save", "missing/project.json"},
         "cannot write project file missing/project.json ({scratch}/missing/project.json): "
         "the folder missing does not exist"},
        {"SaveInAFile",
         {"--save", "plain.txt/project.json"},
         "cannot write project file plain.txt/project.json ({scratch}/plain.txt/project.json): "
         "plain.txt is not a folder"},
        {"SaveOverAFolder", {"--save", "empty"}, "cannot write project file empty ({scratch}/empty): it is a folder"},
        {"LogInAMissingFolder",
         {"--log", "{scratch}/missing/log.json"},
         "cannot write run log {scratch}/missing/log.json: the folder {scratch}/missing does not exist"},
        {"LogInAFile",
         {"--log", "plain.txt/log.json"},
         "cannot write run log plain.txt/log.json ({scratch}/plain.txt/log.json): plain.txt is not a folder"},
        {"DataFolderInAMissingFolder",
         {"--data-dir", "missing/data"},
         "cannot make the data folder missing/data ({scratch}/missing/data): the folder missing does not exist"},
        {"DataFolderInAFile",
         {"--data-dir", "plain.txt/data"},
         "cannot make the data folder plain.txt/data ({scratch}/plain.txt/data): plain.txt is not a folder"},
        {"DataFolderIsAFile",
         {"--data-dir", "plain.txt"},
         "cannot make the data folder plain.txt ({scratch}/plain.txt): it is not a folder"},
        {"MissingLibraryFolder",
         {"--library", "library"},
         "cannot use the library folder library ({scratch}/library): No such file or directory"},
        {"LibraryFolderInAMissingFolder",
         {"--library", "{scratch}/missing/library"},
         "cannot use the library folder {scratch}/missing/library: No such file or directory"},
        {"LibraryFolderInAFile",
         {"--library", "plain.txt/library"},
         "cannot use the library folder plain.txt/library ({scratch}/plain.txt/library): Not a directory"},
        {"LibraryFolderIsAFile",
         {"--library", "plain.txt"},
         "cannot use the library folder plain.txt ({scratch}/plain.txt): it is not a folder"},
        // The project file holds the library folder's path.
        {"LibraryFolderNotUnicode",
         {"--library", "lib\xF0"},
         "cannot use the library folder lib\xF0 ({scratch}/lib\xF0): its path is not Unicode text, which the host "
         "cannot hold"},
        {"DataFolderNotUnicode",
         {"--data-dir", "{scratch}/data\xF0"},
         "cannot make the data folder {scratch}/data\xF0: its path is not Unicode text, which the host cannot hold"},
        // Two outputs in one file: the run log would replace the project.
        {"SaveAndLogInOneFile",
         {"--save", "saved.json", "--log", "saved.json"},
         "--save saved.json ({scratch}/saved.json) and --log saved.json ({scratch}/saved.json) lead to one file, "
         "which cannot take both the project and the run log"},
        {"LogThroughALinkToTheSave",
         {"--log", "saved.link", "--save", "./saved.json"},
         "--save ./saved.json ({scratch}/saved.json) and --log saved.link ({scratch}/saved.link) lead to one file, "
         "which cannot take both the project and the run log"},
        {"SaveAndLogAsTwoNamesOfOneFile",
         {"--save", "{scratch}/plain.txt", "--log", "{scratch}/empty/../also.txt"},
         "--save {scratch}/plain.txt and --log {scratch}/empty/../also.txt lead to one file, which cannot take both "
         "the project and the run log"},
        // Its reader would see the end after the project, and the run log would wait for a reader.
        {"SaveAndLogIntoOneFifo",
         {"--save", "fifo", "--log", "{scratch}/fifo"},
         "--save fifo ({scratch}/fifo) and --log {scratch}/fifo lead to one file, which cannot take both the "
         "project and the run log"},
        {"LogOverTheOpenedProject",
         {"--project", "opened.json", "--log", "opened.json", "--save", "saved.json"},
         "--log opened.json ({scratch}/opened.json) leads to the project file opened.json ({scratch}/opened.json), "
         "which the run log would replace"},
        {"LaterPathAfterGoodOnes",
         {"--save", "project.json", "--log", "log.json", "--data-dir", "data", "--library", "empty", "--log",
          "missing/log.json"},
         "cannot write run log missing/log.json ({scratch}/missing/log.json): the folder missing does not exist"},
    }),
    testsupport::CaseName());

// Without --data-dir or --library the host makes that folder in the temporary folder, and a new
// project holds its library's path: a temporary folder whose path is not Unicode text is refused as
// a folder given by name is, and nothing is made in it.
TEST(CommandLineHost, RefusesATemporaryFolderWhosePathIsNotUnicode)
{
    TempFolder scratch;
    const std::string temporary = scratch / "tmp\xF0";
    std::filesystem::create_directory(temporary);
    const testsupport::ScopedVariable variable("TMPDIR", temporary);
    for (const auto& [options, folder] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{}, "make the data folder"}, {{"--data-dir", scratch / "data"}, "use the library folder"}}) {
        std::vector<std::string> arguments = options;
        arguments.push_back(testsupport::Bundle().addOnFolder);
        const HostRun run = testsupport::RunProgram(testsupport::HostProgram(), arguments, scratch);
        EXPECT_EQ(run.status, 2) << folder;
        EXPECT_EQ(run.errors, "hostsim" + std::to_string(HostVersion) + ": cannot " + folder +
                                  " in the temporary folder " + temporary +
                                  ": its path is not Unicode text, which the host cannot hold\n");
        EXPECT_TRUE(std::filesystem::is_empty(temporary)) << folder;
    }
}

// A save that fails after the commands ran (here its folder became a file while the manual was
// being opened) gives its one line and status 2, and takes neither the run log nor the summary
// with it.
TEST(CommandLineHost, ASaveThatFailsAfterTheRunLeavesTheRunLogAndTheSummary)
{
    TempFolder scratch;
    const std::string saveFolder = scratch / "saved";
    std::filesystem::create_directory(saveFolder);
    std::filesystem::create_directory(scratch / "bin");
    testsupport::WriteFile(scratch / "bin/open",
                           "#!/bin/sh\nrm -r '" + saveFolder + "' && touch '" + saveFolder + "'\n");
    std::filesystem::permissions(scratch / "bin/open", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    const testsupport::ScopedVariable pathVariable("PATH",
                                                   scratch / "bin" + (path != nullptr ? ":" + std::string(path) : ""));

    const HostRun run = testsupport::RunProgram(testsupport::HostProgram(),
                                                {"--save", saveFolder + "/project.json", "--log", scratch / "log.json",
                                                 testsupport::Bundle().addOnFolder, "menu:32700:2"},
                                                scratch);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(HostErrors(run.errors), "hostsim" + std::to_string(HostVersion) + ": cannot write project file " +
                                          saveFolder + "/project.json: Not a directory\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(saveFolder)) << "the stand-in open did not run";
    EXPECT_NE(run.output.find("\nproject (host " + std::to_string(HostVersion) + "):\n"), std::string::npos)
        << run.output;
    rapidjson::Document log;
    log.Parse(testsupport::ReadFile(scratch / "log.json").c_str());
    ASSERT_TRUE(log.IsObject()) << "no run log";
    ASSERT_TRUE(log["undoSteps"].IsArray());
    EXPECT_EQ(log["undoSteps"].Size(), 1u) << "the menu command's step";
}

// The project and the run log go where their paths lead, as any tool writes: a FIFO is written in
// place and stays one, and a symbolic link to a file that is not there yet makes that file.
TEST(CommandLineHost, WritesAFifoInPlaceAndMakesTheFileALinkLeadsTo)
{
    TempFolder scratch;
    const std::string fifo = scratch / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    const std::string link = scratch / "log-link.json";
    std::filesystem::create_symlink("run-log.json", link);
    FifoReader reader(fifo);
    ASSERT_TRUE(reader.Opened()) << std::strerror(errno);
    const HostRun run = testsupport::RunProgram(
        testsupport::HostProgram(), {"--save", fifo, "--log", link, testsupport::Bundle().addOnFolder, "menu:32700:2"},
        scratch);

    EXPECT_EQ(run.status, 0) << run.errors;
    struct stat status {};
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the FIFO was replaced";
    hostsim::Project project;
    std::string error;
    EXPECT_TRUE(hostsim::ProjectFromJson(reader.Received(), fifo, &project, &error)) << error;
    EXPECT_EQ(project.hostVersion, HostVersion);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    rapidjson::Document log;
    log.Parse(testsupport::ReadFile(scratch / "run-log.json").c_str());
    EXPECT_TRUE(log.IsObject() && log.HasMember("undoSteps")) << "no run log where the link leads";
}

// A device is written in place and stays a device.
TEST(CommandLineHost, WritesADeviceInPlace)
{
    TempFolder scratch;
    const std::string device = scratch / "null";
    if (::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0)
        GTEST_SKIP() << "cannot make a device: " << std::strerror(errno);
    if (const int probe = ::open(device.c_str(), O_WRONLY); probe >= 0)
        ::close(probe);
    else
        GTEST_SKIP() << "devices cannot be opened here: " << std::strerror(errno);
    const HostRun run = testsupport::RunProgram(
        testsupport::HostProgram(),
        {"--log", device, "--save", device, testsupport::Bundle().addOnFolder, "menu:32700:2"}, scratch);
    EXPECT_EQ(run.status, 0) << run.errors;
    struct stat status {};
    ASSERT_EQ(::lstat(device.c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device was replaced";
}

// A reader that goes away early fails the save with its one line; the run log and the summary are
// still written.
TEST(CommandLineHost, AFifoWhoseReaderGoesAwayFailsTheSaveAndKeepsTheRunLog)
{
    TempFolder scratch;
    const std::string fifo = scratch / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    FifoReader reader(fifo, 10);
    ASSERT_TRUE(reader.Opened()) << std::strerror(errno);
    const HostRun run = testsupport::RunProgram(
        testsupport::HostProgram(),
        {"--save", fifo, "--log", scratch / "log.json", testsupport::Bundle().addOnFolder, "menu:32700:2"}, scratch);
    EXPECT_EQ(run.status, 2) << run.errors;
    EXPECT_EQ(HostErrors(run.errors),
              "hostsim" + std::to_string(HostVersion) + ": cannot write project file " + fifo + ": Broken pipe\n");
    EXPECT_NE(run.output.find("\n  library parts: 0\n"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_regular_file(scratch / "log.json"));
}

// Paths of the host's own descriptors are written through the descriptor the shell set up: what
// the file held stays, and what the host prints after the save comes after it.
struct HeldDescriptor : testsupport::NamedCase {
    std::string option;    // --save or --log, after any other options
    std::string path;      // naming one of the host's descriptors
    std::string redirect;  // the shell's, into out.txt
    std::string written;   // a member of what is written
};

class CommandLineHostHeldDescriptor : public ::testing::TestWithParam<HeldDescriptor> {};

TEST_P(CommandLineHostHeldDescriptor, IsWrittenWhereTheShellPointsIt)
{
    const HeldDescriptor& row = GetParam();
    TempFolder scratch;
    testsupport::WriteFile(scratch / "out.txt", "before\n");
    const std::string command = "exec '" + testsupport::HostProgram() + "' " + row.option + " " + row.path + " '" +
                                testsupport::Bundle().addOnFolder + "' menu:32700:2 " + row.redirect + " out.txt";
    const HostRun run =
        testsupport::RunProgram("/bin/sh", {"-c", "cd '" + scratch.Path().string() + "' && " + command}, scratch);
    EXPECT_EQ(run.status, 0) << run.errors;
    const std::string out = testsupport::ReadFile(scratch / "out.txt");
    EXPECT_EQ(out.rfind("before\n", 0), 0u) << out.substr(0, 200);
    const std::size_t written = out.find("\"" + row.written + "\"");
    EXPECT_NE(written, std::string::npos) << out.substr(0, 200);
    if (row.path == "/dev/stdout") {
        EXPECT_GT(out.find("\n  library parts: "), written) << "the summary, printed after the save";
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineHost, CommandLineHostHeldDescriptor,
    ::testing::ValuesIn(std::vector<HeldDescriptor>{
        {{"SaveOntoStandardOutput"}, "--save", "/dev/stdout", ">>", "libraryParts"},
        {{"LogOntoStandardError"}, "--log", "/dev/stderr", "2>>", "undoSteps"},
        {{"SaveOntoAnInheritedDescriptor"}, "--save", "/dev/fd/3", "3>>", "libraryParts"},
        // Both append where the descriptor stands: neither replaces the other.
        {{"SaveAndLogOntoStandardOutput"}, "--save /dev/stdout --log", "/dev/stdout", ">>", "undoSteps"},
    }),
    testsupport::CaseName());

// A save or run log that a signal interrupts halfway through its temporary file (InterruptWrite.cpp
// sends it after the file's first block) leaves no temporary file, and the file it was to replace
// as it was, or not there; the host then ends as the signal asks.
struct InterruptedWrite : testsupport::NamedCase {
    int signal;
    std::string file;  // project.json (--save) or log.json (--log)
    bool existed;      // whether the file was there before the run
};

class CommandLineHostInterruptedWrite : public ::testing::TestWithParam<InterruptedWrite> {};

TEST_P(CommandLineHostInterruptedWrite, LeavesNoTemporaryFileAndTheOldFile)
{
    const InterruptedWrite& row = GetParam();
    TempFolder scratch;
    std::filesystem::create_directory(scratch / "out");
    if (row.existed)
        testsupport::WriteFile(scratch / ("out/" + row.file), "what was there\n");
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    const testsupport::ScopedVariable preload("LD_PRELOAD", INTERRUPT_WRITE_LIBRARY);
    // The preloaded library comes before AddressSanitizer's runtime, which would refuse to start.
    const testsupport::ScopedVariable asan(
        "ASAN_OPTIONS", std::string(asanOptions != nullptr ? asanOptions : "") + ":verify_asan_link_order=0");
    const testsupport::ScopedVariable file("PORIX_INTERRUPT_WRITE_TO", "/" + row.file + ".saving-");
    const testsupport::ScopedVariable signal("PORIX_INTERRUPT_SIGNAL", std::to_string(row.signal));
    const HostRun run = testsupport::RunProgram(
        testsupport::HostProgram(),
        {"--save", scratch / "out/project.json", "--log", scratch / "out/log.json", testsupport::Bundle().addOnFolder},
        scratch);

    EXPECT_EQ(run.status, 128 + row.signal) << run.errors;
    const std::vector<std::string> left = testsupport::FolderEntries(scratch / "out");
    for (const std::string& name : left)
        EXPECT_EQ(name.find(".saving-"), std::string::npos) << name;
    if (row.existed)
        EXPECT_EQ(testsupport::ReadFile(scratch / ("out/" + row.file)), "what was there\n");
    else
        EXPECT_FALSE(std::filesystem::exists(scratch / ("out/" + row.file)));
    // The project is saved before the run log is written.
    if (row.file == "log.json") {
        hostsim::Project saved;
        std::string error;
        EXPECT_TRUE(hostsim::LoadProject(scratch / "out/project.json", &saved, &error)) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLineHost, CommandLineHostInterruptedWrite,
                         ::testing::ValuesIn(std::vector<InterruptedWrite>{
                             {{"SaveOverAProjectByCtrlC"}, SIGINT, "project.json", true},
                             {{"SaveOfANewProjectByKill"}, SIGTERM, "project.json", false},
                             {{"RunLogByAClosedTerminal"}, SIGHUP, "log.json", true},
                         }),
                         testsupport::CaseName());

// The last line of a run says where the project went: into the file --save named, or nowhere,
// when the commands changed it and no --save was given. A run that changed nothing in the
// project (opening the manual still makes its undo step; an import can be undone) says neither.
struct LastLine : testsupport::NamedCase {
    // "{project}" stands for a saved new project, "{saved}" for a file to save to.
    std::vector<std::string> options;
    std::vector<std::string> commands;
    std::string line;
};

class CommandLineHostLastLine : public ::testing::TestWithParam<LastLine> {};

TEST_P(CommandLineHostLastLine, SaysWhereTheProjectWent)
{
    const LastLine& row = GetParam();
    TempFolder scratch;
    std::string error;
    std::filesystem::create_directory(scratch / "library");
    ASSERT_TRUE(
        hostsim::SaveProject(hostsim::NewProject(HostVersion, scratch / "library"), scratch / "project.json", &error))
        << error;
    const auto filled = [&scratch](const std::string& text) {
        return Filled(text, {{"{project}", scratch / "project.json"}, {"{saved}", scratch / "saved.json"}});
    };
    std::vector<std::string> arguments;
    for (const std::string& option : row.options)
        arguments.push_back(filled(option));
    arguments.push_back(testsupport::Bundle().addOnFolder);
    arguments.insert(arguments.end(), row.commands.begin(), row.commands.end());
    const HostRun run = testsupport::RunProgram(testsupport::HostProgram(), arguments, scratch);

    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), filled(row.line)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineHost, CommandLineHostLastLine,
    ::testing::ValuesIn(std::vector<LastLine>{
        {{"ManualInAnOpenedProject"}, {"--project", "{project}"}, {"menu:32700:2"}, "  library parts: 0"},
        {{"ManualInANewProject"}, {}, {"menu:32700:2"}, "  library parts: 0"},
        {{"ImportUndone"}, {"--project", "{project}"}, {"menu:32700:1", "undo"}, "  library parts: 0"},
        {{"ImportNotSaved"},
         {"--project", "{project}"},
         {"menu:32700:1"},
         "the project was not saved (no --save FILE): what the commands changed ends with this run"},
        {{"ManualSaved"},
         {"--project", "{project}", "--save", "{saved}"},
         {"menu:32700:2"},
         "the project was saved to {saved}"},
        {{"NothingRunSavedOverTheProject"},
         {"--project", "{project}", "--save={project}"},
         {},
         "the project was saved to {project}"},
    }),
    testsupport::CaseName());

// The project and the run log through two of the host's own descriptors on one file: written one
// after the other when the descriptors append or share one position; two openings of their own
// would write over each other, and are refused before the run.
struct TwoDescriptors : testsupport::NamedCase {
    std::string redirects;  // the shell's, of descriptors 1 and 3, into out.txt
    int status;
};

class CommandLineHostTwoDescriptors : public ::testing::TestWithParam<TwoDescriptors> {};

TEST_P(CommandLineHostTwoDescriptors, KeepBothOrAreRefused)
{
    const TwoDescriptors& row = GetParam();
    TempFolder scratch;
    const std::string command = "exec '" + testsupport::HostProgram() + "' --save /dev/stdout --log /dev/fd/3 '" +
                                testsupport::Bundle().addOnFolder + "' menu:32700:2 " + row.redirects;
    const HostRun run =
        testsupport::RunProgram("/bin/sh", {"-c", "cd '" + scratch.Path().string() + "' && " + command}, scratch);
    EXPECT_EQ(run.status, row.status) << run.errors;
    const std::string out = testsupport::ReadFile(scratch / "out.txt");
    if (row.status == 0) {
        EXPECT_NE(out.find("\"libraryParts\""), std::string::npos) << "no project";
        EXPECT_NE(out.find("\"undoSteps\""), std::string::npos) << "no run log";
    } else {
        EXPECT_EQ(run.errors, "hostsim" + std::to_string(HostVersion) +
                                  ": --save /dev/stdout and --log /dev/fd/3 lead to one file, which cannot take both "
                                  "the project and the run log\n");
        EXPECT_EQ(out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(CommandLineHost, CommandLineHostTwoDescriptors,
                         ::testing::ValuesIn(std::vector<TwoDescriptors>{
                             {{"BothAppend"}, ">> out.txt 3>> out.txt", 0},
                             {{"OnePosition"}, "> out.txt 3>&1", 0},
                             {{"TwoOpenings"}, "> out.txt 3> out.txt", 2},
                             {{"OneAppendsTheOtherNot"}, ">> out.txt 3> out.txt", 2},
                         }),
                         testsupport::CaseName());

TEST(CommandLineHost, OpensTheProjectGivenAndSavesItWithTheRunLog)
{
    TempFolder scratch;
    hostsim::Project project = hostsim::NewProject(HostVersion, "");
    hostsim::Attribute layer;
    layer.index = 4;
    layer.guid = hostsim::MakeHostGuid(77);
    layer.name = "Kept layer";
    project.attributes["layers"].push_back(layer);
    project.attributeFolders.push_back({"layers", {"Porix"}, hostsim::MakeHostGuid(86)});
    project.attributeFolders.push_back({"layers", {"Porix", "Kept"}, hostsim::MakeHostGuid(85)});
    project.attributes["layers"][0].folder = {"Porix", "Kept"};
    hostsim::ClassificationItem child{hostsim::MakeHostGuid(80), "W.1", "", "", {}};
    project.classificationSystems.push_back({hostsim::MakeHostGuid(78), "Porix classes", "", "", "", {}, {}});
    project.classificationSystems[0].items = {{hostsim::MakeHostGuid(79), "W", "", "", {child}},
                                              {hostsim::MakeHostGuid(81), "R", "", "", {}}};
    hostsim::PropertyDefinition definition;
    definition.guid = hostsim::MakeHostGuid(83);
    definition.name = "Density";
    project.propertyGroups.push_back({hostsim::MakeHostGuid(82), hostsim::PropertyOrigin::Custom, "Porix", "", {}});
    project.propertyGroups.push_back(
        {hostsim::MakeHostGuid(84), hostsim::PropertyOrigin::Custom, "Porix data", "", {definition}});
    std::string error;
    ASSERT_TRUE(hostsim::SaveProject(project, scratch / "in.json", &error)) << error;

    const HostRun run =
        testsupport::RunProgram(testsupport::HostProgram(),
                                {"--project", scratch / "in.json", "--save=" + (scratch / "out.json"), "--log",
                                 scratch / "log.json", testsupport::Bundle().addOnFolder, "undo"},
                                scratch);
    EXPECT_EQ(run.status, 1) << "nothing to undo";
    EXPECT_EQ(run.errors, "hostsim" + std::to_string(HostVersion) +
                              ": undo: nothing to undo (undo steps last one run of the host)\n");
    EXPECT_NE(run.output.find("\nmenu "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("undo -> APIERR_UNDOEMPTY"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("layers 1,"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(
                  "  attribute folders: 2\n    layers /Porix: 0 attributes\n    layers /Porix/Kept: 1 attributes\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  classification items: 3 in 1 systems\n    Porix classes: 2 root items\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("  property definitions: 1 in 2 groups\n    Porix: 0 definitions\n"
                              "    Porix data: 1 definitions\n  library parts: 0\n"),
              std::string::npos)
        << run.output;

    hostsim::Project saved;
    ASSERT_TRUE(hostsim::LoadProject(scratch / "out.json", &saved, &error)) << error;
    EXPECT_EQ(hostsim::ProjectToJson(saved), hostsim::ProjectToJson(project));

    rapidjson::Document log;
    log.Parse(testsupport::ReadFile(scratch / "log.json").c_str());
    ASSERT_TRUE(log.IsObject()) << "the run log is not a JSON object";
    for (const char* member : {"reports", "alerts", "undoSteps", "shellCommands", "browserOpens", "calls"}) {
        ASSERT_TRUE(log.HasMember(member)) << member;
        EXPECT_TRUE(log[member].IsArray()) << member;
    }
    EXPECT_FALSE(log["calls"].Empty()) << "loading the add-on calls the host";
}

// An import into an opened project stamps what it changes above every stamp the project came with,
// each with a stamp of its own, and keeps the stamps of what it leaves alone.
TEST(CommandLineHost, StampsWhatItChangesInAnOpenedProjectAboveTheProjectsStamps)
{
    TempFolder scratch;
    const std::string addOns = testsupport::Bundle().addOnFolder;
    const HostRun first = testsupport::RunProgram(testsupport::HostProgram(),
                                                  {"--save", scratch / "first.json", addOns, "menu:32700:1"}, scratch);
    ASSERT_EQ(first.status, 0) << first.errors;
    const HostRun second = testsupport::RunProgram(
        testsupport::HostProgram(),
        {"--project", scratch / "first.json", "--save", scratch / "second.json", addOns, "menu:32700:1"}, scratch);
    ASSERT_EQ(second.status, 0) << second.errors;

    hostsim::Project opened;
    hostsim::Project saved;
    std::string error;
    ASSERT_TRUE(hostsim::LoadProject(scratch / "first.json", &opened, &error)) << error;
    ASSERT_TRUE(hostsim::LoadProject(scratch / "second.json", &saved, &error)) << error;
    std::map<GS::Guid, UInt64> openedStamps;
    UInt64 highest = 0;
    for (const auto& [type, attributes] : opened.attributes)
        for (const hostsim::Attribute& attribute : attributes) {
            openedStamps[attribute.guid] = attribute.modiTime;
            highest = std::max(highest, attribute.modiTime);
        }
    std::set<UInt64> newStamps;
    for (const auto& [type, attributes] : saved.attributes)
        for (const hostsim::Attribute& attribute : attributes) {
            const auto found = openedStamps.find(attribute.guid);
            if (found != openedStamps.end() && found->second == attribute.modiTime)
                continue;
            EXPECT_GT(attribute.modiTime, highest) << type << " " << attribute.name;
            EXPECT_TRUE(newStamps.insert(attribute.modiTime).second)
                << type << " " << attribute.name << " shares its stamp";
        }
    EXPECT_FALSE(newStamps.empty()) << "the second import changes what the first made";
}

// A project file nested far too deep is refused as the parse meets the depth: holding the file is
// all it costs, not a value for each of its brackets.
TEST(CommandLineHost, RefusesADeeplyNestedProjectWithoutMemoryBeyondTheFile)
{
    TempFolder scratch;
    const std::string path = scratch / "deep.json";
    {
        // Written in pieces: the child's peak counts what this process holds when it forks.
        std::ofstream file(path, std::ios::binary);
        const std::string piece(1 << 20, '[');
        for (int i = 0; i < 100; ++i)
            file << piece;
        ASSERT_TRUE(file.good());
    }
    const HostRun run = testsupport::RunProgram(testsupport::HostProgram(),
                                                {"--project", path, testsupport::Bundle().addOnFolder}, scratch);
    EXPECT_EQ(run.status, 2) << run.errors;
    const std::vector<std::string> lines = Lines(run.errors);
    ASSERT_EQ(lines.size(), 1u) << run.errors;
    EXPECT_NE(lines[0].find("deep.json nests arrays and objects more than 128 deep"), std::string::npos) << run.errors;
    // The 100 MB of text, the program and room to spare: about 110 MB, and 160 MB under
    // AddressSanitizer (the text is one allocation, with its shadow); parsing into values first took
    // 2.6 GB.
    EXPECT_GT(run.peakResidentKilobytes, 0);
    EXPECT_LT(run.peakResidentKilobytes, 300 * 1024);
}

// The host itself is fine, but a command fails: one line that names the command and says why,
// the commands after it still run, and the status at the end is 1.
struct FailedCommand : testsupport::NamedCase {
    std::vector<std::string> arguments;  // before the add-on folder
    std::string command;
    std::string reason;
};

class CommandLineHostFailedCommand : public ::testing::TestWithParam<FailedCommand> {};

TEST_P(CommandLineHostFailedCommand, IsShownAndTheRunGoesOnToStatus1)
{
    const FailedCommand& failed = GetParam();
    TempFolder scratch;
    std::vector<std::string> arguments = failed.arguments;
    arguments.insert(arguments.end(), {testsupport::Bundle().addOnFolder, failed.command, "menu:32700:2"});
    const HostRun run = testsupport::RunProgram(testsupport::HostProgram(), arguments, scratch);

    EXPECT_EQ(run.status, 1);
    const std::string program = "hostsim" + std::to_string(HostVersion);
    EXPECT_EQ(HostErrors(run.errors), program + ": " + failed.command + ": " + failed.reason + "\n");
    EXPECT_NE(run.output.find("\nmenu:32700:2 -> NoError\n"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLineHost, CommandLineHostFailedCommand,
    ::testing::ValuesIn(std::vector<FailedCommand>{
        {"UndoWithNothingToUndo", {}, "undo", "nothing to undo (undo steps last one run of the host)"},
        {"MenuNobodyServes", {}, "menu:1:1", "no add-on handles menu 1"},
        {"MenuWithoutHandler", {}, "menu:32710:1", "no add-on handles menu 32710"},
        {"ItemBeyondTheMenu", {}, "menu:32700:99", "menu 32700 has no item 99 (it has 2)"},
        {"HandlerAnswersAnError",
         {"--fail", "ACAPI_CallUndoableCommand=APIERR_REFUSEDCMD@1"},
         "menu:32700:2",
         "the menu handler answered APIERR_REFUSEDCMD (-2130312312)"},
        {"HandlerAnswersAnErrorGivenAsANumber",
         {"--fail", "ACAPI_CallUndoableCommand=0x810600E4@1"},
         "menu:32700:2",
         "the menu handler answered APIERR_NAMEALREADYUSED (-2130312988)"},
        {"HandlerAnswersACodeWithoutAName",
         {"--fail", "ACAPI_CallUndoableCommand=-7@1"},
         "menu:32700:2",
         "the menu handler answered -7"},
    }),
    testsupport::CaseName());

}  // namespace
