// The project file's writer: the project as pretty-printed JSON.
#include "Project.hpp"
#include "AttributeFieldList.hpp"
#include "ProjectFile.hpp"
#include "TextFile.hpp"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace hostsim {

namespace {

using projectfile::IsUtf8;

// A pretty writer that knows the place of each value it writes ("attributes.surfaces[3].textureYSize",
// as the reader names places), so that a value JSON cannot hold (a real that is no finite number,
// text that is not UTF-8) becomes a reason instead of a file that does not parse.
class JsonWriter : public rapidjson::PrettyWriter<rapidjson::StringBuffer> {
    using Base = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

public:
    explicit JsonWriter(rapidjson::StringBuffer& buffer) : Base(buffer) {}

    // The first value that could not be written, as "\"PLACE\" (WHY)"; empty when there was none.
    const std::string& Failure() const { return failure_; }

    // Each of these six passes the base writer's result through Wrote, which counts the value as
    // one element when it sits in an array. The reason text is empty because the base writer is
    // not expected to refuse these values.
    bool Null() { return Wrote(Base::Null(), ""); }
    bool Bool(bool flag) { return Wrote(Base::Bool(flag), ""); }
    bool Int(int number) { return Wrote(Base::Int(number), ""); }
    bool Uint(unsigned number) { return Wrote(Base::Uint(number), ""); }
    bool Int64(int64_t number) { return Wrote(Base::Int64(number), ""); }
    bool Uint64(uint64_t number) { return Wrote(Base::Uint64(number), ""); }
    // The base writer's default flags refuse NaN and infinities and write nothing for them. That
    // refusal is what records "not a finite number" at the value's place.
    bool Double(double number) { return Wrote(Base::Double(number), "not a finite number"); }
    // Text that is not UTF-8 is written empty (this writer's flags cannot validate it).
    bool String(const char* text, rapidjson::SizeType length, bool copy = false)
    {
        // A string that fails the check is written as "" so that the output keeps its shape. The
        // call still returns false, and Wrote records the reason at the string's place.
        const bool isText = IsUtf8(text, length);
        return Wrote(Base::String(isText ? text : "", isText ? length : 0, copy) && isText, "not UTF-8 text");
    }
    bool Key(const char* name, rapidjson::SizeType length, bool copy = false)
    {
        const bool isText = IsUtf8(name, length);
        // The name is stored in the innermost frame so that Where can report it. A name that is
        // not UTF-8 is replaced by "?", so the place stays printable. Keys do not go through Wrote
        // because they are not array elements.
        frames_.back().key.assign(isText ? name : "?", isText ? length : 1);
        if (!isText && failure_.empty())
            failure_ = "\"" + Where() + "\" (a member name that is not UTF-8 text)";
        return Base::Key(isText ? name : "?", isText ? length : 1, copy) && isText;
    }
    bool Key(const char* name) { return Key(name, static_cast<rapidjson::SizeType>(std::strlen(name))); }
    bool StartObject()
    {
        // The frame is pushed before any key or element arrives, so that Where sees the new level
        // while its members are written.
        frames_.push_back({false, 0, {}});
        return Base::StartObject();
    }
    bool EndObject(rapidjson::SizeType count = 0)
    {
        // The frame is popped before Wrote, so the finished object counts as one element of the
        // array around it. A failure in closing is reported at the enclosing place.
        frames_.pop_back();
        return Wrote(Base::EndObject(count), "");
    }
    bool StartArray()
    {
        // An array frame starts with count 0, so the first element is reported as "[0]".
        frames_.push_back({true, 0, {}});
        return Base::StartArray();
    }
    bool EndArray(rapidjson::SizeType count = 0)
    {
        // As with EndObject, the pop comes first so that the whole array counts once in its parent
        // array.
        frames_.pop_back();
        return Wrote(Base::EndArray(count), "");
    }

private:
    struct Frame {
        bool array = false;
        // This is the index of the element now being written, because Wrote raises it only after
        // each element ends.
        std::size_t count = 0;  // the elements of an array written so far
        std::string key;        // the member of an object being written
    };

