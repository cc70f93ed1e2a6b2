/*
 * Loads a host project from JSON, saves it back, and keeps lookup tables over it. LoadProject
 * reads the whole file, and ParseProjectText turns it into a rapidjson document through
 * CheckedBuilder. ProjectReader then copies the document into a fresh Project, checking types,
 * ranges, repeated indexes and GUIDs, references between attributes, and folder paths before the
 * caller's project is replaced. SaveProject runs WriteProject through JsonWriter, which records
 * the place of the first value JSON cannot hold, so no unreadable file is written. Members the
 * reader does not parse are kept as JSON text in otherMembers and written back, and ProjectIndex
 * maps names, indexes, GUIDs and folders to positions in the project's lists.
 */
#include "Project.hpp"
#include "TextFile.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace hostsim {

namespace {

using JsonValue = rapidjson::Value;

// Iterative parsing keeps a hostile file off the stack; full precision makes pen colours
// read back exactly as they were written.
constexpr unsigned kParseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag;

// CheckedBuilder stops a parse at the first array or object that opens deeper than this;
// ParseProjectText reports the number in its reason.
constexpr int kMaxNesting = kDeepestProjectNesting;

// Above any serial a run hands out, so the GUIDs of a new project's default content never meet
// the ones the run creates.
constexpr UInt32 kSolidFillSerial = 0xF0000001u;
constexpr UInt32 kSolidLineSerial = 0xF0000002u;

// The members every attribute object has, whatever its type. Together with the TypeMembers row for
// the type, these are what the reader parses itself; anything else goes to otherMembers, and
// WriteOtherMembers leaves these names out when it adds otherMembers back.
const char* const kAttributeMembers[] = {
    "index",         "guid", "name", "folder", "modiTime", "headerFlags", "definitionUnreadable", "classificationItems",
    "propertyValues"};

// The members that hold each type's fields, in the order of AttributeType.
const std::vector<const char*>& TypeMembers(AttributeType type)
{
    // Indexed by the number of an AttributeType, so the rows must stay in the order of the
    // enumeration, which is also the order of AttributeTypeNames. Each name must match a key that
    // the type's WriteFields writes and its ReadFields reads.
    static const std::vector<const char*> members[kAttributeTypeCount] = {
        {"locked", "hidden", "wireframe", "intersectionGroup"},
        {"kind", "period", "defineScale", "height", "dashItems", "lineItems"},
        {"subType", "bitPattern", "xSpacing", "ySpacing", "angle", "lines"},
        {"totalThickness", "skinCount", "skins", "lines"},
        {"surfaceType",
         "ambientPercent",
         "diffusePercent",
         "specularPercent",
         "transparencyPercent",
         "shine",
         "transparencyAttenuation",
         "emissionAttenuation",
         "colour",
         "specularColour",
         "emissionColour",
         "vectorialFill",
         "fillPen",
         "textureFile",
         "textureFileIsLibraryPart",
         "textureName",
         "textureStatus",
         "textureXSize",
         "textureYSize",
         "textureRotation",
         "textureStatusFlags"},
        {"usableAsWall", "usableAsBeam", "usableAsColumn", "usableAsHandrail", "usableAsOpeningFrame", "hatches",
         "imageLines"},
        {"id", "manufacturer", "description", "connectionPriority", "cutFill", "cutFillPen", "cutFillBackgroundPen",
         "cutSurface", "cutSurfaceSetting", "thermalConductivity", "density", "heatCapacity", "embodiedEnergy",
         "embodiedCarbon", "physicalPropertiesSet", "physicalPropertiesLocked"}};
    // There is no range check: type must be a valid AttributeType below kAttributeTypeCount.
    return members[static_cast<int>(type)];
}

// True for a name the reader parses for an attribute of this type. For example, "skins" counts for
// a composite but not for a fill, so a fill's "skins" member survives in otherMembers.
bool IsAttributeMember(AttributeType type, const char* name)
{
    const std::vector<const char*>& typed = TypeMembers(type);
    // The common list is tried first, then the type's own row; both are linear strcmp searches.
    return std::any_of(std::begin(kAttributeMembers), std::end(kAttributeMembers),
                       [name](const char* known) { return std::strcmp(name, known) == 0; }) ||
           std::any_of(typed.begin(), typed.end(), [name](const char* known) { return std::strcmp(name, known) == 0; });
}

// The members ReadPropertyGroups parses for a property definition. Any other member of a
// definition object is kept in otherMembers and written after these.
const char* const kDefinitionMembers[] = {"guid",           "name",         "description",      "definitionType",
                                          "collectionType", "valueType",    "measureType",      "editable",
                                          "default",        "availability", "enumerationValues"};

// ---- Names of the property enumerations ----

template <typename Enumeration>
struct NameTable;

// Each specialization pairs every enumerator with its name in the file. NameIn, ValueIn and
// NameList all walk the same entries, so an enumerator added here gets a name both ways and
// appears in the reasons the reader gives.
template <>
struct NameTable<PropertyOrigin> {
    static constexpr std::pair<PropertyOrigin, const char*> entries[] = {
        {PropertyOrigin::StaticBuiltIn, "staticBuiltIn"},
        {PropertyOrigin::DynamicBuiltIn, "dynamicBuiltIn"},
        {PropertyOrigin::Custom, "custom"}};
};

template <>
struct NameTable<PropertyCollectionType> {
    // The order of the entries is the order NameList gives: "single, list, singleChoiceEnumeration
    // or multipleChoiceEnumeration".
    static constexpr std::pair<PropertyCollectionType, const char*> entries[] = {
        {PropertyCollectionType::Single, "single"},
        {PropertyCollectionType::List, "list"},
        {PropertyCollectionType::SingleChoiceEnumeration, "singleChoiceEnumeration"},
        {PropertyCollectionType::MultipleChoiceEnumeration, "multipleChoiceEnumeration"}};
};

template <>
struct NameTable<PropertyValueType> {
    static constexpr std::pair<PropertyValueType, const char*> entries[] = {{PropertyValueType::Integer, "integer"},
                                                                            {PropertyValueType::Real, "real"},
                                                                            {PropertyValueType::String, "string"},
                                                                            {PropertyValueType::Boolean, "boolean"},
                                                                            {PropertyValueType::Guid, "guid"}};
};

template <>
struct NameTable<PropertyMeasureType> {
    static constexpr std::pair<PropertyMeasureType, const char*> entries[] = {{PropertyMeasureType::Default, "default"},
                                                                              {PropertyMeasureType::Length, "length"},
                                                                              {PropertyMeasureType::Area, "area"},
                                                                              {PropertyMeasureType::Volume, "volume"},
                                                                              {PropertyMeasureType::Angle, "angle"}};
};

// A linear search of the table. A value with no entry, such as one cast from a stray number, gives
// "?"; the writer then writes "?", and ValueIn refuses it on reading.
template <typename Enumeration>
const char* NameIn(Enumeration value)
{
    for (const auto& [each, name] : NameTable<Enumeration>::entries)
        if (each == value)
            return name;
    return "?";
}

// Names must match exactly, including case. On no match, value is left untouched and the answer is
// false, which Named turns into a reason listing the allowed names.
template <typename Enumeration>
bool ValueIn(const std::string& name, Enumeration* value)
{
    for (const auto& [each, eachName] : NameTable<Enumeration>::entries) {
        if (name == eachName) {
            *value = each;
            return true;
        }
    }
    return false;
}

// "a, b or c": the names a member may take, for a reason.
template <typename Enumeration>
std::string NameList()
{
    std::string list;
    // std::size takes the count from the table, so a new entry needs no count kept by hand.
    const std::size_t count = std::size(NameTable<Enumeration>::entries);
    for (std::size_t i = 0; i < count; ++i)
        list += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + NameTable<Enumeration>::entries[i].second;
    return list;
}

// The value types an enumeration value's key may hold; EnumerationValues refuses real and boolean
// keys with this test.
bool IsEnumerationKeyType(PropertyValueType type)
{
    return type == PropertyValueType::Guid || type == PropertyValueType::String || type == PropertyValueType::Integer;
}

// ---- Writing ----

// Whether text is UTF-8 as rapidjson checks it: among others, no surrogate code points. What the
// writer writes and the reader keeps, so that each reads what the other gives.
bool IsUtf8(const char* text, rapidjson::SizeType length)
{
    // Validate copies each code unit it accepts into an output stream. Only the verdict is wanted
    // here, so the bytes go nowhere.
    struct Discard {
        void Put(char) {}
    } discard;
    rapidjson::StringStream in(text);
    // Each Validate call consumes one whole code point. An empty text (length 0) counts as UTF-8
    // without any call.
    while (in.Tell() < length)
        if (!rapidjson::UTF8<>::Validate(in, discard))
            return false;
    return true;
}

// A pretty writer that knows the place of each value it writes ("attributes.surfaces[3].textureYSize",
// as the reader names places), so that a value JSON cannot hold (a real that is no finite number,
// text that is not UTF-8) becomes a reason instead of a file that does not parse.
class JsonWriter : public rapidjson::PrettyWriter<rapidjson::StringBuffer> {
    using Base = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

public:
    explicit JsonWriter(rapidjson::StringBuffer& buffer) : Base(buffer) {}

    // The first value that could not be written, as "\"PLACE\" (WHY)"; empty when there was none.
    const std::string& Failure() const { return failure_; }

    // These hide the base's methods of the same names; rapidjson's handler methods are not
    // virtual. They take effect because every caller, including Value::Accept in
    // WriteOtherMembers, calls them through a JsonWriter.
    bool Null() { return Wrote(Base::Null(), ""); }
    bool Bool(bool flag) { return Wrote(Base::Bool(flag), ""); }
    bool Int(int number) { return Wrote(Base::Int(number), ""); }
    bool Uint(unsigned number) { return Wrote(Base::Uint(number), ""); }
    bool Int64(int64_t number) { return Wrote(Base::Int64(number), ""); }
    bool Uint64(uint64_t number) { return Wrote(Base::Uint64(number), ""); }
    // rapidjson's writer answers false for NaN and the infinities unless kWriteNanAndInfFlag is
    // set, which it is not here. Wrote turns that answer into the failure reason.
    bool Double(double number) { return Wrote(Base::Double(number), "not a finite number"); }
    // Text that is not UTF-8 is written empty (this writer's flags cannot validate it).
    bool String(const char* text, rapidjson::SizeType length, bool copy = false)
    {
        // Checked before writing because this writer does not validate what it is handed.
        const bool isText = IsUtf8(text, length);
        // A bad text is still written, as "", so the JSON keeps its shape and the writer's state
        // moves on. The && isText then reports false, so Wrote records the place.
        return Wrote(Base::String(isText ? text : "", isText ? length : 0, copy) && isText, "not UTF-8 text");
    }
    bool Key(const char* name, rapidjson::SizeType length, bool copy = false)
    {
        const bool isText = IsUtf8(name, length);
        // Keys come only inside an object, so frames_ is not empty here. The frame keeps the key
        // so that Where can name the value that follows; for a name that is not text, the frame
        // records "?".
        frames_.back().key.assign(isText ? name : "?", isText ? length : 1);
        // Key does not go through Wrote: only array elements are counted, not object members. This
        // branch therefore records its own failure, naming the place with the "?" key.
        if (!isText && failure_.empty())
            failure_ = "\"" + Where() + "\" (a member name that is not UTF-8 text)";
        return Base::Key(isText ? name : "?", isText ? length : 1, copy) && isText;
    }
    // The form WriteKey uses. strlen requires name to end in a NUL byte, which literals and
    // std::string::c_str do.
    bool Key(const char* name) { return Key(name, static_cast<rapidjson::SizeType>(std::strlen(name))); }
    bool StartObject()
    {
        // The frame is pushed before the container is opened, so places inside it include it.
        // StartObject does not call Wrote, so an array around it counts the object once, when the
        // object ends.
        frames_.push_back({false, 0, {}});
        return Base::StartObject();
    }
    bool EndObject(rapidjson::SizeType count = 0)
    {
        // Pops first, so that Wrote counts the finished object as one element of the array around
        // it.
        frames_.pop_back();
        return Wrote(Base::EndObject(count), "");
    }
    bool StartArray()
    {
        // Arrays start counting at 0, the index of their first element.
        frames_.push_back({true, 0, {}});
        return Base::StartArray();
    }
    bool EndArray(rapidjson::SizeType count = 0)
    {
        frames_.pop_back();
        return Wrote(Base::EndArray(count), "");
    }

private:
    struct Frame {
        // An array frame adds "[count]" to a place; an object frame adds ".key".
        bool array = false;
        std::size_t count = 0;  // the elements of an array written so far
        std::string key;        // the member of an object being written
    };

    // Writing the fourth pen's red fails with the frames root (key "pens"), array (count 3) and
    // pen object (key "red"). That gives "pens" + "[3]" + ".red", which is "pens[3].red".
    std::string Where() const
    {
        std::string where;
        for (const Frame& frame : frames_) {
            if (frame.array)
                where += "[" + std::to_string(frame.count) + "]";
            else
                where += (where.empty() ? "" : ".") + frame.key;
        }
        return where;
    }

    // Notes a value just written (or not) in the array or object around it.
    bool Wrote(bool written, const char* why)
    {
        // Only the first failure is kept; it is the one that names the value that could not be
        // written.
        if (!written && failure_.empty())
            failure_ = "\"" + Where() + "\" (" + why + ")";
        // Each scalar and each closed container passes through here. An array's count is therefore
        // the index of the element being written when Where is taken, and it moves on only
        // afterwards.
        if (!frames_.empty() && frames_.back().array)
            ++frames_.back().count;
        return written;
    }

