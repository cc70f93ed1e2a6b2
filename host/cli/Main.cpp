// hostsimNN: loads the add-on bundles of a folder into the simulated host of version NN, runs
// menu commands and undo on a project, and shows what the add-on showed.
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "DesktopOpener.hpp"
#include "HostErrors.hpp"
#include "HostNames.hpp"
#include "HostPlatform.hpp"
#include "HostVersion.hpp"
#include "RunLog.hpp"
#include "Simulator.hpp"
#include "TextFile.hpp"
#include "WritablePaths.hpp"

namespace {

// Bad input: the message becomes the one line on standard error, and the exit status is 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int kExitCommandFailed = 1;
constexpr int kExitBadInput = 2;

const std::string& ProgramName()
{
    static const std::string name = "hostsim" + std::to_string(HostVersion);
    return name;
}

// A whole number in [minimum, maximum], decimal or (when allowed) 0x hexadecimal, with an optional
// sign. Anything else, including trailing characters, is refused.
bool ParseInteger(const std::string& text, Int64 minimum, Int64 maximum, bool allowHex, Int64* number)
{
    std::size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '-' || text[position] == '+'))
        negative = text[position++] == '-';
    int base = 10;
    if (allowHex && (text.compare(position, 2, "0x") == 0 || text.compare(position, 2, "0X") == 0)) {
        base = 16;
        position += 2;
    }
    const std::string digits = text.substr(position);
    if (digits.empty() ||
        digits.find_first_not_of(base == 16 ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        return false;
    errno = 0;
    const unsigned long long magnitude = std::strtoull(digits.c_str(), nullptr, base);
    if (errno == ERANGE || magnitude > static_cast<unsigned long long>(std::numeric_limits<Int64>::max()))
        return false;
    const Int64 value = negative ? -static_cast<Int64>(magnitude) : static_cast<Int64>(magnitude);
    if (value < minimum || value > maximum)
        return false;
    *number = value;
    return true;
}

struct Command {
    enum class Kind { Menu, Undo };
    Kind kind = Kind::Undo;
    GSResID menuList = 0;
    Int32 item = 0;
    std::string text;
};

struct Fault {
    std::string function;
    GSErrCode code = 0;
    Int32 nth = 0;
};

struct Options {
    bool help = false;
    std::string projectFile;
    std::string saveFile;
    std::string logFile;
    std::string dataFolder;
    std::string libraryFolder;
    std::vector<Int32> answers;
    std::vector<Fault> faults;
    std::string addOnFolder;
    std::vector<Command> commands;
};

void PrintUsage()
{
    std::cout << "usage: " << ProgramName() << " [options] ADDON_FOLDER COMMAND...\n"
              << "Loads the add-on bundles of ADDON_FOLDER into host " << HostVersion
              << " and runs the commands in order.\n"
              << "\n"
              << "commands:\n"
              << "  menu:LIST:ITEM         choose item ITEM (from 1) of the menu registered for string list LIST\n"
              << "  undo                   undo the last undoable command of this run: undo steps last one\n"
              << "                         run, and a saved project holds none\n"
              << "\n"
              << "options:\n"
              << "  --project FILE         open an existing project file (JSON); without it the run starts a\n"
              << "                         new project, which --save FILE keeps\n"
              << "  --save FILE            write the project (JSON) when done\n"
              << "  --log FILE             write the run log (JSON): reports, alerts, undo steps, calls\n"
              << "  --data-dir DIR         the host's user data folder; default: a temporary folder\n"
              << "  --library DIR          the new project's embedded library folder, an existing one\n"
              << "  --answer N             answer the next alert with button N (repeatable); an N beyond the\n"
              << "                         alert's buttons gives it its default answer and stops the run\n"
              << "                         after that command\n"
              << "  --fail FUNC=CODE[@N]   make FUNC answer CODE (a number or an APIERR_ name), on every call\n"
              << "                         or only on the Nth (repeatable); FUNC is a host function of host "
              << HostVersion << "\n"
              << "                         or a class-library operation such as IO::File::Open\n"
              << "  --help                 show this text\n"
              << "\n"
              << "A web address that an add-on opens is shown and handed to xdg-open.\n"
              << "\n"
              << "exit status:\n"
              << "  0                      every command succeeded\n"
              << "  1                      a command failed (nothing to undo, no such menu or item, the menu\n"
              << "                         handler answered an error); the commands after it still ran\n"
              << "  2                      bad input: nothing ran; or the run stopped at an --answer beyond\n"
              << "                         the buttons of its alert (the project and the run log are still\n"
              << "                         written); or the project could not be saved (the run log is\n"
              << "                         still written)\n"
              << "  128 + N                ended by signal N (Ctrl-C: 130): a file being saved is removed,\n"
              << "                         and the file it was to replace stays as it was\n";
}

Command ParseCommand(const std::string& text)
{
    Command command;
    command.text = text;
    if (text == "undo")
        return command;
    const std::string bad = "bad command \"" + text + "\": expected menu:LIST:ITEM or undo";
    if (text.compare(0, 5, "menu:") != 0)
        throw UsageError(bad);
    const std::size_t colon = text.find(':', 5);
    if (colon == std::string::npos)
        throw UsageError(bad);
    Int64 menuList = 0;
    Int64 item = 0;
    if (!ParseInteger(text.substr(5, colon - 5), 1, std::numeric_limits<GSResID>::max(), false, &menuList) ||
        !ParseInteger(text.substr(colon + 1), 1, std::numeric_limits<Int32>::max(), false, &item))
        throw UsageError(bad);
    command.kind = Command::Kind::Menu;
    command.menuList = static_cast<GSResID>(menuList);
    command.item = static_cast<Int32>(item);
    return command;
}

Fault ParseFault(const std::string& text)
{
    const std::string bad = "bad --fail \"" + text + "\": expected FUNC=CODE or FUNC=CODE@N";
    const std::size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0)
        throw UsageError(bad);
    Fault fault;
    fault.function = text.substr(0, equals);
    // A fault for a name this host never calls would never fire: the run would look as if the
    // fault had been survived.
    const std::string unknown = hostsim::Host::WhyNoFaultTarget(fault.function);
    if (!unknown.empty())
        throw UsageError("bad --fail \"" + text + "\": " + unknown);
    std::string code = text.substr(equals + 1);
    const std::size_t at = code.find('@');
    if (at != std::string::npos) {
        Int64 nth = 0;
        if (!ParseInteger(code.substr(at + 1), 1, std::numeric_limits<Int32>::max(), false, &nth))
            throw UsageError(bad);
        fault.nth = static_cast<Int32>(nth);
        code.resize(at);
    }
    if (const std::optional<GSErrCode> named = hostsim::ErrorNamed(code)) {
        fault.code = *named;
        return fault;
    }
    // Host error codes are usually written in hexadecimal, as unsigned numbers.
    Int64 number = 0;
    if (!ParseInteger(code, std::numeric_limits<Int32>::min(), std::numeric_limits<UInt32>::max(), true, &number))
        throw UsageError("bad --fail \"" + text + "\": " + code +
                         " is neither a 32-bit number nor an error name of host " + std::to_string(HostVersion));
    fault.code = static_cast<GSErrCode>(static_cast<UInt32>(number));
    return fault;
}

