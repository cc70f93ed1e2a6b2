// The project file's writer: the project as pretty-printed JSON.
#include "Project.hpp"
#include "ProjectFile.hpp"
#include "TextFile.hpp"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace hostsim {

namespace {

using projectfile::IsUtf8;
using projectfile::kParseFlags;

// A pretty writer that knows the place of each value it writes ("attributes.surfaces[3].textureYSize",
// as the reader names places), so that a value JSON cannot hold (a real that is no finite number,
// text that is not UTF-8) becomes a reason instead of a file that does not parse.
class JsonWriter : public rapidjson::PrettyWriter<rapidjson::StringBuffer> {
    using Base = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

public:
    explicit JsonWriter(rapidjson::StringBuffer& buffer) : Base(buffer) {}

    // The first value that could not be written, as "\"PLACE\" (WHY)"; empty when there was none.
    const std::string& Failure() const { return failure_; }

    bool Null() { return Wrote(Base::Null(), ""); }
    bool Bool(bool flag) { return Wrote(Base::Bool(flag), ""); }
    bool Int(int number) { return Wrote(Base::Int(number), ""); }
    bool Uint(unsigned number) { return Wrote(Base::Uint(number), ""); }
    bool Int64(int64_t number) { return Wrote(Base::Int64(number), ""); }
    bool Uint64(uint64_t number) { return Wrote(Base::Uint64(number), ""); }
    bool Double(double number) { return Wrote(Base::Double(number), "not a finite number"); }
    // Text that is not UTF-8 is written empty (this writer's flags cannot validate it).
    bool String(const char* text, rapidjson::SizeType length, bool copy = false)
    {
        const bool isText = IsUtf8(text, length);
        return Wrote(Base::String(isText ? text : "", isText ? length : 0, copy) && isText, "not UTF-8 text");
    }
    bool Key(const char* name, rapidjson::SizeType length, bool copy = false)
    {
        const bool isText = IsUtf8(name, length);
        frames_.back().key.assign(isText ? name : "?", isText ? length : 1);
        if (!isText && failure_.empty())
            failure_ = "\"" + Where() + "\" (a member name that is not UTF-8 text)";
        return Base::Key(isText ? name : "?", isText ? length : 1, copy) && isText;
    }
    bool Key(const char* name) { return Key(name, static_cast<rapidjson::SizeType>(std::strlen(name))); }
    bool StartObject()
    {
        frames_.push_back({false, 0, {}});
        return Base::StartObject();
    }
    bool EndObject(rapidjson::SizeType count = 0)
    {
        frames_.pop_back();
        return Wrote(Base::EndObject(count), "");
    }
    bool StartArray()
    {
        frames_.push_back({true, 0, {}});
        return Base::StartArray();
    }
    bool EndArray(rapidjson::SizeType count = 0)
    {
        frames_.pop_back();
        return Wrote(Base::EndArray(count), "");
    }

private:
    struct Frame {
        bool array = false;
        std::size_t count = 0;  // the elements of an array written so far
        std::string key;        // the member of an object being written
    };

    std::string Where() const
    {
        std::string where;
        for (const Frame& frame : frames_) {
            if (frame.array)
                where += "[" + std::to_string(frame.count) + "]";
            else
                where += (where.empty() ? "" : ".") + frame.key;
        }
        return where;
    }

    // Notes a value just written (or not) in the array or object around it.
    bool Wrote(bool written, const char* why)
    {
        if (!written && failure_.empty())
            failure_ = "\"" + Where() + "\" (" + why + ")";
        if (!frames_.empty() && frames_.back().array)
            ++frames_.back().count;
        return written;
    }

