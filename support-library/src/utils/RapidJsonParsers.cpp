/*
 * Reads typed values out of RapidJSON values, each kind in two forms: by key in an object, which
 * finds the member with Member and hands it to the value form, and from the value itself. A value
 * of another type answers false and leaves out untouched, except in the GUID reader, which leaves
 * the null GUID. Only the date and time readers report, to the host's report window, a text that
 * does not match its format or an exception. The 16-bit readers keep the low 16 bits of the
 * number.
 */
#include "utils/RapidJsonParsers.hpp"

#include <ctime>
#include <exception>
#include <iomanip>
#include <sstream>

#include "GS/Exception.hpp"
#include "utils/GuidUtils.hpp"

namespace ulbar::RapidJsonParsers {

namespace {

// Put before the offending text or exception message in each date or time report.
const char* const TimeRecordMessage = "Error in parsing 'GSTimeRecord': ";
const char* const DateRecordMessage = "Error in parsing 'GSDateRecord': ";
// The formats of the value forms; the key forms take theirs from the caller.
const char* const DateTimeFormat = "%Y-%m-%d %H:%M:%S";
const char* const DateFormat = "%Y-%m-%d";

// The member of that name (the first, when there are several), or null when there is none or
// `object` is no object.
const JsonValue* Member(const JsonValue& object, const char* key)
{
    // FindMember may only be called on an object, hence the test.
    if (!object.IsObject())
        return nullptr;
    const JsonValue::ConstMemberIterator member = object.FindMember(key);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

// The low 16 bits of a 32-bit value.
UInt16 Low16Bits(UInt32 value)
{
    // For example 70000 (0x11170) gives 0x1170, that is 4464.
    return static_cast<UInt16>(value & 0xFFFFu);
}

// The text comes from data: it is an argument of the report, never its format.
void Report(const std::string& text)
{
    ACAPI_WriteReport("%s", true, text.c_str());
}

void Fill(const std::tm& calendar, GSDateRecord& out)
{
    // tm_year counts years from 1900 and tm_mon months from 0, so both are shifted here.
    out.year = static_cast<UInt16>(calendar.tm_year + 1900);
    out.month = static_cast<UInt16>(calendar.tm_mon + 1);
    out.day = static_cast<UInt16>(calendar.tm_mday);
}

void Fill(const std::tm& calendar, GSTimeRecord& out)
{
    out.year = static_cast<UInt16>(calendar.tm_year + 1900);
    out.month = static_cast<UInt16>(calendar.tm_mon + 1);
    out.day = static_cast<UInt16>(calendar.tm_mday);
    out.hour = static_cast<UInt16>(calendar.tm_hour);
    out.minute = static_cast<UInt16>(calendar.tm_min);
    out.second = static_cast<UInt16>(calendar.tm_sec);
}

// Reads a string value with the format; a text that does not match is reported with `message`
// before it. Any other kind of value is false without a report.
template <typename Record>
bool ReadCalendarText(const JsonValue& value, const char* format, const char* message, Record& out)
{
    GS::UniString text;
    if (!ReadStringFromJsonObj(value, text))
        return false;
    const std::string bytes = text.ToCStr().Get();
    // Zero-initialised, so any field the format does not set stays 0; a format without %d
    // therefore gives day 0.
    std::tm calendar{};
    std::istringstream stream(bytes);
    // The stream is left failed when the text does not match the format, which is tested below.
    stream >> std::get_time(&calendar, format);
    // Text after what the format reads is no failure; only a mismatch or a hard error is.
    if (stream.fail()) {
        Report(message + bytes);
        return false;
    }
    Fill(calendar, out);
    return true;
}

// Runs a date reader's body. The class libraries' exceptions and the standard library's become a
// report after the reader's message and a false answer; any other exception passes.
template <typename Body>
bool ReportingExceptions(const char* message, Body body)
{
    try {
        // The body's own answer passes through when nothing is thrown.
        return body();
    } catch (const GS::GSException& exception) {
        Report(message + std::string(exception.GetMessage()));
    } catch (const std::exception& exception) {
        Report(message + std::string(exception.what()));
    }
    return false;
}

}  // namespace

bool ReadBoolFromJsonObj(const JsonValue& object, const char* key, bool& out)
{
    // Every key form does the same: a non-object or a missing key fails before the value form is
    // tried.
    const JsonValue* member = Member(object, key);
    return member != nullptr && ReadBoolFromJsonObj(*member, out);
}

bool ReadBoolFromJsonObj(const JsonValue& value, bool& out)
{
    if (!value.IsBool())
        return false;
    out = value.GetBool();
    return true;
}

bool ReadShortFromJsonObj(const JsonValue& object, const char* key, short& out)
{
    const JsonValue* member = Member(object, key);
    return member != nullptr && ReadShortFromJsonObj(*member, out);
}

bool ReadShortFromJsonObj(const JsonValue& value, short& out)
{
    // Only numbers that fit a signed 32-bit int pass; 70000 then becomes 4464, and 40000 becomes
    // -25536.
    if (!value.IsInt())
        return false;
    out = static_cast<short>(Low16Bits(static_cast<UInt32>(value.GetInt())));
    return true;
}

bool ReadIntFromJsonObj(const JsonValue& object, const char* key, int& out)
{
    const JsonValue* member = Member(object, key);
    return member != nullptr && ReadIntFromJsonObj(*member, out);
}

bool ReadIntFromJsonObj(const JsonValue& value, int& out)
{
    if (!value.IsInt())
        return false;
    out = value.GetInt();
    return true;
}

bool ReadUIntFromJsonObj(const JsonValue& object, const char* key, unsigned int& out)
{
    const JsonValue* member = Member(object, key);
    return member != nullptr && ReadUIntFromJsonObj(*member, out);
}

bool ReadUIntFromJsonObj(const JsonValue& value, unsigned int& out)
{
    // Only non-negative numbers that fit 32 bits pass.
    if (!value.IsUint())
        return false;
    out = value.GetUint();
    return true;
}

bool ReadLongFromJsonObj(const JsonValue& object, const char* key, long long& out)
{
    const JsonValue* member = Member(object, key);
    return member != nullptr && ReadLongFromJsonObj(*member, out);
}

bool ReadLongFromJsonObj(const JsonValue& value, long long& out)
{
    // Only numbers that fit a signed 32-bit int pass; any larger integer answers false.
    if (!value.IsInt())
        return false;
    out = value.GetInt();
    return true;
}

bool ReadUShortFromJsonObj(const JsonValue& object, const char* key, unsigned short& out)
{
    const JsonValue* member = Member(object, key);
    return member != nullptr && ReadUShortFromJsonObj(*member, out);
}

bool ReadUShortFromJsonObj(const JsonValue& value, unsigned short& out)
{
    if (!value.IsUint())
        return false;
    out = Low16Bits(value.GetUint());
    return true;
}

bool ReadDoubleFromJsonObj(const JsonValue& object, const char* key, double& out)
{
    const JsonValue* member = Member(object, key);
    return member != nullptr && ReadDoubleFromJsonObj(*member, out);
}

bool ReadDoubleFromJsonObj(const JsonValue& value, double& out)
{
    // A number written as an integer, such as 3, is no double to RapidJSON and answers false.
    if (!value.IsDouble())
        return false;
    out = value.GetDouble();
    return true;
}

bool ReadStringFromJsonObj(const JsonValue& object, const char* key, GS::UniString& out)
{
    const JsonValue* member = Member(object, key);
    return member != nullptr && ReadStringFromJsonObj(*member, out);
}

bool ReadStringFromJsonObj(const JsonValue& value, GS::UniString& out)
{
    if (!value.IsString())
        return false;
    // The JSON bytes are decoded as UTF-8.
    out = GS::UniString(value.GetString(), GS::CC_UTF8);
    return true;
}

bool ReadStringFromJsonObj(const JsonValue& object, const char* key, std::string& out)
{
    const JsonValue* member = Member(object, key);
    return member != nullptr && ReadStringFromJsonObj(*member, out);
}

bool ReadStringFromJsonObj(const JsonValue& value, std::string& out)
{
    if (!value.IsString())
        return false;
    // The bytes are copied as they are, up to the first NUL.
    out = value.GetString();
    return true;
}

bool ReadGuidFromJsonObj(const JsonValue& object, const char* key, API_Guid& out)
{
    const JsonValue* member = Member(object, key);
    return member != nullptr && ReadGuidFromJsonObj(*member, out);
}

bool ReadGuidFromJsonObj(const JsonValue& value, API_Guid& out)
{
    // ToGuid reports the refused text and leaves out as the null GUID.
    return value.IsString() && GuidUtils::ToGuid(value.GetString(), out) == NoError;
}

bool ReadDateTimeFromJsonObj(const JsonValue& object, const char* key, GSTimeRecord& out, const char* format)
{
    return ReportingExceptions(TimeRecordMessage, [&] {
        const JsonValue* member = Member(object, key);
        if (member == nullptr)
            return false;
        // A string is read with the caller's format; any other value is taken as a count of
        // seconds since the epoch, in UTC.
        if (member->IsString())
            return ReadCalendarText(*member, format, TimeRecordMessage, out);
        long long seconds = 0;
        // The member is looked up again by its key; a fractional or non-integer number fails here
        // without a report.
        if (!ReadLongFromJsonObj(object, key, seconds))
            return false;
        const std::time_t time = static_cast<std::time_t>(seconds);
        const std::tm* calendar = std::gmtime(&time);
        // gmtime answers null for a time it cannot express, and out then stays untouched.
        if (calendar == nullptr)
            return false;
        Fill(*calendar, out);
        return true;
    });
}

bool ReadDateTimeFromJsonObj(const JsonValue& value, GSTimeRecord& out)
{
    // Only a string in the fixed date-and-time format is accepted; a number fails.
    return ReportingExceptions(TimeRecordMessage,
                               [&] { return ReadCalendarText(value, DateTimeFormat, TimeRecordMessage, out); });
}

bool ReadDateFromJsonObj(const JsonValue& object, const char* key, GSDateRecord& out, const char* format)
{
    return ReportingExceptions(DateRecordMessage, [&] {
        const JsonValue* member = Member(object, key);
        // Unlike the time reader, only a string is accepted, read with the caller's format.
        return member != nullptr && ReadCalendarText(*member, format, DateRecordMessage, out);
    });
}

bool ReadDateFromJsonObj(const JsonValue& value, GSDateRecord& out)
{
    // The fixed date format reads year, month and day only.
    return ReportingExceptions(DateRecordMessage,
                               [&] { return ReadCalendarText(value, DateFormat, DateRecordMessage, out); });
}

}  // namespace ulbar::RapidJsonParsers
