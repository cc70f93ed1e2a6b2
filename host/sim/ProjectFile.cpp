#include "ProjectFile.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <vector>

#include <rapidjson/encodings.h>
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

}  // namespace

bool IsUtf8(const char* text, rapidjson::SizeType length)
{
    struct Discard {
        void Put(char) {}
    } discard;
    rapidjson::StringStream in(text);
    while (in.Tell() < length)
        if (!rapidjson::UTF8<>::Validate(in, discard))
            return false;
    return true;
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
