// The command-line host of the newest version as a user runs it, with the real bundle: what a run
// shows, writes and answers. The import's downloads find no server (see in-network-namespace.sh),
// so it reads the copies shipped beside the bundle and reports both downloads; nor does the update
// check at the first command, which says so in one line on standard error.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "HostErrors.hpp"
#include "HostTestSupport.hpp"
#include "Project.hpp"

namespace {

namespace fs = std::filesystem;
using testsupport::HostRun;
using testsupport::TempFolder;

const std::string BuildingMaterialsMessage = "There was an error while downloading the building material data file.";
const std::string CompositesMessage = "There was an error while downloading the composite data file.";
const std::string UpdateServiceUnreachable = "curl_easy_perform() failed: Couldn't connect to server\n";

const std::string& ProgramName()
{
    static const std::string name = "hostsim" + std::to_string(HostVersion);
    return name;
}

// A JSON file as a document; one that does not parse gives a document that is no object.
rapidjson::Document ReadJson(const std::string& path)
{
    rapidjson::Document document;
    document.Parse(testsupport::ReadFile(path).c_str());
    return document;
}

std::vector<std::string> Strings(const rapidjson::Value& array)
{
    std::vector<std::string> texts;
    for (const rapidjson::Value& each : array.GetArray())
        texts.emplace_back(each.GetString());
    return texts;
}

std::size_t Occurrences(const std::string& text, const std::string& fragment)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

// The calls of a run log that the fault plan failed, as "NAME -> RESULT RESULT_NAME".
std::vector<std::string> InjectedCalls(const rapidjson::Value& log)
{
    std::vector<std::string> calls;
    for (const rapidjson::Value& call : log["calls"].GetArray())
        if (call["injected"].GetBool())
            calls.push_back(std::string(call["name"].GetString()) + " -> " + std::to_string(call["result"].GetInt()) +
                            " " + call["resultName"].GetString());
    return calls;
}

class CommandLineRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* why = std::getenv("PORIX_NAMESPACE_UNAVAILABLE"))
            GTEST_SKIP() << "needs a private network namespace: " << why;
    }

    // Runs the command-line host with `options`, the bundle's folder, then `commands`.
    HostRun Run(std::vector<std::string> options, const std::vector<std::string>& commands) const
    {
        options.push_back(testsupport::Bundle().addOnFolder);
        options.insert(options.end(), commands.begin(), commands.end());
        return testsupport::RunProgram(testsupport::HostProgram(), options, scratch);
    }

    TempFolder scratch;
};