Options ParseArguments(int argc, char** argv)
{
    Options options;
    std::vector<std::string> positionals;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            positionals.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (name == "--help" || name == "-h") {
            if (equals != std::string::npos)
                throw UsageError("option " + name + " takes no value");
            options.help = true;
            continue;
        }
        static const char* const valueOptions[] = {"--project", "--save",   "--log", "--data-dir",
                                                   "--library", "--answer", "--fail"};
        bool known = false;
        for (const char* each : valueOptions)
            known = known || name == each;
        if (!known)
            throw UsageError("unknown option " + name + " (see --help)");
        std::string value;
        if (equals != std::string::npos)
            value = argument.substr(equals + 1);
        else if (i + 1 < argc)
            value = argv[++i];
        else
            throw UsageError("option " + name + " needs a value");
        if (value.empty())
            throw UsageError("option " + name + " needs a value");

        if (name == "--project") {
            options.projectFile = value;
        } else if (name == "--save") {
            options.saveFile = value;
        } else if (name == "--log") {
            options.logFile = value;
        } else if (name == "--data-dir") {
            options.dataFolder = value;
        } else if (name == "--library") {
            options.libraryFolder = value;
        } else if (name == "--answer") {
            Int64 answer = 0;
            if (!ParseInteger(value, 1, std::numeric_limits<Int32>::max(), false, &answer))
                throw UsageError("bad --answer \"" + value + "\": expected a button number from 1");
            options.answers.push_back(static_cast<Int32>(answer));
        } else {
            options.faults.push_back(ParseFault(value));
        }
    }
    if (options.help)
        return options;
    if (positionals.empty())
        throw UsageError("missing ADDON_FOLDER (see --help)");
    options.addOnFolder = positionals.front();
    for (std::size_t i = 1; i < positionals.size(); ++i)
        options.commands.push_back(ParseCommand(positionals[i]));
    return options;
}

