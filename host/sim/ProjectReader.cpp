// The project file's reader: parses the file, refusing what the host could not have saved, and
// reads it into a project.
#include "Project.hpp"
#include "AttributeFieldList.hpp"
#include "ProjectFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace hostsim {

namespace {

using JsonValue = rapidjson::Value;
using projectfile::Element;
using projectfile::Member;

// Loads a project from a JSON file in three stages. ReadWholeFile reads the bytes of a regular
// file only. ParseProjectText turns the bytes into a rapidjson document, refusing a partial
// byte-order mark, NUL bytes, nesting deeper than kMaxNesting and lone surrogates.
// ProjectReader::Read then copies the document into a Project section by section, stopping at the
// first failure, and afterwards checks attribute references, folder paths and GUID uniqueness
// across the finished project. Each failure becomes one message built from a place path (made by
// Member and Element) and what is wrong there, prefixed by "project file PATH".
constexpr int kMaxNesting = kDeepestProjectNesting;

// Text of the file as a reason quotes it: control characters as JSON escapes them, so that the
// reason stays on one line whatever a name holds.
std::string OneLine(const std::string& text)
{
    std::string shown;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x20) {
            shown += c;
            continue;
        }
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(c)));
        shown += escape;
    }
    return shown;
}

// EnumerationValues uses this to limit an enumeration key to one of these three value types; Real
// and Boolean keys are refused.
bool IsEnumerationKeyType(PropertyValueType type)
{
    return type == PropertyValueType::Guid || type == PropertyValueType::String || type == PropertyValueType::Integer;
}

// Everything of a JSON object except the named members, as compact JSON text.
template <typename IsKnown>
std::string ExtraMembers(const JsonValue& object, IsKnown isKnown)
{
    // The writer always emits an object, so the result is JSON object text even when every member
    // is known; in that case it is {}.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& member : object.GetObject()) {
        // isKnown is given the member name as a C string and decides which members the project
        // already reads through its own fields.
        if (isKnown(member.name.GetString()))
            continue;
        writer.Key(member.name.GetString(), member.name.GetStringLength());
        // Accept writes the value with all of its nesting, so an unknown member keeps its whole
        // subtree.
        member.value.Accept(writer);
    }
    writer.EndObject();
    return buffer.GetString();
}

// Parses a project file's text into `document`, or answers false with what is wrong, to follow
// "project file PATH ". Refused as well: what the parser would let pass although the file could not
// be written back as it reads.
bool ParseProjectText(const std::string& text, rapidjson::Document* document, std::string* what)
{
    // Returns false, so each refusal below can be returned directly; the text is meant to follow
    // "project file PATH ".
    const auto invalid = [what](std::size_t offset, const std::string& why) {
        *what = "is not valid JSON (offset " + std::to_string(offset) + ": " + why + ")";
        return false;
    };
    // A whole byte-order mark is skipped here; any other byte of one is where no JSON may be.
    const std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Reached when the text starts with 0xEF but not with the whole three-byte mark, for example a
    // file of only EF BB. Such a text is refused at offset 0 instead of being handed to the
    // parser.
    if (start == 0 && !text.empty() && text[0] == '\xEF')
        return invalid(0, "an incomplete byte-order mark");
    // The parser takes a NUL byte for the end of the text and would never see what follows it.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos)
        return invalid(nul, "a NUL byte");
    // ParseJson sets this to say why it stopped, in cases where rapidjson's own error code alone
    // would not tell.
    projectfile::JsonStop stop = projectfile::JsonStop::None;
    const rapidjson::ParseResult result =
        projectfile::ParseJson(text.data() + start, text.size() - start, kMaxNesting, document, &stop);
    // On success the document holds the parsed tree, and what is left untouched.
    if (!result.IsError())
        return true;
    rapidjson::ParseErrorCode code = result.Code();
    // A document that is too deep gets its own wording without the "is not valid JSON" frame. A
    // lone surrogate gets a specific reason. NumberTooBig swaps the code so that rapidjson's own
    // text for too large a number is shown.
    switch (stop) {
        case projectfile::JsonStop::TooDeep:
            *what = "nests arrays and objects more than " + std::to_string(kMaxNesting) + " deep";
            return false;
        case projectfile::JsonStop::LoneSurrogate:
            return invalid(result.Offset(), "a string holds half of a surrogate pair");
        case projectfile::JsonStop::NumberTooBig: code = rapidjson::kParseErrorNumberTooBig; break;
        case projectfile::JsonStop::None: break;
    }
    // The English message of rapidjson ends with a full stop. That stop is dropped so the message
    // sits inside the closing parenthesis that invalid adds.
    std::string message = rapidjson::GetParseError_En(code);
    if (!message.empty() && message.back() == '.')
        message.pop_back();
    return invalid(result.Offset(), message);
}

// Reads the parsed document into a project. Every accessor checks the value's type first: the
// file is outside input, and a wrong type must become a reason, not an assertion.
class ProjectReader {
public:
    // path_ is used only as the prefix of failure messages.
    explicit ProjectReader(const std::string& path) : path_(path) {}