    // Where joins the frames from outermost to innermost. Take an object frame with key
    // "attributes", an object frame with key "surfaces", an array frame with count 3 and an object
    // frame with key "textureYSize". These give "attributes.surfaces[3].textureYSize".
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
        // Only the first failure is kept, so a later one cannot hide the place where the output
        // first stopped being JSON.
        if (!written && failure_.empty())
            failure_ = "\"" + Where() + "\" (" + why + ")";
        // The count rises even for a value that failed. The indexes of later elements then still
        // match their positions in the project's vectors.
        if (!frames_.empty() && frames_.back().array)
            ++frames_.back().count;
        return written;
    }

    std::vector<Frame> frames_;
    std::string failure_;
};

void WriteString(JsonWriter& writer, const std::string& text)
{
    // The length is cast to the writer's SizeType, and text.data() is passed with that explicit
    // length.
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
    // A guid is written as the UTF-8 form of its ToUniString text.
    WriteMember(writer, key, guid.ToUniString().ToUtf8());
}

void WriteStringArray(JsonWriter& writer, const char* key, const std::vector<std::string>& texts)
{
    WriteKey(writer, key);
    writer.StartArray();
    for (const std::string& text : texts)
        WriteString(writer, text);
    writer.EndArray();
}

// Writes the members of typeData into the object being written. A member that the object
// already wrote is left out, so the file never holds a key twice.
template <typename IsWritten>
void WriteOtherMembers(JsonWriter& writer, const std::string& otherMembers, IsWritten isWritten)
{
    // otherMembers is text. It is parsed into a DOM here, with kDeepestProjectNesting passed to
    // ParseJson, and then replayed through the writer.
    rapidjson::Document document;
    projectfile::JsonStop stop = projectfile::JsonStop::None;
    // If parsing reports an error, or the top value is not an object, nothing is added. The
    // enclosing object stays valid, with only its known members.
    if (projectfile::ParseJson(otherMembers.data(), otherMembers.size(), kDeepestProjectNesting, &document, &stop)
            .IsError() ||
        !document.IsObject())
        return;
    for (const auto& member : document.GetObject()) {
        // isWritten names the members this writer has already emitted for the object. Skipping
        // them means a known member in otherMembers cannot repeat a key.
        if (isWritten(member.name.GetString()))
            continue;
        writer.Key(member.name.GetString(), member.name.GetStringLength());
        // Accept is templated on the handler type, so it calls JsonWriter's own String, Key,
        // Double and Start/End methods. Nested values are checked for UTF-8 and finiteness, and
        // their places are tracked like the rest.
        member.value.Accept(writer);
    }
}

// The function recurses into children, so each level of the classification tree adds one object
// and one array to the frames. "children" is written even when empty.
void WriteItem(JsonWriter& writer, const ClassificationItem& item)
{
    writer.StartObject();
    WriteMember(writer, "guid", item.guid);
    WriteMember(writer, "id", item.id);
    WriteMember(writer, "name", item.name);
    WriteMember(writer, "description", item.description);
    WriteKey(writer, "children");
    writer.StartArray();
    for (const ClassificationItem& child : item.children)
        WriteItem(writer, child);
    writer.EndArray();
    writer.EndObject();
}

// Only the bare value is written here. Each caller writes the type name as a separate member, so a
// guid string can be told apart from ordinary text.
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
    // "default" appears only when defaultValue holds a value. Otherwise the member is left out,
    // not written as null.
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
        // "keyType" follows "key", so the reader finds the name of the variant type next to its
        // bare value.
        WriteMember(writer, "keyType", NameOf(value.key.type));
        WriteMember(writer, "display", value.display);
        if (value.nonLocalized)
            WriteMember(writer, "nonLocalized", *value.nonLocalized);
        writer.EndObject();
    }
    writer.EndArray();
    // The unknown members come last, after every known member, so that IsDefinitionMember can
    // filter out the names written above.
    WriteOtherMembers(writer, definition.otherMembers, projectfile::IsDefinitionMember);
    writer.EndObject();
}