    // One frame per open array or object, outermost first.
    std::vector<Frame> frames_;
    // Empty until the first failed value; WriteProject hands it to its caller.
    std::string failure_;
};

void WriteString(JsonWriter& writer, const std::string& text)
{
    // The length is passed, so the text is written whole and not cut at any NUL byte it holds.
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void WriteKey(JsonWriter& writer, const char* key)
{
    writer.Key(key);
}

void WriteMember(JsonWriter& writer, const char* key, const std::string& text)
{
    WriteKey(writer, key);
    WriteString(writer, text);
}

void WriteMember(JsonWriter& writer, const char* key, const GS::Guid& guid)
{
    // A GUID is written as its text form. Identifier and GuidText rebuild it from a 36-character
    // string.
    WriteMember(writer, key, guid.ToUniString().ToUtf8());
}

// The array is written even when empty, so the member is always present in a saved file.
void WriteStringArray(JsonWriter& writer, const char* key, const std::vector<std::string>& texts)
{
    WriteKey(writer, key);
    writer.StartArray();
    for (const std::string& text : texts)
        WriteString(writer, text);
    writer.EndArray();
}

// N is taken from the array itself, so a name added to kDefinitionMembers needs no count kept by
// hand.
template <std::size_t N>
bool IsOneOf(const char* name, const char* const (&names)[N])
{
    return std::any_of(std::begin(names), std::end(names),
                       [name](const char* known) { return std::strcmp(name, known) == 0; });
}

// Writes the members of typeData into the object being written. A member that the object
// already wrote is left out, so the file never holds a key twice.
template <typename IsWritten>
void WriteOtherMembers(JsonWriter& writer, const std::string& otherMembers, IsWritten isWritten)
{
    rapidjson::Document document;
    // Parsed with the project's own flags. If the text does not parse or is no object, nothing is
    // added and the save goes on.
    document.Parse<kParseFlags>(otherMembers.c_str(), otherMembers.size());
    if (document.HasParseError() || !document.IsObject())
        return;
    for (const auto& member : document.GetObject()) {
        // isWritten is the same test the reader used to split members off. A member the writer
        // writes itself therefore never appears twice, even when otherMembers holds it.
        if (isWritten(member.name.GetString()))
            continue;
        writer.Key(member.name.GetString(), member.name.GetStringLength());
        // Accept replays the stored value's events into this JsonWriter, so nested values get
        // places and UTF-8 checks like any other value.
        member.value.Accept(writer);
    }
}

void WriteItem(JsonWriter& writer, const ClassificationItem& item)
{
    writer.StartObject();
    WriteMember(writer, "guid", item.guid);
    WriteMember(writer, "id", item.id);
    WriteMember(writer, "name", item.name);
    WriteMember(writer, "description", item.description);
    // children is always written, even when empty. The recursion adds an object and an array of
    // nesting for each level of the tree.
    WriteKey(writer, "children");
    writer.StartArray();
    for (const ClassificationItem& child : item.children)
        WriteItem(writer, child);
    writer.EndArray();
    writer.EndObject();
}

// Writes only the bare value. The type goes beside it as its own member ("type" or "keyType"),
// which the reader reads first to know how to read the value.
void WriteVariantValue(JsonWriter& writer, const PropertyVariant& variant)
{
    switch (variant.type) {
        case PropertyValueType::Integer: writer.Int(variant.integer); break;
        case PropertyValueType::Real: writer.Double(variant.real); break;
        case PropertyValueType::String: WriteString(writer, variant.text); break;
        case PropertyValueType::Boolean: writer.Bool(variant.boolean); break;
        case PropertyValueType::Guid: WriteString(writer, variant.guid.ToUniString().ToUtf8()); break;
    }
}

void WriteDefinition(JsonWriter& writer, const PropertyDefinition& definition)
{
    writer.StartObject();
    WriteMember(writer, "guid", definition.guid);
    WriteMember(writer, "name", definition.name);
    WriteMember(writer, "description", definition.description);
    WriteMember(writer, "definitionType", NameOf(definition.definitionType));
    WriteMember(writer, "collectionType", NameOf(definition.collectionType));
    WriteMember(writer, "valueType", NameOf(definition.valueType));
    WriteMember(writer, "measureType", NameOf(definition.measureType));
    WriteKey(writer, "editable");
    writer.Bool(definition.editable);
    // "default" is written only when a default is set. DefaultValue leaves the optional empty when
    // the member is missing, so an absent default stays absent across a save and a load.
    if (definition.defaultValue) {
        WriteKey(writer, "default");
        writer.StartObject();
        WriteMember(writer, "type", NameOf(definition.defaultValue->type));
        WriteKey(writer, "value");
        WriteVariantValue(writer, *definition.defaultValue);
        writer.EndObject();
    }
    WriteKey(writer, "availability");
    writer.StartArray();
    for (const GS::Guid& item : definition.availability)
        WriteString(writer, item.ToUniString().ToUtf8());
    writer.EndArray();
    WriteKey(writer, "enumerationValues");
    writer.StartArray();
    for (const PropertyEnumerationValue& value : definition.enumerationValues) {
        writer.StartObject();
        WriteKey(writer, "key");
        WriteVariantValue(writer, value.key);
        WriteMember(writer, "keyType", NameOf(value.key.type));
        WriteMember(writer, "display", value.display);
        // Written only when present. The reader sets nonLocalized only when the member exists, so
        // a missing value and an empty one stay apart.
        if (value.nonLocalized)
            WriteMember(writer, "nonLocalized", *value.nonLocalized);
        writer.EndObject();
    }
    writer.EndArray();
    // Unknown members go last, after every member the reader parses.
    WriteOtherMembers(writer, definition.otherMembers,
                      [](const char* name) { return IsOneOf(name, kDefinitionMembers); });
    writer.EndObject();
}

void WriteNumber(JsonWriter& writer, const char* key, double number)
{
    WriteKey(writer, key);
    writer.Double(number);
}

// Every integer field goes through Int64, so Int16 and Int32 fields widen without loss. The
// reader's range checks narrow them back.
void WriteWhole(JsonWriter& writer, const char* key, Int64 number)
{
    WriteKey(writer, key);
    writer.Int64(number);
}

void WriteFlag(JsonWriter& writer, const char* key, bool flag)
{
    WriteKey(writer, key);
    writer.Bool(flag);
}

// The keys each WriteFields overload writes must be the ones its ReadFields reads and its
// TypeMembers row lists. A key missing from the row would also be kept in otherMembers and then
// written twice.
void WriteFields(JsonWriter& writer, const LayerFields& fields)
{
    WriteFlag(writer, "locked", fields.locked);
    WriteFlag(writer, "hidden", fields.hidden);
    WriteFlag(writer, "wireframe", fields.wireframe);
    WriteWhole(writer, "intersectionGroup", fields.intersectionGroup);
}

void WriteFields(JsonWriter& writer, const LineTypeFields& fields)
{
    WriteWhole(writer, "kind", fields.kind);
    WriteNumber(writer, "period", fields.period);
    WriteNumber(writer, "defineScale", fields.defineScale);
    WriteNumber(writer, "height", fields.height);
    WriteKey(writer, "dashItems");
    writer.StartArray();
    for (const DashItem& item : fields.dashItems) {
        writer.StartObject();
        WriteNumber(writer, "dash", item.dash);
        WriteNumber(writer, "gap", item.gap);
        writer.EndObject();
    }
    writer.EndArray();
    WriteKey(writer, "lineItems");
    writer.StartArray();
    for (const LineItem& item : fields.lineItems) {
        writer.StartObject();
        WriteWhole(writer, "type", item.type);
        WriteNumber(writer, "centreOffset", item.centreOffset);
        WriteNumber(writer, "length", item.length);
        WriteNumber(writer, "beginX", item.beginX);
        WriteNumber(writer, "beginY", item.beginY);
        WriteNumber(writer, "endX", item.endX);
        WriteNumber(writer, "endY", item.endY);
        WriteNumber(writer, "radius", item.radius);
        WriteNumber(writer, "beginAngle", item.beginAngle);
        WriteNumber(writer, "endAngle", item.endAngle);
        writer.EndObject();
    }
    writer.EndArray();
}

// Written as [red, green, blue], the form ColourMember reads back; ColourMember refuses any other
// count.
void WriteColour(JsonWriter& writer, const char* key, const Colour& colour)
{
    WriteKey(writer, key);
    writer.StartArray();
    writer.Double(colour.red);
    writer.Double(colour.green);
    writer.Double(colour.blue);
    writer.EndArray();
}

// Written as [x, y], the form PointValue reads back.
void WritePoint(JsonWriter& writer, const Point& point)
{
    writer.StartArray();
    writer.Double(point.x);
    writer.Double(point.y);
    writer.EndArray();
}

void WriteFields(JsonWriter& writer, const FillFields& fields)
{
    WriteWhole(writer, "subType", fields.subType);
    WriteKey(writer, "bitPattern");
    writer.StartArray();
    // One number from 0 to 255 per row. The reader needs exactly bitPattern.size() numbers
    // whenever the member is present.
    for (UInt8 row : fields.bitPattern)
        writer.Uint(row);
    writer.EndArray();
    WriteNumber(writer, "xSpacing", fields.xSpacing);
    WriteNumber(writer, "ySpacing", fields.ySpacing);
    WriteNumber(writer, "angle", fields.angle);
    WriteKey(writer, "lines");
    writer.StartArray();
    for (const FillLine& line : fields.lines) {
        writer.StartObject();
        WriteNumber(writer, "spacing", line.spacing);
        WriteNumber(writer, "direction", line.direction);
        WriteNumber(writer, "offsetAlongLine", line.offsetAlongLine);
        WriteNumber(writer, "offsetX", line.offsetX);
        WriteNumber(writer, "offsetY", line.offsetY);
        WriteKey(writer, "parts");
        writer.StartArray();
        for (double part : line.parts)
            writer.Double(part);
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteFields(JsonWriter& writer, const CompositeFields& fields)
{
    WriteNumber(writer, "totalThickness", fields.totalThickness);
    // skinCount is written separately from skins. CheckReferences refuses a file in which the two
    // disagree.
    WriteWhole(writer, "skinCount", fields.skinCount);
    WriteKey(writer, "skins");
    writer.StartArray();
    for (const CompositeSkin& skin : fields.skins) {
        writer.StartObject();
        WriteWhole(writer, "buildingMaterial", skin.buildingMaterial);
        WriteWhole(writer, "framePen", skin.framePen);
        WriteWhole(writer, "flags", skin.flags);
        WriteNumber(writer, "thickness", skin.thickness);
        writer.EndObject();
    }
    writer.EndArray();
    WriteKey(writer, "lines");
    writer.StartArray();
    for (const CompositeLine& line : fields.lines) {
        writer.StartObject();
        WriteWhole(writer, "lineType", line.lineType);
        WriteWhole(writer, "pen", line.pen);
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteFields(JsonWriter& writer, const SurfaceFields& fields)
{
    WriteWhole(writer, "surfaceType", fields.surfaceType);
    WriteWhole(writer, "ambientPercent", fields.ambientPercent);
    WriteWhole(writer, "diffusePercent", fields.diffusePercent);
    WriteWhole(writer, "specularPercent", fields.specularPercent);
    WriteWhole(writer, "transparencyPercent", fields.transparencyPercent);
    // Written inline, in the same [red, green, blue] form as WriteColour.
    WriteKey(writer, "colour");
    writer.StartArray();
    writer.Double(fields.colour.red);
    writer.Double(fields.colour.green);
    writer.Double(fields.colour.blue);
    writer.EndArray();
    WriteWhole(writer, "shine", fields.shine);
    WriteWhole(writer, "transparencyAttenuation", fields.transparencyAttenuation);
    WriteWhole(writer, "emissionAttenuation", fields.emissionAttenuation);
    WriteColour(writer, "specularColour", fields.specularColour);
    WriteColour(writer, "emissionColour", fields.emissionColour);
    WriteWhole(writer, "vectorialFill", fields.vectorialFill);
    WriteWhole(writer, "fillPen", fields.fillPen);
    WriteMember(writer, "textureFile", fields.texture.file);
    WriteFlag(writer, "textureFileIsLibraryPart", fields.texture.fileIsLibraryPart);
    WriteMember(writer, "textureName", fields.texture.name);
    WriteWhole(writer, "textureStatus", fields.texture.status);
    WriteNumber(writer, "textureXSize", fields.texture.xSize);
    WriteNumber(writer, "textureYSize", fields.texture.ySize);
    WriteNumber(writer, "textureRotation", fields.texture.rotation);
    // Written only when set, so that files of surfaces without them stay as they were.
    if (fields.texture.statusFlags != 0)
        WriteWhole(writer, "textureStatusFlags", fields.texture.statusFlags);
}

void WriteFields(JsonWriter& writer, const ProfileFields& fields)
{
    WriteFlag(writer, "usableAsWall", fields.usableAsWall);
    WriteFlag(writer, "usableAsBeam", fields.usableAsBeam);
    WriteFlag(writer, "usableAsColumn", fields.usableAsColumn);
    WriteFlag(writer, "usableAsHandrail", fields.usableAsHandrail);
    WriteFlag(writer, "usableAsOpeningFrame", fields.usableAsOpeningFrame);
    WriteKey(writer, "hatches");
    writer.StartArray();
    for (const ProfileHatch& hatch : fields.hatches) {
        writer.StartObject();
        WriteWhole(writer, "buildingMaterial", hatch.buildingMaterial);
        WriteWhole(writer, "fillPen", hatch.fillPen);
        WriteWhole(writer, "fillBackgroundPen", hatch.fillBackgroundPen);
        WriteWhole(writer, "contourPen", hatch.contourPen);
        WriteFlag(writer, "coreSkin", hatch.coreSkin);
        WriteKey(writer, "contour");
        writer.StartArray();
        for (const Point& point : hatch.contour)
            WritePoint(writer, point);
        writer.EndArray();
        // Written only when there are any, so that files of outlines alone stay as they were.
        if (!hatch.arcs.empty()) {
            WriteKey(writer, "arcs");
            writer.StartArray();
            for (const ProfileArc& arc : hatch.arcs) {
                writer.StartObject();
                WriteWhole(writer, "begin", arc.begin);
                WriteWhole(writer, "end", arc.end);
                WriteNumber(writer, "angle", arc.angle);
                writer.EndObject();
            }
            writer.EndArray();
        }
        // Omitted when empty, like arcs. Numbers leaves contourEnds empty when the member is
        // missing.
        if (!hatch.contourEnds.empty()) {
            WriteKey(writer, "contourEnds");
            writer.StartArray();
            for (const Int32 end : hatch.contourEnds)
                writer.Int(end);
            writer.EndArray();
        }
        writer.EndObject();
    }
    writer.EndArray();
    // The file calls fields.lines "imageLines"; the TypeMembers row and the reader use the same
    // key.
    WriteKey(writer, "imageLines");
    writer.StartArray();
    for (const ProfileLine& line : fields.lines) {
        writer.StartObject();
        WriteKey(writer, "begin");
        WritePoint(writer, line.begin);
        WriteKey(writer, "end");
        WritePoint(writer, line.end);
        WriteWhole(writer, "pen", line.pen);
        WriteWhole(writer, "lineType", line.lineType);
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteFields(JsonWriter& writer, const BuildingMaterialFields& fields)
{
    WriteMember(writer, "id", fields.id);
    WriteMember(writer, "manufacturer", fields.manufacturer);
    WriteMember(writer, "description", fields.description);
    WriteWhole(writer, "connectionPriority", fields.connectionPriority);
    WriteWhole(writer, "cutFill", fields.cutFill);
    WriteWhole(writer, "cutFillPen", fields.cutFillPen);
    WriteWhole(writer, "cutFillBackgroundPen", fields.cutFillBackgroundPen);
    WriteWhole(writer, "cutSurface", fields.cutSurface);
    WriteWhole(writer, "cutSurfaceSetting", fields.cutSurfaceSetting);
    WriteNumber(writer, "thermalConductivity", fields.thermalConductivity);
    WriteNumber(writer, "density", fields.density);
    WriteNumber(writer, "heatCapacity", fields.heatCapacity);
    WriteNumber(writer, "embodiedEnergy", fields.embodiedEnergy);
    WriteNumber(writer, "embodiedCarbon", fields.embodiedCarbon);
    WriteFlag(writer, "physicalPropertiesSet", fields.physicalPropertiesSet);
    WriteFlag(writer, "physicalPropertiesLocked", fields.physicalPropertiesLocked);
}

void WriteAttribute(JsonWriter& writer, AttributeType type, const Attribute& attribute)
{
    writer.StartObject();
    WriteKey(writer, "index");
    writer.Int(attribute.index);
    WriteMember(writer, "guid", attribute.guid);
    WriteMember(writer, "name", attribute.name);
    WriteStringArray(writer, "folder", attribute.folder);
    WriteKey(writer, "modiTime");
    // modiTime is written as 64 bits without sign, which Unsigned reads back.
    writer.Uint64(attribute.modiTime);
    // Written only when set, so that files of attributes without them stay as they were.
    if (attribute.headerFlags != 0) {
        WriteKey(writer, "headerFlags");
        writer.Uint(attribute.headerFlags);
    }
    // Only true is written. When the member is missing, Flag leaves the value the reader's new
    // Attribute holds.
    if (attribute.definitionUnreadable)
        WriteFlag(writer, "definitionUnreadable", true);
    // The fields written depend on the list the attribute sits in, not on the file. Every
    // AttributeType needs a case here.
    switch (type) {
        case AttributeType::Layer: WriteFields(writer, FieldsOf<LayerFields>(attribute)); break;
        case AttributeType::LineType: WriteFields(writer, FieldsOf<LineTypeFields>(attribute)); break;
        case AttributeType::Fill: WriteFields(writer, FieldsOf<FillFields>(attribute)); break;
        case AttributeType::Composite: WriteFields(writer, FieldsOf<CompositeFields>(attribute)); break;
        case AttributeType::Surface: WriteFields(writer, FieldsOf<SurfaceFields>(attribute)); break;
        case AttributeType::Profile: WriteFields(writer, FieldsOf<ProfileFields>(attribute)); break;
        case AttributeType::BuildingMaterial: WriteFields(writer, FieldsOf<BuildingMaterialFields>(attribute)); break;
    }
    // Omitted when empty; Guids adds nothing when the member is missing.
    if (!attribute.classificationItems.empty()) {
        WriteKey(writer, "classificationItems");
        writer.StartArray();
        for (const GS::Guid& item : attribute.classificationItems)
            WriteString(writer, item.ToUniString().ToUtf8());
        writer.EndArray();
    }
    if (!attribute.propertyValues.empty()) {
        WriteKey(writer, "propertyValues");
        writer.StartArray();
        // propertyValues is a map keyed by definition GUID, so values come out in GUID order and
        // no definition repeats. PropertyValues refuses a repeat on reading.
        for (const auto& [definition, value] : attribute.propertyValues) {
            writer.StartObject();
            WriteMember(writer, "definition", definition);
            WriteMember(writer, "type", NameOf(value.type));
            WriteKey(writer, "value");
            WriteVariantValue(writer, value);
            writer.EndObject();
        }
        writer.EndArray();
    }
    // The same test the reader used to fill otherMembers, so the extras can never shadow a parsed
    // member.
    WriteOtherMembers(writer, attribute.otherMembers,
                      [type](const char* name) { return IsAttributeMember(type, name); });
    writer.EndObject();
}

// ---- Reading ----

std::string Member(const std::string& where, const char* name)
{
    // Builds a place the way the reader names places: Member("", "pens") is "pens", and
    // Member("pens[2]", "red") is "pens[2].red".
    return where.empty() ? std::string(name) : where + "." + name;
}

std::string Element(const std::string& where, rapidjson::SizeType index)
{
    // Element("pens", 2) is "pens[2]".
    return where + "[" + std::to_string(index) + "]";
}

// Everything of a JSON object except the named members, as compact JSON text.
template <typename IsKnown>
std::string ExtraMembers(const JsonValue& object, IsKnown isKnown)
{
    // A compact writer, so otherMembers holds no layout; WriteOtherMembers parses it again at save
    // time. An object with no extra members gives "{}".
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& member : object.GetObject()) {
        if (isKnown(member.name.GetString()))
            continue;
        writer.Key(member.name.GetString(), member.name.GetStringLength());
        // The values already passed CheckedBuilder, so a plain rapidjson writer is enough here.
        member.value.Accept(writer);
    }
    writer.EndObject();
    return buffer.GetString();
}

// Hands the parser's events on to a document, stopping the parse at an array or object deeper than
// kMaxNesting as it opens (a file of a hundred million "[" must not cost a value each first) and at
// text that is no Unicode: the parser turns an escaped lone low surrogate into bytes that no
// writer gives back.
class CheckedBuilder {
public:
    // Why the builder refused an event. A refusal shows up from the parser only as a termination
    // error, so ParseProjectText uses this to give a clearer reason.
    enum class Stop { None, TooDeep, LoneSurrogate };

    explicit CheckedBuilder(rapidjson::Document& document) : document_(document) {}

    Stop Stopped() const { return stop_; }

    bool Null() { return document_.Null(); }
    bool Bool(bool flag) { return document_.Bool(flag); }
    bool Int(int number) { return document_.Int(number); }
    bool Uint(unsigned number) { return document_.Uint(number); }
    bool Int64(int64_t number) { return document_.Int64(number); }
    bool Uint64(uint64_t number) { return document_.Uint64(number); }
    bool Double(double number) { return document_.Double(number); }
    // The reader calls this only with kParseNumbersAsStringsFlag, which kParseFlags does not set.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy)
    {
        return document_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        // IsText runs before the document gets the string, so refused text is never stored.
        return IsText(text, length) && document_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy)
    {
        // Member names get the same check as string values.
        return IsText(text, length) && document_.Key(text, length, copy);
    }
    // Deeper counts the level before the document starts the container.
    bool StartObject() { return Deeper() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType count)
    {
        // depth_ falls on every close. A refused open still raised it, but the parse stops there,
        // so the count is never used again.
        --depth_;
        return document_.EndObject(count);
    }
    bool StartArray() { return Deeper() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType count)
    {
        --depth_;
        return document_.EndArray(count);
    }

private:
    bool Deeper()
    {
        // The outermost object is level 1, so kMaxNesting levels are allowed and opening level
        // kMaxNesting + 1 stops the parse.
        if (++depth_ <= kMaxNesting)
            return true;
        stop_ = Stop::TooDeep;
        return false;
    }

    // The same test JsonWriter makes, so any text the reader keeps can be written back.
    bool IsText(const char* text, rapidjson::SizeType length)
    {
        if (IsUtf8(text, length))
            return true;
        stop_ = Stop::LoneSurrogate;
        return false;
    }

    // A reference only: the builder lives for one Populate call and fills the document it is
    // given.
    rapidjson::Document& document_;
    int depth_ = 0;
    Stop stop_ = Stop::None;
};

// Parses a project file's text into `document`, or answers false with what is wrong, to follow
// "project file PATH ". Refused as well: what the parser would let pass although the file could not
// be written back as it reads.
bool ParseProjectText(const std::string& text, rapidjson::Document* document, std::string* what)
{
    // Always answers false, so each refusal is one return. The NUL offset counts from the start of
    // the file; the parser's offsets count from after a skipped byte-order mark.
    const auto invalid = [what](std::size_t offset, const std::string& why) {
        *what = "is not valid JSON (offset " + std::to_string(offset) + ": " + why + ")";
        return false;
    };
    // A whole byte-order mark is skipped here; any other byte of one is where no JSON may be.
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // For example, a file that starts with EF but not the full EF BB BF is refused here at offset
    // 0, rather than by the parser.
    if (start == 0 && !text.empty() && text[0] == '\xEF')
        return invalid(0, "an incomplete byte-order mark");
    // The parser takes a NUL byte for the end of the text and would never see what follows it.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        return invalid(nul, "a NUL byte");
    // Both are set inside the lambda and read after Populate returns.
    rapidjson::ParseResult result;
    CheckedBuilder::Stop stop = CheckedBuilder::Stop::None;
    // Document::Populate calls this with the document as the handler target and keeps the built
    // value only when it answers true.
    const auto parse = [&](rapidjson::Document& target) {
        CheckedBuilder builder(target);
        // MemoryStream reads exactly text.size() - start bytes and needs no terminating NUL.
        rapidjson::MemoryStream in(text.data() + start, text.size() - start);
        rapidjson::Reader reader;
        result = reader.Parse<kParseFlags>(in, builder);
        stop = builder.Stopped();
        return !result.IsError();
    };
    document->Populate(parse);
    if (!result.IsError())
        return true;
    // A builder stop shows up from the parser only as a termination error; the stop says which
    // check fired.
    switch (stop) {
        case CheckedBuilder::Stop::TooDeep:
            *what = "nests arrays and objects more than " + std::to_string(kMaxNesting) + " deep";
            return false;
        case CheckedBuilder::Stop::LoneSurrogate:
            return invalid(result.Offset(), "a string holds half of a surrogate pair");
        case CheckedBuilder::Stop::None: break;
    }
    // rapidjson's English message ends in a full stop, which is dropped because the message goes
    // inside parentheses.
    std::string message = rapidjson::GetParseError_En(result.Code());
    if (!message.empty() && message.back() == '.')
        message.pop_back();
    return invalid(result.Offset(), message);
}

// Reads the parsed document into a project. Every accessor checks the value's type first: the
// file is outside input, and a wrong type must become a reason, not an assertion.
class ProjectReader {
public:
    // path_ appears in every reason, after "project file".
    explicit ProjectReader(const std::string& path) : path_(path) {}

    // Holds the first reason. Every check returns false right after setting it, so the && chains
    // stop there.
    const std::string& Error() const { return error_; }

    bool Read(const JsonValue& root, Project* project)
    {
        if (!root.IsObject())
            return FailTop("the top level must be a JSON object");
        Int64 hostVersion = 0;
        // hostVersion is required and must be positive. A file with 0 or none is refused, which is
        // why WriteProject leaves out a version of 0.
        if (!Integer(root, "hostVersion", "", 1, std::numeric_limits<Int32>::max(), false, &hostVersion))
            return false;
        project->hostVersion = static_cast<Int32>(hostVersion);
        // Order matters: CheckReferences, CheckFolders and CheckGuids look across the whole
        // project, so they run only after every list is read.
        return ReadPens(root, project) && ReadAttributes(root, project) && ReadAttributeFolders(root, project) &&
               ReadClassificationSystems(root, project) && ReadPropertyGroups(root, project) &&
               ReadLibraries(root, project) && ReadLibraryParts(root, project) && CheckReferences(*project) &&
               CheckFolders(*project) && CheckGuids(*project);
    }

private:
    bool FailTop(const std::string& what)
    {
        // For example: "project file p.json: the top level must be a JSON object".
        error_ = "project file " + path_ + ": " + what;
        return false;
    }

    // The place is quoted, giving reasons such as "\"attributes.fills[0].name\" is missing".
    bool Fail(const std::string& where, const std::string& what) { return FailTop("\"" + where + "\" " + what); }

    // Answers the array member, or null when it is missing.
    bool Array(const JsonValue& object, const char* name, const std::string& where, const JsonValue** array)
    {
        *array = nullptr;
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd())
            return true;
        if (!found->value.IsArray())
            return Fail(Member(where, name), "must be an array");
        *array = &found->value;
        return true;
    }

    bool Object(const JsonValue& value, const std::string& where)
    {
        // Answers false after Fail, so it chains with ||.
        return value.IsObject() || Fail(where, "must be an object");
    }

    bool Text(const JsonValue& object, const char* name, const std::string& where, bool required, std::string* text)
    {
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd())
            return !required || Fail(Member(where, name), "is missing");
        if (!found->value.IsString())
            return Fail(Member(where, name), "must be a string");
        text->assign(found->value.GetString(), found->value.GetStringLength());
        return true;
    }

    bool Integer(const JsonValue& object, const char* name, const std::string& where, Int64 minimum, Int64 maximum,
                 bool required, Int64* number)
    {
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd())
            return !required || Fail(Member(where, name), "is missing");
        const JsonValue& value = found->value;
        // IsInt64 is false for a number written with a fraction, so 1.0 is refused where 1 is
        // taken. For example, hostVersion 0 gives "must be a whole number from 1 to 2147483647".
        if (!value.IsInt64() || value.GetInt64() < minimum || value.GetInt64() > maximum)
            return Fail(Member(where, name),
                        "must be a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum));
        *number = value.GetInt64();
        return true;
    }

    // A whole number of 64 bits without sign; a missing one leaves `number` as it is.
    bool Unsigned(const JsonValue& object, const char* name, const std::string& where, UInt64* number)
    {
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd())
            return true;
        // Negative numbers and numbers with a fraction fail IsUint64.
        if (!found->value.IsUint64())
            return Fail(Member(where, name),
                        "must be a whole number from 0 to " + std::to_string(std::numeric_limits<UInt64>::max()));
        *number = found->value.GetUint64();
        return true;
    }

    // Takes any JSON number, whole or not. A missing member leaves number as it was, so the field
    // keeps its default.
    bool Fraction(const JsonValue& object, const char* name, const std::string& where, double* number)
    {
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd())
            return true;
        if (!found->value.IsNumber())
            return Fail(Member(where, name), "must be a number");
        *number = found->value.GetDouble();
        return true;
    }

    bool Identifier(const JsonValue& object, const std::string& where, GS::Guid* guid)
    {
        const std::string member = Member(where, "guid");
        const auto found = object.FindMember("guid");
        if (found == object.MemberEnd())
            return Fail(member, "is missing");
        // Anything but a 36-character string is cleared to the null GUID and refused. A
        // 36-character string is refused only if the Guid built from it is null.
        if (found->value.IsString() && found->value.GetStringLength() == 36)
            *guid = GS::Guid(found->value.GetString());
        else
            guid->Clear();
        return !guid->IsNull() || Fail(member, "must be a GUID (36 hexadecimal digits and hyphens, not all zero)");
    }

    // A missing member leaves flag as it was.
    bool Flag(const JsonValue& object, const char* name, const std::string& where, bool* flag)
    {
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd())
            return true;
        if (!found->value.IsBool())
            return Fail(Member(where, name), "must be true or false");
        *flag = found->value.GetBool();
        return true;
    }

    // A member that names one value of an enumeration; a missing one leaves `value` as it is,
    // unless it is required.
    template <typename Enumeration>
    bool Named(const JsonValue& object, const char* name, const std::string& where, bool required, Enumeration* value)
    {
        std::string text;
        if (!Text(object, name, where, required, &text))
            return false;
        // HasMember tells a present text from a missing one. A present name that is not in the
        // table fails with the list of names, for example "must be single, list,
        // singleChoiceEnumeration or multipleChoiceEnumeration".
        if (object.HasMember(name) && !ValueIn(text, value))
            return Fail(Member(where, name), "must be " + NameList<Enumeration>());
        return true;
    }

    // Works like Identifier, but on a bare value instead of a "guid" member. It reads array
    // elements, property definition references and GUID variants.
    bool GuidText(const JsonValue& value, const std::string& where, GS::Guid* guid)
    {
        if (value.IsString() && value.GetStringLength() == 36)
            *guid = GS::Guid(value.GetString());
        else
            guid->Clear();
        return !guid->IsNull() || Fail(where, "must be a GUID (36 hexadecimal digits and hyphens, not all zero)");
    }

    bool Variant(const JsonValue& value, PropertyValueType type, const std::string& where, PropertyVariant* variant)
    {
        // The type is stored first, so the variant carries it even when the value is then refused.
        variant->type = type;
        switch (type) {
            case PropertyValueType::Integer:
                // IsInt keeps Integer to 32 bits: 2147483648 is refused, and so is 1.5.
                if (!value.IsInt())
                    return Fail(where, "must be a whole number from " +
                                           std::to_string(std::numeric_limits<Int32>::min()) + " to " +
                                           std::to_string(std::numeric_limits<Int32>::max()));
                variant->integer = value.GetInt();
                return true;
            case PropertyValueType::Real:
                // A whole number is taken as a real too, converted with GetDouble.
                if (!value.IsNumber())
                    return Fail(where, "must be a number");
                variant->real = value.GetDouble();
                return true;
            case PropertyValueType::String:
                if (!value.IsString())
                    return Fail(where, "must be a string");
                variant->text.assign(value.GetString(), value.GetStringLength());
                return true;
            case PropertyValueType::Boolean:
                if (!value.IsBool())
                    return Fail(where, "must be true or false");
                variant->boolean = value.GetBool();
                return true;
            case PropertyValueType::Guid: return GuidText(value, where, &variant->guid);
        }
        // Reached only for a type outside the enumeration.
        return false;
    }

    bool DefaultValue(const JsonValue& object, const std::string& where, std::optional<PropertyVariant>* value)
    {
        const auto found = object.FindMember("default");
        // A missing "default" leaves the optional empty. A present one needs both "type" and
        // "value", and the value is read according to the type.
        if (found == object.MemberEnd())
            return true;
        const std::string defaultWhere = Member(where, "default");
        PropertyValueType type = PropertyValueType::String;
        if (!Object(found->value, defaultWhere) || !Named(found->value, "type", defaultWhere, true, &type))
            return false;
        const auto member = found->value.FindMember("value");
        if (member == found->value.MemberEnd())
            return Fail(Member(defaultWhere, "value"), "is missing");
        PropertyVariant variant;
        if (!Variant(member->value, type, Member(defaultWhere, "value"), &variant))
            return false;
        *value = std::move(variant);
        return true;
    }

    // Appends to guids; each element must be a GUID string. A missing member adds nothing.
    bool Guids(const JsonValue& object, const char* name, const std::string& where, std::vector<GS::Guid>* guids)
    {
        const JsonValue* array = nullptr;
        if (!Array(object, name, where, &array))
            return false;
        for (rapidjson::SizeType i = 0; array != nullptr && i < array->Size(); ++i) {
            GS::Guid guid;
            if (!GuidText((*array)[i], Element(Member(where, name), i), &guid))
                return false;
            guids->push_back(guid);
        }
        return true;
    }

    bool EnumerationValues(const JsonValue& object, const std::string& where,
                           std::vector<PropertyEnumerationValue>* values)
    {
        return Objects(object, "enumerationValues", where,
                       [&](const JsonValue& valueObject, const std::string& valueWhere) {
                           PropertyEnumerationValue value;
                           PropertyValueType keyType = PropertyValueType::String;
                           // keyType is required and is read before key, so the key's JSON type
                           // can be checked against it.
                           if (!Named(valueObject, "keyType", valueWhere, true, &keyType))
                               return false;
                           if (!IsEnumerationKeyType(keyType))
                               return Fail(Member(valueWhere, "keyType"), "must be guid, string or integer");
                           const auto key = valueObject.FindMember("key");
                           if (key == valueObject.MemberEnd())
                               return Fail(Member(valueWhere, "key"), "is missing");
                           std::string nonLocalized;
                           if (!Variant(key->value, keyType, Member(valueWhere, "key"), &value.key) ||
                               !Text(valueObject, "display", valueWhere, false, &value.display) ||
                               !Text(valueObject, "nonLocalized", valueWhere, false, &nonLocalized))
                               return false;
                           // nonLocalized is set only when present, so a missing one and an empty
                           // one stay apart on saving.
                           if (valueObject.HasMember("nonLocalized"))
                               value.nonLocalized = nonLocalized;
                           values->push_back(std::move(value));
                           return true;
                       });
    }

    bool EditionDate(const JsonValue& object, const std::string& where, Date* date)
    {
        std::string text;
        if (!Text(object, "editionDate", where, false, &text))
            return false;
        // The date is optional. A present one must have the form YYYY-MM-DD and be a real calendar
        // date, so a day past the end of its month is refused.
        return !object.HasMember("editionDate") || DateFromText(text, date) ||
               Fail(Member(where, "editionDate"), "must be a date (YYYY-MM-DD)");
    }

    bool Texts(const JsonValue& object, const char* name, const std::string& where, std::vector<std::string>* texts)
    {
        const JsonValue* array = nullptr;
        if (!Array(object, name, where, &array))
            return false;
        // Clears first, unlike Numbers and Guids, so a missing member leaves an empty list.
        texts->clear();
        if (array == nullptr)
            return true;
        for (rapidjson::SizeType i = 0; i < array->Size(); ++i) {
            const JsonValue& text = (*array)[i];
            if (!text.IsString())
                return Fail(Element(Member(where, name), i), "must be a string");
            texts->emplace_back(text.GetString(), text.GetStringLength());
        }
        return true;
    }

    // Reads each element of the array member `name` of `object`, which must be an object, with
    // `read(element, where)`; a missing member has no elements. Stops at the first failure.
    template <typename ReadElement>
    bool Objects(const JsonValue& object, const char* name, const std::string& where, ReadElement read)
    {
        const JsonValue* array = nullptr;
        if (!Array(object, name, where, &array))
            return false;
        for (rapidjson::SizeType i = 0; array != nullptr && i < array->Size(); ++i) {
            // The place is built before reading, so a nested reason names the element, as in
            // "pens[2].red".
            const std::string elementWhere = Element(Member(where, name), i);
            if (!Object((*array)[i], elementWhere) || !read((*array)[i], elementWhere))
                return false;
        }
        return true;
    }

    bool ReadPens(const JsonValue& root, Project* project)
    {
        std::set<Int64> indexes;
        // Pen indexes must lie from 1 to the Int16 maximum and be unique. Colours and width may be
        // any numbers, and missing ones keep the new Pen's values.
        return Objects(root, "pens", "", [&](const JsonValue& object, const std::string& where) {
            Pen pen;
            Int64 index = 0;
            if (!Integer(object, "index", where, 1, std::numeric_limits<Int16>::max(), true, &index) ||
                !Fraction(object, "red", where, &pen.red) || !Fraction(object, "green", where, &pen.green) ||
                !Fraction(object, "blue", where, &pen.blue) || !Fraction(object, "width", where, &pen.width) ||
                !Text(object, "description", where, false, &pen.description))
                return false;
            // The set sees every index already read, so the second pen with index 5 is the one
            // refused.
            if (!indexes.insert(index).second)
                return Fail(Member(where, "index"), "repeats pen " + std::to_string(index));
            pen.index = static_cast<Int16>(index);
            project->pens.push_back(std::move(pen));
            return true;
        });
    }

    // A layer's own bits belong to its fields, which the host writes in their stead.
    bool HeaderFlags(const JsonValue& object, const std::string& where, AttributeType type, GSFlags* flags)
    {
        // Starts from the current flags, so a missing member keeps them.
        Int64 read = *flags;
        if (!Integer(object, "headerFlags", where, 0, std::numeric_limits<GSFlags>::max(), false, &read))
            return false;
        // A layer whose headerFlags shares any bit with kLayerFieldFlags is refused, since those
        // bits come from the layer's own fields.
        if (type == AttributeType::Layer && (read & kLayerFieldFlags) != 0)
            return Fail(Member(where, "headerFlags"), "holds a bit that \"hidden\", \"locked\" or \"wireframe\" gives");
        *flags = static_cast<GSFlags>(read);
        return true;
    }

    bool Whole(const JsonValue& object, const char* name, const std::string& where, Int32* number)
    {
        // Reads into an Int64 and narrows only after the range check, so the cast cannot wrap. A
        // missing member keeps number as it was.
        Int64 read = *number;
        if (!Integer(object, name, where, std::numeric_limits<Int32>::min(), std::numeric_limits<Int32>::max(), false,
                     &read))
            return false;
        *number = static_cast<Int32>(read);
        return true;
    }

    bool Short(const JsonValue& object, const char* name, const std::string& where, Int16* number)
    {
        // The same as Whole for Int16: 40000 is refused as outside -32768 to 32767.
        Int64 read = *number;
        if (!Integer(object, name, where, std::numeric_limits<Int16>::min(), std::numeric_limits<Int16>::max(), false,
                     &read))
            return false;
        *number = static_cast<Int16>(read);
        return true;
    }

    // An array member of numbers; a missing one leaves `numbers` empty.
    bool Numbers(const JsonValue& object, const char* name, const std::string& where, std::vector<double>* numbers)
    {
        const JsonValue* array = nullptr;
        if (!Array(object, name, where, &array))
            return false;
        // Appends; the callers pass empty vectors.
        for (rapidjson::SizeType i = 0; array != nullptr && i < array->Size(); ++i) {
            if (!(*array)[i].IsNumber())
                return Fail(Element(Member(where, name), i), "must be a number");
            numbers->push_back((*array)[i].GetDouble());
        }
        return true;
    }

    bool ReadFields(const JsonValue& in, const std::string& at, LayerFields* fields)
    {
        return Flag(in, "locked", at, &fields->locked) && Flag(in, "hidden", at, &fields->hidden) &&
               Flag(in, "wireframe", at, &fields->wireframe) &&
               Whole(in, "intersectionGroup", at, &fields->intersectionGroup);
    }

    // Each dash and line item starts from a fresh value, so a member missing from an item keeps
    // that value.
    bool ReadFields(const JsonValue& in, const std::string& at, LineTypeFields* fields)
    {
        return Whole(in, "kind", at, &fields->kind) && Fraction(in, "period", at, &fields->period) &&
               Fraction(in, "defineScale", at, &fields->defineScale) && Fraction(in, "height", at, &fields->height) &&
               Objects(
                   in, "dashItems", at,
                   [&](const JsonValue& object, const std::string& where) {
                       DashItem item;
                       if (!Fraction(object, "dash", where, &item.dash) || !Fraction(object, "gap", where, &item.gap))
                           return false;
                       fields->dashItems.push_back(item);
                       return true;
                   }) &&
               Objects(in, "lineItems", at, [&](const JsonValue& object, const std::string& where) {
                   LineItem item;
                   if (!Whole(object, "type", where, &item.type) ||
                       !Fraction(object, "centreOffset", where, &item.centreOffset) ||
                       !Fraction(object, "length", where, &item.length) ||
                       !Fraction(object, "beginX", where, &item.beginX) ||
                       !Fraction(object, "beginY", where, &item.beginY) ||
                       !Fraction(object, "endX", where, &item.endX) || !Fraction(object, "endY", where, &item.endY) ||
                       !Fraction(object, "radius", where, &item.radius) ||
                       !Fraction(object, "beginAngle", where, &item.beginAngle) ||
                       !Fraction(object, "endAngle", where, &item.endAngle))
                       return false;
                   fields->lineItems.push_back(item);
                   return true;
               });
    }

    // An optional [red, green, blue] member.
    bool ColourMember(const JsonValue& in, const char* name, const std::string& at, Colour* colour)
    {
        std::vector<double> parts;
        if (!Numbers(in, name, at, &parts))
            return false;
        // A present member needs exactly three numbers: [1, 0] is refused, and so is an empty
        // array.
        if (in.HasMember(name) && parts.size() != 3)
            return Fail(Member(at, name), "must hold 3 numbers: red, green and blue");
        if (parts.size() == 3)
            *colour = {parts[0], parts[1], parts[2]};
        return true;
    }

    // An [x, y] pair.
    bool PointValue(const JsonValue& value, const std::string& where, Point* point)
    {
        // Both elements must be numbers: [1, "2"] and [1, 2, 3] are refused alike.
        if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber())
            return Fail(where, "must hold 2 numbers: x and y");
        *point = {value[0].GetDouble(), value[1].GetDouble()};
        return true;
    }

    bool PointMember(const JsonValue& in, const char* name, const std::string& at, Point* point)
    {
        const auto found = in.FindMember(name);
        // A missing member leaves point as it was.
        return found == in.MemberEnd() || PointValue(found->value, Member(at, name), point);
    }

    bool ReadFields(const JsonValue& in, const std::string& at, FillFields* fields)
    {
        std::vector<double> rows;
        if (!Whole(in, "subType", at, &fields->subType) || !Numbers(in, "bitPattern", at, &rows) ||
            !Fraction(in, "xSpacing", at, &fields->xSpacing) || !Fraction(in, "ySpacing", at, &fields->ySpacing) ||
            !Fraction(in, "angle", at, &fields->angle))
            return false;
        // bitPattern is all or nothing: a missing member keeps the default rows, and a present one
        // must give every row.
        if (in.HasMember("bitPattern") && rows.size() != fields->bitPattern.size())
            return Fail(Member(at, "bitPattern"), "must hold 8 numbers from 0 to 255");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Each row must be whole and from 0 to 255: 255 is taken, while 2.5 and 256 are
            // refused.
            if (rows[i] < 0 || rows[i] > 255 || rows[i] != std::floor(rows[i]))
                return Fail(Member(at, "bitPattern"), "must hold 8 numbers from 0 to 255");
            fields->bitPattern[i] = static_cast<UInt8>(rows[i]);
        }
        return Objects(in, "lines", at, [&](const JsonValue& object, const std::string& where) {
            FillLine line;
            if (!Fraction(object, "spacing", where, &line.spacing) ||
                !Fraction(object, "direction", where, &line.direction) ||
                !Fraction(object, "offsetAlongLine", where, &line.offsetAlongLine) ||
                !Fraction(object, "offsetX", where, &line.offsetX) ||
                !Fraction(object, "offsetY", where, &line.offsetY) || !Numbers(object, "parts", where, &line.parts))
                return false;
            // At most 32767 parts per line, the Int16 maximum.
            if (line.parts.size() > static_cast<std::size_t>(std::numeric_limits<Int16>::max()))
                return Fail(Member(where, "parts"), "has more parts than a fill line can hold");
            fields->lines.push_back(std::move(line));
            return true;
        });
    }

