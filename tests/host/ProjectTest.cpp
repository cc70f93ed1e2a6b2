// The simulated host's project file: what is saved reads back the same, type data the host does
// not model survives, and a broken file is refused with a reason instead of taking the host down.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "HostVersion.hpp"
#include "Project.hpp"
#include "TestSupport.hpp"

namespace {

using namespace hostsim;
using testsupport::TempFolder;

// Every field of a project, one per line, written independently of the project file so that a
// field lost both in writing and in reading still shows.
void DescribeItems(std::ostream& out, const std::vector<ClassificationItem>& items, const std::string& indent)
{
    // Each item prints on its own line, and its children follow two spaces deeper, so a child
    // moved to another parent changes the text. The brackets make empty strings and trailing
    // spaces visible: RichProject's grandchild has an empty description and prints as "[]".
    for (const ClassificationItem& item : items) {
        out << indent << "item " << item.guid.ToUniString().ToUtf8() << " [" << item.id << "] [" << item.name << "] ["
            << item.description << "]\n";
        DescribeItems(out, item.children, indent + "  ");
    }
}

// Prints the type's name, a colon, and only the member that the type selects. Integer 0 and Real 0
// therefore differ, while values left in unused members are ignored.
std::string DescribeVariant(const PropertyVariant& variant)
{
    std::ostringstream out;
    // With 17 significant digits, any two different doubles print differently. For example, 0.1
    // prints as 0.10000000000000001 and -0.0 prints as -0, so a value rounded or stripped of its
    // sign on the way shows up.
    out << std::setprecision(17) << NameOf(variant.type) << ':';
    // There is no default, so a type outside these five cases prints as its name and colon alone.
    switch (variant.type) {
        case PropertyValueType::Integer: out << variant.integer; break;
        case PropertyValueType::Real: out << variant.real; break;
        case PropertyValueType::String: out << '[' << variant.text << ']'; break;
        case PropertyValueType::Boolean: out << (variant.boolean ? "true" : "false"); break;
        case PropertyValueType::Guid: out << variant.guid.ToUniString().ToUtf8(); break;
    }
    return out.str();
}

// Prints the definition on one line, then one line for each availability GUID and one for each
// enumeration value. The four kinds of type print through NameOf, and a definition without a
// default prints "none" in its place.
void DescribeDefinition(std::ostream& out, const PropertyDefinition& definition)
{
    out << "  definition " << definition.guid.ToUniString().ToUtf8() << " [" << definition.name << "] ["
        << definition.description << "] " << NameOf(definition.definitionType) << ' '
        << NameOf(definition.collectionType) << ' ' << NameOf(definition.valueType) << ' '
        << NameOf(definition.measureType) << (definition.editable ? " editable" : " fixed") << " default "
        << (definition.defaultValue ? DescribeVariant(*definition.defaultValue) : "none") << ' '
        << definition.otherMembers << "\n";
    for (const GS::Guid& item : definition.availability)
        out << "    available for " << item.ToUniString().ToUtf8() << "\n";
    // An absent nonLocalized prints as "none" and an empty one as "[]". RichProject's "Glaze"
    // value (absent) and its value keyed -7 (empty) therefore stay apart in the text.
    for (const PropertyEnumerationValue& value : definition.enumerationValues)
        out << "    value " << DescribeVariant(value.key) << " [" << value.display << "] "
            << (value.nonLocalized ? "[" + *value.nonLocalized + "]" : "none") << "\n";
}

// The typed fields of an attribute, each by name.
struct FieldWriter {
    // This is the visitor that Describe hands to std::visit, with one overload for each
    // alternative of Attribute::fields. An alternative without an overload stops the build rather
    // than printing nothing. Bools print as 1 or 0, since the stream is not set to boolalpha.
    std::ostream& out;
    void operator()(const LayerFields& f) const
    {
        out << "locked " << f.locked << " hidden " << f.hidden << " wireframe " << f.wireframe << " group "
            << f.intersectionGroup;
    }
    void operator()(const LineTypeFields& f) const
    {
        out << "kind " << f.kind << " period " << f.period << " scale " << f.defineScale << " height " << f.height;
        // Each dash item adds " dash <dash> <gap>", so the count of items shows as well as their
        // values.
        for (const DashItem& item : f.dashItems)
            out << " dash " << item.dash << ' ' << item.gap;
        // All ten numbers of each line item print, so a member dropped or mixed up with another in
        // reading or writing shows in the text.
        for (const LineItem& item : f.lineItems)
            out << " item " << item.type << ' ' << item.centreOffset << ' ' << item.length << ' ' << item.beginX << ' '
                << item.beginY << ' ' << item.endX << ' ' << item.endY << ' ' << item.radius << ' ' << item.beginAngle
                << ' ' << item.endAngle;
    }
    void operator()(const FillFields& f) const
    {
        out << "subType " << f.subType << " pattern";
        // The cast prints each row of the pattern as its number. RichProject's hatch prints
        // "pattern 1 2 4 8 16 32 64 128".
        for (UInt8 row : f.bitPattern)
            out << ' ' << static_cast<int>(row);
        out << " spacing " << f.xSpacing << ' ' << f.ySpacing << " angle " << f.angle;
        // Each fill line ends with its parts, of which there may be none. The hatch's second line
        // prints " parts" with nothing after it, which checks that an empty list survives.
        for (const FillLine& line : f.lines) {
            out << " line " << line.spacing << ' ' << line.direction << ' ' << line.offsetAlongLine << ' '
                << line.offsetX << ' ' << line.offsetY << " parts";
            for (double part : line.parts)
                out << ' ' << part;
        }
    }
    void operator()(const CompositeFields& f) const
    {
        // skinCount prints beside the skins so that a count differing from the list shows. The
        // loader refuses such a file (see SkinCountThatIsNotTheSkins).
        out << "thickness " << f.totalThickness << " skins " << f.skinCount;
        for (const CompositeSkin& skin : f.skins)
            out << " skin " << skin.buildingMaterial << ' ' << skin.framePen << ' ' << skin.flags << ' '
                << skin.thickness;
        for (const CompositeLine& line : f.lines)
            out << " line " << line.lineType << ' ' << line.pen;
    }
    void operator()(const SurfaceFields& f) const
    {
        // The texture's statusFlags is cast so that it prints as a number: RichProject's 0x81
        // prints as 129.
        out << "surfaceType " << f.surfaceType << " light " << f.ambientPercent << ' ' << f.diffusePercent << ' '
            << f.specularPercent << ' ' << f.transparencyPercent << " colour " << f.colour.red << ' ' << f.colour.green
            << ' ' << f.colour.blue << " shine " << f.shine << ' ' << f.transparencyAttenuation << ' '
            << f.emissionAttenuation << " specular " << f.specularColour.red << ' ' << f.specularColour.green << ' '
            << f.specularColour.blue << " emission " << f.emissionColour.red << ' ' << f.emissionColour.green << ' '
            << f.emissionColour.blue << " fill " << f.vectorialFill << " pen " << f.fillPen << " texture ["
            << f.texture.file << "] " << f.texture.fileIsLibraryPart << " [" << f.texture.name << "] "
            << f.texture.status << ' ' << f.texture.xSize << ' ' << f.texture.ySize << ' ' << f.texture.rotation
            << " status flags " << static_cast<int>(f.texture.statusFlags);
    }
    void operator()(const ProfileFields& f) const
    {
        // The five usable flags print as digits with no separator between them. The beam, usable
        // as beam, column and opening frame, prints "usable 01101".
        out << "usable " << f.usableAsWall << f.usableAsBeam << f.usableAsColumn << f.usableAsHandrail
            << f.usableAsOpeningFrame;
        for (const ProfileHatch& hatch : f.hatches) {
            out << " hatch " << hatch.buildingMaterial << ' ' << hatch.fillPen << ' ' << hatch.fillBackgroundPen << ' '
                << hatch.contourPen << ' ' << hatch.coreSkin;
            for (const Point& point : hatch.contour)
                out << " (" << point.x << ' ' << point.y << ')';
            for (const ProfileArc& arc : hatch.arcs)
                out << " arc " << arc.begin << '-' << arc.end << ' ' << arc.angle;
            // Contour ends print after the arcs, as " end <n>", one for each end.
            for (const Int32 end : hatch.contourEnds)
                out << " end " << end;
        }
        for (const ProfileLine& line : f.lines)
            out << " line (" << line.begin.x << ' ' << line.begin.y << ") (" << line.end.x << ' ' << line.end.y << ") "
                << line.pen << ' ' << line.lineType;
    }
    void operator()(const BuildingMaterialFields& f) const
    {
        // The two physical-property flags print as two adjacent digits at the end, for example
        // "11" for the brick.
        out << "[" << f.id << "] [" << f.manufacturer << "] [" << f.description << "] priority " << f.connectionPriority
            << " cut " << f.cutFill << ' ' << f.cutFillPen << ' ' << f.cutFillBackgroundPen << ' ' << f.cutSurface
            << ' ' << f.cutSurfaceSetting << " physical " << f.thermalConductivity << ' ' << f.density << ' '
            << f.heatCapacity << ' ' << f.embodiedEnergy << ' ' << f.embodiedCarbon << ' ' << f.physicalPropertiesSet
            << f.physicalPropertiesLocked;
    }
};

// Writes the whole project as text: pens first, then attributes type by type, folders,
// classification systems, property groups, libraries and library parts. The tests compare these
// texts, so a member left out here goes unchecked by every round-trip test that relies on
// Describe.
std::string Describe(const Project& project)
{
    std::ostringstream out;
    // The host version comes first. The 17-digit precision set here holds for every double printed
    // below.
    out << std::setprecision(17) << "host " << project.hostVersion << "\n";
    for (const Pen& pen : project.pens)
        out << "pen " << pen.index << ' ' << pen.red << ' ' << pen.green << ' ' << pen.blue << ' ' << pen.width << " ["
            << pen.description << "]\n";
    for (const auto& [type, attributes] : project.attributes) {
        out << "type " << type << "\n";
        for (const Attribute& attribute : attributes) {
            // otherMembers prints as the raw text it holds, so two spellings of the same JSON
            // would differ here.
            out << "  attribute " << attribute.index << ' ' << attribute.guid.ToUniString().ToUtf8() << " ["
                << attribute.name << "] " << attribute.otherMembers << " modified " << attribute.modiTime << " flags "
                << attribute.headerFlags << (attribute.definitionUnreadable ? " unreadable" : "") << " in";
            for (const std::string& folder : attribute.folder)
                out << " /" << folder;
            out << "\n    ";
            // std::visit picks the FieldWriter overload for whichever fields type the attribute
            // holds.
            std::visit(FieldWriter{out}, attribute.fields);
            out << "\n";
            for (const GS::Guid& item : attribute.classificationItems)
                out << "    classified " << item.ToUniString().ToUtf8() << "\n";
            // Property values print in the container's own iteration order, keyed by definition
            // GUID.
            for (const auto& [definition, value] : attribute.propertyValues)
                out << "    value " << definition.ToUniString().ToUtf8() << ' ' << DescribeVariant(value) << "\n";
        }
    }
    for (const AttributeFolder& folder : project.attributeFolders) {
        out << "folder " << folder.attributeType << ' ' << folder.guid.ToUniString().ToUtf8();
        for (const std::string& name : folder.path)
            out << " /" << name;
        out << "\n";
    }
    for (const ClassificationSystem& system : project.classificationSystems) {
        out << "system " << system.guid.ToUniString().ToUtf8() << " [" << system.name << "] [" << system.description
            << "] [" << system.source << "] [" << system.editionVersion << "] " << system.editionDate.year << '-'
            << system.editionDate.month << '-' << system.editionDate.day << "\n";
        // Items start two spaces in, under their system, and nest deeper from there.
        DescribeItems(out, system.items, "  ");
    }
    for (const PropertyGroup& group : project.propertyGroups) {
        out << "group " << group.guid.ToUniString().ToUtf8() << ' ' << NameOf(group.groupType) << " [" << group.name
            << "] [" << group.description << "]\n";
        for (const PropertyDefinition& definition : group.definitions)
            DescribeDefinition(out, definition);
    }
    for (const Library& library : project.libraries)
        out << "library [" << library.path << "] " << library.type << "\n";
    for (const LibraryPart& part : project.libraryParts)
        out << "part " << part.guid.ToUniString().ToUtf8() << " [" << part.name << "] [" << part.location << "] "
            << part.typeID << "\n";
    return out.str();
}

// A project with something in every part of the file, including text that needs escaping.
Project RichProject()
{
    // RichProject is built on NewProject, so it also holds the 255 pens, "Solid Fill" and "Solid
    // Line" at index 1, and the embedded library. The attributes added here come after those,
    // which is why FillOf(p, 1) is the hatch below and lineTypes[2] is "Symbols".
    Project project = NewProject(HostVersion, "/projects/embedded library");
    project.pens[0].description = "Contour \"heavy\"";
    project.pens[6].red = 0.1;  // not on the 8-bit steps: must still read back exactly

    Attribute brick;
    brick.index = 7;
    brick.guid = MakeHostGuid(1);
    // The name holds a two-byte UTF-8 character, a backslash and a tab, each of which the JSON
    // text must escape or carry through unchanged.
    brick.name = "Ziegel \xC3\xBC \\ tab\t";
    brick.folder = {"Porix", "Walls"};
    // 0x1234567890 needs 37 bits, so a modification time cut to 32 bits would read back different.
    brick.modiTime = 0x1234567890ull;
    // This is JSON the host does not model, with a fraction, a nested object, an array and a null.
    // It is kept as text and written back with the attribute.
    brick.otherMembers = R"({"ageing":1800.5,"surface":{"name":"Brick","rgb":[0.5,0.25,0]},"flags":[true,null]})";
    BuildingMaterialFields material;
    material.id = "PX-365";
    material.manufacturer = "Porix \"Werk\"";
    material.description = "Plan block\nline two";
    material.connectionPriority = 12;
    material.cutFill = 2;
    material.cutFillPen = 5;
    // -1 checks that a negative pen number reads back with its sign.
    material.cutFillBackgroundPen = -1;
    material.cutSurface = 1;
    material.cutSurfaceSetting = 1;
    material.thermalConductivity = 0.08;
    material.density = 350.1;
    material.heatCapacity = 1000;
    material.embodiedEnergy = 1234.5;
    material.embodiedCarbon = 0.1;
    material.physicalPropertiesSet = true;
    material.physicalPropertiesLocked = true;
    brick.fields = material;
    // GUIDs 5 and 8 are the "W.1" item and the "R" item of the "Porix" classification system built
    // below.
    brick.classificationItems = {MakeHostGuid(5), MakeHostGuid(8)};
    // The keys are property definition GUIDs: 10 is "Density", a real, and 13 is "Finish", whose
    // default is a string; both are defined below. Each value here has the type of its
    // definition's default.
    brick.propertyValues[MakeHostGuid(10)] = PropertyVariant{PropertyValueType::Real, 0, 0.3, false, "", {}};
    brick.propertyValues[MakeHostGuid(13)] = PropertyVariant{PropertyValueType::String, 0, 0.0, false, "raw", {}};
    project.attributes["buildingMaterials"].push_back(brick);
    // Without a cut fill or surface: index 0 names none.
    Attribute mortar;
    // Index 9 is the building material that the composite's middle skin and the profile's second
    // hatch name.
    mortar.index = 9;
    mortar.guid = MakeHostGuid(26);
    mortar.name = "Mortar";
    mortar.fields = BuildingMaterialFields{};
    project.attributes["buildingMaterials"].push_back(mortar);
    Attribute layer;
    layer.index = 2;
    layer.guid = MakeHostGuid(2);
    layer.name = "Porix";
    // All three flags are set and the last member is negative, so a sign or a flag lost on the way
    // shows.
    layer.fields = LayerFields{true, true, true, -3};
    // 0x0100 lies outside the bits that the layer's fields give. BrokenFiles refuses 257 (0x0101)
    // and 16 on a layer, so bits 0x0001 and 0x0010 belong to hidden, locked or wireframe and may
    // not appear here.
    layer.headerFlags = 0x0100;
    project.attributes["layers"].push_back(layer);

    // Every other type with its fields away from their defaults.
    Attribute dashed;
    dashed.index = 2;
    dashed.guid = MakeHostGuid(20);
    dashed.name = "Dashed";
    LineTypeFields dashes;
    dashes.kind = 1;
    dashes.period = 0.75;
    dashes.defineScale = 50.0;
    dashes.height = 0.125;
    dashes.dashItems = {{0.5, 0.25}, {0.0, 0.125}};
    dashed.fields = dashes;
    // The line type is marked unreadable, yet its fields must still save and read back as given.
    dashed.definitionUnreadable = true;
    dashed.headerFlags = 0x0002;
    project.attributes["lineTypes"].push_back(dashed);
    Attribute symbols;
    symbols.index = 3;
    symbols.guid = MakeHostGuid(25);
    symbols.name = "Symbols";
    LineTypeFields symbolItems;
    symbolItems.kind = 2;
    symbolItems.period = 2.0;
    // There are two line items of ten numbers each; the second is zero in all but its first. Its
    // kind is 2, against 1 for "Dashed".
    symbolItems.lineItems = {{9, 0.5, 1.0, 0.25, -0.5, 1.5, 0.5, 0.75, 0.1, 3.0}, {1, 0.0, 0.0, 0, 0, 0, 0, 0, 0, 0}};
    symbols.fields = symbolItems;
    project.attributes["lineTypes"].push_back(symbols);
    Attribute hatch;
    hatch.index = 2;
    hatch.guid = MakeHostGuid(21);
    hatch.name = "Hatch";
    FillFields fill;
    fill.subType = 2;
    // Exactly one bit is set in each of the eight rows, with a different bit in each row.
    fill.bitPattern = {1, 2, 4, 8, 16, 32, 64, 128};
    fill.xSpacing = 0.25;
    fill.ySpacing = 0.5;
    fill.angle = 0.7853981633974483;
    // The second fill line has no parts, so an empty parts list must survive the round trip.
    fill.lines = {{1.5, 0.1, 0.2, 0.3, 0.4, {0.5, -0.25}}, {2.0, 0.0, 0.0, 0.0, 0.0, {}}};
    hatch.fields = fill;
    hatch.headerFlags = 0x000A;
    project.attributes["fills"].push_back(hatch);
    Attribute wall;
    wall.index = 1;
    wall.guid = MakeHostGuid(22);
    wall.name = "Wall 36.5";
    // The last numbers of the three skins, 0.115 + 0.135 + 0.115, add up to the total of 0.365,
    // and the three skins match skinCount 3. The four lines are one more than the skins, as in the
    // other composite cases here. The skins name building materials 7 and 9, and the lines name
    // line types 1 ("Solid Line") and 2 ("Dashed"), all of which exist, since the loader refuses a
    // reference to an attribute the project lacks.
    wall.fields = CompositeFields{
        0.365, 3, {{7, 1, 1, 0.115}, {9, -2, 0, 0.135}, {7, 3, 5, 0.115}}, {{1, 1}, {2, 4}, {1, 1}, {2, 6}}};
    wall.headerFlags = 0x0003;
    project.attributes["composites"].push_back(wall);
    Attribute glass;
    glass.index = 1;
    glass.guid = MakeHostGuid(23);
    glass.name = "Glass";
    SurfaceFields surface;
    surface.surfaceType = 4;
    surface.ambientPercent = 10;
    surface.diffusePercent = 20;
    surface.specularPercent = 30;
    surface.transparencyPercent = 70;
    surface.colour = {0.1, 0.2, 0.3};
    // This names fill 2, the "Hatch". WholeNumbersAtTheirExtremes moves this reference together
    // with that fill's index.
    surface.vectorialFill = 2;
    surface.shine = 4000;
    surface.transparencyAttenuation = 5;
    surface.emissionAttenuation = 6;
    surface.specularColour = {0.4, 0.5, 0.6};
    surface.emissionColour = {0.7, 0.8, 0.9};
    surface.fillPen = 12;
    // The texture has a non-ASCII file path and name, and status flags of 0x81 (129), with both
    // the highest and the lowest bit set.
    surface.texture = {"/textures/gl\xC3\xA4s.jpg", true, "Gl\xC3\xA4s", 5, 1.25, 2.5, 0.5, 0x81};
    glass.fields = surface;
    project.attributes["surfaces"].push_back(glass);
    Attribute beam;
    beam.index = 1;
    beam.guid = MakeHostGuid(24);
    beam.name = "Beam";
    ProfileFields profile;
    profile.usableAsBeam = true;
    profile.usableAsColumn = true;
    profile.usableAsOpeningFrame = true;
    // The first hatch names building material 7 and has a four-point contour; the second names 9
    // and has no contour at all.
    profile.hatches = {{7, 3, 91, 4, true, {{0, 0}, {0.2, 0}, {0.2, 0.4}, {0, 0.4}}}, {9, 1, 0, 1, false, {}}};
    // A rounded outline with a square hole, each contour closed by repeating its first vertex.
    profile.hatches.push_back({7,
                               3,
                               0,
                               4,
                               false,
                               {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {0.2, 0.2}, {0.4, 0.2}, {0.4, 0.4}, {0.2, 0.2}},
                               {{2, 3, 1.5}},
                               {4, 8}});
    // There is a single image line with a negative coordinate.
    profile.lines = {{{0, 0}, {0.2, -0.5}, 5, 2}};
    beam.fields = profile;
    project.attributes["profiles"].push_back(beam);

    // These are both folders the brick needs: "Porix/Walls" holds the brick itself, and "Porix"
    // holds that folder. The loader refuses an attribute or folder whose folder is not listed here
    // for the same type.
    project.attributeFolders.push_back({"buildingMaterials", {"Porix"}, MakeHostGuid(27)});
    project.attributeFolders.push_back({"buildingMaterials", {"Porix", "Walls"}, MakeHostGuid(3)});

    // The tree has three levels, W > W.1 > W.1.1. W.1 (GUID 5) is also one of the items the brick
    // is classified under.
    ClassificationItem grandchild{MakeHostGuid(6), "W.1.1", "Brick wall", "", {}};
    ClassificationItem child{MakeHostGuid(5), "W.1", "Load-bearing", "carries", {grandchild}};
    ClassificationItem top{MakeHostGuid(4), "W", "Walls", "", {child}};
    // The edition date is the 29th of February in a leap year. EditionDateNotADay shows that the
    // reader refuses that day in a year without one.
    project.classificationSystems.push_back({MakeHostGuid(7),
                                             "Porix",
                                             "The catalogue's classes",
                                             "porix.example",
                                             "2024",
                                             {2024, 2, 29},
                                             {top, {MakeHostGuid(8), "R", "Roofs", "", {}}}});
    // This system has no description, source or edition, and an empty edition date.
    // EditionDatesAtTheirExtremes later gives it the greatest date.
    project.classificationSystems.push_back({MakeHostGuid(12), "Undated", "", "", "", {}, {}});

    // Every field away from its default, and a value of every type.
    PropertyDefinition density;
    density.guid = MakeHostGuid(10);
    density.name = "Density";
    density.description = "kg/m3";
    density.collectionType = PropertyCollectionType::List;
    density.valueType = PropertyValueType::Real;
    density.measureType = PropertyMeasureType::Volume;
    density.editable = false;
    // 0.1 is not exact in binary, so this default checks that the shortest decimal form reads back
    // to the same double.
    density.defaultValue = PropertyVariant{PropertyValueType::Real, 0, 0.1, false, "", {}};
    density.availability = {MakeHostGuid(5), MakeHostGuid(8)};
    density.otherMembers = R"({"formula":{"unit":"kg"}})";
    PropertyDefinition finish;
    finish.guid = MakeHostGuid(13);
    finish.name = "Finish \"coat\"";
    // The origin is set away from its default, just as group 1 below uses a built-in origin.
    finish.definitionType = PropertyOrigin::DynamicBuiltIn;
    finish.collectionType = PropertyCollectionType::MultipleChoiceEnumeration;
    finish.defaultValue = PropertyVariant{PropertyValueType::String, 0, 0.0, false, "Glaze", {}};
    // The keys use the three key types that the reader allows (guid, string and integer).
    // nonLocalized is absent on the first, "raw" on the second and empty on the third.
    finish.enumerationValues = {
        {PropertyVariant{PropertyValueType::Guid, 0, 0.0, false, "", MakeHostGuid(14)}, "Glaze", std::nullopt},
        {PropertyVariant{PropertyValueType::String, 0, 0.0, false, "raw", {}}, "Roh \xC3\xBC", "raw"},
        {PropertyVariant{PropertyValueType::Integer, -7, 0.0, false, "", {}}, "", ""}};
    PropertyDefinition flags;
    flags.guid = MakeHostGuid(15);
    flags.name = "Load-bearing";
    flags.valueType = PropertyValueType::Boolean;
    flags.defaultValue = PropertyVariant{PropertyValueType::Boolean, 0, 0.0, true, "", {}};
    // count copies flags, so it keeps every member of flags except those set after this line; link
    // below does the same.
    PropertyDefinition count = flags;
    count.guid = MakeHostGuid(16);
    count.name = "Count";
    count.valueType = PropertyValueType::Integer;
    count.measureType = PropertyMeasureType::Angle;
    // The expression reaches the least 32-bit value, -2147483648, without a literal 2147483648,
    // which int cannot hold.
    count.defaultValue = PropertyVariant{PropertyValueType::Integer, -2147483647 - 1, 0.0, false, "", {}};
    PropertyDefinition link = flags;
    link.guid = MakeHostGuid(17);
    link.name = "Link";
    link.valueType = PropertyValueType::Guid;
    link.defaultValue = PropertyVariant{PropertyValueType::Guid, 0, 0.0, false, "", MakeHostGuid(18)};
    // One group is custom and the other is static built-in, so both origins appear in the file.
    project.propertyGroups.push_back({MakeHostGuid(9), PropertyOrigin::Custom, "Porix", "", {density, finish}});
    project.propertyGroups.push_back(
        {MakeHostGuid(19), PropertyOrigin::StaticBuiltIn, "General", "built in", {flags, count, link}});

    // NewProject has already placed the embedded library at libraries[0], so this one is
    // libraries[1], which TextBeyondAscii and LibraryPathInLatin1 change.
    project.libraries.push_back({"/projects/shared", "local"});
    // The part lies inside the embedded library's folder, with a type ID other than the 0 and 11
    // that a folder scan gives.
    project.libraryParts.push_back({MakeHostGuid(11), "PorixCalc", "/projects/embedded library/PorixCalc.gsm", 7});
    return project;
}

TEST(ProjectFile, SavedProjectReadsBackTheSame)
{
    TempFolder folder;
    // The cases are an empty project from NewProject with no library folder, and the rich project.
    const std::vector<std::pair<std::string, Project>> projects = {{"new", NewProject(HostVersion, "")},
                                                                   {"rich", RichProject()}};
    for (const auto& [name, original] : projects) {
        SCOPED_TRACE(name);
        const std::string path = folder / (name + ".json");
        std::string error;
        ASSERT_TRUE(SaveProject(original, path, &error)) << error;
        Project loaded;
        ASSERT_TRUE(LoadProject(path, &loaded, &error)) << error;
        // Describe catches a member lost in both writing and reading. The JSON comparison catches
        // anything the file holds that Describe does not print.
        EXPECT_EQ(Describe(loaded), Describe(original));
        EXPECT_EQ(ProjectToJson(loaded), ProjectToJson(original));
    }
}

// ---- Values at their extremes ----

using Real = std::numeric_limits<double>;

// These four helpers reach into the fields of the attribute at a position. std::get throws
// std::bad_variant_access if that attribute holds another type, which fails the test instead of
// changing some other value.
SurfaceFields& SurfaceOf(Project& project, std::size_t position)
{
    return std::get<SurfaceFields>(project.attributes["surfaces"][position].fields);
}

BuildingMaterialFields& MaterialOf(Project& project, std::size_t position)
{
    return std::get<BuildingMaterialFields>(project.attributes["buildingMaterials"][position].fields);
}

ProfileFields& ProfileOf(Project& project, std::size_t position)
{
    return std::get<ProfileFields>(project.attributes["profiles"][position].fields);
}

// Callers pass position 1 for RichProject's "Hatch", since NewProject's "Solid Fill" sits at 0.
FillFields& FillOf(Project& project, std::size_t position)
{
    return std::get<FillFields>(project.attributes["fills"][position].fields);
}

// One change to the rich project.
struct ProjectChange : testsupport::NamedCase {
    // The change is applied to a fresh RichProject in each test.
    std::function<void(Project&)> change;
    std::string place;  // for a project that cannot be saved: what follows "cannot write "
};

class ProjectAtExtremes : public ::testing::TestWithParam<ProjectChange> {};

// Whatever the host can hold, it saves, opens again and saves to the same bytes.
TEST_P(ProjectAtExtremes, SavesOpensAndSavesAgainToTheSameBytes)
{
    // The test starts from the rich project, so each case changes only the values it names and the
    // rest keep their non-default values.
    Project project = RichProject();
    GetParam().change(project);
    TempFolder folder;
    std::string error;
    // first.json checks the read-back. second.json, written from what was read, must match it byte
    // for byte, so the writer gives one text for one value, -0.0 and denormals included.
    ASSERT_TRUE(SaveProject(project, folder / "first.json", &error)) << error;
    Project loaded;
    ASSERT_TRUE(LoadProject(folder / "first.json", &loaded, &error)) << error;
    EXPECT_EQ(Describe(loaded), Describe(project));
    ASSERT_TRUE(SaveProject(loaded, folder / "second.json", &error)) << error;
    EXPECT_EQ(testsupport::ReadFile(folder / "second.json"), testsupport::ReadFile(folder / "first.json"));
}

INSTANTIATE_TEST_SUITE_P(
    ProjectFile, ProjectAtExtremes,
    ::testing::ValuesIn(std::vector<ProjectChange>{
        {{"LargestAndSmallestReals"},
         [](Project& p) {
             // max and lowest are the largest magnitudes, min is the smallest positive normal
             // double, and -min is its negative.
             p.pens[0].red = Real::max();
             p.pens[0].green = Real::lowest();
             p.pens[0].blue = Real::min();
             p.pens[0].width = -Real::min();
             SurfaceOf(p, 0).texture.xSize = Real::max();
             // 1e-300 and 0.1 sit with the extremes in one list, so the order of the parts must
             // also survive.
             FillOf(p, 1).lines[0].parts = {Real::max(), Real::lowest(), Real::min(), 1e-300, 0.1};
             ProfileOf(p, 0).hatches[0].contour[1] = {Real::lowest(), Real::max()};
             MaterialOf(p, 0).density = Real::max();
             // GUID 10 is the key of the brick's existing "Density" value, which is a real.
             p.attributes["buildingMaterials"][0].propertyValues[MakeHostGuid(10)].real = Real::lowest();
             // Definition 0 of group 0 is "Density", whose default is a real; the optional is set,
             // so -> reaches the value.
             p.propertyGroups[0].definitions[0].defaultValue->real = Real::min();
         },
         ""},
        {{"Denormals"},
         [](Project& p) {
             p.pens[1].red = Real::denorm_min();
             p.pens[1].width = -Real::denorm_min();
             // The three values are the smallest denormal, the largest denormal (the smallest
             // normal less one step), and 1e-310, which lies below the smallest normal of about
             // 2.2e-308.
             SurfaceOf(p, 0).colour = {Real::denorm_min(), Real::min() - Real::denorm_min(), 1e-310};
             // -1e-320 is a negative denormal.
             FillOf(p, 1).angle = -1e-320;
             ProfileOf(p, 0).hatches[2].arcs[0].angle = Real::denorm_min();
             p.propertyGroups[0].definitions[0].defaultValue->real = -Real::denorm_min();
         },
         ""},
        {{"NegativeZero"},
         [](Project& p) {
             // Describe prints -0.0 as -0, so a sign lost in writing or reading shows.
             p.pens[2].blue = -0.0;
             SurfaceOf(p, 0).texture.ySize = -0.0;
             SurfaceOf(p, 0).specularColour.green = -0.0;
             FillOf(p, 1).lines[0].parts = {-0.0, 0.0};
             ProfileOf(p, 0).lines[0].end = {-0.0, -0.0};
             MaterialOf(p, 0).embodiedCarbon = -0.0;
             p.attributes["buildingMaterials"][0].propertyValues[MakeHostGuid(10)].real = -0.0;
         },
         ""},
        {{"WholeNumbersAtTheirExtremes"},
         [](Project& p) {
             // The intersection group takes Int32's least value. The modification time of 2^64-1
             // is a value no double holds exactly, so reading it through a double would change it.
             p.attributes["layers"][0].fields = LayerFields{false, false, true, std::numeric_limits<Int32>::min()};
             p.attributes["layers"][0].modiTime = std::numeric_limits<UInt64>::max();
             // The "Hatch" fill moves to the largest index. The surface's vectorialFill and the
             // brick's cutFill below are set to the same number, because the loader refuses a
             // reference to a fill the project lacks.
             p.attributes["fills"][1].index = std::numeric_limits<Int32>::max();
             SurfaceOf(p, 0).vectorialFill = std::numeric_limits<Int32>::max();
             SurfaceOf(p, 0).shine = std::numeric_limits<Int16>::max();
             SurfaceOf(p, 0).fillPen = std::numeric_limits<Int16>::min();
             SurfaceOf(p, 0).texture.status = std::numeric_limits<Int32>::min();
             FillOf(p, 1).bitPattern = {0, 255, 0, 255, 0, 255, 0, 255};
             MaterialOf(p, 0).cutFill = std::numeric_limits<Int32>::max();
             MaterialOf(p, 0).connectionPriority = std::numeric_limits<Int32>::max();
             // The last of the 255 default pens takes the largest Int16 index. The others keep 1
             // to 254, so no index repeats.
             p.pens.back().index = std::numeric_limits<Int16>::max();
             // The host version at Int32's largest value must be written and read as a whole
             // number without loss.
             p.hostVersion = std::numeric_limits<Int32>::max();
             p.libraryParts[0].typeID = std::numeric_limits<Int32>::min();
             // Definition 1 of the built-in group is "Count", whose default is an integer.
             p.propertyGroups[1].definitions[1].defaultValue->integer = std::numeric_limits<Int32>::max();
         },
         ""},
        {{"FromAFileThatNamesNoHostVersion"}, [](Project& p) { p.hostVersion = 0; }, ""},
        {{"FlagWordsAtTheirExtremes"},
         [](Project& p) {
             // The fill takes every flag bit. The layer takes every bit but kLayerFieldFlags,
             // because the reader refuses a layer whose header flags hold bits that its hidden,
             // locked or wireframe fields give.
             p.attributes["fills"][1].headerFlags = std::numeric_limits<GSFlags>::max();
             p.attributes["layers"][0].headerFlags = std::numeric_limits<GSFlags>::max() & ~kLayerFieldFlags;
             // 255 is the top of the 0 to 255 range that the reader accepts for texture status
             // flags.
             SurfaceOf(p, 0).texture.statusFlags = std::numeric_limits<UInt8>::max();
         },
         ""},
        {{"LongestNames"},
         [](Project& p) {
             // 255 bytes, the most an attribute name holds, of two-byte characters and one more.
             std::string name;
             // 127 two-byte characters make 254 bytes, and the "x" makes 255.
             for (int i = 0; i < 127; ++i)
                 name += "\xC3\xBC";
             p.attributes["layers"][0].name = name + "x";
             // 255 UTF-16 units, the most a texture name holds, of three-byte characters.
             std::string texture;
             // Each of these three-byte characters is one UTF-16 unit, so 255 of them make 765
             // bytes yet stay within the 255-unit limit.
             for (int i = 0; i < 255; ++i)
                 texture += "\xE2\x82\xAC";
             SurfaceOf(p, 0).texture.name = texture;
             // The description is 100000 bytes long, far longer than any name.
             MaterialOf(p, 0).description = std::string(100000, 'd');
         },
         ""},
        {{"TextBeyondAscii"},
         [](Project& p) {
             // NUL, control characters, U+2028, the last characters of the first and of all planes.
             const std::string text = std::string("a\0b\x01\x1F\x7F", 6) + "\xE2\x80\xA8\xEF\xBF\xBF\xF4\x8F\xBF\xBF";
             // text holds a NUL, which is kept because the first part is built with an explicit
             // length of 6; a plain literal would end at the NUL.
             p.attributes["surfaces"][0].name = text;
             p.pens[0].description = text;
             SurfaceOf(p, 0).texture.file = "/textures/\xF0\x9F\xA7\xB1.jpg";
             MaterialOf(p, 0).manufacturer = text;
             // The brick's folder and the path of folder 1 change together, so the brick still
             // lies in a listed folder.
             p.attributes["buildingMaterials"][0].folder = {"Porix", text};
             p.attributeFolders[1].path = {"Porix", text};
             p.classificationSystems[0].items[0].children[0].id = text;
             p.attributes["buildingMaterials"][0].propertyValues[MakeHostGuid(13)].text = text;
             p.propertyGroups[0].definitions[1].enumerationValues[1].display = text;
             p.libraries[1].path = text;
         },
         ""},
        {{"EditionDatesAtTheirExtremes"},
         [](Project& p) {
             // These are the least and the greatest dates a YYYY-MM-DD edition date can hold.
             p.classificationSystems[0].editionDate = {1, 1, 1};
             p.classificationSystems[1].editionDate = {9999, 12, 31};
         },
         ""},
    }),
    testsupport::CaseName());

// Each case makes one value of RichProject unwritable. place is the quoted member path and reason
// that must end the error.
class UnwritableProject : public ::testing::TestWithParam<ProjectChange> {};

// A value JSON cannot hold fails the save with its place, and the file that was there stays.
TEST_P(UnwritableProject, FailsTheSaveNamingThePlaceAndKeepsTheFileThatWasThere)
{
    TempFolder folder;
    const std::string path = folder / "project.json";
    std::string error;
    // A first, good save creates a file that the failing save must leave alone.
    ASSERT_TRUE(SaveProject(RichProject(), path, &error)) << error;
    const std::string before = testsupport::ReadFile(path);

    Project project = RichProject();
    GetParam().change(project);
    EXPECT_FALSE(SaveProject(project, path, &error));
    // The whole error is fixed: "project file", the path, "cannot write", then the member's path
    // with its indices and the reason.
    EXPECT_EQ(error, "project file " + path + ": cannot write " + GetParam().place);
    EXPECT_EQ(testsupport::ReadFile(path), before);
    // Exactly one entry in the folder means the failed save left no temporary or partial file
    // beside the project.
    const auto files = std::distance(std::filesystem::directory_iterator(folder.Path()), {});
    EXPECT_EQ(files, 1) << "nothing else is left in the folder";
}

INSTANTIATE_TEST_SUITE_P(
    ProjectFile, UnwritableProject,
    ::testing::ValuesIn(std::vector<ProjectChange>{
        {{"TextureSizeInfinite"},
         [](Project& p) { SurfaceOf(p, 0).texture.ySize = Real::infinity(); },
         R"("attributes.surfaces[0].textureYSize" (not a finite number))"},
        {{"PenWidthNaN"},
         [](Project& p) { p.pens[3].width = Real::quiet_NaN(); },
         R"("pens[3].width" (not a finite number))"},
        {{"SurfaceColourNegativeInfinity"},
         [](Project& p) { SurfaceOf(p, 0).colour.green = -Real::infinity(); },
         R"("attributes.surfaces[0].colour[1]" (not a finite number))"},
        {{"FillLinePartNaN"},
         [](Project& p) { FillOf(p, 1).lines[0].parts[1] = Real::quiet_NaN(); },
         R"("attributes.fills[1].lines[0].parts[1]" (not a finite number))"},
        {{"LineItemRadiusInfinite"},
         [](Project& p) {
             // lineTypes[2] is "Symbols": 0 is NewProject's "Solid Line" and 1 is "Dashed".
             std::get<LineTypeFields>(p.attributes["lineTypes"][2].fields).lineItems[1].radius = Real::infinity();
         },
         R"("attributes.lineTypes[2].lineItems[1].radius" (not a finite number))"},
        {{"CompositeSkinThicknessNaN"},
         [](Project& p) {
             std::get<CompositeFields>(p.attributes["composites"][0].fields).skins[2].thickness = Real::quiet_NaN();
         },
         R"("attributes.composites[0].skins[2].thickness" (not a finite number))"},
        {{"ProfileContourPointInfinite"},
         [](Project& p) { ProfileOf(p, 0).hatches[0].contour[2].y = Real::infinity(); },
         R"("attributes.profiles[0].hatches[0].contour[2][1]" (not a finite number))"},
        {{"ProfileArcAngleNaN"},
         [](Project& p) { ProfileOf(p, 0).hatches[2].arcs[0].angle = Real::quiet_NaN(); },
         R"("attributes.profiles[0].hatches[2].arcs[0].angle" (not a finite number))"},
        {{"BuildingMaterialDensityNaN"},
         [](Project& p) { MaterialOf(p, 1).density = Real::quiet_NaN(); },
         R"("attributes.buildingMaterials[1].density" (not a finite number))"},
        {{"PropertyValueInfinite"},
         [](Project& p) {
             // The expected path puts the brick's value for GUID 10 at propertyValues[0], so the
             // writer emits it before the value for GUID 13.
             p.attributes["buildingMaterials"][0].propertyValues[MakeHostGuid(10)].real = Real::infinity();
         },
         R"("attributes.buildingMaterials[0].propertyValues[0].value" (not a finite number))"},
        {{"DefaultValueNegativeInfinity"},
         [](Project& p) { p.propertyGroups[0].definitions[0].defaultValue->real = -Real::infinity(); },
         R"("propertyGroups[0].definitions[0].default.value" (not a finite number))"},
        {{"NameWithALoneSurrogate"},
         [](Project& p) { p.attributes["layers"][0].name = "\xED\xB0\x80"; },
         R"("attributes.layers[0].name" (not UTF-8 text))"},
        {{"FolderNameInLatin1"},
         [](Project& p) { p.attributeFolders[1].path[1] = "W\xE4nde"; },
         R"("attributeFolders[1].path[1]" (not UTF-8 text))"},
        {{"ItemNameCutShort"},
         [](Project& p) { p.classificationSystems[0].items[0].children[0].name = "Load\xC3"; },
         R"("classificationSystems[0].items[0].children[0].name" (not UTF-8 text))"},
        {{"EnumerationDisplayOfAStrayByte"},
         [](Project& p) { p.propertyGroups[0].definitions[1].enumerationValues[1].display = "\xFF"; },
         R"("propertyGroups[0].definitions[1].enumerationValues[1].display" (not UTF-8 text))"},
        {{"LibraryPathInLatin1"},
         [](Project& p) { p.libraries[1].path = "/projects/\xE9t\xE9"; },
         R"("libraries[1].path" (not UTF-8 text))"},
    }),
    testsupport::CaseName());

TEST(ProjectFile, MembersTheHostDoesNotModelSurviveASaveAsMembers)
{
    TempFolder folder;
    const std::string path = folder / "project.json";
    // The surface's GUID is written in lower case here and must come back in upper case. The test
    // expects "transparency" and "texture" to come back unchanged as members of the surface
    // itself, and the unknown top-level member must not stop the load.
    testsupport::WriteFile(path, R"({
        "attributes": {"surfaces": [{"index": 3, "guid": "484f5354-0000-4000-8000-00000000000a", "name": "Glass",
                                     "folder": [], "transparency": 70,
                                     "texture": {"file": "glass.jpg", "size": [1, 2]}}]},
        "propertyGroups": [{"guid": "484F5354-0000-4000-8000-00000000000B", "name": "Porix", "definitions": [
            {"guid": "484F5354-0000-4000-8000-00000000000C", "name": "Origin", "valueType": "string",
             "editable": false}]}],
        "someLaterMember": {"ignored": true}
    })");
    Project project;
    std::string error;
    ASSERT_TRUE(LoadProject(path, &project, &error)) << error;
    ASSERT_EQ(project.attributes["surfaces"].size(), 1u);

