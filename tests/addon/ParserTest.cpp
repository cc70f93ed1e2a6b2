#include "Parser.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

static_assert(!std::is_copy_constructible_v<Porix::BuildingMaterial>, "a record owns its values");

namespace {

using Porix::BuildingMaterial;
using Porix::Composite;

// Holds what a reader answered and deletes it the way the import does.
template <typename Record>
class Records {
public:
    explicit Records(GS::Array<Record*> records) : records_(std::move(records)) {}
    ~Records() { Porix::DeleteRecords(records_); }
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    USize Size() const { return records_.GetSize(); }
    const Record& operator[](USize index) const { return *records_[index]; }

private:
    GS::Array<Record*> records_;
};

Records<BuildingMaterial> ReadMaterials(const std::string& text)
{
    return Records<BuildingMaterial>(Porix::ParseBuildingMaterials(GS::UniString(text)));
}

Records<Composite> ReadComposites(const std::string& text)
{
    return Records<Composite>(Porix::ParseComposites(GS::UniString(text)));
}

// Reads one object as the only element of a building-material document.
Records<BuildingMaterial> ReadOneMaterial(const std::string& object)
{
    return ReadMaterials("[" + object + "]");
}

std::optional<std::string> TextOf(const std::unique_ptr<GS::UniString>& field)
{
    return field == nullptr ? std::nullopt : std::optional<std::string>(field->ToUtf8());
}

// The optional fields that hold a value, by name, in record order.
std::vector<std::string> SetOptionalFields(const BuildingMaterial& m)
{
    std::vector<std::string> set;
    const auto note = [&set](const char* name, bool isSet) {
        if (isSet)
            set.push_back(name);
    };
#define BUILDING_MATERIAL_NAME(constant, key, field, setter)
#define BUILDING_MATERIAL_FIELD(constant, key, field) note(#field, m.field != nullptr);
#include "CatalogueKeys.def"
#undef BUILDING_MATERIAL_NAME
#undef BUILDING_MATERIAL_FIELD
    return set;
}

// Names each instance of a table after its case.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& instance) const
    {
        return instance.param.name;
    }
};

// ---- Documents as a whole ---------------------------------------------------------------------

struct DocumentCase {
    std::string name;
    std::string text;
    // Names of the building-material records, in order; the composite reader must find as many.
    std::vector<std::string> recordNames;
};

void PrintTo(const DocumentCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class DocumentTest : public testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentTest, BothReadersFindTheObjectElementsOfTheRootArray)
{
    const DocumentCase& testCase = GetParam();

    const Records<BuildingMaterial> materials = ReadMaterials(testCase.text);
    std::vector<std::string> names;
    for (USize i = 0; i < materials.Size(); ++i)
        names.push_back(materials[i].name.ToUtf8());
    EXPECT_EQ(names, testCase.recordNames);

    EXPECT_EQ(ReadComposites(testCase.text).Size(), testCase.recordNames.size());
}

const std::string Undefined = "- undefined -";

INSTANTIATE_TEST_SUITE_P(
    Parser, DocumentTest,
    testing::ValuesIn(std::vector<DocumentCase>{
        {"EmptyText", "", {}},
        {"OnlyWhiteSpace", " \n\t ", {}},
        {"EmptyArray", "[]", {}},
        {"RootObject", R"({"Name": "Brick"})", {}},
        {"RootNumber", "42", {}},
        {"RootString", R"("[{}]")", {}},
        {"CutOffBeforeClosingBracket", R"([{"Name": "Brick"})", {}},
        {"CutOffInsideObject", R"([{"Name": "Brick")", {}},
        {"TrailingCommaInArray", R"([{"Name": "Brick"},])", {}},
        {"TrailingCommaInObject", R"([{"Name": "Brick",}])", {}},
        {"Comment", R"([/* blocks */ {"Name": "Brick"}])", {}},
        {"NaNLiteral", R"([{"Name": "Brick", "Depth": NaN}])", {}},
        {"InfinityLiteral", R"([{"Name": "Brick", "Depth": Infinity}])", {}},
        {"TextAfterRoot", R"([{"Name": "Brick"}] x)", {}},
        {"SecondRootValue", R"([{"Name": "Brick"}] [{"Name": "Stone"}])", {}},
        {"NumberTooBigForDouble", R"([{"Name": "Brick", "Depth": 1e400}])", {}},
        {"SingleQuotes", R"([{'Name': 'Brick'}])", {}},
        {"WhiteSpaceAroundRoot", "\r\n [ {\"Name\": \"Brick\"} ] \n\t", {"Brick"}},
        {"OnlyObjectElementsMakeRecords", R"([1, "Brick", {}, null, {"Name": "Brick"}, [{"Name": "Inner"}], true])",
         {Undefined, "Brick"}},
        {"DocumentOrder", R"([{"Name": "C"}, {"Name": "A"}, {"Name": "B"}])", {"C", "A", "B"}},
    }),
    CaseName());