    std::vector<Frame> frames_;
    std::string failure_;
};

void WriteString(JsonWriter& writer, const std::string& text)
{
    writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void WriteKey(JsonWriter& writer, const char* key)
{
    writer.Key(key);
}

void WriteMember(JsonWriter& writer, const char* key, const std::string& text)
{
    WriteKey(writer, key);
    WriteString(writer, text);
}

void WriteMember(JsonWriter& writer, const char* key, const GS::Guid& guid)
{
    WriteMember(writer, key, guid.ToUniString().ToUtf8());
}

void WriteStringArray(JsonWriter& writer, const char* key, const std::vector<std::string>& texts)
{
    WriteKey(writer, key);
    writer.StartArray();
    for (const std::string& text : texts)
        WriteString(writer, text);
    writer.EndArray();
}

// Writes the members of typeData into the object being written. A member that the object
// already wrote is left out, so the file never holds a key twice.
template <typename IsWritten>
void WriteOtherMembers(JsonWriter& writer, const std::string& otherMembers, IsWritten isWritten)
{
    rapidjson::Document document;
    document.Parse<kParseFlags>(otherMembers.c_str(), otherMembers.size());
    if (document.HasParseError() || !document.IsObject())
        return;
    for (const auto& member : document.GetObject()) {
        if (isWritten(member.name.GetString()))
            continue;
        writer.Key(member.name.GetString(), member.name.GetStringLength());
        member.value.Accept(writer);
    }
}

void WriteItem(JsonWriter& writer, const ClassificationItem& item)
{
    writer.StartObject();
    WriteMember(writer, "guid", item.guid);
    WriteMember(writer, "id", item.id);
    WriteMember(writer, "name", item.name);
    WriteMember(writer, "description", item.description);
    WriteKey(writer, "children");
    writer.StartArray();
    for (const ClassificationItem& child : item.children)
        WriteItem(writer, child);
    writer.EndArray();
    writer.EndObject();
}

void WriteVariantValue(JsonWriter& writer, const PropertyVariant& variant)
{
    switch (variant.type) {
        case PropertyValueType::Integer: writer.Int(variant.integer); break;
        case PropertyValueType::Real: writer.Double(variant.real); break;
        case PropertyValueType::String: WriteString(writer, variant.text); break;
        case PropertyValueType::Boolean: writer.Bool(variant.boolean); break;
        case PropertyValueType::Guid: WriteString(writer, variant.guid.ToUniString().ToUtf8()); break;
    }
}

void WriteDefinition(JsonWriter& writer, const PropertyDefinition& definition)
{
    writer.StartObject();
    WriteMember(writer, "guid", definition.guid);
    WriteMember(writer, "name", definition.name);
    WriteMember(writer, "description", definition.description);
    WriteMember(writer, "definitionType", NameOf(definition.definitionType));
    WriteMember(writer, "collectionType", NameOf(definition.collectionType));
    WriteMember(writer, "valueType", NameOf(definition.valueType));
    WriteMember(writer, "measureType", NameOf(definition.measureType));
    WriteKey(writer, "editable");
    writer.Bool(definition.editable);
    if (definition.defaultValue) {
        WriteKey(writer, "default");
        writer.StartObject();
        WriteMember(writer, "type", NameOf(definition.defaultValue->type));
        WriteKey(writer, "value");
        WriteVariantValue(writer, *definition.defaultValue);
        writer.EndObject();
    }
    WriteKey(writer, "availability");
    writer.StartArray();
    for (const GS::Guid& item : definition.availability)
        WriteString(writer, item.ToUniString().ToUtf8());
    writer.EndArray();
    WriteKey(writer, "enumerationValues");
    writer.StartArray();
    for (const PropertyEnumerationValue& value : definition.enumerationValues) {
        writer.StartObject();
        WriteKey(writer, "key");
        WriteVariantValue(writer, value.key);
        WriteMember(writer, "keyType", NameOf(value.key.type));
        WriteMember(writer, "display", value.display);
        if (value.nonLocalized)
            WriteMember(writer, "nonLocalized", *value.nonLocalized);
        writer.EndObject();
    }
    writer.EndArray();
    WriteOtherMembers(writer, definition.otherMembers, projectfile::IsDefinitionMember);
    writer.EndObject();
}

void WriteNumber(JsonWriter& writer, const char* key, double number)
{
    WriteKey(writer, key);
    writer.Double(number);
}

void WriteWhole(JsonWriter& writer, const char* key, Int64 number)
{
    WriteKey(writer, key);
    writer.Int64(number);
}

void WriteFlag(JsonWriter& writer, const char* key, bool flag)
{
    WriteKey(writer, key);
    writer.Bool(flag);
}

void WriteFields(JsonWriter& writer, const LayerFields& fields)
{
    WriteFlag(writer, "locked", fields.locked);
    WriteFlag(writer, "hidden", fields.hidden);
    WriteFlag(writer, "wireframe", fields.wireframe);
    WriteWhole(writer, "intersectionGroup", fields.intersectionGroup);
}

void WriteFields(JsonWriter& writer, const LineTypeFields& fields)
{
    WriteWhole(writer, "kind", fields.kind);
    WriteNumber(writer, "period", fields.period);
    WriteNumber(writer, "defineScale", fields.defineScale);
    WriteNumber(writer, "height", fields.height);
    WriteKey(writer, "dashItems");
    writer.StartArray();
    for (const DashItem& item : fields.dashItems) {
        writer.StartObject();
        WriteNumber(writer, "dash", item.dash);
        WriteNumber(writer, "gap", item.gap);
        writer.EndObject();
    }
    writer.EndArray();
    WriteKey(writer, "lineItems");
    writer.StartArray();
    for (const LineItem& item : fields.lineItems) {
        writer.StartObject();
        WriteWhole(writer, "type", item.type);
        WriteNumber(writer, "centreOffset", item.centreOffset);
        WriteNumber(writer, "length", item.length);
        WriteNumber(writer, "beginX", item.beginX);
        WriteNumber(writer, "beginY", item.beginY);
        WriteNumber(writer, "endX", item.endX);
        WriteNumber(writer, "endY", item.endY);
        WriteNumber(writer, "radius", item.radius);
        WriteNumber(writer, "beginAngle", item.beginAngle);
        WriteNumber(writer, "endAngle", item.endAngle);
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteColour(JsonWriter& writer, const char* key, const Colour& colour)
{
    WriteKey(writer, key);
    writer.StartArray();
    writer.Double(colour.red);
    writer.Double(colour.green);
    writer.Double(colour.blue);
    writer.EndArray();
}

void WritePoint(JsonWriter& writer, const Point& point)
{
    writer.StartArray();
    writer.Double(point.x);
    writer.Double(point.y);
    writer.EndArray();
}

void WriteFields(JsonWriter& writer, const FillFields& fields)
{
    WriteWhole(writer, "subType", fields.subType);
    WriteKey(writer, "bitPattern");
    writer.StartArray();
    for (UInt8 row : fields.bitPattern)
        writer.Uint(row);
    writer.EndArray();
    WriteNumber(writer, "xSpacing", fields.xSpacing);
    WriteNumber(writer, "ySpacing", fields.ySpacing);
    WriteNumber(writer, "angle", fields.angle);
    WriteKey(writer, "lines");
    writer.StartArray();
    for (const FillLine& line : fields.lines) {
        writer.StartObject();
        WriteNumber(writer, "spacing", line.spacing);
        WriteNumber(writer, "direction", line.direction);
        WriteNumber(writer, "offsetAlongLine", line.offsetAlongLine);
        WriteNumber(writer, "offsetX", line.offsetX);
        WriteNumber(writer, "offsetY", line.offsetY);
        WriteKey(writer, "parts");
        writer.StartArray();
        for (double part : line.parts)
            writer.Double(part);
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteFields(JsonWriter& writer, const CompositeFields& fields)
{
    WriteNumber(writer, "totalThickness", fields.totalThickness);
    WriteWhole(writer, "skinCount", fields.skinCount);
    WriteKey(writer, "skins");
    writer.StartArray();
    for (const CompositeSkin& skin : fields.skins) {
        writer.StartObject();
        WriteWhole(writer, "buildingMaterial", skin.buildingMaterial);
        WriteWhole(writer, "framePen", skin.framePen);
        WriteWhole(writer, "flags", skin.flags);
        WriteNumber(writer, "thickness", skin.thickness);
        writer.EndObject();
    }
    writer.EndArray();
    WriteKey(writer, "lines");
    writer.StartArray();
    for (const CompositeLine& line : fields.lines) {
        writer.StartObject();
        WriteWhole(writer, "lineType", line.lineType);
        WriteWhole(writer, "pen", line.pen);
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteFields(JsonWriter& writer, const SurfaceFields& fields)
{
    WriteWhole(writer, "surfaceType", fields.surfaceType);
    WriteWhole(writer, "ambientPercent", fields.ambientPercent);
    WriteWhole(writer, "diffusePercent", fields.diffusePercent);
    WriteWhole(writer, "specularPercent", fields.specularPercent);
    WriteWhole(writer, "transparencyPercent", fields.transparencyPercent);
    WriteKey(writer, "colour");
    writer.StartArray();
    writer.Double(fields.colour.red);
    writer.Double(fields.colour.green);
    writer.Double(fields.colour.blue);
    writer.EndArray();
    WriteWhole(writer, "shine", fields.shine);
    WriteWhole(writer, "transparencyAttenuation", fields.transparencyAttenuation);
    WriteWhole(writer, "emissionAttenuation", fields.emissionAttenuation);
    WriteColour(writer, "specularColour", fields.specularColour);
    WriteColour(writer, "emissionColour", fields.emissionColour);
    WriteWhole(writer, "vectorialFill", fields.vectorialFill);
    WriteWhole(writer, "fillPen", fields.fillPen);
    WriteMember(writer, "textureFile", fields.texture.file);
    WriteFlag(writer, "textureFileIsLibraryPart", fields.texture.fileIsLibraryPart);
    WriteMember(writer, "textureName", fields.texture.name);
    WriteWhole(writer, "textureStatus", fields.texture.status);
    WriteNumber(writer, "textureXSize", fields.texture.xSize);
    WriteNumber(writer, "textureYSize", fields.texture.ySize);
    WriteNumber(writer, "textureRotation", fields.texture.rotation);
    // Written only when set, so that files of surfaces without them stay as they were.
    if (fields.texture.statusFlags != 0)
        WriteWhole(writer, "textureStatusFlags", fields.texture.statusFlags);
}

void WriteFields(JsonWriter& writer, const ProfileFields& fields)
{
    WriteFlag(writer, "usableAsWall", fields.usableAsWall);
    WriteFlag(writer, "usableAsBeam", fields.usableAsBeam);
    WriteFlag(writer, "usableAsColumn", fields.usableAsColumn);
    WriteFlag(writer, "usableAsHandrail", fields.usableAsHandrail);
    WriteFlag(writer, "usableAsOpeningFrame", fields.usableAsOpeningFrame);
    WriteKey(writer, "hatches");
    writer.StartArray();
    for (const ProfileHatch& hatch : fields.hatches) {
        writer.StartObject();
        WriteWhole(writer, "buildingMaterial", hatch.buildingMaterial);
        WriteWhole(writer, "fillPen", hatch.fillPen);
        WriteWhole(writer, "fillBackgroundPen", hatch.fillBackgroundPen);
        WriteWhole(writer, "contourPen", hatch.contourPen);
        WriteFlag(writer, "coreSkin", hatch.coreSkin);
        WriteKey(writer, "contour");
        writer.StartArray();
        for (const Point& point : hatch.contour)
            WritePoint(writer, point);
        writer.EndArray();
        // Written only when there are any, so that files of outlines alone stay as they were.
        if (!hatch.arcs.empty()) {
            WriteKey(writer, "arcs");
            writer.StartArray();
            for (const ProfileArc& arc : hatch.arcs) {
                writer.StartObject();
                WriteWhole(writer, "begin", arc.begin);
                WriteWhole(writer, "end", arc.end);
                WriteNumber(writer, "angle", arc.angle);
                writer.EndObject();
            }
            writer.EndArray();
        }
        if (!hatch.contourEnds.empty()) {
            WriteKey(writer, "contourEnds");
            writer.StartArray();
            for (const Int32 end : hatch.contourEnds)
                writer.Int(end);
            writer.EndArray();
        }
        writer.EndObject();
    }
    writer.EndArray();
    WriteKey(writer, "imageLines");
    writer.StartArray();
    for (const ProfileLine& line : fields.lines) {
        writer.StartObject();
        WriteKey(writer, "begin");
        WritePoint(writer, line.begin);
        WriteKey(writer, "end");
        WritePoint(writer, line.end);
        WriteWhole(writer, "pen", line.pen);
        WriteWhole(writer, "lineType", line.lineType);
        writer.EndObject();
    }
    writer.EndArray();
}

void WriteFields(JsonWriter& writer, const BuildingMaterialFields& fields)
{
    WriteMember(writer, "id", fields.id);
    WriteMember(writer, "manufacturer", fields.manufacturer);
    WriteMember(writer, "description", fields.description);
    WriteWhole(writer, "connectionPriority", fields.connectionPriority);
    WriteWhole(writer, "cutFill", fields.cutFill);
    WriteWhole(writer, "cutFillPen", fields.cutFillPen);
    WriteWhole(writer, "cutFillBackgroundPen", fields.cutFillBackgroundPen);
    WriteWhole(writer, "cutSurface", fields.cutSurface);
    WriteWhole(writer, "cutSurfaceSetting", fields.cutSurfaceSetting);
    WriteNumber(writer, "thermalConductivity", fields.thermalConductivity);
    WriteNumber(writer, "density", fields.density);
    WriteNumber(writer, "heatCapacity", fields.heatCapacity);
    WriteNumber(writer, "embodiedEnergy", fields.embodiedEnergy);
    WriteNumber(writer, "embodiedCarbon", fields.embodiedCarbon);
    WriteFlag(writer, "physicalPropertiesSet", fields.physicalPropertiesSet);
    WriteFlag(writer, "physicalPropertiesLocked", fields.physicalPropertiesLocked);
}

void WriteAttribute(JsonWriter& writer, AttributeType type, const Attribute& attribute)
{
    writer.StartObject();
    WriteKey(writer, "index");
    writer.Int(attribute.index);
    WriteMember(writer, "guid", attribute.guid);
    WriteMember(writer, "name", attribute.name);
    WriteStringArray(writer, "folder", attribute.folder);
    WriteKey(writer, "modiTime");
    writer.Uint64(attribute.modiTime);
    // Written only when set, so that files of attributes without them stay as they were.
    if (attribute.headerFlags != 0) {
        WriteKey(writer, "headerFlags");
        writer.Uint(attribute.headerFlags);
    }
    if (attribute.definitionUnreadable)
        WriteFlag(writer, "definitionUnreadable", true);
    switch (type) {
        case AttributeType::Layer: WriteFields(writer, FieldsOf<LayerFields>(attribute)); break;
        case AttributeType::LineType: WriteFields(writer, FieldsOf<LineTypeFields>(attribute)); break;
        case AttributeType::Fill: WriteFields(writer, FieldsOf<FillFields>(attribute)); break;
        case AttributeType::Composite: WriteFields(writer, FieldsOf<CompositeFields>(attribute)); break;
        case AttributeType::Surface: WriteFields(writer, FieldsOf<SurfaceFields>(attribute)); break;
        case AttributeType::Profile: WriteFields(writer, FieldsOf<ProfileFields>(attribute)); break;
        case AttributeType::BuildingMaterial: WriteFields(writer, FieldsOf<BuildingMaterialFields>(attribute)); break;
    }
    if (!attribute.classificationItems.empty()) {
        WriteKey(writer, "classificationItems");
        writer.StartArray();
        for (const GS::Guid& item : attribute.classificationItems)
            WriteString(writer, item.ToUniString().ToUtf8());
        writer.EndArray();
    }
    if (!attribute.propertyValues.empty()) {
        WriteKey(writer, "propertyValues");
        writer.StartArray();
        for (const auto& [definition, value] : attribute.propertyValues) {
            writer.StartObject();
            WriteMember(writer, "definition", definition);
            WriteMember(writer, "type", NameOf(value.type));
            WriteKey(writer, "value");
            WriteVariantValue(writer, value);
            writer.EndObject();
        }
        writer.EndArray();
    }
    WriteOtherMembers(writer, attribute.otherMembers,
                      [type](const char* name) { return projectfile::IsAttributeMember(type, name); });
    writer.EndObject();
}

// The project as JSON, and in `failure` the place of the first value that JSON cannot hold (the
// text is then no JSON).
std::string WriteProject(const Project& project, std::string* failure)
{
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();

    // A project from a file that does not say stays silent too: the reader takes no version 0.
    if (project.hostVersion != 0) {
        WriteKey(writer, "hostVersion");
        writer.Int(project.hostVersion);
    }

    WriteKey(writer, "pens");
    writer.StartArray();
    for (const Pen& pen : project.pens) {
        writer.StartObject();
        WriteKey(writer, "index");
        writer.Int(pen.index);
        WriteKey(writer, "red");
        writer.Double(pen.red);
        WriteKey(writer, "green");
        writer.Double(pen.green);
        WriteKey(writer, "blue");
        writer.Double(pen.blue);
        WriteKey(writer, "width");
        writer.Double(pen.width);
        WriteMember(writer, "description", pen.description);
        writer.EndObject();
    }
    writer.EndArray();

    WriteKey(writer, "attributes");
    writer.StartObject();
    for (const std::string& type : AttributeTypeNames()) {
        WriteKey(writer, type.c_str());
        writer.StartArray();
        const auto found = project.attributes.find(type);
        if (found != project.attributes.end()) {
            AttributeType attributeType = AttributeType::Layer;
            AttributeTypeFromName(type, &attributeType);
            for (const Attribute& attribute : found->second)
                WriteAttribute(writer, attributeType, attribute);
        }
        writer.EndArray();
    }
    writer.EndObject();

    WriteKey(writer, "attributeFolders");
    writer.StartArray();
    for (const AttributeFolder& folder : project.attributeFolders) {
        writer.StartObject();
        WriteMember(writer, "attributeType", folder.attributeType);
        WriteStringArray(writer, "path", folder.path);
        WriteMember(writer, "guid", folder.guid);
        writer.EndObject();
    }
    writer.EndArray();

    WriteKey(writer, "classificationSystems");
    writer.StartArray();
    for (const ClassificationSystem& system : project.classificationSystems) {
        writer.StartObject();
        WriteMember(writer, "guid", system.guid);
        WriteMember(writer, "name", system.name);
        WriteMember(writer, "description", system.description);
        WriteMember(writer, "source", system.source);
        WriteMember(writer, "editionVersion", system.editionVersion);
        if (IsValidDate(system.editionDate))
            WriteMember(writer, "editionDate", DateText(system.editionDate));
        WriteKey(writer, "items");
        writer.StartArray();
        for (const ClassificationItem& item : system.items)
            WriteItem(writer, item);
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();

    WriteKey(writer, "propertyGroups");
    writer.StartArray();
    for (const PropertyGroup& group : project.propertyGroups) {
        writer.StartObject();
        WriteMember(writer, "guid", group.guid);
        WriteMember(writer, "groupType", NameOf(group.groupType));
        WriteMember(writer, "name", group.name);
        WriteMember(writer, "description", group.description);
        WriteKey(writer, "definitions");
        writer.StartArray();
        for (const PropertyDefinition& definition : group.definitions)
            WriteDefinition(writer, definition);
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();

    WriteKey(writer, "libraries");
    writer.StartArray();
    for (const Library& library : project.libraries) {
        writer.StartObject();
        WriteMember(writer, "path", library.path);
        WriteMember(writer, "type", library.type);
        writer.EndObject();
    }
    writer.EndArray();

    WriteKey(writer, "libraryParts");
    writer.StartArray();
    for (const LibraryPart& part : project.libraryParts) {
        writer.StartObject();
        WriteMember(writer, "guid", part.guid);
        WriteMember(writer, "name", part.name);
        WriteMember(writer, "location", part.location);
        WriteKey(writer, "typeID");
        writer.Int(part.typeID);
        writer.EndObject();
    }
    writer.EndArray();

    writer.EndObject();
    *failure = writer.Failure();
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace

std::string ProjectToJson(const Project& project)
{
    std::string failure;
    return WriteProject(project, &failure);
}

bool SaveProject(const Project& project, const std::string& path, std::string* error)
{
    std::string failure;
    const std::string json = WriteProject(project, &failure);
    if (!failure.empty()) {
        if (error != nullptr)
            *error = "project file " + path + ": cannot write " + failure;
        return false;
    }
    return WriteTextFile(path, json + "\n", "project file", error);
}

}  // namespace hostsim
