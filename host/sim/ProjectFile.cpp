#include "ProjectFile.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <system_error>
#include <vector>

#include <rapidjson/encodings.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/stream.h>

#include "AttributeFieldList.hpp"

namespace hostsim {

namespace projectfile {

namespace {

const char* const kAttributeMembers[] = {
    "index",         "guid", "name", "folder", "modiTime", "headerFlags", "definitionUnreadable", "classificationItems",
    "propertyValues"};

const char* const kDefinitionMembers[] = {"guid",           "name",         "description",      "definitionType",
                                          "collectionType", "valueType",    "measureType",      "editable",
                                          "default",        "availability", "enumerationValues"};

// The members that hold each type's fields, in the order of AttributeType.
const std::vector<const char*>& TypeMembers(AttributeType type)
{
    static const std::array<std::vector<const char*>, kAttributeTypeCount> members = [] {
        std::array<std::vector<const char*>, kAttributeTypeCount> all;
        for (int each = 0; each < kAttributeTypeCount; ++each) {
            WithFieldsOf(static_cast<AttributeType>(each), [&](auto fieldsType) {
                const typename decltype(fieldsType)::type fields{};
                return VisitFields(fields, [&](auto, const char* member, const auto&, auto) {
                    all[static_cast<std::size_t>(each)].push_back(member);
                    return true;
                });
            });
        }
        return all;
    }();
    return members[static_cast<std::size_t>(type)];
}

template <typename Names>
bool IsOneOf(const char* name, const Names& names)
{
    return std::any_of(std::begin(names), std::end(names),
                       [name](const char* known) { return std::strcmp(name, known) == 0; });
}

// The text's bytes and then, past its end, only NUL bytes, which no multi-byte sequence takes.
class BoundedText {
public:
    using Ch = char;

    BoundedText(const char* text, rapidjson::SizeType length) : begin_(text), next_(text), end_(text + length) {}

    Ch Peek() const { return next_ < end_ ? *next_ : '\0'; }
    Ch Take() { return next_ < end_ ? *next_++ : '\0'; }
    std::size_t Tell() const { return static_cast<std::size_t>(next_ - begin_); }

private:
    const char* begin_;
    const char* next_;
    const char* end_;
};

// The power of ten of a JSON number's first significant digit: where a literal that the
// conversion found out of range lies, above the largest double or below the smallest.
long long DecimalMagnitude(const char* text, std::size_t length)
{
    const char* const end = text + length;
    const char* exponent = std::find_if(text, end, [](char c) { return c == 'e' || c == 'E'; });
    long long digitsBeforePoint = 0;
    bool beforePoint = true;
    long long firstSignificant = -1;  // among the mantissa's digits
    long long digit = 0;
    for (const char* at = text; at < exponent; ++at) {
        if (*at == '.') {
            beforePoint = false;
        } else if (*at >= '0' && *at <= '9') {
            if (firstSignificant < 0 && *at != '0')
                firstSignificant = digit;
            digitsBeforePoint += beforePoint ? 1 : 0;
            ++digit;
        }
    }
    long long power = 0;
    if (exponent != end) {
        const char* at = exponent + 1;
        const bool negative = at < end && *at == '-';
        at += at < end && (*at == '-' || *at == '+') ? 1 : 0;
        // Far enough beyond either end of the doubles; more digits change nothing.
        for (; at < end && power < 1000000000LL; ++at)
            power = power * 10 + (*at - '0');
        power = negative ? -power : power;
    }
    return digitsBeforePoint - 1 - firstSignificant + power;
}

}  // namespace

bool IsUtf8(const char* text, rapidjson::SizeType length)
{
    struct Discard {
        void Put(char) {}
    } discard;
    BoundedText in(text, length);
    while (in.Tell() < length)
        if (!rapidjson::UTF8<>::Validate(in, discard))
            return false;
    return true;
}

namespace {

// Hands the parser's events on to a document, stopping the parse at an array or object deeper than
// the limit as it opens (a file of a hundred million "[" must not cost a value each first), at text
// that is no Unicode (the parser turns an escaped lone low surrogate into bytes that no writer
// gives back) and at a number beyond the doubles. Numbers arrive as their literal text.
class CheckedBuilder {
public:
    CheckedBuilder(rapidjson::Document& document, int deepest) : document_(document), deepest_(deepest) {}

    JsonStop Stopped() const { return stop_; }

    bool Null() { return document_.Null(); }
    bool Bool(bool flag) { return document_.Bool(flag); }
    bool Int(int number) { return document_.Int(number); }
    bool Uint(unsigned number) { return document_.Uint(number); }
    bool Int64(int64_t number) { return document_.Int64(number); }
    bool Uint64(uint64_t number) { return document_.Uint64(number); }
    bool Double(double number) { return document_.Double(number); }
    // A whole number that 64 bits hold stays whole, as rapidjson would keep it; any other is the
    // double nearest to the literal. A literal beyond the largest double is refused; one below the
    // smallest is the zero it rounds to.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const char* const end = text + length;
        if (std::none_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
            if (*text == '-') {
                std::int64_t whole = 0;
                if (const auto [at, error] = std::from_chars(text, end, whole); error == std::errc() && at == end)
                    return document_.Int64(whole);
            } else {
                std::uint64_t whole = 0;
                if (const auto [at, error] = std::from_chars(text, end, whole); error == std::errc() && at == end)
                    return document_.Uint64(whole);
            }
        }
        double number = 0.0;
        const auto [at, error] = std::from_chars(text, end, number);
        // JSON's grammar, which the parser checked, is read whole: what fails is out of range.
        if (error == std::errc::result_out_of_range && DecimalMagnitude(text, length) < 0) {
            number = *text == '-' ? -0.0 : 0.0;
        } else if (error != std::errc() || at != end) {
            stop_ = JsonStop::NumberTooBig;
            return false;
        }
        return document_.Double(number);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy)
    {
        return IsText(text, length) && document_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy)
    {
        return IsText(text, length) && document_.Key(text, length, copy);
    }
    bool StartObject() { return Deeper() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType count)
    {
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
        if (++depth_ <= deepest_)
            return true;
        stop_ = JsonStop::TooDeep;
        return false;
    }

    bool IsText(const char* text, rapidjson::SizeType length)
    {
        if (IsUtf8(text, length))
            return true;
        stop_ = JsonStop::LoneSurrogate;
        return false;
    }

    rapidjson::Document& document_;
    int deepest_;
    int depth_ = 0;
    JsonStop stop_ = JsonStop::None;
};

}  // namespace

rapidjson::ParseResult ParseJson(const char* text, std::size_t length, int deepest, rapidjson::Document* document,
                                 JsonStop* stop)
{
    constexpr unsigned kFlags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag;
    rapidjson::ParseResult result;
    *stop = JsonStop::None;
    const auto parse = [&](rapidjson::Document& target) {
        CheckedBuilder builder(target, deepest);
        rapidjson::MemoryStream in(text, length);
        rapidjson::Reader reader;
        result = reader.Parse<kFlags>(in, builder);
        *stop = builder.Stopped();
        return !result.IsError();
    };
    document->Populate(parse);
    return result;
}

bool IsAttributeMember(AttributeType type, const char* name)
{
    return IsOneOf(name, kAttributeMembers) || IsOneOf(name, TypeMembers(type));
}

bool IsDefinitionMember(const char* name)
{
    return IsOneOf(name, kDefinitionMembers);
}

}  // namespace projectfile

bool IsUnicodeText(const std::string& text)
{
    return projectfile::IsUtf8(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

}  // namespace hostsim