    // The name is one of the modelled members: type data that also carries it must not give the
    // saved object a second "name".
    std::string& otherMembers = project.attributes["surfaces"][0].otherMembers;
    ASSERT_EQ(otherMembers.front(), '{');
    // substr(1) drops the opening brace, so "name":"stale" becomes the first member. This relies
    // on otherMembers starting with '{', which is asserted just above.
    otherMembers = R"({"name":"stale",)" + otherMembers.substr(1);
    ASSERT_TRUE(SaveProject(project, path, &error)) << error;

    rapidjson::Document saved;
    saved.Parse(testsupport::ReadFile(path).c_str());
    ASSERT_FALSE(saved.HasParseError());
    const rapidjson::Value& surface = saved["attributes"]["surfaces"][0];
    rapidjson::Document expected;
    expected.Parse(R"({"file": "glass.jpg", "size": [1, 2]})");
    ASSERT_TRUE(surface.HasMember("texture"));
    // rapidjson's == compares the two values deeply, member by member.
    EXPECT_TRUE(surface["texture"] == expected);
    EXPECT_EQ(surface["transparency"].GetInt(), 70);
    // There is no wrapper member: the kept members sit beside the modelled ones.
    EXPECT_FALSE(surface.HasMember("typeData"));
    // Names are counted by hand because rapidjson keeps repeated member names, and surface["name"]
    // would find only the first.
    int names = 0;
    for (const auto& member : surface.GetObject())
        names += std::string(member.name.GetString()) == "name";
    EXPECT_EQ(names, 1);
    EXPECT_STREQ(surface["name"].GetString(), "Glass");
    EXPECT_STREQ(surface["guid"].GetString(), "484F5354-0000-4000-8000-00000000000A");

