#pragma once
// The simulated host's project: a plain value, so an undo step is a copy of it.
#include <array>
#include <map>
#include <set>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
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

// The fields of each attribute type, as the host keeps them.
struct Colour {
    double red = 0.0;  // 0 to 1
    double green = 0.0;
    double blue = 0.0;
};

struct LayerFields {
    bool locked = false;
    bool hidden = false;
    bool wireframe = false;  // forced to wireframe in 3D
    Int32 intersectionGroup = 0;
};

// The bits of a layer's header flag word that its fields hold: hidden, locked and wireframe.
constexpr GSFlags kLayerFieldFlags = 0x0001 | 0x0002 | 0x0010;

struct DashItem {
    double dash = 0.0;
    double gap = 0.0;
};

struct LineItem {
    Int32 type = 0;  // 1 to 9
    double centreOffset = 0.0;
    double length = 0.0;
    double beginX = 0.0;
    double beginY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    double radius = 0.0;
    double beginAngle = 0.0;  // radians
    double endAngle = 0.0;
};

// Kind 0: solid; 1: dashed (dashItems); 2: symbols (lineItems).
struct LineTypeFields {
    Int32 kind = 0;
    double period = 0.0;
    double defineScale = 1.0;
    double height = 0.0;
    std::vector<DashItem> dashItems;
    std::vector<LineItem> lineItems;
};

// One line of a vectorial hatch with the lengths of its parts.
struct FillLine {
    double spacing = 0.0;
    double direction = 0.0;  // radians
    double offsetAlongLine = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    std::vector<double> parts;
};

struct FillFields {
    Int32 subType = 0;
    std::array<UInt8, 8> bitPattern{};
    double xSpacing = 0.0;
    double ySpacing = 0.0;
    double angle = 0.0;
    std::vector<FillLine> lines;  // vectorial hatches only
};

// One skin of a composite, outside first.
struct CompositeSkin {
    Int32 buildingMaterial = 0;  // a building material's index
    Int16 framePen = 0;
    Int16 flags = 0;
    double thickness = 0.0;  // metres
};

// One contour line of a composite: one above the first skin, then one below each skin.
struct CompositeLine {
    Int32 lineType = 0;  // a line type's index
    Int16 pen = 0;
};

struct CompositeFields {
    double totalThickness = 0.0;
    Int16 skinCount = 0;
    std::vector<CompositeSkin> skins;  // in order, outside first
    std::vector<CompositeLine> lines;  // in order, outside first
};

struct TextureFields {
    std::string file;  // the picture's path; empty: no texture file
    bool fileIsLibraryPart = false;
    std::string name;
    Int32 status = 0;
    double xSize = 0.0;  // metres
    double ySize = 0.0;
    double rotation = 0.0;
    UInt8 statusFlags = 0;  // the texture's state bits beside `status`
};

struct SurfaceFields {
    Int32 surfaceType = 0;
    Int16 ambientPercent = 0;
    Int16 diffusePercent = 0;
    Int16 specularPercent = 0;
    Int16 transparencyPercent = 0;
    Int16 shine = 0;
    Int16 transparencyAttenuation = 0;
    Int16 emissionAttenuation = 0;
    Colour colour;
    Colour specularColour;
    Colour emissionColour;
    Int32 vectorialFill = 0;  // a fill's index; 0: none
    Int16 fillPen = 0;
    TextureFields texture;
};

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// One hatch of a profile's image: a building material's area with its pens and outline.
// An edge of a hatch's outline that is an arc: from vertex `begin` to vertex `end` (numbered from 1),
// turning by `angle` radians (positive: counter-clockwise).
struct ProfileArc {
    Int32 begin = 0;
    Int32 end = 0;
    double angle = 0.0;
};

struct ProfileHatch {
    Int32 buildingMaterial = 0;  // a building material's index
    Int16 fillPen = 0;
    Int16 fillBackgroundPen = 0;
    Int16 contourPen = 0;
    bool coreSkin = false;
    // One open contour, closed back to its first vertex; or, with contour ends, every contour closed by
    // repeating its first vertex (the outline first, then the holes).
    std::vector<Point> contour;
    std::vector<ProfileArc> arcs{};
    std::vector<Int32> contourEnds{};  // the number of each contour's last vertex; none: one contour
};

struct ProfileLine {
    Point begin;
    Point end;
    Int16 pen = 0;
    Int32 lineType = 0;  // a line type's index
};

