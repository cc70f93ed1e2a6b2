// The library's queries that read the project's attributes into records: one by GUID, all of a
// type, all with the type's folder tree, and the folder walks. What each answers, what it leaves
// when a host call fails, and that every query gives back the host memory it was handed.
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "API_Guid.hpp"
#include "BoundSupportLibrary.hpp"
#include "IconRequest.hpp"
#include "TestSupport.hpp"
#include "generic/Attribute.hpp"
#include "generic/Element.hpp"

namespace {

using ulbar::GetAttributeIndex;
using namespace ulbar::Attribute;
using IconProps = GS::Array<AttributeIconProp>;

// ---- What a record shows: its head and what its class reads beyond the host record ----

std::string Extra(const Layer&)
{
    // Layers read nothing beyond the head, so their text is just name and index.
    return "";
}

// Each Extra overload shows what its record class reads beyond the host's head. Text picks one by
// the record's type, so a class without an overload does not compile here.
std::string Extra(const Linetype& linetype)
{
    // defs shows whether the definition was read (1 or 0), and icons shows how many icon
    // properties were rendered, e.g. "Dashed#2 defs 1 icons 1".
    return " defs " + std::to_string(linetype.hasDefinitions) + " icons " +
           std::to_string(linetype.iconProps.GetSize());
}

std::string Extra(const Filltype& filltype)
{
    return " icons " + std::to_string(filltype.iconProps.GetSize());
}

std::string Extra(const Composite& composite)
{
    return " defs " + std::to_string(composite.hasDefinitions) + " skins " +
           std::to_string(composite.layers.GetSize()) + " icons " + std::to_string(composite.iconProps.GetSize());
}

std::string Extra(const Material& material)
{
    // A material's icons are counted on its fill.
    return " icons " + std::to_string(material.fill.iconProps.GetSize());
}

std::string Extra(const BuildingMaterial& buildingMaterial)
{
    // A building material's icons are counted on its cut fill.
    return " icons " + std::to_string(buildingMaterial.cutFill.iconProps.GetSize());
}

std::string Extra(const Profile& profile)
{
    return " image " + std::to_string(profile.hasImage) + " icons " + std::to_string(profile.iconProps.GetSize());
}

template <typename Record>
std::string Text(const Record& record)
{
    // The head comes first as name#index, followed by the class's extra fields: the Clay surface
    // at index 1 with one icon reads "Clay#1 icons 1".
    return record.name.ToUtf8() + "#" + std::to_string(GetAttributeIndex(record.index)) + Extra(record);
}

template <typename Record>
std::string Text(const GS::Array<Record>& records)
{
    std::string text;
    // Records are joined with ", ", and the first gets no separator, so an empty array gives an
    // empty string.
    for (const Record& record : records)
        text += (text.empty() ? "" : ", ") + Text(record);
    return text;
}

// ---- The queries of one record class, under one roof ----

template <typename R>
struct QuerySet {
    using Record = R;
    const char* type;  // the project's name for the type
    bool foldersRead;  // whether this host version's folder-aware query reads the tree
    // Builds the empty record a read writes into, each class made from a value-initialised host
    // struct.
    Record (*blank)();
    // Reads the attribute with this GUID into the record; a null pointer asks for no icons.
    GSErrCode (*one)(const API_Guid&, Record&, const IconProps*);
    // Reads every attribute of the type into the array.
    GSErrCode (*all)(GS::Array<Record>&, const IconProps*);
    // Reads every attribute together with the type's folder tree into one AttributeData.
    GSErrCode (*withFolders)(AttributeData<GS::Array<Record>>&, const IconProps*);
};

// Layers come without icons.
constexpr QuerySet<Layer> Layers{
    "layers",
    HOST_HAS_ATTRIBUTE_FOLDERS,
    [] { return Layer(API_LayerType{}); },
    [](const API_Guid& guid, Layer& layer, const IconProps*) { return GetLayer(guid, layer); },
    [](GS::Array<Layer>& layers, const IconProps*) { return GetLayers(layers); },
    [](AttributeData<GS::Array<Layer>>& data, const IconProps*) { return GetLayersWithFolders(data); },
};
// Line and fill types have their folder tree read only from host version 27 on; the other types
// follow HOST_HAS_ATTRIBUTE_FOLDERS.
constexpr QuerySet<Linetype> Linetypes{
    "lineTypes",  HostVersion >= 27, [] { return Linetype(API_LinetypeType{}); },
    &GetLinetype, &GetLinetypes,     &GetLinetypesWithFolders,
};
constexpr QuerySet<Filltype> Filltypes{
    "fills",      HostVersion >= 27, [] { return Filltype(API_FilltypeType{}, nullptr); },
    &GetFilltype, &GetFilltypes,     &GetFilltypesWithFolders,
};
constexpr QuerySet<Composite> Composites{
    "composites",   HOST_HAS_ATTRIBUTE_FOLDERS, [] { return Composite(API_CompWallType{}); }, &GetComposite,
    &GetComposites, &GetCompositesWithFolders,
};
constexpr QuerySet<Material> Materials{
    "surfaces",    HOST_HAS_ATTRIBUTE_FOLDERS, [] { return Material(API_MaterialType{}, nullptr); }, &GetMaterial,
    &GetMaterials, &GetMaterialsWithFolders,
};
constexpr QuerySet<BuildingMaterial> BuildingMaterials{
    "buildingMaterials",
    HOST_HAS_ATTRIBUTE_FOLDERS,
    [] { return BuildingMaterial(API_BuildingMaterialType{}, nullptr); },
    &GetBuildingMaterial,
    &GetBuildingMaterials,
    &GetBuildingMaterialsWithFolders,
};
constexpr QuerySet<Profile> Profiles{
    "profiles",   HOST_HAS_ATTRIBUTE_FOLDERS, [] { return Profile(API_ProfileAttrType{}); }, &GetProfile,
    &GetProfiles, &GetProfilesWithFolders,
};

#if HOST_HAS_PEN_ATTRIBUTE_TYPE
// The host call whose failure makes a whole list fail; which call does the listing depends on the
// host version.
const char* const ListCall = "ACAPI_Attribute_GetNum";
#else
const char* const ListCall = "ACAPI_Attribute_GetAttributesByType";
#endif

// A project with two attributes of every type after the new project's solid line and fill: the
// first reads in full, the second's definition cannot be read. (The first layer reads as
// "ArchiCAD", whatever its name.) Surfaces carry a texture picture, so every surface read hands out
// a texture location.
class RecordQueries : public testsupport::BoundSupportLibrary {
protected:
    // The order of the Add calls sets the indexes. Each type gets a readable attribute and then an
    // unreadable one after whatever the new project holds, so Dashed reads as #2 after Solid Line
    // and Dotted as #3, while Wall and Partition are composites #1 and #2.
    void SetUp() override
    {
        testsupport::BoundSupportLibrary::SetUp();
        hostsim::LineTypeFields dashed;
        dashed.kind = 1;
        dashed.period = 0.75;
        dashed.dashItems = {{0.5, 0.125}, {0.0625, 0.0625}};
        hostsim::FillFields hatch;
        hatch.subType = 1;
        hatch.bitPattern = {1, 2, 4, 8, 16, 32, 64, 128};
        hostsim::BuildingMaterialFields brick;
        brick.cutFill = 2;
        brick.cutFillPen = 1;
        hostsim::CompositeFields wall;
        wall.totalThickness = 0.3;
        wall.skinCount = 2;
        // Two skins to match skinCount, and three contour lines, one more than the skins.
        wall.skins = {{1, 1, 0, 0.1}, {1, 1, 0, 0.2}};
        wall.lines = {{1, 1}, {1, 1}, {1, 1}};
        hostsim::SurfaceFields clay;
        clay.vectorialFill = 2;
        clay.texture.file = "/textures/clay.png";
        clay.texture.name = "Clay";
        hostsim::ProfileFields beam;
        beam.hatches = {{1, 1, 0, 1, true, {{0, 0}, {0.2, 0}, {0.2, 0.4}, {0, 0.4}}}};

        Add("layers", "Walls", hostsim::LayerFields{});
        Add("lineTypes", "Dashed", dashed);
        Add("fills", "Hatch", hatch);
        Add("buildingMaterials", "Brick", brick);
        Add("composites", "Wall", wall);
        Add("surfaces", "Clay", clay);
        Add("profiles", "Beam", beam);
        // definitionUnreadable is set through the reference Add returns, after the attribute was
        // put and its GUID recorded.
        Add("layers", "Roof", hostsim::LayerFields{}).definitionUnreadable = true;
        Add("lineTypes", "Dotted", dashed).definitionUnreadable = true;
        Add("fills", "Grid", hatch).definitionUnreadable = true;
        Add("buildingMaterials", "Stone", brick).definitionUnreadable = true;
        Add("composites", "Partition", wall).definitionUnreadable = true;
        Add("surfaces", "Glass", clay).definitionUnreadable = true;
        Add("profiles", "Column", beam).definitionUnreadable = true;
    }

