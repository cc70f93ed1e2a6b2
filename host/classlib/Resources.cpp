/*
 * Loads compiled string-resource modules, which are JSON files of string lists grouped by kind and
 * numeric ID, into one process-wide table keyed by handle, and answers lookups of a whole list or
 * of one item. RSOpenModule reads and parses a file, then registers it under the next handle, and
 * RSCloseModule drops it. Each lookup holds the table's mutex while FindList walks from module to
 * kind to ID, and copies the strings out before the lock is released.
 */
#include "HostResources.hpp"

#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <rapidjson/document.h>

#include "FaultHook.hpp"

// A compiled resource module is a JSON object: {"STR#": {"32000": ["text", ...]}, "STRp": {...}}.

namespace {

using StringList = std::vector<GS::UniString>;
using Module = std::map<std::string, std::map<GSResID, StringList>>;

// Handles count up from 1, so 0 stays free to mean that opening failed.
struct ModuleTable {
    std::mutex lock;
    std::map<GSResModule, Module> modules;
    GSResModule next = 1;
};

ModuleTable& Modules()
{
    static ModuleTable table;
    return table;
}

// Refuses the whole file on the first bad member; the partly filled module is then discarded by
// RSOpenModule.
bool ParseModule(const std::string& text, Module* module)
{
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject())
        return false;
    for (auto kind = document.MemberBegin(); kind != document.MemberEnd(); ++kind) {
        if (!kind->value.IsObject())
            return false;
        auto& lists = (*module)[kind->name.GetString()];
        for (auto list = kind->value.MemberBegin(); list != kind->value.MemberEnd(); ++list) {
            const char* name = list->name.GetString();
            char* end = nullptr;
            const long id = std::strtol(name, &end, 10);
            // An ID must be a whole decimal number in short range: "32000" and "-5" pass, while
            // "+5", "12a" and a lone "-" are refused.
            const bool plainNumber =
                (std::isdigit(static_cast<unsigned char>(name[0])) || name[0] == '-') && end != name && *end == '\0';
            if (!plainNumber || id < -32768 || id > 32767 || !list->value.IsArray())
                return false;
            StringList& items = lists[static_cast<GSResID>(id)];
            for (const auto& item : list->value.GetArray()) {
                if (!item.IsString())
                    return false;
                items.emplace_back(std::string(item.GetString(), item.GetStringLength()));
            }
        }
    }
    return true;
}

// The caller must hold the table's lock; the returned pointer is valid only while it does.
const StringList* FindList(GSResModule module, const char* kind, GSResID listId)
{
    ModuleTable& table = Modules();
    auto found = table.modules.find(module);
    if (found == table.modules.end())
        return nullptr;
    auto lists = found->second.find(kind);
    if (lists == found->second.end())
        return nullptr;
    auto list = lists->second.find(listId);
    return list == lists->second.end() ? nullptr : &list->second;
}

}  // namespace

GSResModule RSOpenModule(const char* path)
{
    if (path == nullptr)
        return 0;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 0;
    std::ostringstream text;
    text << file.rdbuf();
    Module module;
    // Parsing runs before the lock is taken, so a slow file does not block lookups.
    if (!ParseModule(text.str(), &module))
        return 0;
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    const GSResModule id = table.next++;
    table.modules.emplace(id, std::move(module));
    return id;
}

void RSCloseModule(GSResModule module)
{
    ModuleTable& table = Modules();
    std::lock_guard<std::mutex> guard(table.lock);
    table.modules.erase(module);
}

bool RSGetIndString_ParamAdapter(GS::UniString* text, GSResID listId, Int32 itemIndex, GSResModule module,
                                 short /*stringType*/)
{
    if (host::InjectedFault(host::Operation::GetIndString) != 0 || text == nullptr)
        return false;
    std::lock_guard<std::mutex> guard(Modules().lock);
    const StringList* list = FindList(module, RS_StringListKind, listId);
    // Items are numbered from 1: itemIndex 1 reads element 0, and 0 or anything past the list's
    // size fails.
    if (list == nullptr || itemIndex < 1 || static_cast<std::size_t>(itemIndex) > list->size())
        return false;
    *text = (*list)[static_cast<std::size_t>(itemIndex - 1)];
    return true;
}

// Returns a copy so the strings outlive the lock; found tells an absent list from an empty one.
std::vector<GS::UniString> RSGetStringList(GSResModule module, const char* kind, GSResID listId, bool* found)
{
    std::lock_guard<std::mutex> guard(Modules().lock);
    const StringList* list = FindList(module, kind, listId);
    if (found != nullptr)
        *found = list != nullptr;
    return list == nullptr ? StringList() : *list;
}