    bool ReadFields(const JsonValue& in, const std::string& at, CompositeFields* fields)
    {
        // skinCount is only read here. CheckReferences compares it with the number of skins once
        // the whole project is read.
        if (!Fraction(in, "totalThickness", at, &fields->totalThickness) ||
            !Short(in, "skinCount", at, &fields->skinCount))
            return false;
        return Objects(in, "skins", at,
                       [&](const JsonValue& object, const std::string& where) {
                           CompositeSkin skin;
                           if (!Whole(object, "buildingMaterial", where, &skin.buildingMaterial) ||
                               !Short(object, "framePen", where, &skin.framePen) ||
                               !Short(object, "flags", where, &skin.flags) ||
                               !Fraction(object, "thickness", where, &skin.thickness))
                               return false;
                           fields->skins.push_back(skin);
                           return true;
                       }) &&
               Objects(in, "lines", at, [&](const JsonValue& object, const std::string& where) {
                   CompositeLine line;
                   if (!Whole(object, "lineType", where, &line.lineType) || !Short(object, "pen", where, &line.pen))
                       return false;
                   fields->lines.push_back(line);
                   return true;
               });
    }

    bool ReadFields(const JsonValue& in, const std::string& at, SurfaceFields* fields)
    {
        std::vector<double> colour;
        TextureFields& texture = fields->texture;
        if (!Whole(in, "surfaceType", at, &fields->surfaceType) ||
            !Short(in, "ambientPercent", at, &fields->ambientPercent) ||
            !Short(in, "diffusePercent", at, &fields->diffusePercent) ||
            !Short(in, "specularPercent", at, &fields->specularPercent) ||
            !Short(in, "transparencyPercent", at, &fields->transparencyPercent) ||
            !Short(in, "shine", at, &fields->shine) ||
            !Short(in, "transparencyAttenuation", at, &fields->transparencyAttenuation) ||
            !Short(in, "emissionAttenuation", at, &fields->emissionAttenuation) ||
            !ColourMember(in, "specularColour", at, &fields->specularColour) ||
            !ColourMember(in, "emissionColour", at, &fields->emissionColour) ||
            !Short(in, "fillPen", at, &fields->fillPen) || !Numbers(in, "colour", at, &colour) ||
            !Whole(in, "vectorialFill", at, &fields->vectorialFill) ||
            !Text(in, "textureFile", at, false, &texture.file) ||
            !Flag(in, "textureFileIsLibraryPart", at, &texture.fileIsLibraryPart) ||
            !Text(in, "textureName", at, false, &texture.name) || !Whole(in, "textureStatus", at, &texture.status) ||
            !Fraction(in, "textureXSize", at, &texture.xSize) || !Fraction(in, "textureYSize", at, &texture.ySize) ||
            !Fraction(in, "textureRotation", at, &texture.rotation))
            return false;
        Int64 statusFlags = texture.statusFlags;
        // Read through Integer because it is a UInt8, so 0 to 255; a missing member keeps the
        // current flags.
        if (!Integer(in, "textureStatusFlags", at, 0, std::numeric_limits<UInt8>::max(), false, &statusFlags))
            return false;
        texture.statusFlags = static_cast<UInt8>(statusFlags);
        // Checked last because Numbers above only collected the numbers.
        if (in.HasMember("colour") && colour.size() != 3)
            return Fail(Member(at, "colour"), "must hold 3 numbers: red, green and blue");
        if (colour.size() == 3)
            fields->colour = {colour[0], colour[1], colour[2]};
        return true;
    }