    hostsim::Attribute& Add(const std::string& type, const std::string& name, hostsim::AttributeFields fields)
    {
        hostsim::Attribute& attribute = Put(type, name, std::move(fields));
        // Names are the keys, so the names in one fixture must all differ; a repeated name would
        // keep only the later GUID.
        guids_[name] = GSGuid2APIGuid(attribute.guid);
        return attribute;
    }

    // at throws on a name never added, so a misspelt case name fails the test instead of reading
    // some default GUID.
    API_Guid Guid(const std::string& name) const { return guids_.at(name); }

private:
    std::map<std::string, API_Guid> guids_;
};

// ---- One attribute by its GUID ----

struct Outcome {
    GSErrCode code;
    std::string text;
};

// Reads `first` into a blank record, then `second` into the same record: what the second read
// answers and leaves.
template <const auto& Set>
Outcome ReadTwice(const API_Guid& first, const API_Guid& second, const IconProps* props)
{
    // Set is taken by reference as a template argument, so each instantiation is a plain function
    // whose address a case row can hold.
    auto record = Set.blank();
    // The first read's answer is ignored: it only fills the record that the second read must
    // overwrite or leave alone.
    Set.one(first, record, props);
    const GSErrCode code = Set.one(second, record, props);
    return {code, Text(record)};
}

struct ByGuidCase : testsupport::NamedCase {
    Outcome (*read)(const API_Guid&, const API_Guid&, const IconProps*);
    std::string first;
    std::string second;  // a name of the project, or "" for a GUID that names nothing
    GSErrCode code;
    std::string text;
};

class ByGuid : public RecordQueries, public ::testing::WithParamInterface<ByGuidCase> {};

TEST_P(ByGuid, FillsTheRecordOrLeavesItAsItWas)
{
    const ByGuidCase& row = GetParam();
    const IconProps props = testsupport::IconRequest({16});
    // An empty name stands for a made-up host GUID that no attribute of the project carries.
    const API_Guid second = row.second.empty() ? GSGuid2APIGuid(hostsim::MakeHostGuid(0xDEADu)) : Guid(row.second);
    // Host memory live before the read. Equality at the end shows that every block the queries
    // were handed was given back, on the failing paths too.
    const Live before = LiveNow();
    const Outcome outcome = row.read(Guid(row.first), second, &props);
    EXPECT_EQ(outcome.code, row.code);
    EXPECT_EQ(outcome.text, row.text);
    EXPECT_EQ(LiveNow(), before);
}

// In Composite, Partition's head-only read is overwritten by Wall's full one, giving defs 1 skins
// 2. In LinetypeHeadOnly, Dashed's definition and icon are reset to defs 0 icons 0 once Dotted's
// head replaces them. In Linetype the first GUID is a layer's, so only the second read fills the
// record. Grid is flagged unreadable yet reads in full, since fills have no definition read.
INSTANTIATE_TEST_SUITE_P(
    Queries, ByGuid,
    ::testing::ValuesIn(std::vector<ByGuidCase>{
        // Every field of the record is replaced by the second attribute's.
        {{"Layer"}, &ReadTwice<Layers>, "Walls", "Roof", NoError, "Roof#2"},
        {{"Linetype"}, &ReadTwice<Linetypes>, "Walls", "Dashed", NoError, "Dashed#2 defs 1 icons 1"},
        {{"Filltype"}, &ReadTwice<Filltypes>, "Grid", "Hatch", NoError, "Hatch#2 icons 1"},
        {{"Composite"}, &ReadTwice<Composites>, "Partition", "Wall", NoError, "Wall#1 defs 1 skins 2 icons 1"},
        {{"Material"}, &ReadTwice<Materials>, "Glass", "Clay", NoError, "Clay#1 icons 1"},
        {{"BuildingMaterial"}, &ReadTwice<BuildingMaterials>, "Stone", "Brick", NoError, "Brick#1 icons 1"},
        {{"Profile"}, &ReadTwice<Profiles>, "Column", "Beam", NoError, "Beam#1 image 1 icons 1"},
        // A definition that cannot be read: the head alone, and the definition read's error.
        {{"LinetypeHeadOnly"}, &ReadTwice<Linetypes>, "Dashed", "Dotted", APIERR_GENERAL, "Dotted#3 defs 0 icons 0"},
        {{"CompositeHeadOnly"},
         &ReadTwice<Composites>,
         "Wall",
         "Partition",
         APIERR_GENERAL,
         "Partition#2 defs 0 skins 0 icons 0"},
        {{"ProfileHeadOnly"}, &ReadTwice<Profiles>, "Beam", "Column", APIERR_GENERAL, "Column#2 image 0 icons 0"},
        // Types without a definition read no definition.
        {{"FilltypeHasNoDefinitionToMiss"}, &ReadTwice<Filltypes>, "Hatch", "Grid", NoError, "Grid#3 icons 1"},
        // A GUID that names no attribute of the type leaves the record as it was.
        {{"UnknownGuid"}, &ReadTwice<Composites>, "Wall", "", APIERR_BADINDEX, "Wall#1 defs 1 skins 2 icons 1"},
        {{"GuidOfAnotherType"}, &ReadTwice<Layers>, "Roof", "Dashed", APIERR_BADINDEX, "Roof#2"},
        {{"UnknownSurfaceGuid"}, &ReadTwice<Materials>, "Clay", "", APIERR_BADINDEX, "Clay#1 icons 1"},
    }),
    testsupport::CaseName());

TEST_F(RecordQueries, RecordsAskedForWithoutIconPropertiesHaveNone)
{
    // Without icon properties a full read renders no icon: Dashed still reads defs 1 but icons 0.
    Linetype linetype = Linetypes.blank();
    EXPECT_EQ(GetLinetype(Guid("Dashed"), linetype, nullptr), NoError);
    EXPECT_EQ(Text(linetype), "Dashed#2 defs 1 icons 0");
    Material material = Materials.blank();
    EXPECT_EQ(GetMaterial(Guid("Clay"), material, nullptr), NoError);
    EXPECT_EQ(Text(material), "Clay#1 icons 0");
}

// ---- All attributes of a type ----

template <const auto& Set>
Outcome ReadAll(const IconProps* props)
{
    // decltype gives the record type blank returns. One stale record is pushed, and the rows hold
    // only project attributes, so the list must be cleared first.
    GS::Array<decltype(Set.blank())> records;
    records.Push(Set.blank());
    const GSErrCode code = Set.all(records, props);
    return {code, Text(records)};
}

struct ListCase : testsupport::NamedCase {
    Outcome (*read)(const IconProps*);
    std::string text;
};

class Lists : public RecordQueries, public ::testing::WithParamInterface<ListCase> {};

// Unreadable definitions do not fail a list: each such attribute stays in as its head alone, and
// the query answers NoError.
TEST_P(Lists, HoldEveryAttributeAndHeadsWhereADefinitionDoesNotRead)
{
    const IconProps props = testsupport::IconRequest({16});
    const Live before = LiveNow();
    const Outcome outcome = GetParam().read(&props);
    EXPECT_EQ(outcome.code, NoError);
    EXPECT_EQ(outcome.text, GetParam().text);
    EXPECT_EQ(LiveNow(), before);
}

// Solid Line and Solid Fill come with the new project, and layer 1 reads as ArchiCAD. Glass and
// Stone keep an icon though their definitions are unreadable.
INSTANTIATE_TEST_SUITE_P(
    Queries, Lists,
    ::testing::ValuesIn(std::vector<ListCase>{
        {{"Layers"}, &ReadAll<Layers>, "ArchiCAD#1, Roof#2"},
        {{"Linetypes"},
         &ReadAll<Linetypes>,
         "Solid Line#1 defs 1 icons 1, Dashed#2 defs 1 icons 1, Dotted#3 defs 0 icons 0"},
        {{"Filltypes"}, &ReadAll<Filltypes>, "Solid Fill#1 icons 1, Hatch#2 icons 1, Grid#3 icons 1"},
        {{"Composites"}, &ReadAll<Composites>, "Wall#1 defs 1 skins 2 icons 1, Partition#2 defs 0 skins 0 icons 0"},
        {{"Materials"}, &ReadAll<Materials>, "Clay#1 icons 1, Glass#2 icons 1"},
        {{"BuildingMaterials"}, &ReadAll<BuildingMaterials>, "Brick#1 icons 1, Stone#2 icons 1"},
        {{"Profiles"}, &ReadAll<Profiles>, "Beam#1 image 1 icons 1, Column#2 image 0 icons 0"},
    }),
    testsupport::CaseName());

TEST_F(RecordQueries, AListThatCannotBeReadLeavesTheOutputAsItWas)
{
    GS::Array<Composite> composites;
    // Filled once without icon properties, so every entry shows icons 0; after the failing list
    // the text must still be exactly that.
    ASSERT_EQ(GetComposites(composites, nullptr), NoError);
    host.GetFaultPlan().Fail(ListCall, APIERR_MEMFULL);
    EXPECT_EQ(GetComposites(composites, nullptr), APIERR_MEMFULL);
    EXPECT_EQ(Text(composites), "Wall#1 defs 1 skins 2 icons 0, Partition#2 defs 0 skins 0 icons 0");
}

// ---- Flag words from a project file ----

std::string GuidOf(int serial)
{
    // The serial is appended as decimal text to an 11-digit last group, so it must be one digit to
    // keep the group at 12; FlaggedProjectFile uses 1 to 8.
    return "484F5354-0000-4000-8000-000000000F0" + std::to_string(serial);
}

// Header flags on a layer (a bit beyond its own three), two symbol line types that differ only in
// the scale-with-plan bit, a fill and a composite, and state bits on a surface's texture.
std::string FlaggedProjectFile()
{
    // Builds one attribute object. Members are appended verbatim, so any that are given must start
    // with a comma.
    const auto attribute = [](int serial, int index, const std::string& name, const std::string& members) {
        return R"({"index": )" + std::to_string(index) + R"(, "guid": ")" + GuidOf(serial) + R"(", "name": ")" + name +
               "\"" + members + "}";
    };
    // Both symbol line types share these members, so they differ only in the header flag 2 that
    // Scaled adds.
    const std::string symbols = R"(, "kind": 2, "period": 2, "height": 0.5, "lineItems": [{"type": 2}])";
    // The expected flags of 257 are this 256 plus 1, and visible reads 0 since the layer is
    // hidden.
    const std::string layers = attribute(1, 1, "Walls", R"(, "hidden": true, "headerFlags": 256)");
    const std::string lineTypes = attribute(2, 1, "Solid", "") + ", " +
                                  attribute(3, 2, "Scaled", R"(, "headerFlags": 2)" + symbols) + ", " +
                                  attribute(4, 3, "Unscaled", symbols);
    // Header flags 3 set bits 0 and 1. The fill reports its four bits in the order 0, 3, 2, 1, so
    // they show as 1001.
    const std::string fills =
        attribute(5, 1, "Hatch", R"(, "headerFlags": 3, "bitPattern": [1, 2, 4, 8, 16, 32, 64, 128])");
    const std::string buildingMaterials = attribute(6, 1, "Brick", R"(, "cutFill": 1)");
    // The same flags 3 on a composite, whose bits come in the order 0 to 3, show as 1100.
    const std::string composites = attribute(
        7, 1, "Wall",
        R"(, "headerFlags": 3, "totalThickness": 0.3, "skinCount": 1, )"
        R"("skins": [{"buildingMaterial": 1, "thickness": 0.3}], "lines": [{"lineType": 1}, {"lineType": 1}])");
    // 129 is expected back unchanged as the texture's extra flag, while the surface's own flags
    // read 0.
    const std::string surfaces = attribute(8, 1, "Clay", R"(, "textureStatusFlags": 129)");
    return R"({"attributes": {"layers": [)" + layers + R"(], "lineTypes": [)" + lineTypes + R"(], "fills": [)" + fills +
           R"(], "buildingMaterials": [)" + buildingMaterials + R"(], "composites": [)" + composites +
           R"(], "surfaces": [)" + surfaces + "]}}";
}