    const rapidjson::Value& definition = saved["propertyGroups"][0]["definitions"][0];
    // The definition's valueType and editable come back as the file gave them.
    EXPECT_STREQ(definition["valueType"].GetString(), "string");
    EXPECT_TRUE(definition["editable"].IsFalse());
}

TEST(ProjectFile, MissingMembersReadAsEmpty)
{
    TempFolder folder;
    const std::string path = folder / "project.json";
    testsupport::WriteFile(path,
                           R"({"attributes": {"fills": [{"index": 1, "guid": "484F5354-0000-4000-8000-000000000001",
                                     "name": "Solid Fill"}]}})");
    // The project is filled by NewProject before the load. The empty pens and libraries afterwards
    // show that loading replaces the whole project rather than only the members the file names.
    Project project = NewProject(HostVersion, "/somewhere");
    std::string error;
    ASSERT_TRUE(LoadProject(path, &project, &error)) << error;
    EXPECT_TRUE(project.pens.empty());
    EXPECT_TRUE(project.libraries.empty());
    // Every attribute type is present after a load, even those the file leaves out.
    EXPECT_EQ(project.attributes.size(), AttributeTypeNames().size());
    ASSERT_EQ(project.attributes["fills"].size(), 1u);
    EXPECT_TRUE(project.attributes["fills"][0].folder.empty());
    // The fill has no unmodelled members, so its kept members are the empty object.
    EXPECT_EQ(project.attributes["fills"][0].otherMembers, "{}");
}