    bool ReadFields(const JsonValue& in, const std::string& at, ProfileFields* fields)
    {
        return Flag(in, "usableAsWall", at, &fields->usableAsWall) &&
               Flag(in, "usableAsBeam", at, &fields->usableAsBeam) &&
               Flag(in, "usableAsColumn", at, &fields->usableAsColumn) &&
               Flag(in, "usableAsHandrail", at, &fields->usableAsHandrail) &&
               Flag(in, "usableAsOpeningFrame", at, &fields->usableAsOpeningFrame) &&
               Objects(
                   in, "hatches", at,
                   [&](const JsonValue& object, const std::string& where) {
                       ProfileHatch hatch;
                       if (!Whole(object, "buildingMaterial", where, &hatch.buildingMaterial) ||
                           !Short(object, "fillPen", where, &hatch.fillPen) ||
                           !Short(object, "fillBackgroundPen", where, &hatch.fillBackgroundPen) ||
                           !Short(object, "contourPen", where, &hatch.contourPen) ||
                           !Flag(object, "coreSkin", where, &hatch.coreSkin))
                           return false;
                       const auto contour = object.FindMember("contour");
                       // contour is optional. Each point is appended before it is read, so
                       // PointValue fills it in place.
                       if (contour != object.MemberEnd()) {
                           if (!contour->value.IsArray())
                               return Fail(Member(where, "contour"), "must be an array of [x, y] points");
                           for (const JsonValue& point : contour->value.GetArray()) {
                               hatch.contour.emplace_back();
                               if (!PointValue(point, Member(where, "contour"), &hatch.contour.back()))
                                   return false;
                           }
                       }
                       // Arcs and contour ends name vertices of the contour.
                       const auto vertex = [&](Int32 number) {
                           // Vertex numbers count from 1. With 4 contour points, 1 to 4 are taken
                           // and 0 or 5 are refused.
                           return number >= 1 && static_cast<std::size_t>(number) <= hatch.contour.size();
                       };
                       // Arcs are read after the contour, so that their vertex numbers can be
                       // checked against it.
                       if (!Objects(object, "arcs", where, [&](const JsonValue& arcObject, const std::string& arcAt) {
                               ProfileArc arc;
                               if (!Whole(arcObject, "begin", arcAt, &arc.begin) ||
                                   !Whole(arcObject, "end", arcAt, &arc.end) ||
                                   !Fraction(arcObject, "angle", arcAt, &arc.angle))
                                   return false;
                               if (!vertex(arc.begin) || !vertex(arc.end))
                                   return Fail(arcAt, "must join two vertices of the contour");
                               hatch.arcs.push_back(arc);
                               return true;
                           }))
                           return false;
                       std::vector<double> ends;
                       // Read as numbers so that a value with a fraction gives a reason instead of
                       // being cut.
                       if (!Numbers(object, "contourEnds", where, &ends))
                           return false;
                       for (const double end : ends) {
                           // With 4 contour points, 4 is taken, while 4.5 and 5 are refused.
                           if (end != std::floor(end) || end < 1.0 || end > static_cast<double>(hatch.contour.size()))
                               return Fail(Member(where, "contourEnds"), "must hold vertex numbers of the contour");
                           hatch.contourEnds.push_back(static_cast<Int32>(end));
                       }
                       fields->hatches.push_back(std::move(hatch));
                       return true;
                   }) &&
               Objects(in, "imageLines", at, [&](const JsonValue& object, const std::string& where) {
                   ProfileLine line;
                   if (!PointMember(object, "begin", where, &line.begin) ||
                       !PointMember(object, "end", where, &line.end) || !Short(object, "pen", where, &line.pen) ||
                       !Whole(object, "lineType", where, &line.lineType))
                       return false;
                   fields->lines.push_back(line);
                   return true;
               });
    }