// Shows what the user of the real host would see, as it happens.
void PrintEntry(const host::JournalEntry& entry)
{
    using Kind = host::JournalEntry::Kind;
    switch (entry.kind) {
        case Kind::Report: {
            std::string text = entry.text;
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                text.pop_back();
            // The add-on's text as it wrote it, after a mark that says whose it is.
            std::cout << "report" << (entry.addOn.empty() ? "" : " from " + entry.addOn)
                      << (entry.alertFlag ? " (alert): " : ": ") << text << '\n';
            break;
        }
        case Kind::Alert: {
            std::string text = entry.text;
            for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
                text.replace(at, 1, " / ");
            const std::string kind = hostsim::AlertKindName(entry.alertKind);
            std::cout << "alert (" << (kind.empty() ? "kind " + std::to_string(entry.alertKind) : kind) << ") \""
                      << entry.title << "\": " << text << " [";
            for (std::size_t i = 0; i < entry.args.size(); ++i)
                std::cout << (i == 0 ? "" : " | ") << entry.args[i];
            std::cout << "] -> " << entry.answer << '\n';
            break;
        }
        case Kind::UndoStep: std::cout << "undo step: " << entry.name << '\n'; break;
        case Kind::Undo: std::cout << "undo: " << entry.name << '\n'; break;
        case Kind::Shell: std::cout << "shell: " << entry.text << '\n'; break;
        case Kind::Browser: std::cout << "browser: " << entry.text << '\n'; break;
        case Kind::Event:
            if (entry.name == "exception")
                std::cout << "add-on exception: " << entry.text << '\n';
            break;
        default: return;
    }
    std::cout.flush();
}

void PrintLoaded(const hostsim::Host& host)
{
    for (const hostsim::LoadedAddOn& addOn : host.AddOns()) {
        std::cout << "add-on " << addOn.bundleName << " \"" << addOn.name << "\"";
        if (addOn.registerResult != NoError || addOn.initializeResult != NoError)
            std::cout << " (register -> " << hostsim::ErrorText(addOn.registerResult) << ", initialize -> "
                      << hostsim::ErrorText(addOn.initializeResult) << ")";
        std::cout << '\n';
    }
    for (const hostsim::MenuRegistration& menu : host.Menus()) {
        std::cout << "menu " << menu.menuList << " \"" << (menu.texts.empty() ? "" : menu.texts.front()) << "\":";
        for (std::size_t i = 1; i < menu.texts.size(); ++i)
            std::cout << (i == 1 ? " " : " | ") << menu.texts[i];
        std::cout << " (position " << menu.position << ", ";
        if (menu.prompts.empty())
            std::cout << "no prompts";
        else
            std::cout << menu.prompts.size() << (menu.prompts.size() == 1 ? " prompt" : " prompts");
        if (menu.handler == nullptr)
            std::cout << ", no handler";
        std::cout << ")\n";
    }
    std::cout.flush();
}

std::size_t CountItems(const std::vector<hostsim::ClassificationItem>& items)
{
    std::size_t count = items.size();
    for (const hostsim::ClassificationItem& item : items)
        count += CountItems(item.children);
    return count;
}

void PrintSummary(const hostsim::Project& project)
{
    std::cout << "project (host " << project.hostVersion << "):\n  attributes:";
    const char* separator = " ";
    for (const std::string& type : hostsim::AttributeTypeNames()) {
        const auto found = project.attributes.find(type);
        std::cout << separator << type << ' ' << (found == project.attributes.end() ? 0 : found->second.size());
        separator = ", ";
    }
    std::size_t items = 0;
    for (const hostsim::ClassificationSystem& system : project.classificationSystems)
        items += CountItems(system.items);
    std::size_t definitions = 0;
    for (const hostsim::PropertyGroup& group : project.propertyGroups)
        definitions += group.definitions.size();
    std::cout << "\n  attribute folders: " << project.attributeFolders.size() << '\n';
    // Each folder by its path, with the attributes directly in it.
    for (const hostsim::AttributeFolder& folder : project.attributeFolders) {
        std::size_t count = 0;
        const auto found = project.attributes.find(folder.attributeType);
        if (found != project.attributes.end())
            for (const hostsim::Attribute& attribute : found->second)
                count += attribute.folder == folder.path ? 1 : 0;
        std::string path;
        for (const std::string& name : folder.path)
            path += "/" + name;
        std::cout << "    " << folder.attributeType << ' ' << path << ": " << count << " attributes\n";
    }
    std::cout << "  classification items: " << items << " in " << project.classificationSystems.size() << " systems\n";
    // By name, so that a user sees what an import made.
    for (const hostsim::ClassificationSystem& system : project.classificationSystems)
        std::cout << "    " << system.name << ": " << system.items.size() << " root items\n";
    std::cout << "  property definitions: " << definitions << " in " << project.propertyGroups.size() << " groups\n";
    for (const hostsim::PropertyGroup& group : project.propertyGroups)
        std::cout << "    " << group.name << ": " << group.definitions.size() << " definitions\n";
    std::cout << "  library parts: " << project.libraryParts.size() << '\n';
    std::cout.flush();
}

