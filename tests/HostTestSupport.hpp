#pragma once
// Helpers for tests that drive the host stand-in: a clean shared runtime, where the build put the
// bundles and programs of each host version, and running a command-line host as a user does.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostResources.hpp"
#include "HostRuntime.hpp"
#include "HostVersion.hpp"
#include "TestSupport.hpp"

#ifndef PORIX_BUILD_DIR
#error "PORIX_BUILD_DIR must name the build folder"
#endif

namespace testsupport {

// A test that starts and ends with an empty journal, fault plan and alert script.
class FreshRuntime : public ::testing::Test {
protected:
    void SetUp() override { host::ResetRuntime(); }
    void TearDown() override { host::ResetRuntime(); }
};

// The add-on as the build lays it out for one host version.
struct Bundle {
    explicit Bundle(int version = HostVersion)
        : name("Porix_AC" + std::to_string(version)),
          addOnFolder(std::string(PORIX_BUILD_DIR) + "/AddOns/AC" + std::to_string(version)),
          folder(addOnFolder + "/" + name + ".bundle"),
          library(folder + "/" + name + ".so"),
          resources(folder + "/Resources/" + name + ".rsrc")
    {
    }

    std::string name;         // Porix_ACNN
    std::string addOnFolder;  // the folder that holds the bundle and the files shipped beside it
    std::string folder;       // the bundle itself
    std::string library;      // its shared object
    std::string resources;    // its resource module
};

// Item `item` of string list `list` in a resource module; empty when it is missing.
inline std::string ResourceText(const std::string& resources, GSResID list, Int32 item)
{
    const GSResModule module = RSOpenModule(resources.c_str());
    GS::UniString text;
    RSGetIndString_ParamAdapter(&text, list, item, module);
    RSCloseModule(module);
    return text.ToUtf8();
}

// The reports in a journal, in order; one written without the alert flag has "[no alert] " before it.
inline std::vector<std::string> ReportTexts(const host::Journal& journal)
{
    std::vector<std::string> texts;
    for (const host::JournalEntry& report : journal.OfKind(host::JournalEntry::Kind::Report))
        texts.push_back((report.alertFlag ? "" : "[no alert] ") + report.text);
    return texts;
}

// The alerts in a journal, in order, each as "KIND TITLE: TEXT [BUTTON|BUTTON...] -> ANSWER".
inline std::vector<std::string> AlertTexts(const host::Journal& journal)
{
    std::vector<std::string> texts;
    for (const host::JournalEntry& alert : journal.OfKind(host::JournalEntry::Kind::Alert)) {
        std::string buttons;
        for (const std::string& button : alert.args)
            buttons += (buttons.empty() ? "" : "|") + button;
        texts.push_back(std::to_string(alert.alertKind) + " " + alert.title + ": " + alert.text + " [" + buttons +
                        "] -> " + std::to_string(alert.answer));
    }
    return texts;
}

// The command-line host of one host version.
inline std::string HostProgram(int version = HostVersion)
{
    return std::string(PORIX_BUILD_DIR) + "/bin/hostsim" + std::to_string(version);
}

struct HostRun {
    int status = -1;
    std::string output;
    std::string errors;
    // The most memory the program held at once (with what the forked test held, as Linux counts it).
    long peakResidentKilobytes = 0;
};

// Runs a program with stdin from /dev/null, so an unscripted alert never waits for an answer, and
// answers its exit status, standard output, standard error and peak memory. The scratch folder
// keeps the two outputs.
inline HostRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const TempFolder& scratch)
{
    const std::string outputPath = scratch / "stdout.txt";
    const std::string errorPath = scratch / "stderr.txt";
    std::vector<std::string> all = {program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        // The program meets signals as a shell would start it, however the tests were started
        // (nohup, a job in the background): handled as by default, none held back.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const int input = ::open("/dev/null", O_RDONLY);
        const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errors = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (input < 0 || output < 0 || errors < 0 || ::dup2(input, STDIN_FILENO) < 0 ||
            ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(errors, STDERR_FILENO) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    HostRun run;
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peakResidentKilobytes = usage.ru_maxrss;
    run.output = ReadFile(outputPath);
    run.errors = ReadFile(errorPath);
    return run;
}

}  // namespace testsupport