TEST(Parser, ARecordWithoutKnownKeysHasTheDefaultNameAndNoOptionalValue)
{
    const Records<BuildingMaterial> materials =
        ReadMaterials(R"([{}, {"name": "lower case", "MANUFACTURER": "X", "Colour": 1, "Name ": "blank"}])");

    ASSERT_EQ(materials.Size(), 2u);
    for (USize i = 0; i < materials.Size(); ++i) {
        EXPECT_EQ(materials[i].name.ToUtf8(), Undefined);
        EXPECT_EQ(SetOptionalFields(materials[i]), std::vector<std::string>{});
    }
}

// Runs a call on a thread with a small stack, as a host may run add-ons; a reader that recursed
// once per nesting level would overflow it long before the depths used here.
void RunOnSmallStack(const std::function<void()>& call)
{
    constexpr std::size_t stackBytes = 1 << 20;
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, stackBytes), 0);
    pthread_t thread;
    const auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&call)), 0);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

TEST(Parser, DeeplyNestedDocumentsGiveNoRecordsWithoutExhaustingTheStack)
{
    constexpr std::size_t depth = 100000;
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    std::vector<USize> counts;
    std::string name;

    RunOnSmallStack([&] {
        counts.push_back(ReadMaterials(nested).Size());
        counts.push_back(ReadComposites(nested).Size());
        counts.push_back(ReadMaterials(std::string(depth, '[')).Size());
        counts.push_back(ReadComposites(std::string(depth, '{') + std::string(depth, '[')).Size());
        // Deep nesting inside an ignored member leaves the record itself intact.
        const Records<BuildingMaterial> materials = ReadOneMaterial(R"({"Name": "Brick", "Extra": )" + nested + "}");
        counts.push_back(materials.Size());
        if (materials.Size() == 1)
            name = materials[0].name.ToUtf8();
    });

    EXPECT_EQ(counts, (std::vector<USize>{0, 0, 0, 0, 1}));
    EXPECT_EQ(name, "Brick");
}

// ---- Every key ---------------------------------------------------------------------------------

