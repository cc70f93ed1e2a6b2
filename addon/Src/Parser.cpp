#include "Parser.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "rapidjson/document.h"
#include "rapidjson/reader.h"

namespace Porix {

namespace {

void StoreTrimmed(std::unique_ptr<GS::UniString>& field, GS::UniString text)
{
    text.Trim();
    if (field != nullptr)
        *field = std::move(text);
    else
        field = std::make_unique<GS::UniString>(std::move(text));
}

template <typename T>
void Store(std::unique_ptr<T>& field, T value)
{
    if (field != nullptr)
        *field = value;
    else
        field = std::make_unique<T>(value);
}

// Keys are compile-time arrays, so their lengths come for free; the lookup returns the first
// member of that name, which is the one that counts when a key repeats.
template <std::size_t N>
const rapidjson::Value* FindMember(const rapidjson::Value& object, const char (&key)[N])
{
    const rapidjson::Value name(rapidjson::StringRef(key));
    const auto member = object.FindMember(name);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

// A string with an escaped NUL ends there, as the host's text conversion reads up to the first NUL.
GS::UniString ToUniString(const rapidjson::Value& value)
{
    return GS::UniString(value.GetString(), GS::CC_Default);
}

// No catalogue nests deeper than this, nor holds more records; a document that does is no catalogue.
constexpr int DeepestNesting = 64;
constexpr std::size_t MostRecords = 100000;

// Passes a parse's events on to `Handler`, and stops the parse where the document nests deeper
// than a catalogue ever does or its root holds more elements than a catalogue holds records: a run
// of brackets or of records then fails at once instead of after the parse has built it. Every
// element of the root counts, not only the objects that make records, because ten million `0,`
// cost memory in a document too.
template <typename Handler>
class NestingAndElementLimit {
public:
    explicit NestingAndElementLimit(Handler& handler) : handler_(handler) {}

    bool Null() { return Element() && handler_.Null(); }
    bool Bool(bool value) { return Element() && handler_.Bool(value); }
    bool Int(int value) { return Element() && handler_.Int(value); }
    bool Uint(unsigned value) { return Element() && handler_.Uint(value); }
    bool Int64(std::int64_t value) { return Element() && handler_.Int64(value); }
    bool Uint64(std::uint64_t value) { return Element() && handler_.Uint64(value); }
    bool Double(double value) { return Element() && handler_.Double(value); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy)
    {
        return Element() && handler_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return Element() && handler_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return handler_.Key(text, length, copy); }
    bool StartObject() { return Element() && ++depth_ <= DeepestNesting && handler_.StartObject(); }
    bool EndObject(rapidjson::SizeType count)
    {
        --depth_;
        return handler_.EndObject(count);
    }
    bool StartArray() { return Element() && ++depth_ <= DeepestNesting && handler_.StartArray(); }
    bool EndArray(rapidjson::SizeType count)
    {
        --depth_;
        return handler_.EndArray(count);
    }

private:
    // Counts a value that begins directly inside the root; false when it is one too many.
    bool Element() { return depth_ != 1 || ++elements_ <= MostRecords; }

    Handler& handler_;
    int depth_ = 0;
    std::size_t elements_ = 0;
};

// Parses a document's JSON in place in `bytes`, after a byte-order mark if there is one, and
// passes its events to `handler`. False when it is no JSON, nests deeper than a catalogue or holds
// more elements in its root than a catalogue holds records. The iterative parse keeps its nesting
// on the heap, so no document can overflow the host's stack.
template <typename Handler>
bool ParseCatalogueJson(std::string& bytes, Handler& handler)
{
    const std::size_t start = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    rapidjson::InsituStringStream stream(bytes.data() + start);
    NestingAndElementLimit<Handler> limited(handler);
    rapidjson::Reader reader;
    return !reader.Parse<rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag>(stream, limited).IsError();
}

// The document built from the JSON in `bytes`, whose strings then point into `bytes`; whether
// its root is an array.
bool ParseRootArray(std::string& bytes, rapidjson::Document& document)
{
    bool parsed = false;
    auto parse = [&](rapidjson::Document& builder) { return parsed = ParseCatalogueJson(bytes, builder); };
    document.Populate(parse);
    return parsed && document.IsArray();
}

// Follows a parse only to see whether the root is an array; builds nothing.
struct RootKind : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, RootKind> {
    bool Default() { return true; }
    bool StartArray()
    {
        if (!started)
            rootIsArray = true;
        started = true;
        return true;
    }
    bool StartObject()
    {
        started = true;
        return true;
    }

    bool started = false;
    bool rootIsArray = false;
};

// The building-material keys in the order the reader applies them.
enum Key : std::size_t {
#define BUILDING_MATERIAL_FIELD(constant, key, field) field##Key,
#include "CatalogueKeys.def"
#undef BUILDING_MATERIAL_FIELD
    KeyCount
};

constexpr const char* Keys[KeyCount] = {
#define BUILDING_MATERIAL_FIELD(constant, key, field) constant,
#include "CatalogueKeys.def"
#undef BUILDING_MATERIAL_FIELD
};

// Keys grouped by length, so that a member name is compared with at most a few keys.
constexpr std::size_t LongestKey = []() {
    std::size_t longest = 0;
    for (const char* key : Keys)
        longest = std::max(longest, std::char_traits<char>::length(key));
    return longest;
}();

constexpr std::size_t MostKeysOfOneLength = []() {
    std::size_t count[LongestKey + 1] = {};
    std::size_t most = 0;
    for (const char* key : Keys)
        most = std::max(most, ++count[std::char_traits<char>::length(key)]);
    return most;
}();

struct KeysByLength {
    std::size_t count[LongestKey + 1] = {};
    std::size_t keys[LongestKey + 1][MostKeysOfOneLength] = {};
};

constexpr KeysByLength GroupKeysByLength()
{
    KeysByLength groups;
    for (std::size_t key = 0; key < KeyCount; ++key) {
        const std::size_t length = std::char_traits<char>::length(Keys[key]);
        groups.keys[length][groups.count[length]++] = key;
    }
    return groups;
}

constexpr KeysByLength KeyGroups = GroupKeysByLength();

std::size_t KeyOf(const rapidjson::Value& name)
{
    const std::size_t length = name.GetStringLength();
    if (length > LongestKey)
        return KeyCount;
    const char* text = name.GetString();
    for (std::size_t i = 0; i < KeyGroups.count[length]; ++i) {
        const std::size_t key = KeyGroups.keys[length][i];
        if (std::memcmp(text, Keys[key], length) == 0)
            return key;
    }
    return KeyCount;
}

// One pass over the members instead of a search for each key, which took a tenth of the
// reader's time on a full catalogue. As with a search, the first member of a name is the one that counts.
using Members = std::array<const rapidjson::Value*, KeyCount>;

Members FindKnownMembers(const rapidjson::Value& object)
{
    Members members{};
    for (const auto& member : object.GetObject()) {
        const std::size_t key = KeyOf(member.name);
        if (key != KeyCount && members[key] == nullptr)
            members[key] = &member.value;
    }
    return members;
}

const rapidjson::Value* StringOf(const rapidjson::Value* value)
{
    return value != nullptr && value->IsString() ? value : nullptr;
}

// Texts go through the record's setters, which trim them.
template <auto Setter>
void ReadText(const rapidjson::Value* value, BuildingMaterial& record)
{
    if (const rapidjson::Value* text = StringOf(value))
        (record.*Setter)(ToUniString(*text));
}

void ReadNumber(const rapidjson::Value* value, std::unique_ptr<double>& field)
{
    if (value != nullptr && value->IsNumber())
        Store(field, value->GetDouble());
}

// Colours keep the low 16 bits of any 32-bit integer, read as a signed value.
void ReadInteger(const rapidjson::Value* value, std::unique_ptr<Int16>& field)
{
    if (value == nullptr || !value->IsInt())
        return;
    const Int32 lowBits = static_cast<Int32>(static_cast<UInt32>(value->GetInt()) & 0xFFFFu);
    Store(field, static_cast<Int16>(lowBits >= 0x8000 ? lowBits - 0x10000 : lowBits));
}

BuildingMaterial* ReadBuildingMaterial(const rapidjson::Value& object)
{
    const Members members = FindKnownMembers(object);
    auto material = std::make_unique<BuildingMaterial>();
    BuildingMaterial& record = *material;
#define BUILDING_MATERIAL_TEXT(constant, key, field, setter) \
    ReadText<&BuildingMaterial::setter>(members[field##Key], record);
#define BUILDING_MATERIAL_NUMBER(constant, key, field) ReadNumber(members[field##Key], record.field);
#define BUILDING_MATERIAL_COLOUR(constant, key, field) ReadInteger(members[field##Key], record.field);
#include "CatalogueKeys.def"
#undef BUILDING_MATERIAL_TEXT
#undef BUILDING_MATERIAL_NUMBER
#undef BUILDING_MATERIAL_COLOUR
    return material.release();
}

Composite* ReadComposite(const rapidjson::Value& object)
{
    auto composite = std::make_unique<Composite>();
    if (const rapidjson::Value* value = StringOf(FindMember(object, NameField)))
        composite->name = ToUniString(*value);
    if (const rapidjson::Value* value = StringOf(FindMember(object, ManufacturerField)))
        composite->manufacturer = ToUniString(*value);
    const rapidjson::Value* guids = FindMember(object, MaterialGuidsField);
    if (guids != nullptr && guids->IsArray()) {
        GS::Array<API_Guid> materialGuids;
        for (const rapidjson::Value& element : guids->GetArray())
            if (element.IsString())
                materialGuids.Push(GSGuid2APIGuid(GS::Guid(element.GetString())));
        composite->materialGuids = std::move(materialGuids);
    }
    return composite.release();
}

// Reads every object element of the root array; should that fail half-way, the records read so far
// are deleted rather than leaked.
template <typename Record, typename ReadRecord>
GS::Array<Record*> ParseDocument(const GS::UniString& text, ReadRecord readRecord, bool* isCatalogue)
{
    GS::Array<Record*> records;
    std::string bytes = text.ToUtf8();  // ends, like the host's byte text, at a NUL
    rapidjson::Document document;
    const bool parsed = ParseRootArray(bytes, document);
    if (isCatalogue != nullptr)
        *isCatalogue = parsed;
    if (!parsed)
        return records;
    try {
        for (const rapidjson::Value& element : document.GetArray()) {
            if (!element.IsObject())
                continue;
            std::unique_ptr<Record> record(readRecord(element));
            records.Push(record.get());
            record.release();  // NOLINT(bugprone-unused-return-value): `records` owns it now
        }
    } catch (...) {
        DeleteRecords(records);
        throw;
    }
    return records;
}

template <typename Record>
void DeleteAll(GS::Array<Record*>& records)
{
    for (Record* record : records)
        delete record;
    records.Clear();
}

}  // namespace

BuildingMaterial::BuildingMaterial() : name("- undefined -") {}

void BuildingMaterial::setManufacturer(const GS::UniString& value)
{
    StoreTrimmed(manufacturer, value);
}

void BuildingMaterial::setBrand(const GS::UniString& value)
{
    StoreTrimmed(brand, value);
}

void BuildingMaterial::setName(const GS::UniString& value)
{
    name = value;
    name.Trim();
}

void BuildingMaterial::setDescription(const GS::UniString& value)
{
    StoreTrimmed(description, value);
}

void BuildingMaterial::setCompressiveStrengthClass(GS::UniString value)
{
    StoreTrimmed(compressiveStrengthClass, std::move(value));
}

void BuildingMaterial::setFireProtectionClass(GS::UniString value)
{
    StoreTrimmed(fireProtectionClass, std::move(value));
}

void BuildingMaterial::setDataSource(const GS::UniString& value)
{
    StoreTrimmed(dataSource, value);
}

void BuildingMaterial::setGuid(const GS::UniString& value)
{
    StoreTrimmed(guid, value);
}

void BuildingMaterial::setFireResistanceLoadBearing(GS::UniString value)
{
    StoreTrimmed(fireResistanceLoadBearing, std::move(value));
}

void BuildingMaterial::setFireResistanceNotLoadBearing(GS::UniString value)
{
    StoreTrimmed(fireResistanceNotLoadBearing, std::move(value));
}

GS::Array<BuildingMaterial*> ParseBuildingMaterials(const GS::UniString& text, bool* isCatalogue)
{
    return ParseDocument<BuildingMaterial>(text, ReadBuildingMaterial, isCatalogue);
}

GS::Array<Composite*> ParseComposites(const GS::UniString& text, bool* isCatalogue)
{
    return ParseDocument<Composite>(text, ReadComposite, isCatalogue);
}

bool IsCatalogue(const GS::UniString& text)
{
    std::string bytes = text.ToUtf8();  // ends, like the host's byte text, at a NUL
    RootKind root;
    return ParseCatalogueJson(bytes, root) && root.rootIsArray;
}

void DeleteRecords(GS::Array<BuildingMaterial*>& records)
{
    DeleteAll(records);
}

void DeleteRecords(GS::Array<Composite*>& records)
{
    DeleteAll(records);
}

}  // namespace Porix