// The project file, opened, saved and opened again, is the project the queries read.
class FlaggedProject : public testsupport::BoundSupportLibrary {
protected:
    // The project is loaded, saved and loaded again, so the flags reach the queries only if the
    // project format keeps them through a save.
    void SetUp() override
    {
        testsupport::BoundSupportLibrary::SetUp();
        testsupport::TempFolder folder;
        testsupport::WriteFile(folder / "first.json", FlaggedProjectFile());
        hostsim::Project first;
        std::string error;
        // The loader's message is streamed into the failure so a bad file shows why it failed.
        ASSERT_TRUE(hostsim::LoadProject(folder / "first.json", &first, &error)) << error;
        ASSERT_TRUE(hostsim::SaveProject(first, folder / "second.json", &error)) << error;
        ASSERT_TRUE(hostsim::LoadProject(folder / "second.json", &host.GetProject(), &error)) << error;
    }
};

// Renders the four flags in array order, e.g. {true, false, false, true} as "1001".
std::string Bits(const bool (&bits)[4])
{
    return std::string() + (bits[0] ? '1' : '0') + (bits[1] ? '1' : '0') + (bits[2] ? '1' : '0') +
           (bits[3] ? '1' : '0');
}

std::string FlagsText(const Layer& layer)
{
    return "flags " + std::to_string(layer.flags) + " visible " + std::to_string(layer.visible);
}

