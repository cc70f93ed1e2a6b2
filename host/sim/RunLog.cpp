/*
 * Turns the journal entries of a run into one pretty-printed JSON object with two-space
 * indentation. RunLogToJson makes one pass over all entries for each section and keeps only the
 * entries of that section's kind, so every section lists its entries in journal order. WriteRunLog
 * adds a final newline and leaves the writing to WriteTextFile.
 */
#include "RunLog.hpp"
#include "HostNames.hpp"
#include "TextFile.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace hostsim {

namespace {

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;
using Kind = host::JournalEntry::Kind;

void WriteString(JsonWriter& writer, const std::string& text)
{
    // The length is passed explicitly, so text holding a NUL byte is not cut short.
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void WriteStrings(JsonWriter& writer, const std::vector<std::string>& texts)
{
    writer.StartArray();
    for (const std::string& text : texts)
        WriteString(writer, text);
    writer.EndArray();
}

// A name beside its number; null where the host has no name for the number.
void WriteNameOrNull(JsonWriter& writer, const std::string& name)
{
    // An empty name becomes null. For example, a report written while no add-on was running gets
    // "addOn": null.
    if (name.empty())
        writer.Null();
    else
        WriteString(writer, name);
}

// The one text member of every entry of one kind, as an array.
void WriteTextsOf(JsonWriter& writer, const char* key, const std::vector<host::JournalEntry>& entries, Kind kind,
                  std::string host::JournalEntry::*member)
{
    // The member pointer picks the field: "undoSteps" takes each entry's name and "shellCommands"
    // its text.
    writer.Key(key);
    writer.StartArray();
    for (const host::JournalEntry& entry : entries)
        if (entry.kind == kind)
            WriteString(writer, entry.*member);
    writer.EndArray();
}

}  // namespace

std::string RunLogToJson(const std::vector<host::JournalEntry>& entries)
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();

    writer.Key("reports");
    writer.StartArray();
    // Entries of any other kind are skipped here; each following section scans the whole list
    // again for its own kind.
    for (const host::JournalEntry& entry : entries) {
        if (entry.kind != Kind::Report)
            continue;
        writer.StartObject();
        writer.Key("text");
        WriteString(writer, entry.text);
        writer.Key("alert");
        writer.Bool(entry.alertFlag);
        writer.Key("addOn");
        WriteNameOrNull(writer, entry.addOn);
        writer.EndObject();
    }
    writer.EndArray();

    writer.Key("alerts");
    writer.StartArray();
    for (const host::JournalEntry& entry : entries) {
        if (entry.kind != Kind::Alert)
            continue;
        writer.StartObject();
        writer.Key("kind");
        writer.Int(entry.alertKind);
        writer.Key("kindName");
        WriteNameOrNull(writer, AlertKindName(entry.alertKind));
        writer.Key("title");
        WriteString(writer, entry.title);
        writer.Key("text");
        WriteString(writer, entry.text);
        writer.Key("buttons");
        WriteStrings(writer, entry.args);
        writer.Key("answer");
        writer.Int(entry.answer);
        writer.EndObject();
    }
    writer.EndArray();

    WriteTextsOf(writer, "undoSteps", entries, Kind::UndoStep, &host::JournalEntry::name);
    // Undo entries are written only as a count: three undos give "undone": 3, without the names of
    // the steps.
    int undone = 0;
    for (const host::JournalEntry& entry : entries)
        if (entry.kind == Kind::Undo)
            ++undone;
    writer.Key("undone");
    writer.Int(undone);

    WriteTextsOf(writer, "shellCommands", entries, Kind::Shell, &host::JournalEntry::text);
    WriteTextsOf(writer, "browserOpens", entries, Kind::Browser, &host::JournalEntry::text);

    writer.Key("calls");
    writer.StartArray();
    for (const host::JournalEntry& entry : entries) {
        if (entry.kind != Kind::Call)
            continue;
        writer.StartObject();
        writer.Key("name");
        WriteString(writer, entry.name);
        writer.Key("args");
        WriteStrings(writer, entry.args);
        writer.Key("result");
        writer.Int(entry.result);
        writer.Key("resultName");
        WriteNameOrNull(writer, ErrorName(entry.result));
        writer.Key("injected");
        writer.Bool(entry.injected);
        writer.EndObject();
    }
    writer.EndArray();

    writer.EndObject();
    // The size is passed explicitly so the string is built from the buffer's length.
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool WriteRunLog(const std::vector<host::JournalEntry>& entries, const std::string& path, std::string* error)
{
    return WriteTextFile(path, RunLogToJson(entries) + "\n", "run log", error);
}

}  // namespace hostsim