    bool ReadFields(const JsonValue& in, const std::string& at, BuildingMaterialFields* fields)
    {
        return Text(in, "id", at, false, &fields->id) && Text(in, "manufacturer", at, false, &fields->manufacturer) &&
               Text(in, "description", at, false, &fields->description) &&
               Whole(in, "connectionPriority", at, &fields->connectionPriority) &&
               Whole(in, "cutFill", at, &fields->cutFill) && Short(in, "cutFillPen", at, &fields->cutFillPen) &&
               Short(in, "cutFillBackgroundPen", at, &fields->cutFillBackgroundPen) &&
               Whole(in, "cutSurface", at, &fields->cutSurface) &&
               Whole(in, "cutSurfaceSetting", at, &fields->cutSurfaceSetting) &&
               Fraction(in, "thermalConductivity", at, &fields->thermalConductivity) &&
               Fraction(in, "density", at, &fields->density) &&
               Fraction(in, "heatCapacity", at, &fields->heatCapacity) &&
               Fraction(in, "embodiedEnergy", at, &fields->embodiedEnergy) &&
               Fraction(in, "embodiedCarbon", at, &fields->embodiedCarbon) &&
               Flag(in, "physicalPropertiesSet", at, &fields->physicalPropertiesSet) &&
               Flag(in, "physicalPropertiesLocked", at, &fields->physicalPropertiesLocked);
    }

    template <typename TypeFields>
    bool ReadTyped(const JsonValue& in, const std::string& at, AttributeFields* fields)
    {
        // Reads into a fresh value and assigns only on success, so fields never holds a half-read
        // value. The list the attribute sits in chooses the type, not the file.
        TypeFields typed;
        if (!ReadFields(in, at, &typed))
            return false;
        *fields = std::move(typed);
        return true;
    }

    bool Fields(const JsonValue& in, const std::string& at, AttributeType type, AttributeFields* fields)
    {
        switch (type) {
            case AttributeType::Layer: return ReadTyped<LayerFields>(in, at, fields);
            case AttributeType::LineType: return ReadTyped<LineTypeFields>(in, at, fields);
            case AttributeType::Fill: return ReadTyped<FillFields>(in, at, fields);
            case AttributeType::Composite: return ReadTyped<CompositeFields>(in, at, fields);
            case AttributeType::Surface: return ReadTyped<SurfaceFields>(in, at, fields);
            case AttributeType::Profile: return ReadTyped<ProfileFields>(in, at, fields);
            case AttributeType::BuildingMaterial: return ReadTyped<BuildingMaterialFields>(in, at, fields);
        }
        // Reached only for a type outside the enumeration.
        return false;
    }