// What a command did to the project's attributes, per type: how many were made, changed (their
// modification stamp moved) and removed, as "made 45 buildingMaterials, 45 surfaces; changed ...".
// The modification stamp of every attribute, per type by GUID: what a command's changes are
// counted from, without a copy of the whole project.
using Stamps = std::map<std::string, std::unordered_map<GS::Guid, UInt64>>;

Stamps StampsOf(const hostsim::Project& project)
{
    Stamps stamps;
    for (const auto& [type, attributes] : project.attributes) {
        std::unordered_map<GS::Guid, UInt64>& ofType = stamps[type];
        ofType.reserve(attributes.size());
        for (const hostsim::Attribute& attribute : attributes)
            ofType[attribute.guid] = attribute.modiTime;
    }
    return stamps;
}

std::string AttributeChanges(Stamps before, const hostsim::Project& after)
{
    std::map<std::string, std::string> counts;  // "made", "changed", "removed" -> "N type, ..."
    const auto add = [&counts](const char* what, std::size_t count, const std::string& type) {
        if (count > 0)
            counts[what] += (counts[what].empty() ? "" : ", ") + std::to_string(count) + " " + type;
    };
    const std::vector<hostsim::Attribute> none;
    for (const std::string& type : hostsim::AttributeTypeNames()) {
        std::unordered_map<GS::Guid, UInt64>& stamps = before[type];
        const auto list = after.attributes.find(type);
        std::size_t made = 0;
        std::size_t changed = 0;
        for (const hostsim::Attribute& attribute : list == after.attributes.end() ? none : list->second) {
            const auto found = stamps.find(attribute.guid);
            if (found == stamps.end())
                ++made;
            else if (found->second != attribute.modiTime)
                ++changed;
            if (found != stamps.end())
                stamps.erase(found);
        }
        add("made", made, type);
        add("changed", changed, type);
        add("removed", stamps.size(), type);
    }
    std::string text;
    for (const char* what : {"made", "changed", "removed"})
        if (!counts[what].empty())
            text += (text.empty() ? "" : "; ") + std::string(what) + " " + counts[what];
    return text.empty() ? "no attribute changed" : text;
}

// Runs one command. Answers why it failed, or nothing when it did not.
std::string RunOneCommand(hostsim::Host& host, const Command& command)
{
    if (command.kind == Command::Kind::Undo) {
        const GSErrCode result = host.Undo();
        std::cout << command.text << " -> " << hostsim::ErrorText(result) << std::endl;
        if (result == APIERR_UNDOEMPTY)
            return "nothing to undo (undo steps last one run of the host)";
        return result == NoError ? std::string() : "the host refused it: " + hostsim::ErrorText(result);
    }
    const hostsim::MenuRegistration* served = nullptr;
    for (const hostsim::MenuRegistration& menu : host.Menus())
        if (menu.menuList == command.menuList && menu.handler != nullptr)
            served = &menu;
    if (served == nullptr)
        return "no add-on handles menu " + std::to_string(command.menuList);
    const std::size_t itemCount = served->texts.empty() ? 0 : served->texts.size() - 1;
    if (static_cast<std::size_t>(command.item) > itemCount)
        return "menu " + std::to_string(command.menuList) + " has no item " + std::to_string(command.item) +
               " (it has " + std::to_string(itemCount) + ")";
    const GSErrCode result = host.RunMenuCommand(command.menuList, command.item);
    std::cout << command.text << " -> " << hostsim::ErrorText(result) << std::endl;
    return result == NoError ? std::string() : "the menu handler answered " + hostsim::ErrorText(result);
}

