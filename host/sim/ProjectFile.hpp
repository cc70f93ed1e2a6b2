#pragma once
// What the project file's writer and reader share: the members the host models, the text a file
// may hold, and the names of places in it.
#include <string>

#include <rapidjson/document.h>
#include <rapidjson/rapidjson.h>
#include <rapidjson/reader.h>

#include "Project.hpp"

namespace hostsim::projectfile {

// Whether text is UTF-8 as rapidjson checks it: among others, no surrogate code points and no
// sequence cut short by the text's end. What the writer writes and the reader keeps, so that each
// reads what the other gives.
bool IsUtf8(const char* text, rapidjson::SizeType length);

// Why ParseJson stopped, besides a syntax error.
enum class JsonStop { None, TooDeep, LoneSurrogate, NumberTooBig };

// Parses JSON text into `document` as the project file is read: iteratively (a hostile file stays
// off the stack), arrays and objects nested at most `deepest` deep, every text UTF-8, and every
// number read exactly. Numbers are converted by the standard library, not by rapidjson's own
// full-precision conversion, which crashes or reads a wrong value on some long literals.
// Answers the parser's result; `stop` says when the parse was ended for one of JsonStop's reasons.
rapidjson::ParseResult ParseJson(const char* text, std::size_t length, int deepest, rapidjson::Document* document,
                                 JsonStop* stop);

// Whether the host models the member of an attribute of the type, or of a property definition;
// the others are kept as they are.
bool IsAttributeMember(AttributeType type, const char* name);
bool IsDefinitionMember(const char* name);

// "a, b or c": the names a member of the enumeration may take, for a reason.
template <typename Enumeration>
std::string NameList();

// Places as the reader names them: "attributes.surfaces[3].textureYSize".
inline std::string Member(const std::string& where, const char* name)
{
    return where.empty() ? std::string(name) : where + "." + name;
}

inline std::string Element(const std::string& where, std::size_t index)
{
    return where + "[" + std::to_string(index) + "]";
}

}  // namespace hostsim::projectfile