TEST_F(CommandLineRun, TheRunLogHoldsTheImportsReportsAlertAndUndoStep)
{
    const std::string dataFolder = scratch / "data";
    const HostRun run =
        Run({"--data-dir", dataFolder, "--log", scratch / "log.json", "--answer", "1"}, {"menu:32700:1", "undo"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, UpdateServiceUnreachable);
    // The add-on's report lines say whose they are, and the alert its kind by name.
    const std::string reportMark = "\nreport from Porix_AC" + std::to_string(HostVersion) + " (alert): ";
    EXPECT_NE(run.output.find(reportMark + BuildingMaterialsMessage + reportMark + CompositesMessage +
                              "\nalert (error) \"Porix\": The Porix catalogue has been imported. [OK] -> 1\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("\nundo: Porix\n"), std::string::npos) << run.output;
    // The host makes the data folder it was given; the add-on makes its levels below it.
    EXPECT_TRUE(fs::is_directory(dataFolder + "/ulbar/ApplicationData/Porix"));

    const rapidjson::Document log = ReadJson(scratch / "log.json");
    ASSERT_TRUE(log.IsObject());
    const rapidjson::Value& reports = log["reports"];
    ASSERT_EQ(reports.Size(), 2u);
    EXPECT_EQ(reports[0]["text"].GetString(), BuildingMaterialsMessage);
    EXPECT_EQ(reports[1]["text"].GetString(), CompositesMessage);
    EXPECT_TRUE(reports[0]["alert"].GetBool());
    EXPECT_TRUE(reports[1]["alert"].GetBool());
    EXPECT_EQ(reports[0]["addOn"].GetString(), "Porix_AC" + std::to_string(HostVersion));

    const rapidjson::Value& alerts = log["alerts"];
    ASSERT_EQ(alerts.Size(), 1u);
    EXPECT_EQ(alerts[0]["kind"].GetInt(), -3);
    EXPECT_STREQ(alerts[0]["kindName"].GetString(), "error");
    EXPECT_STREQ(alerts[0]["title"].GetString(), "Porix");
    EXPECT_STREQ(alerts[0]["text"].GetString(), "The Porix catalogue has been imported.");
    EXPECT_EQ(Strings(alerts[0]["buttons"]), std::vector<std::string>{"OK"});
    EXPECT_EQ(alerts[0]["answer"].GetInt(), 1);

    EXPECT_EQ(Strings(log["undoSteps"]), std::vector<std::string>{"Porix"});
    EXPECT_EQ(log["undone"].GetInt(), 1);
}

// The final alert has one button: answer 2 is refused when it comes. The alert takes its default,
// the command finishes, the next one does not run, and the project and the log are still written.
TEST_F(CommandLineRun, AnAnswerBeyondTheAlertsButtonsStopsTheRunAndKeepsWhatHappened)
{
    const HostRun run = Run({"--answer", "2", "--log", scratch / "log.json", "--save", scratch / "project.json"},
                            {"menu:32700:1", "menu:32700:1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, UpdateServiceUnreachable + ProgramName() +
                              ": --answer 2 is beyond the buttons of the alert \"Porix\" (it has 1 button)"
                              ", which took its default answer; menu:32700:1 was the last command run\n");
    EXPECT_EQ(Occurrences(run.output, "\nmenu:32700:1 -> NoError\n"), 1u) << run.output;

    const rapidjson::Document log = ReadJson(scratch / "log.json");
    ASSERT_TRUE(log.IsObject());
    ASSERT_EQ(log["alerts"].Size(), 1u);
    EXPECT_EQ(log["alerts"][0]["answer"].GetInt(), 1);
    EXPECT_EQ(Strings(log["undoSteps"]), std::vector<std::string>{"Porix"});
    hostsim::Project saved;
    std::string error;
    EXPECT_TRUE(hostsim::LoadProject(scratch / "project.json", &saved, &error)) << error;
}

TEST_F(CommandLineRun, AnInjectedFailureFailsTheCommandAndShowsInTheLog)
{
    const HostRun run = Run({"--fail", "ACAPI_CallUndoableCommand=APIERR_REFUSEDCMD", "--log", scratch / "log.json"},
                            {"menu:32700:1", "undo"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, UpdateServiceUnreachable + ProgramName() +
                              ": menu:32700:1: the menu handler answered APIERR_REFUSEDCMD (-2130312312)\n" +
                              ProgramName() + ": undo: nothing to undo (undo steps last one run of the host)\n");

    const rapidjson::Document log = ReadJson(scratch / "log.json");
    ASSERT_TRUE(log.IsObject());
    EXPECT_EQ(InjectedCalls(log),
              std::vector<std::string>{"ACAPI_CallUndoableCommand -> -2130312312 APIERR_REFUSEDCMD"});
    EXPECT_EQ(log["reports"].Size(), 0u) << "the command's body never ran";
    EXPECT_EQ(log["alerts"].Size(), 0u);
    EXPECT_EQ(log["undoSteps"].Size(), 0u);
}

// The project keeps its library folder, and a new project over a library that an import filled
// holds the picture as its library part, as the first project did.
TEST_F(CommandLineRun, TheLibraryFolderIsSavedAndANewProjectOverItHoldsWhatItHolds)
{
    const std::string library = scratch / "project library";
    fs::create_directory(library);
    const HostRun first = Run({"--library", library, "--save", scratch / "first.json"}, {"menu:32700:1"});
    ASSERT_EQ(first.status, 0) << first.errors;
    const rapidjson::Document saved = ReadJson(scratch / "first.json");
    ASSERT_TRUE(saved.IsObject());
    EXPECT_EQ(saved["hostVersion"].GetInt(), HostVersion);
    ASSERT_EQ(saved["libraries"].Size(), 1u);
    EXPECT_EQ(saved["libraries"][0]["path"].GetString(), library);
    EXPECT_STREQ(saved["libraries"][0]["type"].GetString(), "embedded");

    // Imported again and undone: the project is as it was opened.
    const HostRun second =
        Run({"--project", scratch / "first.json", "--save", scratch / "second.json"}, {"menu:32700:1", "undo"});
    ASSERT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(testsupport::ReadFile(scratch / "second.json"), testsupport::ReadFile(scratch / "first.json"));

    ASSERT_EQ(saved["libraryParts"].Size(), 1u);
    const HostRun renewed = Run({"--library", library, "--save", scratch / "renewed.json"}, {"menu:32700:1"});
    ASSERT_EQ(renewed.status, 0) << renewed.errors;
    EXPECT_NE(renewed.output.find("\n  library parts: 1\n"), std::string::npos) << renewed.output;
    const rapidjson::Document again = ReadJson(scratch / "renewed.json");
    ASSERT_TRUE(again.IsObject());
    ASSERT_EQ(again["libraryParts"].Size(), 1u);
    EXPECT_STREQ(again["libraryParts"][0]["location"].GetString(), saved["libraryParts"][0]["location"].GetString());
    EXPECT_EQ(again["libraryParts"][0]["typeID"], saved["libraryParts"][0]["typeID"]);
}

// The lines that say what each command did to the project's attributes.
std::vector<std::string> ChangeLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        if (line.rfind("  made ", 0) == 0 || line.rfind("  changed ", 0) == 0 || line.rfind("  removed ", 0) == 0 ||
            line == "  no attribute changed")
            lines.push_back(line);
    return lines;
}

// Each import into the saved project changes what the first made, the same way each time; the undo
// changes them back, and a second undo has nothing to do.
TEST_F(CommandLineRun, AFirstImportMakesTheAttributesAndEachLaterOneChangesTheSame)
{
    const HostRun first = Run({"--save", scratch / "first.json"}, {"menu:32700:1"});
    ASSERT_EQ(first.status, 0) << first.errors;
    const HostRun second =
        Run({"--project", scratch / "first.json", "--save", scratch / "second.json"}, {"menu:32700:1"});
    ASSERT_EQ(second.status, 0) << second.errors;
    const HostRun third = Run({"--project", scratch / "second.json"}, {"menu:32700:1", "undo", "undo"});
    EXPECT_EQ(third.status, 1) << "the second undo has nothing to undo";
    EXPECT_EQ(ChangeLines(first.output),
              std::vector<std::string>{"  made 12 fills, 40 composites, 45 surfaces, 45 buildingMaterials"});
    const std::string changed = "  changed 40 composites, 45 surfaces, 45 buildingMaterials";
    EXPECT_EQ(ChangeLines(second.output), std::vector<std::string>{changed});
    EXPECT_EQ(ChangeLines(third.output), (std::vector<std::string>{changed, changed, "  no attribute changed"}));
    // A run with --save ends by naming the file; the third undid what it changed, so that it has
    // nothing to say of what was lost without --save.
    const std::string saved = "\nthe project was saved to " + scratch / "first.json" + "\n";
    EXPECT_EQ(first.output.substr(first.output.size() - std::min(first.output.size(), saved.size())), saved);
    EXPECT_EQ(third.output.find("the project was"), std::string::npos) << third.output;
}

}  // namespace