TEST(Parser, AnObjectWithEveryKeyFillsEveryField)
{
    const Records<BuildingMaterial> materials = ReadOneMaterial(R"({
        "Manufacturer": " Maker ", "Brand": " Brand ", "Name": " Block 24 ",
        "Red": 10, "Green": 20, "Blue": 30, "Description": " Described ",
        "ThermalConductivity": 0.08, "Density": 650, "HeatCapacity": 1.5, "EmbodiedEnergy": 2.5,
        "EmbodiedCarbon": 3.5, "Porosity": 4.5, "SpecificHeat": 5.5, "N2OContent": 6.5,
        "COContent": 7.5, "CO2Content": 8.5, "Height": 249, "Width": 498, "Depth": 240,
        "TextureHeight": 250.5, "TextureWidth": 500.5, "CompressiveStrengthClass": " 12 ",
        "CompressiveStrength": 12.5, "FireProtectionClass": " A1 ", "DataSource": " Sheet ",
        "Guid": " 0123ABCD-4567-89EF-0123-456789ABCDEF ", "Mortar": 1.25, "Quantity": 16,
        "IntersectionPriority": 9, "FireResistance-LoadBearing": " REI 90 ",
        "FireResistance-NotLoadBearing": " EI 120 ", "UValue": 0.3, "SoundInsulation": 47
    })");

    ASSERT_EQ(materials.Size(), 1u);
    const BuildingMaterial& m = materials[0];
    EXPECT_EQ(SetOptionalFields(m).size(), 33u);

    EXPECT_EQ(TextOf(m.manufacturer), "Maker");
    EXPECT_EQ(TextOf(m.brand), "Brand");
    EXPECT_EQ(m.name.ToUtf8(), "Block 24");
    EXPECT_EQ(*m.red, 10);
    EXPECT_EQ(*m.green, 20);
    EXPECT_EQ(*m.blue, 30);
    EXPECT_EQ(TextOf(m.description), "Described");
    EXPECT_EQ(*m.thermalConductivity, 0.08);
    EXPECT_EQ(*m.density, 650.0);
    EXPECT_EQ(*m.heatCapacity, 1.5);
    EXPECT_EQ(*m.embodiedEnergy, 2.5);
    EXPECT_EQ(*m.embodiedCarbon, 3.5);
    EXPECT_EQ(*m.porosity, 4.5);
    EXPECT_EQ(*m.specificHeat, 5.5);
    EXPECT_EQ(*m.n2oContent, 6.5);
    EXPECT_EQ(*m.coContent, 7.5);
    EXPECT_EQ(*m.co2Content, 8.5);
    EXPECT_EQ(*m.height, 249.0);
    EXPECT_EQ(*m.width, 498.0);
    EXPECT_EQ(*m.depth, 240.0);
    EXPECT_EQ(*m.textureHeight, 250.5);
    EXPECT_EQ(*m.textureWidth, 500.5);
    EXPECT_EQ(TextOf(m.compressiveStrengthClass), "12");
    EXPECT_EQ(*m.compressiveStrength, 12.5);
    EXPECT_EQ(TextOf(m.fireProtectionClass), "A1");
    EXPECT_EQ(TextOf(m.dataSource), "Sheet");
    EXPECT_EQ(TextOf(m.guid), "0123ABCD-4567-89EF-0123-456789ABCDEF");
    EXPECT_EQ(*m.mortar, 1.25);
    EXPECT_EQ(*m.quantity, 16.0);
    EXPECT_EQ(*m.intersectionPriority, 9.0);
    EXPECT_EQ(TextOf(m.fireResistanceLoadBearing), "REI 90");
    EXPECT_EQ(TextOf(m.fireResistanceNotLoadBearing), "EI 120");
    EXPECT_EQ(*m.uValue, 0.3);
    EXPECT_EQ(*m.soundInsulation, 47.0);
}

// ---- Text members ------------------------------------------------------------------------------

struct TextCase {
    std::string name;
    std::string object;
    std::function<std::optional<std::string>(const BuildingMaterial&)> field;
    std::optional<std::string> expected;
};

void PrintTo(const TextCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class TextMemberTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextMemberTest, StoresTheTrimmedStringOrNothing)
{
    const TextCase& testCase = GetParam();
    const Records<BuildingMaterial> materials = ReadOneMaterial(testCase.object);
    ASSERT_EQ(materials.Size(), 1u);
    EXPECT_EQ(testCase.field(materials[0]), testCase.expected);
}

std::optional<std::string> NameOf(const BuildingMaterial& m)
{
    return m.name.ToUtf8();
}

std::optional<std::string> GuidOf(const BuildingMaterial& m)
{
    return TextOf(m.guid);
}

std::optional<std::string> FireProtectionOf(const BuildingMaterial& m)
{
    return TextOf(m.fireProtectionClass);
}