TEST(NewProject, HoldsWhatAFirstImportNeeds)
{
    const Project project = NewProject(HostVersion, "/projects/library");
    EXPECT_EQ(project.hostVersion, HostVersion);
    // Two calls give the same JSON, so NewProject's content does not vary from call to call.
    EXPECT_EQ(ProjectToJson(project), ProjectToJson(NewProject(HostVersion, "/projects/library")));

    ASSERT_EQ(project.pens.size(), 255u);
    std::set<std::vector<double>> colours;
    for (std::size_t i = 0; i < project.pens.size(); ++i) {
        const Pen& pen = project.pens[i];
        // The pens are numbered 1 to 255 in order: pen i holds index i + 1.
        EXPECT_EQ(pen.index, static_cast<Int16>(i + 1));
        for (double channel : {pen.red, pen.green, pen.blue}) {
            EXPECT_GE(channel, 0.0) << "pen " << pen.index;
            EXPECT_LE(channel, 1.0) << "pen " << pen.index;
        }
        EXPECT_GE(pen.width, 0.13) << "pen " << pen.index;
        EXPECT_LE(pen.width, 0.5) << "pen " << pen.index;
        colours.insert({pen.red, pen.green, pen.blue});
    }
    // The colours go into a set, so repeated colours count once; more than 240 distinct colours
    // are required among the 255 pens.
    EXPECT_GT(colours.size(), 240u) << "a palette, not a few colours repeated";

    ASSERT_EQ(project.attributes.size(), AttributeTypeNames().size());
    const std::vector<Attribute>& fills = project.attributes.at("fills");
    const std::vector<Attribute>& lineTypes = project.attributes.at("lineTypes");
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(lineTypes.size(), 1u);
    EXPECT_EQ(fills[0].index, 1);
    EXPECT_EQ(fills[0].name, "Solid Fill");
    EXPECT_EQ(lineTypes[0].index, 1);
    EXPECT_EQ(lineTypes[0].name, "Solid Line");
    EXPECT_NE(fills[0].guid, lineTypes[0].guid);
    // A run numbers the GUIDs it creates from the start; the default content must not meet them.
    for (UInt32 serial = 0; serial < 10000; ++serial) {
        // None of serials 0 to 9999 may give the GUID of a default attribute.
        ASSERT_NE(fills[0].guid, MakeHostGuid(serial));
        ASSERT_NE(lineTypes[0].guid, MakeHostGuid(serial));
    }

    ASSERT_EQ(project.libraries.size(), 1u);
    EXPECT_EQ(project.libraries[0].path, "/projects/library");
    EXPECT_EQ(project.libraries[0].type, "embedded");
}