struct ProfileFields {
    bool usableAsWall = false;
    bool usableAsBeam = false;
    bool usableAsColumn = false;
    bool usableAsHandrail = false;
    bool usableAsOpeningFrame = false;
    std::vector<ProfileHatch> hatches;  // the image; none: the profile has no image
    std::vector<ProfileLine> lines;
};

struct BuildingMaterialFields {
    std::string id;
    std::string manufacturer;
    std::string description;
    Int32 connectionPriority = 0;
    Int32 cutFill = 0;  // a fill's index
    Int16 cutFillPen = 0;
    Int16 cutFillBackgroundPen = 0;
    Int32 cutSurface = 0;  // a surface's index
    Int32 cutSurfaceSetting = 0;
    double thermalConductivity = 0.0;
    double density = 0.0;
    double heatCapacity = 0.0;
    double embodiedEnergy = 0.0;
    double embodiedCarbon = 0.0;
    bool physicalPropertiesSet = false;
    bool physicalPropertiesLocked = false;
};

// The attribute types, in the order of AttributeTypeNames() and of the alternatives of
// AttributeFields.
enum class AttributeType { Layer, LineType, Fill, Composite, Surface, Profile, BuildingMaterial };
constexpr int kAttributeTypeCount = 7;

using AttributeFields = std::variant<LayerFields, LineTypeFields, FillFields, CompositeFields, SurfaceFields,
                                     ProfileFields, BuildingMaterialFields>;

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

struct Attribute {
    Int32 index = 0;
    GS::Guid guid;
    std::string name;                 // exact bytes, at most 255
    std::vector<std::string> folder;  // folder names from the top; empty at the top level
    UInt64 modiTime = 0;
    // The header's flag word. A layer keeps its hidden, locked and wireframe bits in its fields, so
    // for a layer these are only the other bits.
    GSFlags headerFlags = 0;
    // Set for tests: the definition calls cannot read this attribute's definition.
    bool definitionUnreadable = false;
    // The fields of the attribute's type: the alternative of the type it is listed under. An
    // attribute made without them (default: layer fields) reads as the defaults of its type.
    AttributeFields fields;
    std::vector<GS::Guid> classificationItems;           // at most one per classification system
    std::map<GS::Guid, PropertyVariant> propertyValues;  // by property definition
    // The members of the attribute's JSON object that the host does not model, as JSON text.
    std::string otherMembers = "{}";
};

struct AttributeFolder {
    std::string attributeType;  // one of AttributeTypeNames()
    std::vector<std::string> path;
    GS::Guid guid;
};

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
    Int32 typeID = 0;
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

// The fields of the type, whichever alternative the attribute holds: the type's defaults when it
// holds another.
template <typename Fields>
const Fields& FieldsOf(const Attribute& attribute)
{
    static const Fields defaults{};
    const Fields* fields = std::get_if<Fields>(&attribute.fields);
    return fields != nullptr ? *fields : defaults;
}

// The attribute type names, in the order the project file writes them.
const std::vector<std::string>& AttributeTypeNames();

// The type named by one of AttributeTypeNames(); false for any other name.
bool AttributeTypeFromName(const std::string& name, AttributeType* type);
const std::string& NameOf(AttributeType type);

// One attribute naming another by index.
struct AttributeReference {
    AttributeType type = AttributeType::Layer;  // of the attribute named
    Int32 index = 0;
    bool optional = false;  // index 0 names none
    std::string where;      // the field's place in the project file: "attributes.surfaces[0].vectorialFill"
};

// Every reference from one attribute to another: a composite's skins and contour lines, a surface's
// fill, a profile image's hatches and lines, a building material's cut fill and cut surface.
std::vector<AttributeReference> AttributeReferences(const Project& project);

// Where the attributes and attribute folders of a project are: by GUID, and per type by name and
// by index, so that finding one is no scan of the project. It describes the project it was built
// from; after any change made other than through Add... it must be rebuilt.
class ProjectIndex {
public:
    struct Place {
        AttributeType type = AttributeType::Layer;
        std::size_t position = 0;  // in the type's list
    };

    void Rebuild(const Project& project);
    // Whether the project still has the counts that the index was built from: a cheap check that
    // catches attributes and folders added or removed behind the index's back.
    bool Fits(const Project& project) const;