INSTANTIATE_TEST_SUITE_P(
    Parser, TextMemberTest,
    testing::ValuesIn(std::vector<TextCase>{
        {"NameTrimmed", R"({"Name": " \t Block 24\r\n "})", NameOf, "Block 24"},
        {"NameInnerBlanksKept", R"({"Name": "Block  24"})", NameOf, "Block  24"},
        {"NameOfBlanksIsEmpty", R"({"Name": "   "})", NameOf, ""},
        {"NameNumberIsUndefined", R"({"Name": 24})", NameOf, Undefined},
        {"NameNullIsUndefined", R"({"Name": null})", NameOf, Undefined},
        {"NameObjectIsUndefined", R"({"Name": {"Name": "Inner"}})", NameOf, Undefined},
        {"NameEndsAtEscapedNul", R"({"Name": "Block\u0000 hidden"})", NameOf, "Block"},
        {"NameEscapesDecoded", R"({"Name": "Ziegel \u00e4 \"24\" \/ \u20ac"})", NameOf,
         "Ziegel \xC3\xA4 \"24\" / \xE2\x82\xAC"},
        {"NameOtherCaseIgnored", R"({"NAME": "Upper", "name": "Lower"})", NameOf, Undefined},
        {"NameFirstOfRepeatedCounts", R"({"Name": "First", "Name": "Second"})", NameOf, "First"},
        {"NameFirstOfRepeatedCountsEvenOfWrongKind", R"({"Name": 1, "Name": "Second"})", NameOf, Undefined},
        {"GuidTrimmed", R"({"Guid": "  0123abcd-4567-89ef-0123-456789abcdef\t"})", GuidOf,
         "0123abcd-4567-89ef-0123-456789abcdef"},
        {"GuidNotCheckedToBeAGuid", R"({"Guid": "not a guid"})", GuidOf, "not a guid"},
        {"GuidOfBlanksIsPresentAndEmpty", R"({"Guid": "  "})", GuidOf, ""},
        {"GuidNumberLeavesNull", R"({"Guid": 123})", GuidOf, std::nullopt},
        {"GuidArrayLeavesNull", R"({"Guid": ["0123ABCD-4567-89EF-0123-456789ABCDEF"]})", GuidOf, std::nullopt},
        {"ByValueSetterTrims", R"({"FireProtectionClass": " A2-s1,d0 "})", FireProtectionOf, "A2-s1,d0"},
        {"ByValueSetterFirstOfRepeated", R"({"FireProtectionClass": "A1", "FireProtectionClass": "B"})",
         FireProtectionOf, "A1"},
        {"ByValueSetterBoolLeavesNull", R"({"FireProtectionClass": true})", FireProtectionOf, std::nullopt},
    }),
    CaseName());

// ---- Colour members ----------------------------------------------------------------------------

struct ColourCase {
    std::string name;
    std::string value;
    std::optional<int> expected;
};

void PrintTo(const ColourCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class ColourMemberTest : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourMemberTest, KeepsTheLowSixteenBitsOfA32BitInteger)
{
    const ColourCase& testCase = GetParam();
    const Records<BuildingMaterial> materials = ReadOneMaterial(R"({"Red": )" + testCase.value + "}");
    ASSERT_EQ(materials.Size(), 1u);
    const std::unique_ptr<Int16>& red = materials[0].red;
    EXPECT_EQ(red == nullptr ? std::nullopt : std::optional<int>(*red), testCase.expected);
}

INSTANTIATE_TEST_SUITE_P(Parser, ColourMemberTest,
                         testing::ValuesIn(std::vector<ColourCase>{
                             {"Zero", "0", 0},
                             {"NegativeZero", "-0", 0},
                             {"Full", "255", 255},
                             {"MinusOne", "-1", -1},
                             {"Int16Max", "32767", 32767},
                             {"AboveInt16Wraps", "32768", -32768},
                             {"BelowInt16Wraps", "-32769", 32767},
                             {"SixteenBitsAllSet", "65535", -1},
                             {"SixteenBitsOverflow", "65536", 0},
                             {"StoredLikeOne65536Less", "65736", 200},
                             {"Int32Max", "2147483647", -1},
                             {"Int32Min", "-2147483648", 0},
                             {"AboveInt32LeavesNull", "2147483648", std::nullopt},
                             {"BelowInt32LeavesNull", "-2147483649", std::nullopt},
                             {"FarAboveInt32LeavesNull", "4294967296", std::nullopt},
                             {"FractionLeavesNull", "200.0", std::nullopt},
                             {"ExponentLeavesNull", "2e2", std::nullopt},
                             {"StringLeavesNull", R"("200")", std::nullopt},
                             {"NullLeavesNull", "null", std::nullopt},
                         }),
                         CaseName());

// ---- Number members ----------------------------------------------------------------------------

struct NumberCase {
    std::string name;
    std::string value;
    std::optional<double> expected;
};