// A host that loads its libraries lists what they hold: pictures as pictures, in the order of their
// paths, under GUIDs that a run's own do not meet.
TEST(NewProject, HoldsTheFilesItsLibraryFolderHolds)
{
    // The temporary folder serves as the library. Its files are made before NewProject scans it.
    TempFolder library;
    std::filesystem::create_directories(library / "Textures Library/Inner");
    testsupport::WriteFile(library / "Textures Library/Brick.JPG", "picture");
    testsupport::WriteFile(library / "Textures Library/Inner/Stone.png", "picture");
    testsupport::WriteFile(library / "Door.gsm", "object");
    // This file name holds a byte that is not UTF-8, so it must not become a part: the list below
    // has three parts, and a save with such text would fail.
    testsupport::WriteFile(library / "Textures Library/caf\xE9.png", "a name that is no Unicode text");
    const Project project = NewProject(HostVersion, library.Path().string());
    std::string error;
    // The save succeeding shows that every part's text is valid UTF-8.
    EXPECT_TRUE(SaveProject(project, library / "project.json", &error)) << error;
    std::vector<std::string> parts;
    for (const LibraryPart& part : project.libraryParts) {
        parts.push_back(part.name + " " + std::to_string(part.typeID) + " " + part.location);
        for (UInt32 serial = 0; serial < 10000; ++serial)
            ASSERT_NE(part.guid, MakeHostGuid(serial));
    }
    // NormalPath of the folder is what each part's location begins with.
    const std::string folder = NormalPath(library.Path().string());
    // Names drop the extension. Door.gsm gets type 0, and pictures get type 11 whatever the case
    // of the extension. Parts follow the order of their paths. project.json, saved after
    // NewProject ran, is not among them.
    EXPECT_EQ(parts, (std::vector<std::string>{"Door 0 " + folder + "/Door.gsm",
                                               "Brick 11 " + folder + "/Textures Library/Brick.JPG",
                                               "Stone 11 " + folder + "/Textures Library/Inner/Stone.png"}));
    ASSERT_EQ(project.libraryParts.size(), 3u);
    EXPECT_NE(project.libraryParts[0].guid, project.libraryParts[1].guid);
    // A library folder that does not exist gives no parts, and no failure.
    EXPECT_TRUE(NewProject(HostVersion, library / "missing").libraryParts.empty());
}

TEST(MakeHostGuid, IsAVersion4GuidThatNamesItsSerial)
{
    // The text form is a fixed prefix with the serial as the last eight hex digits, so 0x12345678
    // gives ...-000012345678.
    EXPECT_EQ(MakeHostGuid(0x12345678).ToUniString().ToUtf8(), "484F5354-0000-4000-8000-000012345678");
    for (UInt32 serial : {0u, 1u, 0xFFFFFFFFu}) {
        const GS::Guid guid = MakeHostGuid(serial);
        EXPECT_FALSE(guid.IsNull());
        // The high nibble of byte 6 is 4, and the top two bits of byte 8 are 10: the version and
        // variant bits of a version 4 GUID.
        EXPECT_EQ(guid.GetBytes()[6] >> 4, 4) << serial;
        EXPECT_EQ(guid.GetBytes()[8] & 0xC0, 0x80) << serial;
        // Parsing the text form gives back the same GUID.
        EXPECT_EQ(GS::Guid(guid.ToUniString().ToUtf8().c_str()), guid);
        // For 0xFFFFFFFF, serial + 1 wraps to 0 in 32 bits, so that case is compared with serial
        // 0.
        EXPECT_NE(guid, MakeHostGuid(serial + 1));
    }
}

TEST(ProjectFile, SavingIntoAMissingFolderGivesAReason)
{
    TempFolder folder;
    const std::string path = folder / "no such folder/project.json";
    std::string error;
    EXPECT_FALSE(SaveProject(NewProject(HostVersion, ""), path, &error));
    // The reason carries the system's error text, so a folder that does not exist is reported as
    // such, together with the path.
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

// A write that stops halfway (here at a file size limit, as on a full disk) fails the save and
// leaves the file that was there as it was, with nothing else beside it.
TEST(ProjectFile, AWriteThatFailsHalfwayKeepsTheFileThatWasThere)
{
    TempFolder folder;
    const std::string path = folder / "project.json";
    std::string error;
    ASSERT_TRUE(SaveProject(NewProject(HostVersion, ""), path, &error)) << error;
    const std::string before = testsupport::ReadFile(path);

    rlimit limit{};
    // RLIMIT_FSIZE caps the size of any file the process writes. The limit set below is the
    // existing file's size plus 10 bytes, less than the rich project needs, so its write stops
    // partway.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{before.size() + 10, limit.rlim_max};
    // Crossing the limit raises SIGXFSZ, which would end the process. With the signal ignored, the
    // write fails with EFBIG instead, whose text is "File too large".
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit and the handler are restored right after the save, before any expectation, so the
    // test's own later reads and output are not cut short.
    const bool saved = SaveProject(RichProject(), path, &error);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    // Failures of the file itself give "cannot write project file <path>: <system text>", unlike
    // UnwritableProject's "project file <path>: cannot write <place>".
    EXPECT_EQ(error, "cannot write project file " + path + ": File too large");
    EXPECT_EQ(testsupport::ReadFile(path), before);
    const auto files = std::distance(std::filesystem::directory_iterator(folder.Path()), {});
    EXPECT_EQ(files, 1) << "nothing else is left in the folder";
}

// A save through a symbolic link replaces the file it leads to, and the link stays.
TEST(ProjectFile, ASaveThroughALinkWritesTheFileItLeadsTo)
{
    TempFolder folder;
    const std::string target = folder / "project.json";
    const std::string link = folder / "link.json";
    std::string error;
    ASSERT_TRUE(SaveProject(NewProject(HostVersion, ""), target, &error)) << error;
    // The link's target is relative, so it resolves against the link's own folder, which is the
    // same folder.
    std::filesystem::create_symlink("project.json", link);
    ASSERT_TRUE(SaveProject(RichProject(), link, &error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The target holds the rich project's JSON plus one newline, which shows the save went through
    // the link to the file.
    EXPECT_EQ(testsupport::ReadFile(target), ProjectToJson(RichProject()) + "\n");
}

// A path that leads to a pipe through a link that names nothing on disk, as /dev/stdout does when
// the output goes into a pipe, is written in place.
TEST(ProjectFile, ASaveOntoAPipeThroughTheProcesssOwnLinkWritesThePipe)
{
    // /proc/self/fd/N leads to the pipe's write end through a link whose target is not a file on
    // disk.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string error;
    const std::string text = ProjectToJson(NewProject(HostVersion, "")) + "\n";
    // The pipe holds the whole project, so the save does not wait for a reader.
    ASSERT_GE(::fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(text.size())), static_cast<int>(text.size()));
    // The path names the test's own descriptor, so the save writes into the same pipe that is read
    // below.
    const bool saved = SaveProject(NewProject(HostVersion, ""), "/proc/self/fd/" + std::to_string(ends[1]), &error);
    ::close(ends[1]);
    std::string received;
    char buffer[65536];
    // read returns 0 only once every write end is closed: the test's own, closed just above, and
    // any the save opened. The loop therefore ends only if the save closed its own.
    for (ssize_t count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(count));
    ::close(ends[0]);
    EXPECT_TRUE(saved) << error;
    EXPECT_EQ(received, text);
}

// ---- Broken project files ----

const char* const ValidGuid = "484F5354-0000-4000-8000-000000000001";

// For example, WithAttribute("fills", "\"index\": 1") gives {"attributes": {"fills": [{"index":
// 1}]}}.
std::string WithAttribute(const std::string& type, const std::string& members)
{
    return R"({"attributes": {")" + type + R"(": [{)" + members + "}]}}";
}

// Gives the four members an attribute needs. The member named by replaced takes the text in with,
// or is left out when with is empty. AttributeMembers("guid", "") gives "index": 1, "name": "A",
// "folder": [], and a replaced of "" changes nothing.
std::string AttributeMembers(const std::string& replaced, const std::string& with)
{
    std::vector<std::pair<std::string, std::string>> members = {
        {"index", "1"}, {"guid", std::string("\"") + ValidGuid + "\""}, {"name", "\"A\""}, {"folder", "[]"}};
    std::string text;
    for (const auto& [name, value] : members) {
        if (name == replaced && with.empty())
            continue;
        // The first member kept opens without a comma, even when the one before it was left out.
        text += (text.empty() ? "\"" : ", \"") + name + "\": " + (name == replaced ? with : value);
    }
    return text;
}

// Builds a classification system with a valid GUID plus the one member given.
std::string WithSystemMember(const std::string& member)
{
    return R"({"classificationSystems": [{"guid": ")" + std::string(ValidGuid) + R"(", )" + member + "}]}";
}

// Builds one property group holding one definition, both with ValidGuid, plus the one member given
// on the definition.
std::string WithDefinitionMember(const std::string& member)
{
    return R"({"propertyGroups": [{"guid": ")" + std::string(ValidGuid) + R"(", "definitions": [{"guid": ")" +
           std::string(ValidGuid) + R"(", )" + member + "}]}]}";
}