    // Holds the message of the failure that stopped Read; it stays empty while nothing has failed.
    const std::string& Error() const { return error_; }

    bool Read(const JsonValue& root, Project* project)
    {
        // Every later lookup uses FindMember on root, which needs an object, so this check must
        // come first.
        if (!root.IsObject())
            return FailTop("the top level must be a JSON object");
        Int64 hostVersion = 0;
        // hostVersion is not required: a file without it gives 0, although a value that is present
        // must be from 1 to the largest Int32.
        if (!Integer(root, "hostVersion", "", 1, std::numeric_limits<Int32>::max(), false, &hostVersion))
            return false;
        project->hostVersion = static_cast<Int32>(hostVersion);
        // Sections are read in this order, and && stops at the first one that fails. The three
        // checks come last because they need the whole project, for example an attribute that
        // names one of a type read later.
        return ReadPens(root, project) && ReadAttributes(root, project) && ReadAttributeFolders(root, project) &&
               ReadClassificationSystems(root, project) && ReadPropertyGroups(root, project) &&
               ReadLibraries(root, project) && ReadLibraryParts(root, project) && CheckReferences(*project) &&
               CheckFolders(*project) && CheckGuids(*project);
    }

private:
    // Every failure message passes through here, so each starts with "project file " and the path.
    bool FailTop(const std::string& what)
    {
        error_ = "project file " + path_ + ": " + what;
        return false;
    }

    // The place is wrapped in double quotes before what is wrong with it.
    bool Fail(const std::string& where, const std::string& what) { return FailTop("\"" + where + "\" " + what); }

    // Answers the array member, or null when it is missing.
    bool Array(const JsonValue& object, const char* name, const std::string& where, const JsonValue** array)
    {
        *array = nullptr;
        // A missing member is not an error here: the caller gets true with a null array and treats
        // it as having no elements.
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
        // Written as || so the false that Fail returns becomes the answer when the value is not an
        // object.
        return value.IsObject() || Fail(where, "must be an object");
    }

    bool Text(const JsonValue& object, const char* name, const std::string& where, bool required, std::string* text)
    {
        const auto found = object.FindMember(name);
        // A missing member that is not required leaves text unchanged, so callers keep whatever
        // default it held.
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
        // IsInt64 is false for a number written with a fraction or exponent, such as 2.0, and for
        // a whole number above the Int64 range, so both are refused like out-of-range values. For
        // example, with minimum 1 a value of 0 gets "must be a whole number from 1 to ...".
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
        // IsUint64 is false for negative numbers and for numbers with a fraction, so -1 and 1.5
        // are refused.
        if (!found->value.IsUint64())
            return Fail(Member(where, name),
                        "must be a whole number from 0 to " + std::to_string(std::numeric_limits<UInt64>::max()));
        *number = found->value.GetUint64();
        return true;
    }

    bool Fraction(const JsonValue& object, const char* name, const std::string& where, double* number)
    {
        const auto found = object.FindMember(name);
        if (found == object.MemberEnd())
            return true;
        // Any JSON number is accepted, and whole numbers are converted with GetDouble. No range is
        // imposed.
        if (!found->value.IsNumber())
            return Fail(Member(where, name), "must be a number");
        *number = found->value.GetDouble();
        return true;
    }

