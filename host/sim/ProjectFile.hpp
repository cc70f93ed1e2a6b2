#pragma once
// What the project file's writer and reader share: the members the host models, the text a file
// may hold, and the names of places in it.
#include <string>

#include <rapidjson/rapidjson.h>
#include <rapidjson/reader.h>

#include "Project.hpp"

namespace hostsim::projectfile {

// Iterative parsing keeps a hostile file off the stack; full precision makes pen colours
// read back exactly as they were written.
constexpr unsigned kParseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag;

// Whether text is UTF-8 as rapidjson checks it: among others, no surrogate code points. What the
// writer writes and the reader keeps, so that each reads what the other gives.
bool IsUtf8(const char* text, rapidjson::SizeType length);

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