// A project whose line types, fills, surfaces and building materials each hold one attribute of
// index 1, and where `type` holds one more (index 2) with the members given.
std::string Referencing(const std::string& type, const std::string& members)
{
    int serial = 0;
    // Each attribute gets the next serial, padded to two digits, so GUIDs end in 0101, 0102 and so
    // on, with names A1, A2 and so on; the at most seven attributes never share a GUID.
    const auto attribute = [&](int index, const std::string& more) {
        ++serial;
        return R"({"index": )" + std::to_string(index) + R"(, "guid": "484F5354-0000-4000-8000-0000000001)" +
               (serial < 10 ? "0" : "") + std::to_string(serial) + R"(", "name": "A)" + std::to_string(serial) + "\"" +
               more + "}";
    };
    std::string text;
    for (const std::string each : {"lineTypes", "fills", "surfaces", "buildingMaterials", "composites", "profiles"}) {
        // Composites and profiles get no index-1 attribute, so the attribute made for type sits at
        // position 0 in them but at 1 in the other four. This is why the reasons say
        // "composites[0]" but "surfaces[1]".
        std::string list = each == "composites" || each == "profiles" ? "" : attribute(1, "");
        if (each == type)
            list += (list.empty() ? "" : ", ") + attribute(2, ", " + members);
        // For Referencing("surfaces", ...) the serials run: line type 1, fill 2, surfaces 3 and 4,
        // building material 5.
        text += (text.empty() ? "" : ", ") + ("\"" + each + "\": [" + list + "]");
    }
    return R"({"attributes": {)" + text + "}}";
}

std::string CompositeOf(const std::string& skins, const std::string& lines, int skinCount = 1)
{
    // The building material and line type at index 1 exist, so 1 is always a reference that
    // resolves.
    return Referencing("composites", R"("skinCount": )" + std::to_string(skinCount) + R"(, "skins": )" + skins +
                                         R"(, "lines": )" + lines);
}

// A guid that differs from ValidGuid.
const char* const OtherGuid = "484F5354-0000-4000-8000-000000000002";

std::string Guid(const char* guid)
{
    return std::string(R"("guid": ")") + guid + "\"";
}

// A project with `depth` nested arrays and objects, counting the project's own object.
std::string NestedTo(std::size_t depth)
{
    // NestedTo(129) gives 125 brackets, and 4 + 125 = 129 levels, one more than the 128 the reader
    // allows; NestedTo(128) opens. depth must be at least 4.
    const std::size_t arrays = depth - 4;  // the project, "attributes", "layers" and the layer
    return WithAttribute(
        "layers", AttributeMembers("", "") + R"(, "deep": )" + std::string(arrays, '[') + std::string(arrays, ']'));
}

struct BrokenFile : testsupport::NamedCase {
    // "<missing>": no file at all; "<folder>": a folder in its place; "<fifo>": a FIFO without a
    // writer; "<device>": a link to a character device that reads as endless zeros
    std::string contents;
    // The expected text is only a part of the error; the test also requires the file's path in it.
    std::string reason;  // part of the expected one-line reason
};

std::string DeeplyNested()
{
    // 200000 levels far exceed 128, and the reason expected starts like that of NestedTo(129).
    const std::size_t depth = 200000;
    return WithAttribute(
        "layers", AttributeMembers("", "") + R"(, "deep": )" + std::string(depth, '[') + std::string(depth, ']'));
}