// Runs one command and shows its result. Answers why it failed, or nothing when it did not.
std::string RunCommand(hostsim::Host& host, const Command& command)
{
    Stamps before = StampsOf(host.CurrentProject());
    std::string failure = RunOneCommand(host, command);
    std::cout << "  " << AttributeChanges(std::move(before), host.CurrentProject()) << std::endl;
    return failure;
}

// Runs the commands in order; a command that fails gets one line on standard error, and the
// commands after it still run. An --answer beyond the buttons of its alert is bad input found late:
// the command it came in finishes, and no further command runs. Answers the exit status. Whatever
// happens, the add-ons are unloaded and the project and the run log are written, so a failed run
// can be looked at.
int RunCommands(hostsim::Host& host, const Options& options)
{
    int status = EXIT_SUCCESS;
    for (const Command& command : options.commands) {
        const std::string failure = RunCommand(host, command);
        std::cout.flush();
        if (const std::optional<host::RefusedAnswer>& refused = host.GetAlertAnswers().Refused()) {
            std::cerr << ProgramName() << ": --answer " << refused->answer << " is beyond the buttons of the alert \""
                      << refused->title << "\" (it has " << refused->buttonCount
                      << (refused->buttonCount == 1 ? " button" : " buttons") << "), which took its default answer; "
                      << command.text << " was the last command run" << std::endl;
            status = kExitBadInput;
            break;
        }
        if (!failure.empty()) {
            std::cerr << ProgramName() << ": " << command.text << ": " << failure << std::endl;
            status = kExitCommandFailed;
        }
    }
    host.UnloadAll();
    return status;
}

// A path from the command line as the user gave it and, when it is relative, as the full path
// that was tried.
std::string PathShown(const std::string& given)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(given, error);
    if (error || std::filesystem::path(given).is_absolute())
        return given;
    return given + " (" + full.lexically_normal().string() + ")";
}

// The host names files and folders, and its project file holds their paths, as Unicode text only, as
// the platform's file systems do: a folder that the host hands to add-ons or keeps in the project
// is refused when its full path is not, before anything runs, rather than found unusable halfway
// through the run or unsaveable after it. An empty path stands for a temporary folder.
void CheckPathIsUnicode(const std::string& given, const std::string& what)
{
    std::error_code error;
    const std::string full = given.empty() ? std::filesystem::temp_directory_path(error).string()
                                           : std::filesystem::absolute(given, error).lexically_normal().string();
    if (error || hostsim::IsUnicodeText(full))
        return;
    throw UsageError("cannot " + what + " " + (given.empty() ? "in the temporary folder " + full : PathShown(given)) +
                     ": its path is not Unicode text, which the host cannot hold");
}

// Every path the run writes is checked before anything runs: otherwise a path that cannot be
// written would be found only after the whole run.
void CheckWrittenPaths(const Options& options)
{
    const auto check = [](const std::string& path, const std::string& what, std::string (*whyNot)(const std::string&)) {
        if (path.empty())
            return;
        const std::string why = whyNot(path);
        if (!why.empty())
            throw UsageError(what + " " + PathShown(path) + ": " + why);
    };
    check(options.saveFile, "cannot write project file", hostsim::WhyFileCannotBeWritten);
    check(options.logFile, "cannot write run log", hostsim::WhyFileCannotBeWritten);
    check(options.dataFolder, "cannot make the data folder", hostsim::WhyFolderCannotBeMade);
    check(options.libraryFolder, "cannot use the library folder", hostsim::WhyFolderCannotBeWritten);
    CheckPathIsUnicode(options.dataFolder, "make the data folder");
    // An opened project keeps its own library.
    if (!options.libraryFolder.empty() || options.projectFile.empty())
        CheckPathIsUnicode(options.libraryFolder, "use the library folder");
    // Written one after the other into one file, the run log would replace the project, or a FIFO's
    // reader would get only one of them.
    if (!options.saveFile.empty() && !options.logFile.empty() &&
        hostsim::LeadToOneFile(options.saveFile, options.logFile))
        throw UsageError("--save " + PathShown(options.saveFile) + " and --log " + PathShown(options.logFile) +
                         " lead to one file, which cannot take both the project and the run log");
    if (!options.projectFile.empty() && !options.logFile.empty() &&
        hostsim::LeadToOneFile(options.projectFile, options.logFile))
        throw UsageError("--log " + PathShown(options.logFile) + " leads to the project file " +
                         PathShown(options.projectFile) + ", which the run log would replace");
}