    bool PropertyValues(const JsonValue& in, const std::string& at, std::map<GS::Guid, PropertyVariant>* values)
    {
        return Objects(in, "propertyValues", at, [&](const JsonValue& object, const std::string& where) {
            GS::Guid definition;
            PropertyValueType type = PropertyValueType::String;
            const auto found = object.FindMember("definition");
            if (found == object.MemberEnd())
                return Fail(Member(where, "definition"), "is missing");
            const auto value = object.FindMember("value");
            if (value == object.MemberEnd())
                return Fail(Member(where, "value"), "is missing");
            PropertyVariant variant;
            // The definition GUID and the type are checked before the value, which is read
            // according to the type.
            if (!GuidText(found->value, Member(where, "definition"), &definition) ||
                !Named(object, "type", where, true, &type) ||
                !Variant(value->value, type, Member(where, "value"), &variant))
                return false;
            // The map is keyed by definition GUID, so a second value for the same definition is
            // refused rather than replacing the first.
            if (!values->emplace(definition, std::move(variant)).second)
                return Fail(Member(where, "definition"), "repeats a definition");
            return true;
        });
    }

    bool ReadAttributes(const JsonValue& root, Project* project)
    {
        // Every type gets a list, even when the file has none, so later code can use at() on each
        // type name.
        for (const std::string& type : AttributeTypeNames())
            project->attributes[type];
        const auto found = root.FindMember("attributes");
        if (found == root.MemberEnd())
            return true;
        if (!found->value.IsObject())
            return Fail("attributes", "must be an object");
        // A GUID names one attribute of the project, whatever its type: where each was first seen.
        std::map<GS::Guid, std::string> places;
        for (const auto& typeMember : found->value.GetObject()) {
            const std::string type(typeMember.name.GetString(), typeMember.name.GetStringLength());
            auto attributes = project->attributes.find(type);
            AttributeType attributeType = AttributeType::Layer;
            // A key other than the names of AttributeTypeNames is refused.
            if (attributes == project->attributes.end() || !AttributeTypeFromName(type, &attributeType))
                return Fail(Member("attributes", type.c_str()), "is not an attribute type");
            // Indexes must be unique within a type but may repeat across types: fill 1 and line
            // type 1 both exist in a new project.
            std::set<Int64> indexes;
            const bool read = Objects(
                found->value, type.c_str(), "attributes", [&](const JsonValue& object, const std::string& where) {
                    Attribute attribute;
                    Int64 index = 0;
                    if (!Integer(object, "index", where, 1, std::numeric_limits<Int32>::max(), true, &index) ||
                        !Identifier(object, where, &attribute.guid) ||
                        !Text(object, "name", where, true, &attribute.name) ||
                        !Texts(object, "folder", where, &attribute.folder) ||
                        !Unsigned(object, "modiTime", where, &attribute.modiTime) ||
                        !HeaderFlags(object, where, attributeType, &attribute.headerFlags) ||
                        !Flag(object, "definitionUnreadable", where, &attribute.definitionUnreadable) ||
                        !Fields(object, where, attributeType, &attribute.fields) ||
                        !Guids(object, "classificationItems", where, &attribute.classificationItems) ||
                        !PropertyValues(object, where, &attribute.propertyValues))
                        return false;
                    // The limit counts bytes, not characters: 100 characters of three UTF-8 bytes
                    // each make 300 bytes and are refused.
                    if (attribute.name.size() > 255)
                        return Fail(Member(where, "name"), "must be at most 255 bytes long");
                    if (!indexes.insert(index).second)
                        return Fail(Member(where, "index"), "repeats index " + std::to_string(index));
                    // For example, "\"attributes.fills[0]\" (\"Solid Fill\")". A second attribute
                    // with the same GUID names this place in its reason.
                    const std::string place = "\"" + where + "\" (\"" + attribute.name + "\")";
                    const auto [first, isNew] = places.emplace(attribute.guid, place);
                    if (!isNew)
                        return FailTop(place + " has the GUID of " + first->second);
                    attribute.index = static_cast<Int32>(index);
                    // Computed with the same test WriteAttribute uses, so the extras are written
                    // back beside the parsed members.
                    attribute.otherMembers =
                        ExtraMembers(object, [&](const char* name) { return IsAttributeMember(attributeType, name); });
                    attributes->second.push_back(std::move(attribute));
                    return true;
                });
            if (!read)
                return false;
        }
        return true;
    }

    bool ReadAttributeFolders(const JsonValue& root, Project* project)
    {
        return Objects(root, "attributeFolders", "", [&](const JsonValue& object, const std::string& where) {
            AttributeFolder folder;
            if (!Text(object, "attributeType", where, true, &folder.attributeType) ||
                !Texts(object, "path", where, &folder.path) || !Identifier(object, where, &folder.guid))
                return false;
            const std::vector<std::string>& types = AttributeTypeNames();
            // The type must be one of the names of AttributeTypeNames. Parent folders are checked
            // later, in CheckFolders.
            if (std::find(types.begin(), types.end(), folder.attributeType) == types.end())
                return Fail(Member(where, "attributeType"), "is not an attribute type");
            project->attributeFolders.push_back(std::move(folder));
            return true;
        });
    }

    bool ReadItems(const JsonValue& object, const char* name, const std::string& where,
                   std::vector<ClassificationItem>* items)
    {
        // Recursive over "children", so items nest as deep as the file does, within kMaxNesting.
        return Objects(object, name, where, [&](const JsonValue& itemObject, const std::string& itemWhere) {
            ClassificationItem item;
            if (!Identifier(itemObject, itemWhere, &item.guid) || !Text(itemObject, "id", itemWhere, false, &item.id) ||
                !Text(itemObject, "name", itemWhere, false, &item.name) ||
                !Text(itemObject, "description", itemWhere, false, &item.description) ||
                !ReadItems(itemObject, "children", itemWhere, &item.children))
                return false;
            items->push_back(std::move(item));
            return true;
        });
    }

    bool ReadClassificationSystems(const JsonValue& root, Project* project)
    {
        return Objects(root, "classificationSystems", "", [&](const JsonValue& object, const std::string& where) {
            ClassificationSystem system;
            // Only the GUID is required; every text and the edition date are optional.
            if (!Identifier(object, where, &system.guid) || !Text(object, "name", where, false, &system.name) ||
                !Text(object, "description", where, false, &system.description) ||
                !Text(object, "source", where, false, &system.source) ||
                !Text(object, "editionVersion", where, false, &system.editionVersion) ||
                !EditionDate(object, where, &system.editionDate) || !ReadItems(object, "items", where, &system.items))
                return false;
            project->classificationSystems.push_back(std::move(system));
            return true;
        });
    }

    bool ReadPropertyGroups(const JsonValue& root, Project* project)
    {
        return Objects(root, "propertyGroups", "", [&](const JsonValue& object, const std::string& where) {
            PropertyGroup group;
            // Reads one definition into the group being built. Its unknown members go to
            // otherMembers, to be written back by WriteDefinition.
            const auto readDefinition = [&](const JsonValue& definitionObject, const std::string& definitionWhere) {
                PropertyDefinition definition;
                const JsonValue& in = definitionObject;
                const std::string& at = definitionWhere;
                if (!Identifier(in, at, &definition.guid) || !Text(in, "name", at, false, &definition.name) ||
                    !Text(in, "description", at, false, &definition.description) ||
                    !Named(in, "definitionType", at, false, &definition.definitionType) ||
                    !Named(in, "collectionType", at, false, &definition.collectionType) ||
                    !Named(in, "valueType", at, false, &definition.valueType) ||
                    !Named(in, "measureType", at, false, &definition.measureType) ||
                    !Flag(in, "editable", at, &definition.editable) ||
                    !DefaultValue(in, at, &definition.defaultValue) ||
                    !Guids(in, "availability", at, &definition.availability) ||
                    !EnumerationValues(in, at, &definition.enumerationValues))
                    return false;
                definition.otherMembers =
                    ExtraMembers(definitionObject, [](const char* name) { return IsOneOf(name, kDefinitionMembers); });
                group.definitions.push_back(std::move(definition));
                return true;
            };
            // The group's own members are read first, then its definitions with readDefinition.
            if (!Identifier(object, where, &group.guid) ||
                !Named(object, "groupType", where, false, &group.groupType) ||
                !Text(object, "name", where, false, &group.name) ||
                !Text(object, "description", where, false, &group.description) ||
                !Objects(object, "definitions", where, readDefinition))
                return false;
            project->propertyGroups.push_back(std::move(group));
            return true;
        });
    }

    bool ReadLibraries(const JsonValue& root, Project* project)
    {
        return Objects(root, "libraries", "", [&](const JsonValue& object, const std::string& where) {
            Library library;
            // "type" is required and "path" is optional.
            if (!Text(object, "path", where, false, &library.path) || !Text(object, "type", where, true, &library.type))
                return false;
            project->libraries.push_back(std::move(library));
            return true;
        });
    }

    bool ReadLibraryParts(const JsonValue& root, Project* project)
    {
        return Objects(root, "libraryParts", "", [&](const JsonValue& object, const std::string& where) {
            LibraryPart part;
            Int64 typeID = 0;
            if (!Identifier(object, where, &part.guid) || !Text(object, "name", where, false, &part.name) ||
                !Text(object, "location", where, false, &part.location) ||
                !Integer(object, "typeID", where, std::numeric_limits<Int32>::min(), std::numeric_limits<Int32>::max(),
                         false, &typeID))
                return false;
            part.typeID = static_cast<Int32>(typeID);
            project->libraryParts.push_back(std::move(part));
            return true;
        });
    }

    // ---- What the parts of a project name ----

    // Every attribute that another names by index is in the project.
    bool CheckReferences(const Project& project)
    {
        // The set of existing indexes for each type, indexed by the number of the type.
        std::array<std::set<Int32>, kAttributeTypeCount> indexes;
        // at() relies on ReadAttributes having made a list for every type.
        for (int type = 0; type < kAttributeTypeCount; ++type)
            for (const Attribute& attribute : project.attributes.at(NameOf(static_cast<AttributeType>(type))))
                indexes[static_cast<std::size_t>(type)].insert(attribute.index);
        const std::vector<Attribute>& composites = project.attributes.at(NameOf(AttributeType::Composite));
        for (std::size_t i = 0; i < composites.size(); ++i) {
            const CompositeFields& fields = FieldsOf<CompositeFields>(composites[i]);
            // For example, skinCount 3 with 2 skins fails: "\"attributes.composites[0].skinCount\"
            // is 3, but the composite has 2 skins".
            if (static_cast<std::size_t>(fields.skinCount) != fields.skins.size())
                return Fail(Member(Element("attributes.composites", static_cast<rapidjson::SizeType>(i)), "skinCount"),
                            "is " + std::to_string(fields.skinCount) + ", but the composite has " +
                                std::to_string(fields.skins.size()) + " skins");
        }
        for (const AttributeReference& reference : AttributeReferences(project)) {
            // An optional reference of 0 names nothing and passes; any other index must exist. A
            // surface whose vectorialFill is 0 passes, while one naming fill 7 passes only if a
            // fill has index 7.
            if ((reference.optional && reference.index == 0) ||
                indexes[static_cast<std::size_t>(reference.type)].count(reference.index) != 0)
                continue;
            // In the order of the enumeration, like the lists in TypeMembers.
            static const char* const nouns[kAttributeTypeCount] = {
                "layer", "line type", "fill", "composite", "surface", "profile", "building material"};
            return Fail(reference.where, std::string("names ") + nouns[static_cast<int>(reference.type)] + " " +
                                             std::to_string(reference.index) + ", which the project does not have");
        }
        return true;
    }

    // An attribute lies in a folder of the list, and a folder in its parent, as the host makes them.
    bool CheckFolders(const Project& project)
    {
        // Folders are keyed by type name and path, so the same path under two types makes two
        // different folders.
        std::set<std::pair<std::string, std::vector<std::string>>> folders;
        for (const AttributeFolder& folder : project.attributeFolders)
            folders.emplace(folder.attributeType, folder.path);
        for (std::size_t i = 0; i < project.attributeFolders.size(); ++i) {
            const AttributeFolder& folder = project.attributeFolders[i];
            // Only the parent is checked, but every folder is checked in turn, so the whole chain
            // must be listed: ["A","B","C"] needs ["A","B"], which needs ["A"]. A folder whose
            // path has one name needs no parent.
            if (folder.path.size() > 1 &&
                folders.count({folder.attributeType, {folder.path.begin(), folder.path.end() - 1}}) == 0)
                return Fail(Member(Element("attributeFolders", static_cast<rapidjson::SizeType>(i)), "path"),
                            "lies in a folder that is not in \"attributeFolders\"");
        }
        for (const auto& [type, attributes] : project.attributes) {
            for (std::size_t i = 0; i < attributes.size(); ++i) {
                // An attribute with an empty folder lies at the top and needs no entry.
                if (!attributes[i].folder.empty() && folders.count({type, attributes[i].folder}) == 0)
                    return Fail(Member(Element(Member("attributes", type.c_str()), static_cast<rapidjson::SizeType>(i)),
                                       "folder"),
                                "names a folder that is not in \"attributeFolders\"");
            }
        }
        return true;
    }

