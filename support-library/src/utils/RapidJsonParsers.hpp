#pragma once
// Typed readers of parsed JSON values. Each reads one member of an object by its name (keyed form)
// or a value itself (value-only form), tests that it is of the expected JSON kind and answers
// whether it stored it: a missing member or one of another kind is a false answer, never a failure
// inside RapidJSON, and leaves the output as it was. Only the GUID reader (which zeroes its output
// first) and the date readers (which report a text they cannot read) do more.
#include <string>

#include <rapidjson/document.h>

#include "ACAPI.hpp"
#include "GS/Time.hpp"

namespace ulbar::RapidJsonParsers {

using JsonValue =
    rapidjson::GenericValue<rapidjson::UTF8<char>, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>>;

// JSON true or false.
bool ReadBoolFromJsonObj(const JsonValue& object, const char* key, bool& out);
bool ReadBoolFromJsonObj(const JsonValue& value, bool& out);

// An integer within the 32-bit signed range, cut to its low 16 bits.
bool ReadShortFromJsonObj(const JsonValue& object, const char* key, short& out);
bool ReadShortFromJsonObj(const JsonValue& value, short& out);

// An integer within the 32-bit signed range.
bool ReadIntFromJsonObj(const JsonValue& object, const char* key, int& out);
bool ReadIntFromJsonObj(const JsonValue& value, int& out);

// An integer within the 32-bit unsigned range.
bool ReadUIntFromJsonObj(const JsonValue& object, const char* key, unsigned int& out);
bool ReadUIntFromJsonObj(const JsonValue& value, unsigned int& out);

// An integer within the 32-bit signed range (not every integer that 64 bits would hold).
bool ReadLongFromJsonObj(const JsonValue& object, const char* key, long long& out);
bool ReadLongFromJsonObj(const JsonValue& value, long long& out);

// An integer within the 32-bit unsigned range, cut to its low 16 bits.
bool ReadUShortFromJsonObj(const JsonValue& object, const char* key, unsigned short& out);
bool ReadUShortFromJsonObj(const JsonValue& value, unsigned short& out);

// A number written with a fraction or an exponent: 5.0 and 5e0 are read, 5 is not.
bool ReadDoubleFromJsonObj(const JsonValue& object, const char* key, double& out);
bool ReadDoubleFromJsonObj(const JsonValue& value, double& out);

// A string, as UTF-8, up to its first NUL character.
bool ReadStringFromJsonObj(const JsonValue& object, const char* key, GS::UniString& out);
bool ReadStringFromJsonObj(const JsonValue& value, GS::UniString& out);
bool ReadStringFromJsonObj(const JsonValue& object, const char* key, std::string& out);
bool ReadStringFromJsonObj(const JsonValue& value, std::string& out);

// A string that is a GUID. A string that is not gives false, the GUID report and a zero GUID.
bool ReadGuidFromJsonObj(const JsonValue& object, const char* key, API_Guid& out);
bool ReadGuidFromJsonObj(const JsonValue& value, API_Guid& out);

// A date and time: a string read with the format (std::get_time; "%Y-%m-%d %H:%M:%S" for the
// value-only form) or, in the keyed form only, an integer counting seconds since 1970-01-01 UTC.
// A string that does not match is reported. Only the date and time fields are written.
bool ReadDateTimeFromJsonObj(const JsonValue& object, const char* key, GSTimeRecord& out, const char* format);
bool ReadDateTimeFromJsonObj(const JsonValue& value, GSTimeRecord& out);

// A date: a string read with the format ("%Y-%m-%d" for the value-only form). A string that does
// not match is reported. Only the year, month and day are written.
bool ReadDateFromJsonObj(const JsonValue& object, const char* key, GSDateRecord& out, const char* format);
bool ReadDateFromJsonObj(const JsonValue& value, GSDateRecord& out);

}  // namespace ulbar::RapidJsonParsers