int Run(const Options& options)
{
    std::error_code error;
    const bool found = std::filesystem::exists(options.addOnFolder, error);
    if (error)
        throw UsageError("cannot look at the add-on folder " + options.addOnFolder + ": " + error.message());
    if (!found)
        throw UsageError("add-on folder not found: " + options.addOnFolder);
    if (!std::filesystem::is_directory(options.addOnFolder, error))
        throw UsageError("add-on folder is not a folder: " + options.addOnFolder);
    CheckPathIsUnicode(options.addOnFolder, "use the add-on folder");

    hostsim::Project project;
    const bool openProject = !options.projectFile.empty();
    std::string reason;
    // A project is opened, never made, by --project: a name given in the hope of a new project in
    // that file gets the way to have one.
    if (openProject && !std::filesystem::exists(options.projectFile, error) && !error)
        throw UsageError("project file " + PathShown(options.projectFile) +
                         " not found: --project opens an existing project; to start a new project in a file, leave "
                         "out --project and give --save FILE");
    if (openProject && !hostsim::LoadProject(options.projectFile, &project, &reason))
        throw UsageError(reason);
    // Attribute type numbers and records differ between host versions: a project is opened only
    // by the host that saved it, and a file that does not say which host that was is not opened.
    if (openProject && project.hostVersion == 0)
        throw UsageError("project file " + options.projectFile +
                         " has no \"hostVersion\": it does not say which host saved it");
    if (openProject && project.hostVersion != HostVersion)
        throw UsageError("project file " + options.projectFile + " is for host " + std::to_string(project.hostVersion) +
                         ", this is host " + std::to_string(HostVersion));

    CheckWrittenPaths(options);

    hostsim::Host host({options.dataFolder, options.libraryFolder});
    if (openProject)
        host.OpenProject(std::move(project));
    host.GetJournal().SetListener(PrintEntry, host::Journal::Heard::AllButCalls);
    // Unlike the simulated host in tests, the command-line host really opens a web address.
    host::SetWebAddressOpener([](const std::string& address) { hostsim::OpenWithDesktop(address); });
    for (const Fault& fault : options.faults)
        host.GetFaultPlan().Fail(fault.function, fault.code, fault.nth);
    for (Int32 answer : options.answers)
        host.GetAlertAnswers().Push(answer);
    host.GetAlertAnswers().SetInteractive(true);

    const hostsim::LoadResult loaded = host.Load(options.addOnFolder);
    if (!loaded.loaded)
        throw UsageError(loaded.error);
    PrintLoaded(host);

    // Without --save, the project as the run found it, to say at the end whether the commands
    // changed what is lost with the run. A command that only opened the manual still leaves an undo
    // step, and an import that was undone leaves the project as it was.
    const std::string opened = options.saveFile.empty() ? hostsim::ProjectToJson(host.CurrentProject()) : "";

    int status = RunCommands(host, options);

    // Once commands have run, a save that fails (a value the project file cannot hold, a folder
    // gone meanwhile) loses neither the run log nor the summary.
    std::vector<std::string> unwritten;
    const bool saved =
        !options.saveFile.empty() && hostsim::SaveProject(host.CurrentProject(), options.saveFile, &reason);
    if (!options.saveFile.empty() && !saved)
        unwritten.push_back(reason);
    if (!options.logFile.empty() && !hostsim::WriteRunLog(host.GetJournal().Entries(), options.logFile, &reason))
        unwritten.push_back(reason);
    PrintSummary(host.CurrentProject());
    if (options.saveFile.empty() && hostsim::ProjectToJson(host.CurrentProject()) != opened)
        std::cout << "the project was not saved (no --save FILE): what the commands changed ends with this run"
                  << std::endl;
    else if (saved)
        std::cout << "the project was saved to " << options.saveFile << std::endl;
    host.EndForExit();
    for (const std::string& each : unwritten) {
        std::cerr << ProgramName() << ": " << each << std::endl;
        status = kExitBadInput;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    hostsim::RemoveUnfinishedFilesWhenEnded();
    try {
        const Options options = ParseArguments(argc, argv);
        if (options.help) {
            PrintUsage();
            return EXIT_SUCCESS;
        }
        return Run(options);
    } catch (const std::exception& exception) {
        std::cout.flush();
        std::cerr << ProgramName() << ": " << exception.what() << std::endl;
        return kExitBadInput;
    }
}