std::vector<BrokenFile> BrokenFiles()
{
    // Groups of cases follow the reader's checks in turn: the file itself, JSON syntax, member
    // types and ranges, text the parser lets pass, references between attributes, folders, and
    // GUIDs repeated within one kind.
    return {
        {"Missing", "<missing>", "cannot read project file"},
        {"Folder", "<folder>", "Is a directory"},
        // Refused before anything is read: a FIFO would be waited on, a device read without end.
        {"Fifo", "<fifo>", "it is not a regular file"},
        {"Device", "<device>", "it is not a regular file"},
        {"Empty", "", "is not valid JSON (offset 0"},
        {"Truncated", R"({"pens": [)", "is not valid JSON"},
        {"InvalidUtf8", "{\"libraries\": [{\"path\": \"\xC3\x28\", \"type\": \"local\"}]}", "is not valid JSON"},
        {"TopLevelArray", "[]", "the top level must be a JSON object"},
        {"HostVersionText", R"({"hostVersion": "27"})", R"("hostVersion" must be a whole number)"},
        {"HostVersionZero", R"({"hostVersion": 0})", R"("hostVersion" must be a whole number from 1)"},
        {"PensNotArray", R"({"pens": {}})", R"("pens" must be an array)"},
        {"PenNotObject", R"({"pens": [3]})", R"("pens[0]" must be an object)"},
        {"PenIndexText", R"({"pens": [{"index": "1"}]})", R"("pens[0].index" must be a whole number)"},
        {"PenColourText", R"({"pens": [{"index": 1, "red": "0.5"}]})", R"("pens[0].red" must be a number)"},
        {"PenRepeated", R"({"pens": [{"index": 1}, {"index": 1}]})", R"("pens[1].index" repeats pen 1)"},
        {"AttributesArray", R"({"attributes": []})", R"("attributes" must be an object)"},
        {"UnknownAttributeType", R"({"attributes": {"walls": []}})", R"("attributes.walls" is not an attribute type)"},
        {"AttributeTypeNotArray", R"({"attributes": {"fills": {}}})", R"("attributes.fills" must be an array)"},
        {"AttributeTypeRepeated", R"({"attributes": {"fills": [], "fills": []}})",
         R"("attributes.fills" is given twice)"},
        // A reason stays on one line whatever the file's names hold.
        {"AttributeTypeWithALineBreak", R"({"attributes": {"a\nb": []}})",
         R"("attributes.a\u000Ab" is not an attribute type)"},
        {"GuidMissing", WithAttribute("fills", AttributeMembers("guid", "")),
         R"("attributes.fills[0].guid" is missing)"},
        {"GuidNotAGuid", WithAttribute("fills", AttributeMembers("guid", R"("484F5354-0000-4000-8000-00000000000G")")),
         R"("attributes.fills[0].guid" must be a GUID)"},
        {"GuidNumber", WithAttribute("fills", AttributeMembers("guid", "12")),
         R"("attributes.fills[0].guid" must be a GUID)"},
        {"GuidNull", WithAttribute("fills", AttributeMembers("guid", R"("00000000-0000-0000-0000-000000000000")")),
         R"("attributes.fills[0].guid" must be a GUID)"},
        {"GuidRepeatedInOneType",
         R"({"attributes": {"layers": [{)" + AttributeMembers("name", R"("Walls")") + "}, {" +
             AttributeMembers("index", "2") + "}]}}",
         R"("attributes.layers[1]" ("A") has the GUID of "attributes.layers[0]" ("Walls"))"},
        {"GuidRepeatedAcrossTypes",
         R"({"attributes": {"fills": [{)" + AttributeMembers("", "") + R"(}], "surfaces": [{"index": 3, "guid": ")" +
             std::string(ValidGuid) + R"(", "name": "Glass"}]}})",
         R"("attributes.surfaces[0]" ("Glass") has the GUID of "attributes.fills[0]" ("A"))"},
        {"IndexFraction", WithAttribute("layers", AttributeMembers("index", "1.5")),
         R"("attributes.layers[0].index" must be a whole number)"},
        {"IndexBeyondInt32", WithAttribute("layers", AttributeMembers("index", "3000000000")),
         R"("attributes.layers[0].index" must be a whole number)"},
        {"NameMissing", WithAttribute("layers", AttributeMembers("name", "")),
         R"("attributes.layers[0].name" is missing)"},
        {"FolderNameNumber", WithAttribute("layers", AttributeMembers("folder", R"(["Porix", 2])")),
         R"("attributes.layers[0].folder[1]" must be a string)"},
        {"FolderOfUnknownType",
         R"({"attributeFolders": [{"attributeType": "walls", "path": [], "guid": ")" + std::string(ValidGuid) +
             R"("}]})",
         R"("attributeFolders[0].attributeType" is not an attribute type)"},
        {"NestedItemGuid",
         R"({"classificationSystems": [{"guid": ")" + std::string(ValidGuid) + R"(", "items": [{"guid": ")" +
             std::string(ValidGuid) + R"(", "children": [{"guid": ")" + std::string(ValidGuid) +
             R"("}, {"guid": null}]}]}]})",
         R"("classificationSystems[0].items[0].children[1].guid" must be a GUID)"},
        {"ChildrenNotArray",
         R"({"classificationSystems": [{"guid": ")" + std::string(ValidGuid) + R"(", "items": [{"guid": ")" +
             std::string(ValidGuid) + R"(", "children": "none"}]}]})",
         R"("classificationSystems[0].items[0].children" must be an array)"},
        {"DefinitionGuid",
         R"({"propertyGroups": [{"guid": ")" + std::string(ValidGuid) + R"(", "definitions": [{"name": "x"}]}]})",
         R"("propertyGroups[0].definitions[0].guid" is missing)"},
        {"EditionDateNotADay", WithSystemMember(R"("editionDate": "2023-02-29")"),
         R"("classificationSystems[0].editionDate" must be a date (YYYY-MM-DD))"},
        {"EditionDateNumber", WithSystemMember(R"("editionDate": 20240402)"),
         R"("classificationSystems[0].editionDate" must be a string)"},
        {"GroupTypeUnknown",
         R"({"propertyGroups": [{"guid": ")" + std::string(ValidGuid) + R"(", "groupType": "user"}]})",
         R"("propertyGroups[0].groupType" must be staticBuiltIn, dynamicBuiltIn or custom)"},
        {"CollectionTypeUnknown", WithDefinitionMember(R"("collectionType": "set")"),
         R"("propertyGroups[0].definitions[0].collectionType" must be single, list, singleChoiceEnumeration or )"
         R"(multipleChoiceEnumeration)"},
        {"ValueTypeNumber", WithDefinitionMember(R"("valueType": 3)"),
         R"("propertyGroups[0].definitions[0].valueType" must be a string)"},
        {"EditableText", WithDefinitionMember(R"("editable": "yes")"),
         R"("propertyGroups[0].definitions[0].editable" must be true or false)"},
        {"DefaultOfOtherType", WithDefinitionMember(R"("default": {"type": "integer", "value": "3"})"),
         R"("propertyGroups[0].definitions[0].default.value" must be a whole number)"},
        {"DefaultBare", WithDefinitionMember(R"("default": 2.5)"),
         R"("propertyGroups[0].definitions[0].default" must be an object)"},
        {"DefaultWithoutValue", WithDefinitionMember(R"("default": {"type": "real"})"),
         R"("propertyGroups[0].definitions[0].default.value" is missing)"},
        {"AvailabilityNotAGuid", WithDefinitionMember(R"("availability": [")" + std::string(ValidGuid) + R"(", 7])"),
         R"("propertyGroups[0].definitions[0].availability[1]" must be a GUID)"},
        {"EnumerationKeyTypeReal", WithDefinitionMember(R"("enumerationValues": [{"key": 1.5, "keyType": "real"}])"),
         R"("propertyGroups[0].definitions[0].enumerationValues[0].keyType" must be guid, string or integer)"},
        {"EnumerationKeyOfOtherType",
         WithDefinitionMember(R"("enumerationValues": [{"key": "A", "keyType": "guid", "display": "A"}])"),
         R"("propertyGroups[0].definitions[0].enumerationValues[0].key" must be a GUID)"},
        {"CompositeSkinPenFraction",
         WithAttribute("composites", AttributeMembers("", "") + R"(, "skins": [{"framePen": 1}, {"framePen": 1.5}])"),
         R"("attributes.composites[0].skins[1].framePen" must be a whole number)"},
        {"CompositeLineNotObject", WithAttribute("composites", AttributeMembers("", "") + R"(, "lines": [1])"),
         R"("attributes.composites[0].lines[0]" must be an object)"},
        {"DashItemGapText", WithAttribute("lineTypes", AttributeMembers("", "") + R"(, "dashItems": [{"gap": "x"}])"),
         R"("attributes.lineTypes[0].dashItems[0].gap" must be a number)"},
        {"LineItemTypeFraction",
         WithAttribute("lineTypes", AttributeMembers("", "") + R"(, "lineItems": [{"type": 1}, {"type": 2.5}])"),
         R"("attributes.lineTypes[0].lineItems[1].type" must be a whole number)"},
        {"SpecularColourTwoNumbers",
         WithAttribute("surfaces", AttributeMembers("", "") + R"(, "specularColour": [0.5, 0.5])"),
         R"("attributes.surfaces[0].specularColour" must hold 3 numbers)"},
        {"HatchPointOneNumber",
         WithAttribute("profiles", AttributeMembers("", "") + R"(, "hatches": [{"contour": [[0, 0], [1]]}])"),
         R"("attributes.profiles[0].hatches[0].contour" must hold 2 numbers: x and y)"},
        {{"ProfileArcBeyondTheContour"},
         WithAttribute("profiles",
                       AttributeMembers("", "") +
                           R"(, "hatches": [{"contour": [[0, 0], [1, 0]], "arcs": [{"begin": 2, "end": 3}]}])"),
         R"("attributes.profiles[0].hatches[0].arcs[0]" must join two vertices of the contour)"},
        {{"ProfileContourEndNotAVertex"},
         WithAttribute("profiles", AttributeMembers("", "") +
                                       R"(, "hatches": [{"contour": [[0, 0], [1, 0]], "contourEnds": [2.5]}])"),
         R"("attributes.profiles[0].hatches[0].contourEnds" must hold vertex numbers of the contour)"},
        {"ImageLineEndText",
         WithAttribute("profiles", AttributeMembers("", "") + R"(, "imageLines": [{"end": "far"}])"),
         R"("attributes.profiles[0].imageLines[0].end" must hold 2 numbers: x and y)"},
        {"HeaderFlagsNegative", WithAttribute("fills", AttributeMembers("", "") + R"(, "headerFlags": -1)"),
         R"("attributes.fills[0].headerFlags" must be a whole number from 0 to 4294967295)"},
        {"HeaderFlagsBeyond32Bits",
         WithAttribute("lineTypes", AttributeMembers("", "") + R"(, "headerFlags": 4294967296)"),
         R"("attributes.lineTypes[0].headerFlags" must be a whole number from 0 to 4294967295)"},
        {"HeaderFlagsText", WithAttribute("composites", AttributeMembers("", "") + R"(, "headerFlags": "2")"),
         R"("attributes.composites[0].headerFlags" must be a whole number)"},
        {"LayerHeaderFlagsWithTheHiddenBit",
         WithAttribute("layers", AttributeMembers("", "") + R"(, "headerFlags": 257)"),
         R"("attributes.layers[0].headerFlags" holds a bit that "hidden", "locked" or "wireframe" gives)"},
        {"LayerHeaderFlagsWithTheWireframeBit",
         WithAttribute("layers", AttributeMembers("", "") + R"(, "headerFlags": 16)"),
         R"("attributes.layers[0].headerFlags" holds a bit that)"},
        {"TextureStatusFlagsBeyondAByte",
         WithAttribute("surfaces", AttributeMembers("", "") + R"(, "textureStatusFlags": 256)"),
         R"("attributes.surfaces[0].textureStatusFlags" must be a whole number from 0 to 255)"},
        {"TextureStatusFlagsNegative",
         WithAttribute("surfaces", AttributeMembers("", "") + R"(, "textureStatusFlags": -1)"),
         R"("attributes.surfaces[0].textureStatusFlags" must be a whole number from 0 to 255)"},
        {"UnreadableText", WithAttribute("composites", AttributeMembers("", "") + R"(, "definitionUnreadable": 1)"),
         R"("attributes.composites[0].definitionUnreadable" must be true or false)"},
        {"LibraryTypeMissing", R"({"libraries": [{"path": "/x"}]})", R"("libraries[0].type" is missing)"},
        {"LibraryPartsObject", R"({"libraryParts": {}})", R"("libraryParts" must be an array)"},
        {"DeeplyNested", DeeplyNested(), "nests arrays and objects more than"},
        {"NestedOneBeyondTheLimit", NestedTo(129), "nests arrays and objects more than 128 deep"},
        // What the parser lets pass, but no writer gives back.
        {"LoneLowSurrogate", R"({"libraries": [{"path": "\uDC00", "type": "local"}]})",
         "a string holds half of a surrogate pair)"},
        {"LoneLowSurrogateInAName", R"({"\uDC00": 1})", "is not valid JSON"},
        {"SurrogatesInTheWrongOrder", R"({"libraries": [{"path": "\uDC00\uD800", "type": "local"}]})",
         "is not valid JSON"},
        {"LoneHighSurrogate", R"({"libraries": [{"path": "a\uD800", "type": "local"}]})", "is not valid JSON"},
        {"NulAfterTheProject", std::string("{}\0{\"hostVersion\": \"x\"}", 23),
         "is not valid JSON (offset 2: a NUL byte)"},
        {"NulInAString", std::string("{\"libraries\": [{\"path\": \"a\0b\", \"type\": \"local\"}]}", 49),
         "is not valid JSON (offset 26: a NUL byte)"},
        {"ByteOrderMarkCutShort", "\xEF\xBB{}", "is not valid JSON (offset 0: an incomplete byte-order mark)"},
        {"ByteOrderMarkOfOneByte", "\xEF{}", "is not valid JSON (offset 0: an incomplete byte-order mark)"},
        {"ByteOrderMarkWithoutItsFirstByte", "\xBB\xBF{}", "is not valid JSON (offset 0"},
        {"ByteOrderMarksLastByte", "\xBF{}", "is not valid JSON (offset 0"},
        // Attributes that name attributes the project does not have.
        {"SkinOfAnUnknownBuildingMaterial",
         CompositeOf(R"([{"buildingMaterial": 999}])", R"([{"lineType": 1}, {"lineType": 1}])"),
         R"("attributes.composites[0].skins[0].buildingMaterial" names building material 999, which the project )"
         R"(does not have)"},
        {"SkinOfBuildingMaterialZero",
         CompositeOf(R"([{"buildingMaterial": 0}])", R"([{"lineType": 1}, {"lineType": 1}])"),
         R"("attributes.composites[0].skins[0].buildingMaterial" names building material 0,)"},
        {"SkinOfANegativeBuildingMaterial",
         CompositeOf(R"([{"buildingMaterial": 1}, {"buildingMaterial": -5}])",
                     R"([{"lineType": 1}, {"lineType": 1}, {"lineType": 1}])", 2),
         R"("attributes.composites[0].skins[1].buildingMaterial" names building material -5,)"},
        {"CompositeLineOfAnUnknownLineType",
         CompositeOf(R"([{"buildingMaterial": 1}])", R"([{"lineType": 1}, {"lineType": 77}])"),
         R"("attributes.composites[0].lines[1].lineType" names line type 77,)"},
        {"SkinCountThatIsNotTheSkins",
         CompositeOf(R"([{"buildingMaterial": 1}])", R"([{"lineType": 1}, {"lineType": 1}])", 2),
         R"("attributes.composites[0].skinCount" is 2, but the composite has 1 skins)"},
        {"SurfaceOfAnUnknownFill", Referencing("surfaces", R"("vectorialFill": 5)"),
         R"("attributes.surfaces[1].vectorialFill" names fill 5, which the project does not have)"},
        {"SurfaceOfANegativeFill", Referencing("surfaces", R"("vectorialFill": -1)"),
         R"("attributes.surfaces[1].vectorialFill" names fill -1,)"},
        {"BuildingMaterialOfAnUnknownCutFill", Referencing("buildingMaterials", R"("cutFill": 4)"),
         R"("attributes.buildingMaterials[1].cutFill" names fill 4,)"},
        {"BuildingMaterialOfAnUnknownCutSurface", Referencing("buildingMaterials", R"("cutFill": 1, "cutSurface": 3)"),
         R"("attributes.buildingMaterials[1].cutSurface" names surface 3,)"},
        {"ProfileHatchOfAnUnknownBuildingMaterial",
         Referencing("profiles", R"("hatches": [{"buildingMaterial": 1}, {"buildingMaterial": 2}])"),
         R"("attributes.profiles[0].hatches[1].buildingMaterial" names building material 2,)"},
        {"ProfileLineOfLineTypeZero", Referencing("profiles", R"("imageLines": [{"lineType": 1}, {"lineType": 0}])"),
         R"("attributes.profiles[0].imageLines[1].lineType" names line type 0,)"},
        // Folders the folder list does not hold.
        {"AttributeInAMissingFolder",
         R"({"attributes": {"layers": [{)" + AttributeMembers("folder", R"(["Porix", "Walls"])") +
             R"(}]}, "attributeFolders": [{"attributeType": "layers", "path": ["Porix"], )" + Guid(OtherGuid) + "}]}",
         R"("attributes.layers[0].folder" names a folder that is not in "attributeFolders")"},
        {"AttributeInAFolderOfAnotherType",
         R"({"attributes": {"layers": [{)" + AttributeMembers("folder", R"(["Porix"])") +
             R"(}]}, "attributeFolders": [{"attributeType": "fills", "path": ["Porix"], )" + Guid(OtherGuid) + "}]}",
         R"("attributes.layers[0].folder" names a folder that is not in "attributeFolders")"},
        {"FolderInAMissingFolder",
         R"({"attributeFolders": [{"attributeType": "layers", "path": ["Porix"], )" + Guid(ValidGuid) +
             R"(}, {"attributeType": "layers", "path": ["Porix", "Walls", "Inner"], )" + Guid(OtherGuid) + "}]}",
         R"("attributeFolders[1].path" lies in a folder that is not in "attributeFolders")"},
        // Two things of one kind with one GUID.
        {"ClassificationSystemsOfOneGuid",
         R"({"classificationSystems": [{)" + Guid(ValidGuid) + R"(, "name": "A"}, {)" + Guid(ValidGuid) +
             R"(, "name": "B"}]})",
         R"("classificationSystems[1]" ("B") has the GUID of "classificationSystems[0]" ("A"))"},
        {"ClassificationItemOfItsSystemsGuid",
         R"({"classificationSystems": [{)" + Guid(ValidGuid) + R"(, "name": "A", "items": [{)" + Guid(ValidGuid) +
             R"(, "name": "W"}]}]})",
         R"("classificationSystems[0].items[0]" ("W") has the GUID of "classificationSystems[0]" ("A"))"},
        {"ClassificationItemsOfOneGuid",
         R"({"classificationSystems": [{)" + Guid(ValidGuid) + R"(, "items": [{)" + Guid(OtherGuid) +
             R"(, "children": [{"guid": "484F5354-0000-4000-8000-000000000003"}]}]}, {"guid": )"
             R"("484F5354-0000-4000-8000-000000000004", "items": [{"guid": "484F5354-0000-4000-8000-000000000003"}]}]})",
         R"("classificationSystems[1].items[0]" has the GUID of "classificationSystems[0].items[0].children[0]")"},
        {"PropertyGroupsOfOneGuid",
         R"({"propertyGroups": [{)" + Guid(ValidGuid) + R"(, "name": "A"}, {)" + Guid(ValidGuid) + "}]}",
         R"("propertyGroups[1]" has the GUID of "propertyGroups[0]" ("A"))"},
        {"PropertyDefinitionsOfOneGuid",
         R"({"propertyGroups": [{)" + Guid(ValidGuid) + R"(, "definitions": [{)" + Guid(OtherGuid) +
             R"(, "name": "D"}]}, {"guid": "484F5354-0000-4000-8000-000000000003", "definitions": [{)" +
             Guid(OtherGuid) + R"(, "name": "E"}]}]})",
         R"("propertyGroups[1].definitions[0]" ("E") has the GUID of "propertyGroups[0].definitions[0]" ("D"))"},
        {"AttributeFoldersOfOneGuid",
         R"({"attributeFolders": [{"attributeType": "layers", "path": ["A"], )" + Guid(ValidGuid) +
             R"(}, {"attributeType": "fills", "path": ["A"], )" + Guid(ValidGuid) + "}]}",
         R"("attributeFolders[1]" has the GUID of "attributeFolders[0]")"},
        {"GuidRepeatedAfterANameWithALineBreak",
         R"({"libraryParts": [{)" + Guid(ValidGuid) + R"(, "name": "Door\nframe"}, {)" + Guid(ValidGuid) + "}]}",
         R"(("Door\u000Aframe"))"},
        {"LibraryPartsOfOneGuid",
         R"({"libraryParts": [{)" + Guid(ValidGuid) + R"(, "name": "Door"}, {)" + Guid(ValidGuid) +
             R"(, "name": "Window"}]})",
         R"("libraryParts[1]" ("Window") has the GUID of "libraryParts[0]" ("Door"))"},
    };
}