void PrintTo(const NumberCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class NumberMemberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberMemberTest, StoresAnyNumberAsDouble)
{
    const NumberCase& testCase = GetParam();
    const Records<BuildingMaterial> materials = ReadOneMaterial(R"({"Depth": )" + testCase.value + "}");
    ASSERT_EQ(materials.Size(), 1u);
    const std::unique_ptr<double>& depth = materials[0].depth;
    EXPECT_EQ(depth == nullptr ? std::nullopt : std::optional<double>(*depth), testCase.expected);
}

INSTANTIATE_TEST_SUITE_P(Parser, NumberMemberTest,
                         testing::ValuesIn(std::vector<NumberCase>{
                             {"Integer", "240", 240.0},
                             {"Fraction", "240.0", 240.0},
                             {"Exponent", "2.4E2", 240.0},
                             {"Negative", "-17.5", -17.5},
                             {"Zero", "0", 0.0},
                             {"AboveInt32", "4294967296", 4294967296.0},
                             {"BeyondTwoToThe53LosesPrecision", "9007199254740993", 9007199254740992.0},
                             {"BeyondUInt64", "18446744073709551616", 18446744073709551616.0},
                             {"TinyExponent", "1e-400", 0.0},
                             {"StringLeavesNull", R"("240")", std::nullopt},
                             {"BoolLeavesNull", "false", std::nullopt},
                             {"ArrayLeavesNull", "[240]", std::nullopt},
                             {"NullLeavesNull", "null", std::nullopt},
                         }),
                         CaseName());

// ---- Setters -----------------------------------------------------------------------------------

struct SetterCase {
    std::string name;
    std::function<void(BuildingMaterial&, const GS::UniString&)> set;
    std::function<std::unique_ptr<GS::UniString>&(BuildingMaterial&)> field;
};

void PrintTo(const SetterCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class SetterTest : public testing::TestWithParam<SetterCase> {};

// Later steps may hold on to a field's value, so a second set must overwrite it where it is.
TEST_P(SetterTest, AllocatesOnceThenOverwritesInPlace)
{
    const SetterCase& testCase = GetParam();
    BuildingMaterial material;
    const GS::UniString first(" first\t");

    testCase.set(material, first);
    const GS::UniString* const value = testCase.field(material).get();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->ToUtf8(), "first");
    EXPECT_EQ(first.ToUtf8(), " first\t");

    testCase.set(material, GS::UniString("\nsecond "));
    ASSERT_EQ(testCase.field(material).get(), value);
    EXPECT_EQ(value->ToUtf8(), "second");
    EXPECT_EQ(SetOptionalFields(material).size(), 1u);
    EXPECT_EQ(material.name.ToUtf8(), Undefined);
}

#define SETTER_CASE(setter, member)                                                              \
    SetterCase                                                                                   \
    {                                                                                            \
        #setter, [](BuildingMaterial& m, const GS::UniString& text) { m.setter(text); },         \
            [](BuildingMaterial& m) -> std::unique_ptr<GS::UniString>& { return m.member; }      \
    }

INSTANTIATE_TEST_SUITE_P(Parser, SetterTest,
                         testing::ValuesIn(std::vector<SetterCase>{
                             SETTER_CASE(setManufacturer, manufacturer),
                             SETTER_CASE(setBrand, brand),
                             SETTER_CASE(setDescription, description),
                             SETTER_CASE(setCompressiveStrengthClass, compressiveStrengthClass),
                             SETTER_CASE(setFireProtectionClass, fireProtectionClass),
                             SETTER_CASE(setDataSource, dataSource),
                             SETTER_CASE(setGuid, guid),
                             SETTER_CASE(setFireResistanceLoadBearing, fireResistanceLoadBearing),
                             SETTER_CASE(setFireResistanceNotLoadBearing, fireResistanceNotLoadBearing),
                         }),
                         CaseName());

#undef SETTER_CASE

TEST(Parser, SetNameTrimsAndReplacesTheDefault)
{
    BuildingMaterial material;
    const GS::UniString text("  Block 24 ");
    material.setName(text);
    EXPECT_EQ(material.name.ToUtf8(), "Block 24");
    EXPECT_EQ(text.ToUtf8(), "  Block 24 ");
    material.setName(GS::UniString(" "));
    EXPECT_EQ(material.name.ToUtf8(), "");
}