std::string FlagsText(const Linetype& linetype)
{
    return "flags " + std::to_string(linetype.flags) + " scaleWithPlan " + std::to_string(linetype.scaleWithPlan);
}

std::string FlagsText(const Filltype& filltype)
{
    return "flags " + std::to_string(filltype.flags) + " bits " + Bits(filltype.flagBits);
}

std::string FlagsText(const Composite& composite)
{
    return "flags " + std::to_string(composite.flags) + " bits " + Bits(composite.flagBits);
}

std::string FlagsText(const Material& material)
{
    return "flags " + std::to_string(material.flags) + " texture " + std::to_string(material.texture.extraFlag);
}

template <const auto& Set>
std::string ReadFlags(const API_Guid& guid)
{
    auto record = Set.blank();
    const GSErrCode code = Set.one(guid, record, nullptr);
    // A failed read shows its error code instead, so it cannot match any flag row.
    return code != NoError ? "error " + std::to_string(code) : FlagsText(record);
}

struct FlagCase : testsupport::NamedCase {
    std::string (*read)(const API_Guid&);
    int serial;  // of the attribute's GUID
    std::string text;
};

class FlagWords : public FlaggedProject, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagWords, ReachTheRecordsThroughTheQueries)
{
    // Turns the serial's GUID text into the API GUID the queries take.
    EXPECT_EQ(GetParam().read(GSGuid2APIGuid(GS::Guid(GuidOf(GetParam().serial).c_str()))), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Queries, FlagWords,
                         ::testing::ValuesIn(std::vector<FlagCase>{
                             {{"LayerBitBeyondItsOwn"}, &ReadFlags<Layers>, 1, "flags 257 visible 0"},
                             {{"LinetypeScaledWithPlan"}, &ReadFlags<Linetypes>, 3, "flags 2 scaleWithPlan 1"},
                             {{"LinetypeWithoutFlags"}, &ReadFlags<Linetypes>, 4, "flags 0 scaleWithPlan 0"},
                             {{"FilltypeBitsZeroThreeTwoOne"}, &ReadFlags<Filltypes>, 5, "flags 3 bits 1001"},
                             {{"CompositeBitsZeroToThree"}, &ReadFlags<Composites>, 7, "flags 3 bits 1100"},
                             {{"TextureStatusFlags"}, &ReadFlags<Materials>, 8, "flags 0 texture 129"},
                         }),
                         testsupport::CaseName());

// Both line types are read with an icon request of size 16. Scaled's icon must be drawn and must
// differ from Unscaled's, whose only difference is the scale-with-plan flag.
TEST_F(FlaggedProject, ASymbolLineScaledWithThePlanHasAnIconOfItsOwn)
{
    const IconProps props = testsupport::IconRequest({16});
    Linetype scaled = Linetypes.blank();
    Linetype unscaled = Linetypes.blank();
    ASSERT_EQ(GetLinetype(GSGuid2APIGuid(GS::Guid(GuidOf(3).c_str())), scaled, &props), NoError);
    ASSERT_EQ(GetLinetype(GSGuid2APIGuid(GS::Guid(GuidOf(4).c_str())), unscaled, &props), NoError);
    ASSERT_EQ(scaled.iconProps.GetSize(), 1u);
    ASSERT_EQ(unscaled.iconProps.GetSize(), 1u);
    EXPECT_FALSE(scaled.iconProps[0].sizes[0].image.IsEmpty());
    EXPECT_NE(scaled.iconProps[0].sizes[0].image, unscaled.iconProps[0].sizes[0].image);
}

// ---- All attributes with the type's folder tree ----

#if HOST_HAS_ATTRIBUTE_FOLDERS
std::string FolderText(const AttributeFolder& folder)
{
    // The root's empty path gives "/"; the path {"A", "A1"} gives "/A/A1/".
    std::string text = "/";
    for (const GS::UniString& name : folder.path)
        text += name.ToUtf8() + "/";
    return text;
}

template <typename Folder>
std::string FolderText(const GS::Array<Folder>& folders)
{
    std::string text;
    // Paths are separated by single spaces, so a read tree looks like "/ /A/ /A/A1/".
    for (const Folder& folder : folders)
        text += (text.empty() ? "" : " ") + FolderText(folder);
    return text;
}

// A folder the queries never make: it shows whether `folders` was touched.
AttributeFolderWithContent Untouched()
{
    // Its layer type and its name "untouched" never come from a composite walk, so finding it
    // afterwards means the output was left as it was.
    API_AttributeFolder folder;
    folder.typeID = API_LayerID;
    folder.path.Push("untouched");
    return AttributeFolderWithContent(folder, API_AttributeFolderContent());
}
#endif

// Reads a type whose one folder "Group" holds nothing, into data that already holds icon
// properties of size 8 and, on hosts with folders, a folder of its own.
template <const auto& Set>
Outcome ReadWithFolders(const IconProps* props)
{
    // items, iconProps and folders are all pre-seeded, so the text shows which of them the query
    // replaced, kept or cleared.
    AttributeData<GS::Array<decltype(Set.blank())>> data;
    data.items.Push(Set.blank());
    data.iconProps = testsupport::IconRequest({8});
    std::string folders;
#if HOST_HAS_ATTRIBUTE_FOLDERS
    data.folders.Push(Untouched());
#endif
    const GSErrCode code = Set.withFolders(data, props);
#if HOST_HAS_ATTRIBUTE_FOLDERS
    folders = " | folders " + FolderText(data.folders);
#endif
    // The items come first, then the icon property count and the first size's width, then the
    // folders; e.g. a layer row ends " | iconProps 1x8 | folders / /Group/" on a host that reads
    // layer folders.
    return {code, Text(data.items) + " | iconProps " + std::to_string(data.iconProps.GetSize()) + "x" +
                      std::to_string(data.iconProps.GetSize() > 0 ? data.iconProps[0].sizes[0].width : 0) + folders};
}

struct WithFoldersCase : testsupport::NamedCase {
    Outcome (*read)(const IconProps*);
    const char* type;
    bool foldersRead;  // by this host version
    std::string items;
};

class WithFolders : public RecordQueries, public ::testing::WithParamInterface<WithFoldersCase> {
protected:
    void SetUp() override
    {
        RecordQueries::SetUp();
        // One empty folder Group of the row's type, so a tree that is read shows only the root and
        // /Group/.
        host.GetProject().attributeFolders.push_back({GetParam().type, {"Group"}, hostsim::MakeHostGuid(0xF01u)});
    }