void WriteFlag(JsonWriter& writer, const char* key, bool flag)
{
    WriteKey(writer, key);
    writer.Bool(flag);
}

// A whole-number field counts as set when it is not zero. WrittenWhenSet fields with the value 0
// are left out of the file.
bool IsSet(Int64 number)
{
    return number != 0;
}

// A vector field counts as set when it has at least one item. An empty one is left out, not
// written as [].
template <typename Item>
bool IsSet(const std::vector<Item>& items)
{
    return !items.empty();
}

// Writes each field of AttributeFields.def as a member of the object being written.
class FieldWriter {
public:
    explicit FieldWriter(JsonWriter& writer) : writer_(writer) {}

    // The overloads are chosen by tag: WrittenAlways writes the member name and then picks a Value
    // overload by the field's kind. It returns true to VisitFields.
    template <typename Kind, typename Field>
    bool operator()(Kind kind, const char* member, const Field& field, WrittenAlways)
    {
        WriteKey(writer_, member);
        Value(kind, field);
        return true;
    }

    template <typename Kind, typename Field>
    bool operator()(Kind kind, const char* member, const Field& field, WrittenWhenSet)
    {
        // When the field is not set, this returns true without writing anything. Otherwise it
        // defers to the WrittenAlways overload.
        return !IsSet(field) || (*this)(kind, member, field, WrittenAlways{});
    }

private:
    void Value(fieldkind::Flag, bool flag) { writer_.Bool(flag); }
    void Value(fieldkind::Whole, Int64 number) { writer_.Int64(number); }
    // An index is written as a plain whole number. The attribute type it refers to lives only in
    // the tag and is not written to the file.
    template <AttributeType type>
    void Value(fieldkind::IndexOf<type>, Int32 index)
    {
        Value(fieldkind::Whole{}, index);
    }
    template <AttributeType type>
    void Value(fieldkind::IndexOrNone<type>, Int32 index)
    {
        Value(fieldkind::Whole{}, index);
    }
    void Value(fieldkind::Real, double number) { writer_.Double(number); }
    void Value(fieldkind::Text, const std::string& text) { WriteString(writer_, text); }
    // A colour is written as a three-element array of reals. A non-finite component is reported
    // with its index, such as "...[1]" for green.
    void Value(fieldkind::Rgb, const Colour& colour)
    {
        writer_.StartArray();
        writer_.Double(colour.red);
        writer_.Double(colour.green);
        writer_.Double(colour.blue);
        writer_.EndArray();
    }
    void Value(fieldkind::XY, const Point& point)
    {
        writer_.StartArray();
        writer_.Double(point.x);
        writer_.Double(point.y);
        writer_.EndArray();
    }
    // Each point becomes its own [x, y] array, so points nest one level deeper than a single XY.
    void Value(fieldkind::Points, const std::vector<Point>& points)
    {
        writer_.StartArray();
        for (const Point& point : points)
            Value(fieldkind::XY{}, point);
        writer_.EndArray();
    }
    // The eight rows are written as eight unsigned numbers, in order.
    void Value(fieldkind::BitPattern, const std::array<UInt8, 8>& rows)
    {
        writer_.StartArray();
        for (UInt8 row : rows)
            writer_.Uint(row);
        writer_.EndArray();
    }
    void Value(fieldkind::Parts, const std::vector<double>& parts)
    {
        writer_.StartArray();
        for (double part : parts)
            writer_.Double(part);
        writer_.EndArray();
    }
    // Each record becomes an object whose members are the record's own fields, written by this
    // same FieldWriter. Nested records therefore follow the same always/when-set rules.
    template <typename Record>
    void Value(fieldkind::Records, const std::vector<Record>& records)
    {
        writer_.StartArray();
        for (const Record& record : records) {
            writer_.StartObject();
            VisitFields(record, *this);
            writer_.EndObject();
        }
        writer_.EndArray();
    }
    // Arcs are ProfileArc records and reuse the Records path.
    void Value(fieldkind::ContourArcs, const std::vector<ProfileArc>& arcs) { Value(fieldkind::Records{}, arcs); }
    void Value(fieldkind::ContourEnds, const std::vector<Int32>& ends)
    {
        writer_.StartArray();
        for (const Int32 end : ends)
            writer_.Int(end);
        writer_.EndArray();
    }

