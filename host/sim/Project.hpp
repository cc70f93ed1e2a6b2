#pragma once
// The simulated host's project: a plain value, so an undo step is a copy of it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "GS/Guid.hpp"
#include "GS/Types.hpp"

namespace hostsim {

struct Pen {
    Int16 index = 0;
    double red = 0.0;  // 0 to 1
    double green = 0.0;
    double blue = 0.0;
    double width = 0.0;  // millimetres
    std::string description;
};

struct Attribute {
    Int32 index = 0;
    GS::Guid guid;
    std::string name;
    std::vector<std::string> folder;  // folder names from the top; empty at the top level
    // The members of the attribute's JSON object beyond the four above, kept as JSON text
    // ("{...}") until the attribute's type data is modelled.
    std::string typeData = "{}";
};

struct AttributeFolder {
    std::string attributeType;  // one of AttributeTypeNames()
    std::vector<std::string> path;
    GS::Guid guid;
};

struct ClassificationItem {
    GS::Guid guid;
    std::string id;
    std::string name;
    std::string description;
    std::vector<ClassificationItem> children;
};

// A calendar date; all zero when there is none.
struct Date {
    UInt16 year = 0;
    UInt16 month = 0;  // 1 to 12
    UInt16 day = 0;    // 1 to the month's last day
};

struct ClassificationSystem {
    GS::Guid guid;
    std::string name;
    std::string description;
    std::string source;
    std::string editionVersion;
    Date editionDate;
    std::vector<ClassificationItem> items;
};

// Who made a group or definition: the host, always (static) or from what the project holds
// (dynamic), or the user and add-ons (custom).
enum class PropertyOrigin { StaticBuiltIn, DynamicBuiltIn, Custom };
enum class PropertyCollectionType { Single, List, SingleChoiceEnumeration, MultipleChoiceEnumeration };
enum class PropertyValueType { Integer, Real, String, Boolean, Guid };
enum class PropertyMeasureType { Default, Length, Area, Volume, Angle };

// One value; `type` says which member holds it.
struct PropertyVariant {
    PropertyValueType type = PropertyValueType::String;
    Int32 integer = 0;
    double real = 0.0;
    bool boolean = false;
    std::string text;
    GS::Guid guid;
};

// Same type, and the same value of that type.
bool operator==(const PropertyVariant& left, const PropertyVariant& right);
inline bool operator!=(const PropertyVariant& left, const PropertyVariant& right)
{
    return !(left == right);
}

// One value an enumeration offers: its key, the text shown for it and, optionally, a text that
// does not change with the language.
struct PropertyEnumerationValue {
    PropertyVariant key;  // an integer, string or GUID
    std::string display;
    std::optional<std::string> nonLocalized;
};

struct PropertyDefinition {
    GS::Guid guid;
    std::string name;
    std::string description;
    PropertyOrigin definitionType = PropertyOrigin::Custom;
    PropertyCollectionType collectionType = PropertyCollectionType::Single;
    PropertyValueType valueType = PropertyValueType::String;
    PropertyMeasureType measureType = PropertyMeasureType::Default;
    bool editable = true;
    std::optional<PropertyVariant> defaultValue;
    std::vector<GS::Guid> availability;  // classification items whose elements offer the definition
    std::vector<PropertyEnumerationValue> enumerationValues;  // enumerations only, in order
    // The members of the definition's JSON object that the host does not model, as JSON text.
    std::string otherMembers = "{}";
};

struct PropertyGroup {
    GS::Guid guid;
    PropertyOrigin groupType = PropertyOrigin::Custom;
    std::string name;
    std::string description;
    std::vector<PropertyDefinition> definitions;
};

// The names that the project file and the property XML give these values ("custom", "single",
// "string", "length", ...), and the way back; an unknown name answers false.
const char* NameOf(PropertyOrigin origin);
const char* NameOf(PropertyCollectionType type);
const char* NameOf(PropertyValueType type);
const char* NameOf(PropertyMeasureType type);
bool FromName(const std::string& name, PropertyOrigin* origin);
bool FromName(const std::string& name, PropertyCollectionType* type);
bool FromName(const std::string& name, PropertyValueType* type);
bool FromName(const std::string& name, PropertyMeasureType* type);

// "YYYY-MM-DD", and the way back for a real calendar day.
std::string DateText(const Date& date);
bool DateFromText(const std::string& text, Date* date);
bool IsValidDate(const Date& date);

struct Library {
    std::string path;
    std::string type;  // "embedded", "local", ...
};

struct LibraryPart {
    GS::Guid guid;
    std::string name;
    std::string location;
};

struct Project {
    Int32 hostVersion = 0;  // the host that saved the project; 0 when the file does not say
    std::vector<Pen> pens;
    // Attributes by type name: "layers", "lineTypes", "fills", "composites", "surfaces",
    // "profiles", "buildingMaterials".
    std::map<std::string, std::vector<Attribute>> attributes;
    std::vector<AttributeFolder> attributeFolders;
    std::vector<ClassificationSystem> classificationSystems;
    std::vector<PropertyGroup> propertyGroups;
    std::vector<Library> libraries;
    std::vector<LibraryPart> libraryParts;
};

// The attribute type names, in the order the project file writes them.
const std::vector<std::string>& AttributeTypeNames();

// A new project: a fixed pen palette, a solid fill and a solid line type at index 1, and the
// embedded library (at libraryFolder, when given).
Project NewProject(Int32 hostVersion, const std::string& libraryFolder);

// Reads a project file. Answers false with a one-line reason when the file cannot be read or is
// not a project (two attributes with one GUID make no project).
bool LoadProject(const std::string& path, Project* project, std::string* error);
// Writes the project as JSON. Answers false with a reason when the file cannot be written.
bool SaveProject(const Project& project, const std::string& path, std::string* error);
std::string ProjectToJson(const Project& project);

// Deterministic identifiers for what the host creates: the nth GUID of a run.
GS::Guid MakeHostGuid(UInt32 serial);

}  // namespace hostsim