    // What follows the items when the icon properties given are `given` (0: a null pointer).
    std::string Rest(Int32 given) const
    {
        // On hosts without folders nothing follows. Where this version reads the type's tree, the
        // root and Group replace the pre-seeded folder; otherwise that folder stays.
        const std::string folders = !HOST_HAS_ATTRIBUTE_FOLDERS ? ""
                                    : GetParam().foldersRead    ? " | folders / /Group/"
                                                                : " | folders /untouched/";
        // The layer query takes no icon properties: the data keeps its own.
        const bool kept = given == 0 || std::string(GetParam().type) == "layers";
        // For example, line types given 32 on a host with folders but below version 27 end " |
        // iconProps 1x32 | folders /untouched/".
        return " | iconProps 1x" + std::to_string(kept ? 8 : given) + folders;
    }
};

TEST_P(WithFolders, ReadTheTreeWhereThisHostFilesTheTypeInFolders)
{
    const IconProps props = testsupport::IconRequest({32});
    const Live before = LiveNow();
    const Outcome given = GetParam().read(&props);
    EXPECT_EQ(given.code, NoError);
    EXPECT_EQ(given.text, GetParam().items + Rest(32));

    // A null pointer keeps the icon properties the data held; the records render none.
    const Outcome none = GetParam().read(nullptr);
    EXPECT_EQ(none.code, NoError);
    // Compared from the first " | " on, because the items now render no icons and so differ from
    // the row's text.
    EXPECT_EQ(none.text.substr(none.text.find(" | ")), Rest(0));
    // Host memory is checked once, after both reads.
    EXPECT_EQ(LiveNow(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, WithFolders,
    ::testing::ValuesIn(std::vector<WithFoldersCase>{
        {{"Layers"}, &ReadWithFolders<Layers>, Layers.type, Layers.foldersRead, "ArchiCAD#1, Roof#2"},
        {{"Linetypes"},
         &ReadWithFolders<Linetypes>,
         Linetypes.type,
         Linetypes.foldersRead,
         "Solid Line#1 defs 1 icons 1, Dashed#2 defs 1 icons 1, Dotted#3 defs 0 icons 0"},
        {{"Filltypes"},
         &ReadWithFolders<Filltypes>,
         Filltypes.type,
         Filltypes.foldersRead,
         "Solid Fill#1 icons 1, Hatch#2 icons 1, Grid#3 icons 1"},
        {{"Composites"},
         &ReadWithFolders<Composites>,
         Composites.type,
         Composites.foldersRead,
         "Wall#1 defs 1 skins 2 icons 1, Partition#2 defs 0 skins 0 icons 0"},
        {{"Materials"},
         &ReadWithFolders<Materials>,
         Materials.type,
         Materials.foldersRead,
         "Clay#1 icons 1, Glass#2 icons 1"},
        {{"BuildingMaterials"},
         &ReadWithFolders<BuildingMaterials>,
         BuildingMaterials.type,
         BuildingMaterials.foldersRead,
         "Brick#1 icons 1, Stone#2 icons 1"},
        {{"Profiles"},
         &ReadWithFolders<Profiles>,
         Profiles.type,
         Profiles.foldersRead,
         "Beam#1 image 1 icons 1, Column#2 image 0 icons 0"},
    }),
    testsupport::CaseName());

TEST_F(RecordQueries, AFolderAwareQueryWhoseListFailsLeavesTheFoldersAsTheyWere)
{
    // When the list call fails, the query answers its error, the icon properties keep size 8 and
    // the pre-seeded folder remains.
    host.GetFaultPlan().Fail(ListCall, APIERR_MEMFULL);
    const Outcome outcome = ReadWithFolders<Composites>(nullptr);
    EXPECT_EQ(outcome.code, APIERR_MEMFULL);
    EXPECT_EQ(outcome.text.substr(outcome.text.find(" | ")),
              HOST_HAS_ATTRIBUTE_FOLDERS ? " | iconProps 1x8 | folders /untouched/" : " | iconProps 1x8");
}

// ---- The folder walks ----

#if HOST_HAS_ATTRIBUTE_FOLDERS
// Composite folders A (A1, A2) and B, made in the order A, B, A1, A2 so that the walk's order is not
// the order of making; Wall lies in A1, Partition in B.
class FolderWalks : public RecordQueries {
protected:
    void SetUp() override
    {
        RecordQueries::SetUp();
        hostsim::Project& project = host.GetProject();
        // Made in the order A, B, A1, A2, plus a layer folder. The composite walk must skip the
        // layer folder and still list A's children before B.
        project.attributeFolders = {{"composites", {"A"}, hostsim::MakeHostGuid(0xF0Au)},
                                    {"composites", {"B"}, hostsim::MakeHostGuid(0xF0Bu)},
                                    {"composites", {"A", "A1"}, hostsim::MakeHostGuid(0xFA1u)},
                                    {"composites", {"A", "A2"}, hostsim::MakeHostGuid(0xFA2u)},
                                    {"layers", {"Other type"}, hostsim::MakeHostGuid(0xF0Cu)}};
        // Wall goes into A/A1, and every other composite, here Partition, into B.
        for (hostsim::Attribute& composite : project.attributes["composites"])
            composite.folder =
                composite.name == "Wall" ? std::vector<std::string>{"A", "A1"} : std::vector<std::string>{"B"};
    }

    // Maps a GUID back to one of the two composites' names, and "?" for any other.
    std::string Name(const API_Guid& guid) const
    {
        for (const char* name : {"Wall", "Partition"})
            if (Guid(name) == guid)
                return name;
        return "?";
    }

    // Each folder with its sub-folders' count and the names of its attributes.
    std::string ContentText(const GS::Array<AttributeFolderWithContent>& folders) const
    {
        // Each folder shows as its path, then in brackets its sub-folder count and the names of
        // its attributes, e.g. "/A/A1/(0 Wall)".
        std::string text;
        for (const AttributeFolderWithContent& folder : folders) {
            text += (text.empty() ? "" : " ") + FolderText(folder) + "(" +
                    std::to_string(folder.content.subFolderGuids.GetSize());
            for (const GS::Guid& guid : folder.content.attributeGuids)
                text += " " + Name(GSGuid2APIGuid(guid));
            text += ")";
        }
        return text;
    }
};

struct WalkCase : testsupport::NamedCase {
    Int32 failingRead;  // the folder-content read that fails, from 1; 0: none
    GSErrCode code;
    std::string folders;
};

class Walks : public FolderWalks, public ::testing::WithParamInterface<WalkCase> {};

// The pre-seeded folder is gone in every row, even when the root itself cannot be read.
TEST_P(Walks, GoDepthFirstAndStopAtTheFirstFolderThatCannotBeRead)
{
    const WalkCase& row = GetParam();
    if (row.failingRead > 0)
        host.GetFaultPlan().Fail("ACAPI_Attribute_GetFolderContent", APIERR_GENERAL, row.failingRead);
    GS::Array<AttributeFolder> folders;
    folders.Push(Untouched());
    EXPECT_EQ(GetAttributeFolders(API_CompWallID, folders), row.code);
    EXPECT_EQ(FolderText(folders), row.folders);
}

// Same rows as the plain walk, so the walk that carries content must stop at the same read.
TEST_P(Walks, WithContentGiveTheSameFoldersInTheSameOrder)
{
    const WalkCase& row = GetParam();
    if (row.failingRead > 0)
        host.GetFaultPlan().Fail("ACAPI_Attribute_GetFolderContent", APIERR_GENERAL, row.failingRead);
    GS::Array<AttributeFolderWithContent> folders;
    folders.Push(Untouched());
    EXPECT_EQ(GetAttributeFoldersWithContent(API_CompWallID, folders), row.code);
    EXPECT_EQ(FolderText(folders), row.folders);
}

// Reads happen in walk order: 1 root, 2 A, 3 A1, 4 A2, 5 B. Failing read 3 keeps only the root and
// A, which were read before it, and failing read 1 leaves nothing.
INSTANTIATE_TEST_SUITE_P(Queries, Walks,
                         ::testing::ValuesIn(std::vector<WalkCase>{
                             {{"WholeTree"}, 0, NoError, "/ /A/ /A/A1/ /A/A2/ /B/"},
                             {{"RootUnreadable"}, 1, APIERR_GENERAL, ""},
                             {{"SubFolderUnreadableStopsEveryEnclosingFolder"}, 3, APIERR_GENERAL, "/ /A/"},
                             {{"LastFolderUnreadable"}, 5, APIERR_GENERAL, "/ /A/ /A/A1/ /A/A2/"},
                         }),
                         testsupport::CaseName());

// The root has two sub-folders, A and B, A has A1 and A2, and the layer folder appears nowhere.
TEST_F(FolderWalks, EachFolderComesWithItsSubFoldersAndAttributes)
{
    GS::Array<AttributeFolderWithContent> folders;
    EXPECT_EQ(GetAttributeFoldersWithContent(API_CompWallID, folders), NoError);
    EXPECT_EQ(ContentText(folders), "/(2) /A/(2) /A/A1/(0 Wall) /A/A2/(0) /B/(0 Partition)");
    ASSERT_GT(folders.GetSize(), 0u);
    // The root carries the walked type and the null GUID.
    EXPECT_EQ(folders[0].typeID, API_CompWallID);
    EXPECT_EQ(folders[0].guid, APINULLGuid);

    // The folder-aware composite query must give the same folders with the same content as the
    // plain walk.
    AttributeData<GS::Array<Composite>> data;
    EXPECT_EQ(GetCompositesWithFolders(data, nullptr), NoError);
    EXPECT_EQ(ContentText(data.folders), ContentText(folders));
}
#endif

}  // namespace