    bool Identifier(const JsonValue& object, const std::string& where, GS::Guid* guid)
    {
        // Unlike most members, the guid member is always required.
        const std::string member = Member(where, "guid");
        const auto found = object.FindMember("guid");
        if (found == object.MemberEnd())
            return Fail(member, "is missing");
        // Only a string of exactly 36 characters is handed to GS::Guid; anything else clears the
        // GUID. A read is accepted only if the result is not null, whatever the constructor made
        // of the text.
        if (found->value.IsString() && found->value.GetStringLength() == 36)
            *guid = GS::Guid(found->value.GetString());
        else
            guid->Clear();
        return !guid->IsNull() || Fail(member, "must be a GUID (36 hexadecimal digits and hyphens, not all zero)");
    }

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
        // Text refuses a missing member only when it is required; an optional missing member
        // returns true with text still empty.
        std::string text;
        if (!Text(object, name, where, required, &text))
            return false;
        // The HasMember check keeps a missing optional member from being looked up as an empty
        // name; value then keeps the default the caller gave it.
        if (object.HasMember(name) && !FromName(text, value))
            return Fail(Member(where, name), "must be " + projectfile::NameList<Enumeration>());
        return true;
    }

    bool GuidText(const JsonValue& value, const std::string& where, GS::Guid* guid)
    {
        // The same test as Identifier, for a bare array element or value rather than a guid
        // member; a non-string or wrong length ends in the null check and is refused.
        if (value.IsString() && value.GetStringLength() == 36)
            *guid = GS::Guid(value.GetString());
        else
            guid->Clear();
        return !guid->IsNull() || Fail(where, "must be a GUID (36 hexadecimal digits and hyphens, not all zero)");
    }

    bool Variant(const JsonValue& value, PropertyValueType type, const std::string& where, PropertyVariant* variant)
    {
        // The type is stored even when the value is then refused; callers discard the variant on
        // failure.
        variant->type = type;
        switch (type) {
            case PropertyValueType::Integer:
                // IsInt is false for anything outside Int32 and for numbers with a fraction, so
                // 3000000000 and 1.0 are both refused for an integer value.
                if (!value.IsInt())
                    return Fail(where, "must be a whole number from " +
                                           std::to_string(std::numeric_limits<Int32>::min()) + " to " +
                                           std::to_string(std::numeric_limits<Int32>::max()));
                variant->integer = value.GetInt();
                return true;
            case PropertyValueType::Real:
                // A real value accepts any JSON number, including whole ones such as 2.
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
        return false;
    }

    bool DefaultValue(const JsonValue& object, const std::string& where, std::optional<PropertyVariant>* value)
    {
        // The default is optional. If present, it must be an object with a required type and a
        // required value.
        const auto found = object.FindMember("default");
        if (found == object.MemberEnd())
            return true;
        const std::string defaultWhere = Member(where, "default");
        PropertyValueType type = PropertyValueType::String;
        // type is read first because the value must be read as that type. For example, a value of
        // 5 is refused when type names a string.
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

    bool Guids(const JsonValue& object, const char* name, const std::string& where, std::vector<GS::Guid>* guids)
    {
        const JsonValue* array = nullptr;
        if (!Array(object, name, where, &array))
            return false;
        // A missing member gives no GUIDs. Elements are appended in file order with no check for
        // repeats.
        for (rapidjson::SizeType i = 0; array != nullptr && i < array->Size(); ++i) {
            GS::Guid guid;
            // Each element must be GUID text on its own; its place carries the element's index for
            // the message.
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
                           // keyType is required for each value, even though the definition also
                           // has a valueType.
                           if (!Named(valueObject, "keyType", valueWhere, true, &keyType))
                               return false;
                           if (!IsEnumerationKeyType(keyType))
                               return Fail(Member(valueWhere, "keyType"), "must be guid, string or integer");
                           // The key is required and is read as the keyType just checked, so a
                           // guid key must be GUID text and an integer key must fit Int32.
                           const auto key = valueObject.FindMember("key");
                           if (key == valueObject.MemberEnd())
                               return Fail(Member(valueWhere, "key"), "is missing");
                           std::string nonLocalized;
                           if (!Variant(key->value, keyType, Member(valueWhere, "key"), &value.key) ||
                               !Text(valueObject, "display", valueWhere, false, &value.display) ||
                               !Text(valueObject, "nonLocalized", valueWhere, false, &nonLocalized))
                               return false;
                           // nonLocalized is stored only when the member is present, so a missing
                           // one stays as PropertyEnumerationValue starts it rather than becoming
                           // an empty string.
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
        // An absent editionDate leaves date as it is. A present one must be accepted by
        // DateFromText, or the message shows the expected form.
        return !object.HasMember("editionDate") || DateFromText(text, date) ||
               Fail(Member(where, "editionDate"), "must be a date (YYYY-MM-DD)");
    }

    bool Texts(const JsonValue& object, const char* name, const std::string& where, std::vector<std::string>* texts)
    {
        const JsonValue* array = nullptr;
        if (!Array(object, name, where, &array))
            return false;
        // Unlike Guids and Numbers, which append, this replaces the whole list; a missing member
        // leaves it empty.
        texts->clear();
        if (array == nullptr)
            return true;
        for (rapidjson::SizeType i = 0; i < array->Size(); ++i) {
            const JsonValue& text = (*array)[i];
            // Every element must be a string; a number in the list is refused with the element's
            // own place.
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
            // The place names the element by index, so a failure inside the third pen is reported
            // at that element's place.
            const std::string elementWhere = Element(Member(where, name), i);
            // The element is checked to be an object before read sees it, so each read callback
            // may call FindMember straight away.
            if (!Object((*array)[i], elementWhere) || !read((*array)[i], elementWhere))
                return false;
        }
        return true;
    }

    bool ReadPens(const JsonValue& root, Project* project)
    {
        // Indexes already taken, so a second pen with the same index is refused.
        std::set<Int64> indexes;
        return Objects(root, "pens", "", [&](const JsonValue& object, const std::string& where) {
            Pen pen;
            Int64 index = 0;
            // The index is required and must be from 1 to the largest Int16. Colour parts, width
            // and description are optional and keep Pen's defaults when missing; no range is
            // checked on them.
            if (!Integer(object, "index", where, 1, std::numeric_limits<Int16>::max(), true, &index) ||
                !Fraction(object, "red", where, &pen.red) || !Fraction(object, "green", where, &pen.green) ||
                !Fraction(object, "blue", where, &pen.blue) || !Fraction(object, "width", where, &pen.width) ||
                !Text(object, "description", where, false, &pen.description))
                return false;
            // For example, two pens with index 3: the second one fails with "repeats pen 3".
            if (!indexes.insert(index).second)
                return Fail(Member(where, "index"), "repeats pen " + std::to_string(index));
            // The cast is safe because the range check above kept the index within Int16.
            pen.index = static_cast<Int16>(index);
            project->pens.push_back(std::move(pen));
            return true;
        });
    }

    // A layer's own bits belong to its fields, which the host writes in their stead.
    bool HeaderFlags(const JsonValue& object, const std::string& where, AttributeType type, GSFlags* flags)
    {
        // Starting from the current flags means a missing headerFlags keeps them.
        Int64 read = *flags;
        if (!Integer(object, "headerFlags", where, 0, std::numeric_limits<GSFlags>::max(), false, &read))
            return false;
        // For a layer, any bit of kLayerFieldFlags set in headerFlags is refused, because the
        // layer's own fields carry those bits.
        if (type == AttributeType::Layer && (read & kLayerFieldFlags) != 0)
            return Fail(Member(where, "headerFlags"), "holds a bit that \"hidden\", \"locked\" or \"wireframe\" gives");
        *flags = static_cast<GSFlags>(read);
        return true;
    }

    // An array member of numbers; a missing one leaves `numbers` empty.
    bool Numbers(const JsonValue& object, const char* name, const std::string& where, std::vector<double>* numbers)
    {
        const JsonValue* array = nullptr;
        if (!Array(object, name, where, &array))
            return false;
        // Numbers are appended to whatever numbers already holds; a missing member adds nothing.
        for (rapidjson::SizeType i = 0; array != nullptr && i < array->Size(); ++i) {
            if (!(*array)[i].IsNumber())
                return Fail(Element(Member(where, name), i), "must be a number");
            numbers->push_back((*array)[i].GetDouble());
        }
        return true;
    }

    // An [x, y] pair.
    bool PointValue(const JsonValue& value, const std::string& where, Point* point)
    {
        // Exactly two elements, both numbers. [1, 2, 3] or ["1", 2] get the same message.
        if (!value.IsArray() || value.Size() != 2 || !value[0].IsNumber() || !value[1].IsNumber())
            return Fail(where, "must hold 2 numbers: x and y");
        *point = {value[0].GetDouble(), value[1].GetDouble()};
        return true;
    }

    // ---- The fields of AttributeFields.def; a missing member leaves its field as it is ----

    template <typename Record>
    bool ReadRecord(const JsonValue& in, const std::string& at, Record* record)
    {
        // VisitFields hands the lambda each field of the record with its kind and member name. The
        // record itself is passed on as well, so kinds that depend on fields read before them can
        // look at those fields. The result is whatever VisitFields makes of the answers.
        return VisitFields(*record, [&](auto kind, const char* member, auto& field, auto) {
            return ReadField(kind, in, member, at, &field, *record);
        });
    }

    // The kinds that need nothing of the record around them.
    template <typename Kind, typename Field, typename Record>
    bool ReadField(Kind kind, const JsonValue& in, const char* name, const std::string& at, Field* field, const Record&)
    {
        // Overload resolution on the kind's tag type picks the Read below. The ContourArcs and
        // ContourEnds ReadField overloads are not templates and take a ProfileHatch, so they win
        // for those kinds.
        return Read(kind, in, name, at, field);
    }

    bool Read(fieldkind::Flag, const JsonValue& in, const char* name, const std::string& at, bool* flag)
    {
        return Flag(in, name, at, flag);
    }

    template <typename Number>
    bool Read(fieldkind::Whole, const JsonValue& in, const char* name, const std::string& at, Number* number)
    {
        // Limits the field to at most 32 bits, so that both its minimum and maximum, including
        // UInt32's, fit the Int64 range check.
        static_assert(std::is_integral_v<Number> && sizeof(Number) <= sizeof(Int32), "its range must fit in Int64");
        // Preloading the field's value means a missing member keeps it. The range comes from the
        // field's own type, so a UInt8 field admits 0 to 255 and an Int16 field admits -32768 to
        // 32767.
        Int64 read = *number;
        if (!Integer(in, name, at, std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max(), false,
                     &read))
            return false;
        *number = static_cast<Number>(read);
        return true;
    }

    // Whether the attribute named is there is checked once the whole project is read.
    template <AttributeType type>
    bool Read(fieldkind::IndexOf<type>, const JsonValue& in, const char* name, const std::string& at, Int32* index)
    {
        // Read here as any Int32. CheckReferences later refuses an index that no attribute of the
        // type has.
        return Read(fieldkind::Whole{}, in, name, at, index);
    }

    template <AttributeType type>
    bool Read(fieldkind::IndexOrNone<type>, const JsonValue& in, const char* name, const std::string& at, Int32* index)
    {
        // Read exactly like IndexOf. Whether 0 is let through is decided later, in
        // CheckReferences, by the reference's optional flag.
        return Read(fieldkind::Whole{}, in, name, at, index);
    }

    bool Read(fieldkind::Real, const JsonValue& in, const char* name, const std::string& at, double* number)
    {
        return Fraction(in, name, at, number);
    }

    bool Read(fieldkind::Text, const JsonValue& in, const char* name, const std::string& at, std::string* text)
    {
        return Text(in, name, at, false, text);
    }

    bool Read(fieldkind::Rgb, const JsonValue& in, const char* name, const std::string& at, Colour* colour)
    {
        std::vector<double> parts;
        if (!Numbers(in, name, at, &parts))
            return false;
        // A member that is present must hold exactly three numbers, so [1, 0] is refused. No range
        // is checked on the components.
        if (in.HasMember(name) && parts.size() != 3)
            return Fail(Member(at, name), "must hold 3 numbers: red, green and blue");
        // Only a present, three-number member replaces the colour; a missing one leaves it as it
        // was.
        if (parts.size() == 3)
            *colour = {parts[0], parts[1], parts[2]};
        return true;
    }

    bool Read(fieldkind::XY, const JsonValue& in, const char* name, const std::string& at, Point* point)
    {
        const auto found = in.FindMember(name);
        // A missing member leaves the point as it was.
        return found == in.MemberEnd() || PointValue(found->value, Member(at, name), point);
    }

    bool Read(fieldkind::Points, const JsonValue& in, const char* name, const std::string& at,
              std::vector<Point>* points)
    {
        const auto found = in.FindMember(name);
        if (found == in.MemberEnd())
            return true;
        if (!found->value.IsArray())
            return Fail(Member(at, name), "must be an array of [x, y] points");
        // Points are appended after any already in the vector. A bad point is reported at the
        // member's place, not at its index.
        for (const JsonValue& point : found->value.GetArray()) {
            points->emplace_back();
            if (!PointValue(point, Member(at, name), &points->back()))
                return false;
        }
        return true;
    }

    bool Read(fieldkind::BitPattern, const JsonValue& in, const char* name, const std::string& at,
              std::array<UInt8, 8>* pattern)
    {
        std::vector<double> rows;
        if (!Numbers(in, name, at, &rows))
            return false;
        // The count is compared with the pattern's eight rows. A missing member leaves the pattern
        // as it was, while a present member must fill every row.
        if (in.HasMember(name) && rows.size() != pattern->size())
            return Fail(Member(at, name), "must hold 8 numbers from 0 to 255");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Each row must be whole and from 0 to 255, so 12.5, -1 and 256 are all refused before
            // the cast to UInt8.
            if (rows[i] < 0 || rows[i] > 255 || rows[i] != std::floor(rows[i]))
                return Fail(Member(at, name), "must hold 8 numbers from 0 to 255");
            (*pattern)[i] = static_cast<UInt8>(rows[i]);
        }
        return true;
    }

    bool Read(fieldkind::Parts, const JsonValue& in, const char* name, const std::string& at,
              std::vector<double>* parts)
    {
        if (!Numbers(in, name, at, parts))
            return false;
        // The count of parts is capped at the largest Int16, 32767.
        if (parts->size() > static_cast<std::size_t>(std::numeric_limits<Int16>::max()))
            return Fail(Member(at, name), "has more parts than a fill line can hold");
        return true;
    }

    template <typename Record>
    bool Read(fieldkind::Records, const JsonValue& in, const char* name, const std::string& at,
              std::vector<Record>* records)
    {
        // Records of this kind need no check beyond their own fields.
        return ReadRecords(in, name, at, records, [](const Record&, const std::string&) { return true; });
    }

    // Each element of the array member, which must be an object, as a record that
    // `check(record, where)` accepts.
    template <typename Record, typename Check>
    bool ReadRecords(const JsonValue& in, const char* name, const std::string& at, std::vector<Record>* records,
                     Check check)
    {
        return Objects(in, name, at, [&](const JsonValue& object, const std::string& where) {
            // Each element starts from a default Record, so a field missing from the file takes
            // its default, not the previous element's value.
            Record record;
            if (!ReadRecord(object, where, &record) || !check(record, where))
                return false;
            records->push_back(std::move(record));
            return true;
        });
    }

    // Arcs and contour ends name vertices of the hatch's contour, which is read before them.
    bool ReadField(fieldkind::ContourArcs, const JsonValue& in, const char* name, const std::string& at,
                   std::vector<ProfileArc>* arcs, const ProfileHatch& hatch)
    {
        const auto vertex = [&](Int32 number) {
            // Vertex numbers count from 1. A contour of 4 vertices admits 1 to 4, so an arc with
            // begin 0 or end 5 is refused.
            return number >= 1 && static_cast<std::size_t>(number) <= hatch.contour.size();
        };
        return ReadRecords(in, name, at, arcs, [&](const ProfileArc& arc, const std::string& where) {
            return (vertex(arc.begin) && vertex(arc.end)) || Fail(where, "must join two vertices of the contour");
        });
    }

    bool ReadField(fieldkind::ContourEnds, const JsonValue& in, const char* name, const std::string& at,
                   std::vector<Int32>* ends, const ProfileHatch& hatch)
    {
        std::vector<double> numbers;
        if (!Numbers(in, name, at, &numbers))
            return false;
        for (const double end : numbers) {
            // Each end must be a whole vertex number within the contour read earlier. For a
            // contour of 3 vertices, 2.5, 0 and 4 are refused.
            if (end != std::floor(end) || end < 1.0 || end > static_cast<double>(hatch.contour.size()))
                return Fail(Member(at, name), "must hold vertex numbers of the contour");
            ends->push_back(static_cast<Int32>(end));
        }
        return true;
    }

    bool Fields(const JsonValue& in, const std::string& at, AttributeType type, AttributeFields* fields)
    {
        // WithFieldsOf chooses the record type that belongs to the attribute type. A fresh record
        // of that type is read and then stored, so members missing from the file take that
        // record's defaults.
        return WithFieldsOf(type, [&](auto fieldsType) {
            typename decltype(fieldsType)::type typed;
            if (!ReadRecord(in, at, &typed))
                return false;
            *fields = std::move(typed);
            return true;
        });
    }

    bool PropertyValues(const JsonValue& in, const std::string& at, std::map<GS::Guid, PropertyVariant>* values)
    {
        return Objects(in, "propertyValues", at, [&](const JsonValue& object, const std::string& where) {
            GS::Guid definition;
            PropertyValueType type = PropertyValueType::String;
            // definition and value are checked for presence first; type and the GUID text are
            // checked after them.
            const auto found = object.FindMember("definition");
            if (found == object.MemberEnd())
                return Fail(Member(where, "definition"), "is missing");
            const auto value = object.FindMember("value");
            if (value == object.MemberEnd())
                return Fail(Member(where, "value"), "is missing");
            PropertyVariant variant;
            if (!GuidText(found->value, Member(where, "definition"), &definition) ||
                !Named(object, "type", where, true, &type) ||
                !Variant(value->value, type, Member(where, "value"), &variant))
                return false;
            // Values are keyed by their definition GUID, so two values for one definition are
            // refused instead of one overwriting the other.
            if (!values->emplace(definition, std::move(variant)).second)
                return Fail(Member(where, "definition"), "repeats a definition");
            return true;
        });
    }

    bool ReadAttributes(const JsonValue& root, Project* project)
    {
        // An empty list is made for every type name first. CheckReferences and CheckFolders look
        // lists up with at() and by name, and these lookups must find each type even when the file
        // omits it.
        for (const std::string& type : AttributeTypeNames())
            project->attributes[type];
        const auto found = root.FindMember("attributes");
        if (found == root.MemberEnd())
            return true;
        if (!found->value.IsObject())
            return Fail("attributes", "must be an object");
        // A GUID names one attribute of the project, whatever its type: where each was first seen.
        std::map<GS::Guid, std::string> places;
        std::set<std::string> typesRead;
        // Each member of "attributes" is one attribute type, and its value is the array of
        // attributes of that type.
        for (const auto& typeMember : found->value.GetObject()) {
            const std::string type(typeMember.name.GetString(), typeMember.name.GetStringLength());
            auto attributes = project->attributes.find(type);
            AttributeType attributeType = AttributeType::Layer;
            // A type name must both be a list created above and be parsable as an AttributeType;
            // the name is shown through OneLine because it comes from the file.
            if (attributes == project->attributes.end() || !AttributeTypeFromName(type, &attributeType))
                return Fail(Member("attributes", OneLine(type).c_str()), "is not an attribute type");
            // The list is looked up by name below, which finds the first of two.
            if (!typesRead.insert(type).second)
                return Fail(Member("attributes", type.c_str()), "is given twice");
            // Indexes are unique within one type only; a layer and a fill may both have index 1.
            std::set<Int64> indexes;
            const bool read = Objects(
                found->value, type.c_str(), "attributes", [&](const JsonValue& object, const std::string& where) {
                    Attribute attribute;
                    Int64 index = 0;
                    // index, guid and name are required. The index runs from 1 to the largest
                    // Int32. The other members keep Attribute's defaults when missing.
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
                    // The limit counts bytes, not characters, so a name of 100 three-byte UTF-8
                    // characters is too long.
                    if (attribute.name.size() > 255)
                        return Fail(Member(where, "name"), "must be at most 255 bytes long");
                    if (!indexes.insert(index).second)
                        return Fail(Member(where, "index"), "repeats index " + std::to_string(index));
                    const std::string place = "\"" + where + "\" (\"" + OneLine(attribute.name) + "\")";
                    // places spans every type, so a layer and a fill with one GUID are refused.
                    // The message quotes both places, the second with the first.
                    const auto [first, isNew] = places.emplace(attribute.guid, place);
                    if (!isNew)
                        return FailTop(place + " has the GUID of " + first->second);
                    attribute.index = static_cast<Int32>(index);
                    // Members outside this type's known set are kept as JSON text in otherMembers.
                    attribute.otherMembers = ExtraMembers(
                        object, [&](const char* name) { return projectfile::IsAttributeMember(attributeType, name); });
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
            // attributeType and guid are required; a missing path leaves it empty.
            if (!Text(object, "attributeType", where, true, &folder.attributeType) ||
                !Texts(object, "path", where, &folder.path) || !Identifier(object, where, &folder.guid))
                return false;
            const std::vector<std::string>& types = AttributeTypeNames();
            // The type must be one of the attribute type names; whether the folder's parent exists
            // is checked later, in CheckFolders.
            if (std::find(types.begin(), types.end(), folder.attributeType) == types.end())
                return Fail(Member(where, "attributeType"), "is not an attribute type");
            project->attributeFolders.push_back(std::move(folder));
            return true;
        });
    }

    bool ReadItems(const JsonValue& object, const char* name, const std::string& where,
                   std::vector<ClassificationItem>* items)
    {
        // Items nest through "children" by calling this again. The depth of that recursion is
        // bounded by the nesting limit the parse applied.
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
            // Only guid is required; every text member is optional and stays empty when missing.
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
            // Each definition is appended to the group under construction. The group reaches the
            // project only if every definition has been read.
            const auto readDefinition = [&](const JsonValue& definitionObject, const std::string& definitionWhere) {
                PropertyDefinition definition;
                const JsonValue& in = definitionObject;
                const std::string& at = definitionWhere;
                // in and at are short names for the element and its place in this long chain;
                // every member except guid is optional.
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
                // Members that IsDefinitionMember does not know are kept as JSON text.
                definition.otherMembers = ExtraMembers(definitionObject, projectfile::IsDefinitionMember);
                group.definitions.push_back(std::move(definition));
                return true;
            };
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
            // The type is required; the path is optional.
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
        // One set of present indexes per type, addressed by the type's number from 0 to
        // kAttributeTypeCount - 1.
        std::array<std::set<Int32>, kAttributeTypeCount> indexes;
        for (int type = 0; type < kAttributeTypeCount; ++type)
            for (const Attribute& attribute : project.attributes.at(NameOf(static_cast<AttributeType>(type))))
                indexes[static_cast<std::size_t>(type)].insert(attribute.index);
        const std::vector<Attribute>& composites = project.attributes.at(NameOf(AttributeType::Composite));
        for (std::size_t i = 0; i < composites.size(); ++i) {
            const CompositeFields& fields = FieldsOf<CompositeFields>(composites[i]);
            // A composite's skinCount must equal the number of skins read. For example, skinCount
            // 3 with 2 skins is refused with both counts.
            if (static_cast<std::size_t>(fields.skinCount) != fields.skins.size())
                return Fail(Member(Element("attributes.composites", i), "skinCount"),
                            "is " + std::to_string(fields.skinCount) + ", but the composite has " +
                                std::to_string(fields.skins.size()) + " skins");
        }
        // AttributeReferences yields each attribute index named somewhere in the project, with the
        // type it names and its place.
        for (const AttributeReference& reference : AttributeReferences(project)) {
            // An optional reference of 0 names nothing and passes. Any other index must be present
            // in its type's set.
            if ((reference.optional && reference.index == 0) ||
                indexes[static_cast<std::size_t>(reference.type)].count(reference.index) != 0)
                continue;
            // The noun is chosen by the reference type's number.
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
        // Every folder as a pair of its type and its full path, so parents can be looked up by
        // path.
        std::set<std::pair<std::string, std::vector<std::string>>> folders;
        for (const AttributeFolder& folder : project.attributeFolders)
            folders.emplace(folder.attributeType, folder.path);
        for (std::size_t i = 0; i < project.attributeFolders.size(); ++i) {
            const AttributeFolder& folder = project.attributeFolders[i];
            // A path of more than one name needs its parent, the same path without its last name
            // and of the same type. For example, path [A, B, C] needs [A, B]. A one-name path is
            // at the top and needs nothing.
            if (folder.path.size() > 1 &&
                folders.count({folder.attributeType, {folder.path.begin(), folder.path.end() - 1}}) == 0)
                return Fail(Member(Element("attributeFolders", i), "path"),
                            "lies in a folder that is not in \"attributeFolders\"");
        }
        for (const auto& [type, attributes] : project.attributes) {
            for (std::size_t i = 0; i < attributes.size(); ++i) {
                // An empty folder means the attribute is at the top. Otherwise its exact path must
                // be a folder of the same type name.
                if (!attributes[i].folder.empty() && folders.count({type, attributes[i].folder}) == 0)
                    return Fail(Member(Element(Member("attributes", type.c_str()), i), "folder"),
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
        // Records the first place of each GUID in the given map and fails on a second, quoting
        // both places; the name is added only when it is not empty.
        const auto unique = [this](Places* places, const GS::Guid& guid, const std::string& where,
                                   const std::string& name) {
            const std::string place = "\"" + where + "\"" + (name.empty() ? "" : " (\"" + OneLine(name) + "\")");
            const auto [first, isNew] = places->emplace(guid, place);
            return isNew || FailTop(place + " has the GUID of " + first->second);
        };
        Places classification;
        // A std::function lets the lambda call itself for children; a plain lambda cannot name
        // itself.
        const std::function<bool(const std::vector<ClassificationItem>&, const std::string&)> items =
            [&](const std::vector<ClassificationItem>& list, const std::string& where) {
                for (std::size_t i = 0; i < list.size(); ++i) {
                    const std::string at = Element(where, i);
                    // Items at every depth share the map with the systems, so an item with a
                    // system's GUID is refused too.
                    if (!unique(&classification, list[i].guid, at, list[i].name) ||
                        !items(list[i].children, Member(at, "children")))
                        return false;
                }
                return true;
            };
        for (std::size_t i = 0; i < project.classificationSystems.size(); ++i) {
            const ClassificationSystem& system = project.classificationSystems[i];
            const std::string at = Element("classificationSystems", i);
            if (!unique(&classification, system.guid, at, system.name) || !items(system.items, Member(at, "items")))
                return false;
        }
        // Groups and their definitions share one map; folders and library parts each get their
        // own, so a folder may share a GUID with a part.
        Places properties;
        for (std::size_t i = 0; i < project.propertyGroups.size(); ++i) {
            const PropertyGroup& group = project.propertyGroups[i];
            const std::string at = Element("propertyGroups", i);
            if (!unique(&properties, group.guid, at, group.name))
                return false;
            for (std::size_t d = 0; d < group.definitions.size(); ++d)
                if (!unique(&properties, group.definitions[d].guid, Element(Member(at, "definitions"), d),
                            group.definitions[d].name))
                    return false;
        }
        Places folders;
        for (std::size_t i = 0; i < project.attributeFolders.size(); ++i)
            if (!unique(&folders, project.attributeFolders[i].guid, Element("attributeFolders", i), ""))
                return false;
        Places parts;
        for (std::size_t i = 0; i < project.libraryParts.size(); ++i)
            if (!unique(&parts, project.libraryParts[i].guid, Element("libraryParts", i), project.libraryParts[i].name))
                return false;
        return true;
    }

    std::string path_;
    std::string error_;
};

bool ReadWholeFile(const std::string& path, std::string* contents, std::string* error)
{
    // Every message names the path, so callers can pass it on unchanged.
    const auto fail = [&](const std::string& why) {
        *error = "cannot read project file " + path + ": " + why;
        return false;
    };
    // A directory is reported with the system's text for EISDIR; any other kind of file that is
    // not regular gets the plain message.
    const auto notRegular = [&](mode_t mode) {
        return fail(S_ISDIR(mode) ? std::strerror(EISDIR) : "it is not a regular file");
    };
    // Only a regular file is read at all (a device such as /dev/zero never ends), and anything else
    // is not even opened (opening a device may do something). What is opened is looked at again, and
    // without waiting, should a FIFO have taken the file's place meanwhile.
    struct stat before {};
    // If stat fails here, the code goes on, so that open reports the error with its own errno.
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode))
        return notRegular(before.st_mode);
    // Without O_NONBLOCK, opening a FIFO for reading would wait for a writer. O_CLOEXEC keeps the
    // descriptor from being inherited by a program started with exec.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return fail(std::strerror(errno));
    struct stat status {};
    // Status is taken again on the descriptor actually opened, because the path may now name
    // another file.
    if (::fstat(descriptor, &status) != 0) {
        // errno is saved before close, which may change it.
        const int code = errno;
        ::close(descriptor);
        return fail(std::strerror(code));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return notRegular(status.st_mode);
    }
    // From here on the FILE owns the descriptor, and fclose closes both.
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) {
        const int code = errno;
        ::close(descriptor);
        return fail(std::strerror(code));
    }
    int readError = 0;
    // reserve and append may throw when the file cannot be held, and their exceptions derive from
    // std::exception.
    try {
        // Room for the whole file at once: growing it by doubling would briefly hold it twice or more.
        if (status.st_size > 0)
            contents->reserve(static_cast<std::size_t>(status.st_size));
        char buffer[65536];
        std::size_t count = 0;
        // fread returns 0 both at the end of the file and on an error; ferror tells the two apart
        // below.
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            contents->append(buffer, count);
        readError = std::ferror(file) ? errno : 0;
    } catch (const std::exception&) {
        std::fclose(file);
        // Partial contents are dropped, so a failed read never leaves half a file behind.
        contents->clear();
        return fail("it is too large to hold in memory");
    }
    std::fclose(file);
    // The stream is closed first, so the descriptor is released on this path as on the others.
    if (readError != 0)
        return fail(std::strerror(readError));
    return true;
}

}  // namespace

// error may be null, in which case only the answer tells the caller whether the read worked.
bool ProjectFromJson(const std::string& text, const std::string& path, Project* project, std::string* error)
{
    rapidjson::Document document;
    std::string what;
    std::string reason;
    if (!ParseProjectText(text, &document, &what)) {
        // The parse reason has no colon of its own and follows the path directly, while the
        // reader's message already starts with "project file PATH: ".
        reason = "project file " + path + " " + what;
    } else {
        // Filled aside so that a file that fails halfway leaves the caller's project as it was.
        Project loaded;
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

// Reads the file, then hands its text and path to ProjectFromJson; the path appears in every
// message.
bool LoadProject(const std::string& path, Project* project, std::string* error)
{
    std::string contents;
    std::string reason;
    // ReadWholeFile's reason already names the path. The caller's project is untouched when
    // reading fails.
    if (!ReadWholeFile(path, &contents, &reason)) {
        if (error != nullptr)
            *error = reason;
        return false;
    }
    return ProjectFromJson(contents, path, project, error);
}

}  // namespace hostsim
