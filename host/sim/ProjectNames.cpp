// The names the project file and the property XML give property enumeration values and
// attribute types.
#include <algorithm>
#include <iterator>
#include <utility>

#include "Project.hpp"
#include "ProjectFile.hpp"

namespace hostsim {

namespace {

// Declared only; NameIn, ValueIn and NameList compile just for enumerations that have a
// specialization below.
template <typename Enumeration>
struct NameTable;

template <>
struct NameTable<PropertyOrigin> {
    // The entries' order is the order in which NameList lists the names.
    static constexpr std::pair<PropertyOrigin, const char*> entries[] = {
        {PropertyOrigin::StaticBuiltIn, "staticBuiltIn"},
        {PropertyOrigin::DynamicBuiltIn, "dynamicBuiltIn"},
        {PropertyOrigin::Custom, "custom"}};
};

template <>
struct NameTable<PropertyCollectionType> {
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

template <typename Enumeration>
const char* NameIn(Enumeration value)
{
    for (const auto& [each, name] : NameTable<Enumeration>::entries)
        if (each == value)
            return name;
    // A value that no entry holds, such as one cast from an out-of-range number, is named "?".
    return "?";
}

template <typename Enumeration>
bool ValueIn(const std::string& name, Enumeration* value)
{
    for (const auto& [each, eachName] : NameTable<Enumeration>::entries) {
        // Matching is exact and case-sensitive; when nothing matches, *value is left as it was.
        if (name == eachName) {
            *value = each;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace projectfile {

template <typename Enumeration>
std::string NameList()
{
    std::string list;
    // std::size on the constexpr array gives its entry count at compile time.
    const std::size_t count = std::size(NameTable<Enumeration>::entries);
    // The first name has no separator, the last is preceded by " or " and the others by ", ": for
    // PropertyOrigin this gives "staticBuiltIn, dynamicBuiltIn or custom". A table of one entry
    // gives just its name.
    for (std::size_t i = 0; i < count; ++i)
        list += std::string(i == 0 ? "" : i + 1 == count ? " or " : ", ") + NameTable<Enumeration>::entries[i].second;
    return list;
}

// The template is defined only in this file, so these four instantiations are the ones other files
// can link against.
template std::string NameList<PropertyOrigin>();
template std::string NameList<PropertyCollectionType>();
template std::string NameList<PropertyValueType>();
template std::string NameList<PropertyMeasureType>();

}  // namespace projectfile

// NameOf and FromName pair up per enumeration: since each table's names differ,
// FromName(NameOf(v)) gives v back for every value in the table.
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

const std::vector<std::string>& AttributeTypeNames()
{
    // A type's value is its position here, so this order must follow AttributeType's enumerators;
    // it is not the sorted order that TypesByName derives.
    static const std::vector<std::string> names = {"layers",   "lineTypes",        "fills", "composites", "surfaces",
                                                   "profiles", "buildingMaterials"};
    return names;
}

// Searches linearly; a name not in the list, including one in a different case, answers false and
// leaves *type unchanged.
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
    // There is no bounds check, so type must be one of the list's positions.
    return AttributeTypeNames()[static_cast<std::size_t>(type)];
}

}  // namespace hostsim