    // A GUID names one classification system or item, one property group or definition, one
    // attribute folder and one library part (attributes are checked as they are read).
    bool CheckGuids(const Project& project)
    {
        using Places = std::map<GS::Guid, std::string>;
        // Records the GUID with its place, or fails naming the place that had it first.
        const auto unique = [this](Places* places, const GS::Guid& guid, const std::string& where,
                                   const std::string& name) {
            // For example, "\"propertyGroups[0].definitions[2]\" (\"Area\")"; the name is left out
            // when empty.
            const std::string place = "\"" + where + "\"" + (name.empty() ? "" : " (\"" + name + "\")");
            const auto [first, isNew] = places->emplace(guid, place);
            return isNew || FailTop(place + " has the GUID of " + first->second);
        };
        // Systems and items share one map and groups and definitions share another, while folders
        // and parts each have their own, so one GUID may appear once in each.
        Places classification;
        // A std::function so the lambda can call itself for the children.
        const std::function<bool(const std::vector<ClassificationItem>&, const std::string&)> items =
            [&](const std::vector<ClassificationItem>& list, const std::string& where) {
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const std::string at = Element(where, static_cast<rapidjson::SizeType>(i));
                    if (!unique(&classification, list[i].guid, at, list[i].name) ||
                        !items(list[i].children, Member(at, "children")))
                        return false;
                }
                return true;
            };
        for (std::size_t i = 0; i < project.classificationSystems.size(); ++i) {
            const ClassificationSystem& system = project.classificationSystems[i];
            const std::string at = Element("classificationSystems", static_cast<rapidjson::SizeType>(i));
            if (!unique(&classification, system.guid, at, system.name) || !items(system.items, Member(at, "items")))
                return false;
        }
        Places properties;
        for (std::size_t i = 0; i < project.propertyGroups.size(); ++i) {
            const PropertyGroup& group = project.propertyGroups[i];
            const std::string at = Element("propertyGroups", static_cast<rapidjson::SizeType>(i));
            if (!unique(&properties, group.guid, at, group.name))
                return false;
            for (std::size_t d = 0; d < group.definitions.size(); ++d)
                if (!unique(&properties, group.definitions[d].guid,
                            Element(Member(at, "definitions"), static_cast<rapidjson::SizeType>(d)),
                            group.definitions[d].name))
                    return false;
        }
        Places folders;
        for (std::size_t i = 0; i < project.attributeFolders.size(); ++i)
            if (!unique(&folders, project.attributeFolders[i].guid,
                        Element("attributeFolders", static_cast<rapidjson::SizeType>(i)), ""))
                return false;
        Places parts;
        for (std::size_t i = 0; i < project.libraryParts.size(); ++i)
            if (!unique(&parts, project.libraryParts[i].guid,
                        Element("libraryParts", static_cast<rapidjson::SizeType>(i)), project.libraryParts[i].name))
                return false;
        return true;
    }

    std::string path_;
    std::string error_;
};

bool ReadWholeFile(const std::string& path, std::string* contents, std::string* error)
{
    // Binary mode, so the bytes reach the parser unchanged.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = "cannot read project file " + path + ": " + std::strerror(errno);
        return false;
    }
    int readError = 0;
    // reserve and append can throw when the file is too large for memory, and the catch turns that
    // into a reason.
    try {
        // Room for the whole file at once: growing it by doubling would briefly hold it twice or more.
        struct stat status {};
        // The size is used only as a hint, for a regular file that is not empty. Pipes and the
        // like just grow the string as they are read.
        if (::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
            contents->reserve(static_cast<std::size_t>(status.st_size));
        char buffer[65536];
        std::size_t count = 0;
        // fread answers 0 both at the end of the file and on an error; ferror below tells the two
        // apart.
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            contents->append(buffer, count);
        // A folder opens fine and only fails on the first read.
        readError = std::ferror(file) ? errno : 0;
    } catch (const std::exception&) {
        std::fclose(file);
        // Cleared so the caller is not left with part of the file.
        contents->clear();
        *error = "cannot read project file " + path + ": it is too large to hold in memory";
        return false;
    }
    std::fclose(file);
    if (readError != 0) {
        *error = "cannot read project file " + path + ": " + std::strerror(readError);
        return false;
    }
    return true;
}

// One palette entry from hue (0 to 360), saturation and value, on the 8-bit steps of a classic
// palette.
void SetColour(Pen* pen, double hue, double saturation, double value)
{
    const double sector = hue / 60.0;
    const double chroma = value * saturation;
    // For hue 90, saturation 1 and value 1: sector is 1.5, chroma is 1 and second is 1 × (1 − |1.5
    // − 1|) = 0.5. Case 1 then gives red 0.5 and green 1.
    const double second = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    switch (static_cast<int>(sector) % 6) {
        case 0:
            red = chroma;
            green = second;
            break;
        case 1:
            red = second;
            green = chroma;
            break;
        case 2:
            green = chroma;
            blue = second;
            break;
        case 3:
            green = second;
            blue = chroma;
            break;
        case 4:
            red = second;
            blue = chroma;
            break;
        default:
            red = chroma;
            blue = second;
            break;
    }
    // offset lifts every channel up to the value. For a grey, with saturation 0, chroma is 0 and
    // each channel equals value.
    const double offset = value - chroma;
    // Rounds to the nearest of 256 steps: 0.5 becomes round(127.5) / 255 = 128/255.
    const auto step = [](double channel) { return std::round(channel * 255.0) / 255.0; };
    pen->red = step(red + offset);
    pen->green = step(green + offset);
    pen->blue = step(blue + offset);
}

}  // namespace

bool operator==(const PropertyVariant& left, const PropertyVariant& right)
{
    // Values of different types are never equal, even 1 and 1.0.
    if (left.type != right.type)
        return false;
    switch (left.type) {
        case PropertyValueType::Integer: return left.integer == right.integer;
        // Reals compare exactly, which the full-precision parse makes meaningful after a save and
        // a load.
        case PropertyValueType::Real: return left.real == right.real;
        case PropertyValueType::String: return left.text == right.text;
        case PropertyValueType::Boolean: return left.boolean == right.boolean;
        case PropertyValueType::Guid: return left.guid == right.guid;
    }
    return false;
}

// Public names over the NameTable entries. The FromName overloads below leave the value untouched
// on an unknown name.
const char* NameOf(PropertyOrigin origin)
{
    return NameIn(origin);
}

const char* NameOf(PropertyCollectionType type)
{
    return NameIn(type);
}

const char* NameOf(PropertyValueType type)
{
    return NameIn(type);
}

const char* NameOf(PropertyMeasureType type)
{
    return NameIn(type);
}

bool FromName(const std::string& name, PropertyOrigin* origin)
{
    return ValueIn(name, origin);
}

bool FromName(const std::string& name, PropertyCollectionType* type)
{
    return ValueIn(name, type);
}

bool FromName(const std::string& name, PropertyValueType* type)
{
    return ValueIn(name, type);
}

bool FromName(const std::string& name, PropertyMeasureType* type)
{
    return ValueIn(name, type);
}

bool IsValidDate(const Date& date)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The year is limited to four digits, the width DateText and DateFromText use.
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    // A year divisible by 100 is a leap year only if it is also divisible by 400.
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    // Day 29 of month 2 passes only in a leap year.
    return date.day <= days[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
}

std::string DateText(const Date& date)
{
    char text[16];
    // The remainders keep each field within its digit count, so the 16-byte buffer is always
    // enough; a valid date is not changed by them.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", static_cast<unsigned>(date.year % 10000),
                  static_cast<unsigned>(date.month % 100), static_cast<unsigned>(date.day % 100));
    return text;
}

bool DateFromText(const std::string& text, Date* date)
{
    // Used only after every digit position is checked, so text[i] - '0' is from 0 to 9.
    const auto digits = [&](std::size_t from, std::size_t count) {
        unsigned value = 0;
        for (std::size_t i = from; i < from + count; ++i)
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        return static_cast<UInt16>(value);
    };
    // Exactly ten characters with hyphens at positions 4 and 7, so signs, spaces and single-digit
    // months are refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    const Date read{digits(0, 4), digits(5, 2), digits(8, 2)};
    if (!IsValidDate(read))
        return false;
    *date = read;
    return true;
}

const std::vector<std::string>& AttributeTypeNames()
{
    // The order is the order of AttributeType: AttributeTypeFromName casts a position in this list
    // to the type.
    static const std::vector<std::string> names = {"layers",   "lineTypes",        "fills", "composites", "surfaces",
                                                   "profiles", "buildingMaterials"};
    return names;
}

bool AttributeTypeFromName(const std::string& name, AttributeType* type)
{
    const std::vector<std::string>& names = AttributeTypeNames();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return false;
    *type = static_cast<AttributeType>(found - names.begin());
    return true;
}

const std::string& NameOf(AttributeType type)
{
    // There is no range check: type must be a valid AttributeType.
    return AttributeTypeNames()[static_cast<std::size_t>(type)];
}

std::vector<AttributeReference> AttributeReferences(const Project& project)
{
    std::vector<AttributeReference> references;
    // Walks one type's list, giving each attribute with its place. A project without a list for
    // the type gives nothing.
    const auto each = [&](AttributeType type, const auto& add) {
        const auto found = project.attributes.find(NameOf(type));
        if (found == project.attributes.end())
            return;
        for (std::size_t i = 0; i < found->second.size(); ++i)
            add(found->second[i],
                Element(Member("attributes", NameOf(type).c_str()), static_cast<rapidjson::SizeType>(i)));
    };
    // optional marks an index where 0 names nothing; CheckReferences lets such a 0 pass.
    const auto name = [&](AttributeType type, Int32 index, bool optional, const std::string& where) {
        references.push_back({type, index, optional, where});
    };
    // For example, at("attributes.composites[0]", "skins", 1, "buildingMaterial") is
    // "attributes.composites[0].skins[1].buildingMaterial".
    const auto at = [](const std::string& where, const char* list, std::size_t i, const char* field) {
        return Member(Element(Member(where, list), static_cast<rapidjson::SizeType>(i)), field);
    };
    // A composite's skins and lines must each name an attribute that exists; 0 is not allowed.
    each(AttributeType::Composite, [&](const Attribute& attribute, const std::string& where) {
        const CompositeFields& fields = FieldsOf<CompositeFields>(attribute);
        for (std::size_t i = 0; i < fields.skins.size(); ++i)
            name(AttributeType::BuildingMaterial, fields.skins[i].buildingMaterial, false,
                 at(where, "skins", i, "buildingMaterial"));
        for (std::size_t i = 0; i < fields.lines.size(); ++i)
            name(AttributeType::LineType, fields.lines[i].lineType, false, at(where, "lines", i, "lineType"));
    });
    each(AttributeType::Surface, [&](const Attribute& attribute, const std::string& where) {
        // A surface's vectorialFill of 0 names no fill.
        name(AttributeType::Fill, FieldsOf<SurfaceFields>(attribute).vectorialFill, true,
             Member(where, "vectorialFill"));
    });
    each(AttributeType::Profile, [&](const Attribute& attribute, const std::string& where) {
        const ProfileFields& fields = FieldsOf<ProfileFields>(attribute);
        for (std::size_t i = 0; i < fields.hatches.size(); ++i)
            name(AttributeType::BuildingMaterial, fields.hatches[i].buildingMaterial, false,
                 at(where, "hatches", i, "buildingMaterial"));
        for (std::size_t i = 0; i < fields.lines.size(); ++i)
            name(AttributeType::LineType, fields.lines[i].lineType, false, at(where, "imageLines", i, "lineType"));
    });
    each(AttributeType::BuildingMaterial, [&](const Attribute& attribute, const std::string& where) {
        const BuildingMaterialFields& fields = FieldsOf<BuildingMaterialFields>(attribute);
        // Both cut references may be 0.
        name(AttributeType::Fill, fields.cutFill, true, Member(where, "cutFill"));
        name(AttributeType::Surface, fields.cutSurface, true, Member(where, "cutSurface"));
    });
    return references;
}

// ---- The index ----

void ProjectIndex::Rebuild(const Project& project)
{
    *this = ProjectIndex();
    // Starts from an empty index, then adds every attribute and folder with its position in the
    // project's lists; the Find methods answer these positions. A type without a list adds
    // nothing.
    for (int type = 0; type < kAttributeTypeCount; ++type) {
        const auto found = project.attributes.find(AttributeTypeNames()[static_cast<std::size_t>(type)]);
        if (found == project.attributes.end())
            continue;
        for (std::size_t position = 0; position < found->second.size(); ++position)
            AddAttribute(static_cast<AttributeType>(type), position, found->second[position]);
    }
    for (std::size_t position = 0; position < project.attributeFolders.size(); ++position)
        AddFolder(position, project.attributeFolders[position]);
}

namespace {

// The attribute types in the order of their names, which is the order of a project's lists.
const std::array<AttributeType, kAttributeTypeCount>& TypesByName()
{
    // Sorted once. The names sort as buildingMaterials, composites, fills, layers, lineTypes,
    // profiles, surfaces, which is the order in which project.attributes, keyed by name, lists
    // them; Fits relies on this.
    static const std::array<AttributeType, kAttributeTypeCount> types = [] {
        std::array<AttributeType, kAttributeTypeCount> sorted{};
        for (int type = 0; type < kAttributeTypeCount; ++type)
            sorted[static_cast<std::size_t>(type)] = static_cast<AttributeType>(type);
        std::sort(sorted.begin(), sorted.end(), [](AttributeType left, AttributeType right) {
            return AttributeTypeNames()[static_cast<std::size_t>(left)] <
                   AttributeTypeNames()[static_cast<std::size_t>(right)];
        });
        return sorted;
    }();
    return types;
}

}  // namespace

bool ProjectIndex::Fits(const Project& project) const
{
    // Compares only sizes, not contents, with the lists the index was built from.
    if (folderCount_ != project.attributeFolders.size())
        return false;
    // The host asks on every call. A project that holds a list of every type and nothing else,
    // as the host's projects do, is checked in one walk, without looking a name up.
    if (project.attributes.size() == kAttributeTypeCount) {
        const std::vector<std::string>& names = AttributeTypeNames();
        auto type = TypesByName().begin();
        auto list = project.attributes.begin();
        for (; list != project.attributes.end(); ++list, ++type) {
            const auto at = static_cast<std::size_t>(*type);
            // A name out of place, or a different set of types, ends the walk early and falls
            // through to the lookups below.
            if (list->first != names[at])
                break;
            if (list->second.size() != types_[at].count)
                return false;
        }
        if (list == project.attributes.end())
            return true;
    }
    for (int type = 0; type < kAttributeTypeCount; ++type) {
        const auto found = project.attributes.find(AttributeTypeNames()[static_cast<std::size_t>(type)]);
        // A missing list counts as zero attributes.
        const std::size_t count = found == project.attributes.end() ? 0 : found->second.size();
        if (count != types_[static_cast<std::size_t>(type)].count)
            return false;
    }
    return true;
}