    const Place* FindGuid(const GS::Guid& guid) const;
    // Positions in the type's list; -1 when there is none.
    std::ptrdiff_t FindName(AttributeType type, const std::string& name) const;
    std::ptrdiff_t FindIndex(AttributeType type, Int32 index) const;
    Int32 HighestIndex(AttributeType type) const { return types_[static_cast<int>(type)].highestIndex; }
    // The highest modification stamp of the attributes as they were added to the index.
    UInt64 HighestModiTime() const { return highestModiTime_; }
    // The position of a folder in the project's list; -1 when there is none.
    std::ptrdiff_t FindFolder(const GS::Guid& guid) const;
    std::ptrdiff_t FindFolder(AttributeType type, const std::vector<std::string>& path) const;
    // The positions, in the type's list and in its order, of the attributes that lie in the folder.
    const std::set<std::size_t>& AttributesIn(AttributeType type, const std::vector<std::string>& path) const;

    // Records what was just appended to the project.
    void AddAttribute(AttributeType type, std::size_t position, const Attribute& attribute);
    void RenameAttribute(AttributeType type, const std::string& oldName, const std::string& newName);
    void AddFolder(std::size_t position, const AttributeFolder& folder);
    void MoveAttribute(AttributeType type, std::size_t position, const std::vector<std::string>& from,
                       const std::vector<std::string>& to);

private:
    struct TypeIndex {
        std::unordered_map<std::string, std::size_t> byName;
        std::unordered_map<Int32, std::size_t> byIndex;
        Int32 highestIndex = 0;
        std::size_t count = 0;
    };
    std::array<TypeIndex, kAttributeTypeCount> types_;
    std::unordered_map<GS::Guid, Place> byGuid_;
    std::unordered_map<GS::Guid, std::size_t> foldersByGuid_;
    // Per type, by path.
    std::array<std::map<std::vector<std::string>, std::size_t>, kAttributeTypeCount> foldersByPath_;
    std::array<std::map<std::vector<std::string>, std::set<std::size_t>>, kAttributeTypeCount> attributesByFolder_;
    std::size_t folderCount_ = 0;
    UInt64 highestModiTime_ = 0;
};

// A new project: a fixed pen palette, a solid fill and a solid line type at index 1, and the
// embedded library (at libraryFolder, when given) with the files it already holds as its library
// parts, as a host that loads its libraries lists what they hold.
Project NewProject(Int32 hostVersion, const std::string& libraryFolder);

// A path as the host keeps it: absolute, normal, without a trailing slash.
std::string NormalPath(const std::string& path);

// How deep a project file nests arrays and objects at most: copying type data and reading
// classification items recurse once per level, so the reader refuses deeper files as the parse meets
// them; no real project nests nearly this deep.
constexpr int kDeepestProjectNesting = 128;
// The deepest level of a classification item (a system's root items are level 1) that a project
// file holds: below the top object, "classificationSystems", a system and its "items", each level
// nests an item and its "children".
constexpr int kDeepestItemLevel = (kDeepestProjectNesting - 4) / 2;

// Whether the bytes are text a project file can hold: UTF-8 without surrogate code points.
bool IsUnicodeText(const std::string& text);

// Reads a project file. Answers false with a one-line reason when the file cannot be read, is no
// regular file (a FIFO or a device is refused before anything is read) or is not a project, or
// holds what the host could not have saved: text that is not Unicode, nesting deeper than the host
// reads, a number beyond the doubles (the parser's own scan also refuses a few literals within them
// that no writer gives, such as a zero with an exponent above 308, or digits before the point that
// alone pass the largest double), an attribute that names one the project does not have, a folder
// missing from the folder list, two attributes (classification systems and items, property groups
// and definitions, attribute folders, library parts) with one GUID.
bool LoadProject(const std::string& path, Project* project, std::string* error);
// Reads a project file's text as LoadProject reads the file; `path` names it in the reason.
bool ProjectFromJson(const std::string& text, const std::string& path, Project* project, std::string* error);
// Writes the project as JSON. Answers false with a reason when the file cannot be written or the
// project holds a value JSON cannot (a real that is no finite number, text that is not UTF-8),
// naming its place; the file that was there then stays as it was.
bool SaveProject(const Project& project, const std::string& path, std::string* error);
// The text SaveProject writes; with a value JSON cannot hold, it is no JSON.
std::string ProjectToJson(const Project& project);

// Deterministic identifiers for what the host creates: the nth GUID of a run.
GS::Guid MakeHostGuid(UInt32 serial);

}  // namespace hostsim