// Puts `contents` at `path` as BrokenFile describes it. Answers false when the machine does not
// let a device be made.
bool Place(const std::string& path, const std::string& contents)
{
    // Only a failure to make the FIFO is answered with false, with errno then holding the cause.
    // The filesystem calls here throw on failure, and "<missing>" makes nothing.
    if (contents == "<folder>")
        std::filesystem::create_directory(path);
    else if (contents == "<fifo>")
        return ::mkfifo(path.c_str(), 0600) == 0;
    else if (contents == "<device>")
        std::filesystem::create_symlink("/dev/zero", path);
    else if (contents != "<missing>")
        testsupport::WriteFile(path, contents);
    return true;
}

class BrokenProjectFile : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenProjectFile, IsRefusedWithAOneLineReasonAndChangesNothing)
{
    const BrokenFile& file = GetParam();
    TempFolder folder;
    const std::string path = folder / "project.json";
    // Skipped rather than failed when the FIFO cannot be made, with the system's reason in the
    // message.
    if (!Place(path, file.contents))
        GTEST_SKIP() << "cannot make " << file.contents << ": " << std::strerror(errno);

    // The project already holds something before the load. After a refusal it must still give the
    // same JSON, so nothing may be partly loaded.
    Project project = NewProject(HostVersion, "/kept");
    const std::string before = ProjectToJson(project);
    std::string error;
    EXPECT_FALSE(LoadProject(path, &project, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(file.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(ProjectToJson(project), before);
}

INSTANTIATE_TEST_SUITE_P(ProjectFile, BrokenProjectFile, ::testing::ValuesIn(BrokenFiles()), testsupport::CaseName());

// Files that are close to the refused ones and open.
struct OpenedFile : testsupport::NamedCase {
    std::string contents;
};

class OddButFineProjectFile : public ::testing::TestWithParam<OpenedFile> {};

// Only checks that the load succeeds; what it reads is not checked here.
TEST_P(OddButFineProjectFile, Opens)
{
    TempFolder folder;
    const std::string path = folder / "project.json";
    testsupport::WriteFile(path, GetParam().contents);
    Project project;
    std::string error;
    EXPECT_TRUE(LoadProject(path, &project, &error)) << error;
}

// Each case mirrors a refused one: a whole byte-order mark against cut ones, 128 levels against
// 129, an escaped NUL against a raw one, reference 0 (none) against references to missing
// attributes, folders listed child first, and one GUID shared only across different kinds.
INSTANTIATE_TEST_SUITE_P(
    ProjectFile, OddButFineProjectFile,
    ::testing::ValuesIn(std::vector<OpenedFile>{
        {{"WholeByteOrderMark"}, "\xEF\xBB\xBF{\"hostVersion\": 27}"},
        {{"NestedToTheLimit"}, NestedTo(128)},
        {{"SurrogatePairAndEscapedNul"}, R"({"libraries": [{"path": "\uD83E\uDDF1\u0000", "type": "local"}]})"},
        {{"SurfaceWithoutAFill"}, Referencing("surfaces", R"("vectorialFill": 0)")},
        {{"BuildingMaterialWithoutCutFillOrSurface"},
         Referencing("buildingMaterials", R"("cutFill": 0, "cutSurface": 0)")},
        {{"ReferencesThatAreThere"},
         CompositeOf(R"([{"buildingMaterial": 1}, {"buildingMaterial": 1}])",
                     R"([{"lineType": 1}, {"lineType": 1}, {"lineType": 1}])", 2)},
        {{"FoldersInTheirParents"},
         R"({"attributes": {"layers": [{)" + AttributeMembers("folder", R"(["Porix", "Walls"])") +
             R"(}]}, "attributeFolders": [{"attributeType": "layers", "path": ["Porix", "Walls"], )" + Guid(ValidGuid) +
             R"(}, {"attributeType": "layers", "path": ["Porix"], )" + Guid(OtherGuid) + "}]}"},
        {{"OneGuidForThingsOfDifferentKinds"},
         R"({"classificationSystems": [{)" + Guid(ValidGuid) + R"(}], "propertyGroups": [{)" + Guid(ValidGuid) +
             R"(}], "attributeFolders": [{"attributeType": "layers", "path": ["A"], )" + Guid(ValidGuid) +
             R"(}], "libraryParts": [{)" + Guid(ValidGuid) + "}]}"},
    }),
    testsupport::CaseName());

// ---- Numbers ----

// A number literal of a project file and what it reads as: the double nearest to it, or a refusal
// for a literal beyond the largest double. Among them literals that the parser's own conversion
// crashed on or read wrong.
struct NumberLiteral : testsupport::NamedCase {
    std::string literal;
    // An empty optional means the literal lies beyond the largest double and the load must fail.
    std::optional<double> value;  // nothing: refused as too big
};

class ProjectNumber : public ::testing::TestWithParam<NumberLiteral> {};

TEST_P(ProjectNumber, ReadsAsTheNearestDoubleOrIsRefused)
{
    const NumberLiteral& number = GetParam();
    TempFolder folder;
    const std::string path = folder / "project.json";
    // The literal starts at offset 32 of this text, which is the offset the expected refusal
    // names.
    testsupport::WriteFile(path, R"({"pens": [{"index": 1, "width": )" + number.literal + "}]}");
    Project project;
    std::string error;
    const bool opened = LoadProject(path, &project, &error);
    if (!number.value) {
        EXPECT_FALSE(opened);
        EXPECT_NE(error.find("is not valid JSON (offset 32: Number too big to be stored in double)"), std::string::npos)
            << error;
        return;
    }
    ASSERT_TRUE(opened) << error;
    ASSERT_EQ(project.pens.size(), 1u);
    const double width = project.pens[0].width;
    EXPECT_EQ(width, *number.value);
    // EXPECT_EQ treats -0.0 and 0.0 as equal, so signbit checks the sign that
    // NegativeBelowTheSmallestDouble must keep.
    EXPECT_EQ(std::signbit(width), std::signbit(*number.value));
}

// Ties round to even: half the smallest denormal reads as 0.0, while one more digit reads as the
// smallest denormal. 1.7976931348623159e308 lies past the midpoint between the largest double and
// the next power of two, so it rounds to infinity and is refused. 181.79...e-346 is about
// 1.8e-344, far below half the smallest denormal, so it reads as 0.0.
INSTANTIATE_TEST_SUITE_P(
    ProjectFile, ProjectNumber,
    ::testing::ValuesIn(std::vector<NumberLiteral>{
        {{"Short"}, "0.35", 0.35},
        {{"Whole"}, "2", 2.0},
        {{"LargestDouble"}, "1.7976931348623157e308", Real::max()},
        {{"SmallestDouble"}, "4.9406564584124654e-324", Real::denorm_min()},
        {{"ExactDecimalOfPointOne"}, "0.1000000000000000055511151231257827021181583404541015625", 0.1},
        {{"NearTheSmallestNormal"}, "2.2250738585072011e-308", 2.225073858507201e-308},
        {{"WholeBeyond64Bits"}, "18446744073709551616", 18446744073709551616.0},
        {{"NegativeWholeBeyond64Bits"}, "-18446744073709551615922332", -1.8446744073709552e+25},
        {{"LongLiteralBelowTheSmallestDouble"}, "181.79769313382418446744073706744073709555e-346", 0.0},
        {{"NegativeBelowTheSmallestDouble"}, "-1e-400", -0.0},
        {{"HalfTheSmallestDoubleRoundsToZero"}, "2.4703282292062327e-324", 0.0},
        {{"JustAboveHalfTheSmallestDouble"}, "2.4703282292062328e-324", Real::denorm_min()},
        {{"BeyondTheLargestDouble"}, "1e400", std::nullopt},
        {{"JustBeyondTheLargestDouble"}, "1.7976931348623159e308", std::nullopt},
        {{"LongLiteralBeyondTheLargestDouble"},
         std::string(80, '4') + std::string(200, '0') + "112491348623157e308",
         std::nullopt},
    }),
    testsupport::CaseName());

}  // namespace