    JsonWriter& writer_;
};

// The members are written in this order: the fixed header members, then the fields of the
// attribute's type, then classifications and property values, then the unknown members.
// IsAttributeMember must cover every name written before them.
void WriteAttribute(JsonWriter& writer, AttributeType type, const Attribute& attribute)
{
    writer.StartObject();
    WriteKey(writer, "index");
    writer.Int(attribute.index);
    WriteMember(writer, "guid", attribute.guid);
    WriteMember(writer, "name", attribute.name);
    WriteStringArray(writer, "folder", attribute.folder);
    WriteKey(writer, "modiTime");
    writer.Uint64(attribute.modiTime);
    // Written only when set, so that files of attributes without them stay as they were.
    if (attribute.headerFlags != 0) {
        WriteKey(writer, "headerFlags");
        writer.Uint(attribute.headerFlags);
    }
    // This member is written only when true. A false value is left out, not written.
    if (attribute.definitionUnreadable)
        WriteFlag(writer, "definitionUnreadable", true);
    // WithFieldsOf calls the lambda with a tag whose ::type names the field set for this attribute
    // type. VisitFields then hands each field of that set to a FieldWriter.
    WithFieldsOf(type, [&](auto fieldsType) {
        return VisitFields(FieldsOf<typename decltype(fieldsType)::type>(attribute), FieldWriter(writer));
    });
    // Both lists are left out entirely when empty.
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
    // The lambda captures type, because which member names count as already written depends on the
    // attribute type.
    WriteOtherMembers(writer, attribute.otherMembers,
                      [type](const char* name) { return projectfile::IsAttributeMember(type, name); });
    writer.EndObject();
}

// The project as JSON, and in `failure` the place of the first value that JSON cannot hold (the
// text is then no JSON).
std::string WriteProject(const Project& project, std::string* failure)
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    // The output uses two-space indentation.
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
    // Every name in AttributeTypeNames gets an array, and it is empty when the project holds no
    // attributes of that type. This keeps the set of members the same from file to file.
    for (const std::string& type : AttributeTypeNames()) {
        WriteKey(writer, type.c_str());
        writer.StartArray();
        const auto found = project.attributes.find(type);
        if (found != project.attributes.end()) {
            AttributeType attributeType = AttributeType::Layer;
            // The result of AttributeTypeFromName is not checked. Layer is the value it starts
            // from.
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
        // "editionDate" is written only when IsValidDate accepts the date, so an unset date leaves
        // no member.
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
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

// The failure text is dropped here. Callers get the text as written, even when it is not valid
// JSON.
std::string ProjectToJson(const Project& project)
{
    std::string failure;
    return WriteProject(project, &failure);
}

// Nothing is written to disk when any value failed. For a pen at index 2 with a NaN width, error
// becomes "project file PATH: cannot write \"pens[2].width\" (not a finite number)". error may be
// null.
bool SaveProject(const Project& project, const std::string& path, std::string* error)
{
    std::string failure;
    const std::string json = WriteProject(project, &failure);
    if (!failure.empty()) {
        if (error != nullptr)
            *error = "project file " + path + ": cannot write " + failure;
        return false;
    }
    // The file gets a trailing newline after the JSON text.
    return WriteTextFile(path, json + "\n", "project file", error);
}

}  // namespace hostsim