const ProjectIndex::Place* ProjectIndex::FindGuid(const GS::Guid& guid) const
{
    const auto found = byGuid_.find(guid);
    // The pointer refers into the index and stays valid only while the index is not rebuilt or
    // added to.
    return found == byGuid_.end() ? nullptr : &found->second;
}

std::ptrdiff_t ProjectIndex::FindName(AttributeType type, const std::string& name) const
{
    const TypeIndex& index = types_[static_cast<std::size_t>(type)];
    const auto found = index.byName.find(name);
    // Answers -1 for an unknown name. emplace keeps the first entry for a name, so with two
    // attributes of one name, the one added first, which is the lower position after Rebuild, is
    // found.
    return found == index.byName.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

std::ptrdiff_t ProjectIndex::FindIndex(AttributeType type, Int32 attributeIndex) const
{
    const TypeIndex& index = types_[static_cast<std::size_t>(type)];
    const auto found = index.byIndex.find(attributeIndex);
    // Answers -1 for an unknown index; with repeats, the first one added wins, as for names.
    return found == index.byIndex.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

std::ptrdiff_t ProjectIndex::FindFolder(const GS::Guid& guid) const
{
    const auto found = foldersByGuid_.find(guid);
    return found == foldersByGuid_.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

std::ptrdiff_t ProjectIndex::FindFolder(AttributeType type, const std::vector<std::string>& path) const
{
    const auto& folders = foldersByPath_[static_cast<std::size_t>(type)];
    const auto found = folders.find(path);
    return found == folders.end() ? -1 : static_cast<std::ptrdiff_t>(found->second);
}

const std::set<std::size_t>& ProjectIndex::AttributesIn(AttributeType type, const std::vector<std::string>& path) const
{
    // A static empty set, so the answer is always a valid reference.
    static const std::set<std::size_t> none;
    const auto& folders = attributesByFolder_[static_cast<std::size_t>(type)];
    const auto found = folders.find(path);
    return found == folders.end() ? none : found->second;
}

void ProjectIndex::AddAttribute(AttributeType type, std::size_t position, const Attribute& attribute)
{
    // operator[] creates the folder's set on first use; a top-level attribute goes under the empty
    // path.
    attributesByFolder_[static_cast<std::size_t>(type)][attribute.folder].insert(position);
    TypeIndex& index = types_[static_cast<std::size_t>(type)];
    index.byName.emplace(attribute.name, position);
    index.byIndex.emplace(attribute.index, position);
    index.highestIndex = std::max(index.highestIndex, attribute.index);
    // The count is the highest position plus one, so it matches the list length even when
    // positions arrive out of order.
    index.count = std::max(index.count, position + 1);
    byGuid_.emplace(attribute.guid, Place{type, position});
    // The highest modiTime of any attribute added, kept whatever the type.
    highestModiTime_ = std::max(highestModiTime_, attribute.modiTime);
}

void ProjectIndex::RenameAttribute(AttributeType type, const std::string& oldName, const std::string& newName)
{
    TypeIndex& index = types_[static_cast<std::size_t>(type)];
    const auto found = index.byName.find(oldName);
    // An unknown oldName changes nothing.
    if (found == index.byName.end())
        return;
    const std::size_t position = found->second;
    index.byName.erase(found);
    // If newName is already indexed, emplace keeps that entry and this position has no name entry
    // left.
    index.byName.emplace(newName, position);
}

void ProjectIndex::MoveAttribute(AttributeType type, std::size_t position, const std::vector<std::string>& from,
                                 const std::vector<std::string>& to)
{
    auto& folders = attributesByFolder_[static_cast<std::size_t>(type)];
    // operator[] creates an empty set for from if there was none; erasing a missing position does
    // nothing.
    folders[from].erase(position);
    folders[to].insert(position);
}

void ProjectIndex::AddFolder(std::size_t position, const AttributeFolder& folder)
{
    AttributeType type = AttributeType::Layer;
    // A folder whose type name is unknown is indexed only by GUID, not by path.
    if (AttributeTypeFromName(folder.attributeType, &type))
        foldersByPath_[static_cast<std::size_t>(type)].emplace(folder.path, position);
    foldersByGuid_.emplace(folder.guid, position);
    // The count is the highest position plus one, the figure Fits compares with the project's list
    // of folders.
    folderCount_ = std::max(folderCount_, position + 1);
}

GS::Guid MakeHostGuid(UInt32 serial)
{
    // Bytes not set below stay zero. Equal serials give equal GUIDs, which is why the serials of
    // the default content sit above the ones a run hands out.
    GS::Guid::Bytes bytes{};
    bytes[0] = 'H';
    bytes[1] = 'O';
    bytes[2] = 'S';
    bytes[3] = 'T';
    // Marks the GUID as version 4, in the high four bits of byte 6.
    bytes[6] = 0x40;  // version 4
    // Marks the GUID as the RFC 4122 variant, in the high bits of byte 8.
    bytes[8] = 0x80;  // RFC 4122 variant
    // The serial goes big-endian into bytes 12 to 15: 0x01020304 gives 01, 02, 03, 04.
    bytes[12] = static_cast<UInt8>(serial >> 24);
    bytes[13] = static_cast<UInt8>(serial >> 16);
    bytes[14] = static_cast<UInt8>(serial >> 8);
    bytes[15] = static_cast<UInt8>(serial);
    return GS::Guid(bytes);
}

Project NewProject(Int32 hostVersion, const std::string& libraryFolder)
{
    Project project;
    project.hostVersion = hostVersion;

    // Widths repeat every five pens: pens 1 and 6 are both 0.13.
    static const double widths[] = {0.13, 0.18, 0.25, 0.35, 0.5};
    constexpr int greyCount = 16;
    constexpr int hueCount = 24;
    // Pens 1 to 255: 16 greys, then 239 coloured pens.
    for (int index = 1; index <= 255; ++index) {
        Pen pen;
        pen.index = static_cast<Int16>(index);
        pen.width = widths[(index - 1) % 5];
        if (index <= greyCount) {
            // Value runs from (index − 1) / 15: pen 1 is black and pen 16 is white.
            SetColour(&pen, 0.0, 0.0, static_cast<double>(index - 1) / (greyCount - 1));
        } else {
            // Ten rings of 24 hues: five darkening, then five paling.
            const int step = index - greyCount - 1;
            // Pen 17 is step 0, ring 0 and hue 0, a full red; pen 41 is step 24, ring 1, value
            // 0.85. The last pen, 255, is step 238, ring 9 with saturation 0.2, so that ring holds
            // only 23 pens.
            const int ring = step / hueCount;
            const double hue = (step % hueCount) * (360.0 / hueCount);
            if (ring < 5)
                SetColour(&pen, hue, 1.0, 1.0 - 0.15 * ring);
            else
                SetColour(&pen, hue, 0.8 - 0.15 * (ring - 5), 1.0);
        }
        project.pens.push_back(pen);
    }

    // Every type gets a list, as ReadAttributes gives a loaded project, so lookups by type name
    // find one.
    for (const std::string& type : AttributeTypeNames())
        project.attributes[type];
    Attribute solidFill;
    solidFill.index = 1;
    solidFill.guid = MakeHostGuid(kSolidFillSerial);
    solidFill.name = "Solid Fill";
    FillFields solid;
    // Every bit of every row is set, so the fill covers its area completely.
    solid.bitPattern.fill(0xFF);
    solidFill.fields = solid;
    project.attributes["fills"].push_back(solidFill);
    Attribute solidLine;
    solidLine.index = 1;
    solidLine.guid = MakeHostGuid(kSolidLineSerial);
    solidLine.name = "Solid Line";
    solidLine.fields = LineTypeFields{};
    project.attributes["lineTypes"].push_back(solidLine);

    // The library folder is recorded even when it is empty.
    project.libraries.push_back({libraryFolder, "embedded"});
    return project;
}

namespace {

// The project as JSON, and in `failure` the place of the first value that JSON cannot hold (the
// text is then no JSON).
std::string WriteProject(const Project& project, std::string* failure)
{
    // Members are written in a fixed order: hostVersion, pens, attributes, attributeFolders,
    // classificationSystems, propertyGroups, libraries, libraryParts. Every list is written, even
    // when empty.
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    // Two spaces per level of nesting.
    writer.SetIndent(' ', 2);
    writer.StartObject();

    // A project from a file that does not say stays silent too: the reader takes no version 0.
    if (project.hostVersion != 0) {
        WriteKey(writer, "hostVersion");
        writer.Int(project.hostVersion);
    }

    WriteKey(writer, "pens");
    writer.StartArray();
    for (const Pen& pen : project.pens) {
        writer.StartObject();
        WriteKey(writer, "index");
        writer.Int(pen.index);
        WriteKey(writer, "red");
        writer.Double(pen.red);
        WriteKey(writer, "green");
        writer.Double(pen.green);
        WriteKey(writer, "blue");
        writer.Double(pen.blue);
        WriteKey(writer, "width");
        writer.Double(pen.width);
        WriteMember(writer, "description", pen.description);
        writer.EndObject();
    }
    writer.EndArray();

    WriteKey(writer, "attributes");
    writer.StartObject();
    // Every type name is written, as an empty array when the project has no list for it. The order
    // is that of AttributeTypeNames, not the order of the project's map.
    for (const std::string& type : AttributeTypeNames()) {
        WriteKey(writer, type.c_str());
        writer.StartArray();
        const auto found = project.attributes.find(type);
        if (found != project.attributes.end()) {
            AttributeType attributeType = AttributeType::Layer;
            // type comes from AttributeTypeNames, so the lookup always finds it.
            AttributeTypeFromName(type, &attributeType);
            for (const Attribute& attribute : found->second)
                WriteAttribute(writer, attributeType, attribute);
        }
        writer.EndArray();
    }
    writer.EndObject();

    WriteKey(writer, "attributeFolders");
    writer.StartArray();
    for (const AttributeFolder& folder : project.attributeFolders) {
        writer.StartObject();
        WriteMember(writer, "attributeType", folder.attributeType);
        WriteStringArray(writer, "path", folder.path);
        WriteMember(writer, "guid", folder.guid);
        writer.EndObject();
    }
    writer.EndArray();

    WriteKey(writer, "classificationSystems");
    writer.StartArray();
    for (const ClassificationSystem& system : project.classificationSystems) {
        writer.StartObject();
        WriteMember(writer, "guid", system.guid);
        WriteMember(writer, "name", system.name);
        WriteMember(writer, "description", system.description);
        WriteMember(writer, "source", system.source);
        WriteMember(writer, "editionVersion", system.editionVersion);
        // A date that fails IsValidDate is left out. EditionDate leaves the date as it is when the
        // member is missing.
        if (IsValidDate(system.editionDate))
            WriteMember(writer, "editionDate", DateText(system.editionDate));
        WriteKey(writer, "items");
        writer.StartArray();
        for (const ClassificationItem& item : system.items)
            WriteItem(writer, item);
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();

    WriteKey(writer, "propertyGroups");
    writer.StartArray();
    for (const PropertyGroup& group : project.propertyGroups) {
        writer.StartObject();
        WriteMember(writer, "guid", group.guid);
        WriteMember(writer, "groupType", NameOf(group.groupType));
        WriteMember(writer, "name", group.name);
        WriteMember(writer, "description", group.description);
        WriteKey(writer, "definitions");
        writer.StartArray();
        for (const PropertyDefinition& definition : group.definitions)
            WriteDefinition(writer, definition);
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();

    WriteKey(writer, "libraries");
    writer.StartArray();
    for (const Library& library : project.libraries) {
        writer.StartObject();
        WriteMember(writer, "path", library.path);
        WriteMember(writer, "type", library.type);
        writer.EndObject();
    }
    writer.EndArray();

    WriteKey(writer, "libraryParts");
    writer.StartArray();
    for (const LibraryPart& part : project.libraryParts) {
        writer.StartObject();
        WriteMember(writer, "guid", part.guid);
        WriteMember(writer, "name", part.name);
        WriteMember(writer, "location", part.location);
        WriteKey(writer, "typeID");
        writer.Int(part.typeID);
        writer.EndObject();
    }
    writer.EndArray();

    writer.EndObject();
    *failure = writer.Failure();
    // GetSize gives the length, so the text is not cut at an embedded NUL.
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

std::string ProjectToJson(const Project& project)
{
    std::string failure;
    // The failure is dropped here, so text for a project that JSON cannot fully hold may not
    // parse; SaveProject checks the failure instead.
    return WriteProject(project, &failure);
}

bool IsUnicodeText(const std::string& text)
{
    // The same UTF-8 test the writer and the reader use, for callers that must keep text a project
    // can store.
    return IsUtf8(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

bool LoadProject(const std::string& path, Project* project, std::string* error)
{
    std::string contents;
    std::string reason;
    // error may be null; the reason is then just dropped.
    if (!ReadWholeFile(path, &contents, &reason)) {
        if (error != nullptr)
            *error = reason;
        return false;
    }

    rapidjson::Document document;
    std::string what;
    if (!ParseProjectText(contents, &document, &what)) {
        // For example, "project file p.json is not valid JSON (offset 12: ...)".
        reason = "project file " + path + " " + what;
    } else {
        // Filled aside so that a file that fails halfway leaves the caller's project as it was.
        Project loaded;
        // The reader's errors carry the path and come from its first failed check.
        ProjectReader reader(path);
        if (reader.Read(document, &loaded)) {
            *project = std::move(loaded);
            return true;
        }
        reason = reader.Error();
    }
    if (error != nullptr)
        *error = reason;
    return false;
}

bool SaveProject(const Project& project, const std::string& path, std::string* error)
{
    std::string failure;
    const std::string json = WriteProject(project, &failure);
    // Nothing is written when any value fails, so an existing file at path is left as it was.
    if (!failure.empty()) {
        if (error != nullptr)
            *error = "project file " + path + ": cannot write " + failure;
        return false;
    }
    // The file ends with a newline after the JSON.
    return WriteTextFile(path, json + "\n", "project file", error);
}

}  // namespace hostsim