// ---- Composites --------------------------------------------------------------------------------

const std::string GuidA = "0123ABCD-4567-89EF-0123-456789ABCDEF";
const std::string GuidB = "FEDCBA98-7654-3210-FEDC-BA9876543210";
const std::string NullGuid = "00000000-0000-0000-0000-000000000000";

struct CompositeCase {
    std::string name;
    std::string object;
    std::string expectedName;
    std::string expectedManufacturer;
    std::vector<std::string> expectedGuids;
};

void PrintTo(const CompositeCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class CompositeTest : public testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeTest, ReadsNameManufacturerAndTheStringGuidsInOrder)
{
    const CompositeCase& testCase = GetParam();
    const Records<Composite> composites = ReadComposites("[" + testCase.object + "]");
    ASSERT_EQ(composites.Size(), 1u);
    const Composite& composite = composites[0];

    EXPECT_EQ(composite.name.ToUtf8(), testCase.expectedName);
    EXPECT_EQ(composite.manufacturer.ToUtf8(), testCase.expectedManufacturer);
    std::vector<std::string> guids;
    for (const API_Guid& guid : composite.materialGuids)
        guids.push_back(APIGuid2GSGuid(guid).ToUniString().ToUtf8());
    EXPECT_EQ(guids, testCase.expectedGuids);
}

INSTANTIATE_TEST_SUITE_P(
    Parser, CompositeTest,
    testing::ValuesIn(std::vector<CompositeCase>{
        {"Empty", "{}", "", "", {}},
        {"NameAndManufacturerNotTrimmed", R"({"Name": " Wall 36 ", "Manufacturer": "\tMaker "})", " Wall 36 ",
         "\tMaker ", {}},
        {"NameNumberLeavesEmpty", R"({"Name": 36, "Manufacturer": null})", "", "", {}},
        {"NameFirstOfRepeatedCounts", R"({"Name": "First", "Name": "Second"})", "First", "", {}},
        {"NameEndsAtEscapedNul", R"({"Name": "Wall\u0000 hidden"})", "Wall", "", {}},
        {"GuidsInArrayOrder", "{\"MaterialGuids\": [\"" + GuidB + "\", \"" + GuidA + "\"]}", "", "", {GuidB, GuidA}},
        {"LowerCaseGuid", R"({"MaterialGuids": ["0123abcd-4567-89ef-0123-456789abcdef"]})", "", "", {GuidA}},
        {"OtherElementsSkipped",
         "{\"MaterialGuids\": [\"" + GuidA + "\", 12, null, [\"" + GuidA + "\"], {}, \"" + GuidB + "\"]}", "", "",
         {GuidA, GuidB}},
        {"TextThatIsNoGuidKeepsItsPlace", "{\"MaterialGuids\": [\"brick\", \"" + GuidB + "\"]}", "", "",
         {NullGuid, GuidB}},
        {"GuidsAsStringGiveEmptyList", "{\"MaterialGuids\": \"" + GuidA + "\"}", "", "", {}},
        {"GuidsAsObjectGiveEmptyList", "{\"MaterialGuids\": {\"0\": \"" + GuidA + "\"}}", "", "", {}},
        {"FirstOfRepeatedGuidListsCounts",
         "{\"MaterialGuids\": [\"" + GuidA + "\"], \"MaterialGuids\": [\"" + GuidB + "\"]}", "", "", {GuidA}},
        {"OtherCaseKeyIgnored", "{\"materialGuids\": [\"" + GuidA + "\"], \"name\": \"Wall\"}", "", "", {}},
    }),
    CaseName());

TEST(Parser, DeleteRecordsEmptiesTheArray)
{
    GS::Array<BuildingMaterial*> materials = Porix::ParseBuildingMaterials(GS::UniString("[{}, {}]"));
    GS::Array<Composite*> composites = Porix::ParseComposites(GS::UniString("[{}, {}, {}]"));
    ASSERT_EQ(materials.GetSize(), 2u);
    ASSERT_EQ(composites.GetSize(), 3u);

    Porix::DeleteRecords(materials);
    Porix::DeleteRecords(composites);

    EXPECT_TRUE(materials.IsEmpty());
    EXPECT_TRUE(composites.IsEmpty());
}

}  // namespace
