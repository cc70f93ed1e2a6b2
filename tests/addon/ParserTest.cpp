/*
 * Tests the two catalogue readers, which turn a JSON document into building-material and composite
 * records. A document counts only as a whole: any syntax fault, nesting more than 64 levels, or
 * more than 100000 root elements gives no records at all and clears the catalogue flag. Within a
 * good document, each object element of the root array becomes one record, and each member is
 * stored only when its value has the accepted kind. The Records wrapper owns what a reader answers
 * and frees it through DeleteRecords. Field lists are expanded from CatalogueKeys.def, so they
 * follow the record's fields in record order.
 */
#include "Parser.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <iomanip>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "TestSupport.hpp"

// Checked at compile time because the records hold their optional values as unique pointers and
// are passed around only by pointer.
static_assert(!std::is_copy_constructible_v<Porix::BuildingMaterial>, "a record owns its values");

namespace {

using Porix::BuildingMaterial;
using Porix::Composite;
using testsupport::CaseName;

// Holds what a reader answered and deletes it the way the import does.
template <typename Record>
class Records {
public:
    // Takes the reader's array by move, so this wrapper becomes the only owner of its pointers.
    explicit Records(GS::Array<Record*> records) : records_(std::move(records)) {}
    // Frees the records even when an ASSERT leaves the test early, because the destructor still
    // runs on return.
    ~Records() { Porix::DeleteRecords(records_); }
    // Copying is deleted because two wrappers over one array would each delete the same records.
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    USize Size() const { return records_.GetSize(); }
    // Dereferences the stored pointer without a range check, so tests assert Size before they
    // index.
    const Record& operator[](USize index) const { return *records_[index]; }

private:
    GS::Array<Record*> records_;
};

Records<BuildingMaterial> ReadMaterials(const std::string& text)
{
    // A reader called without a flag pointer; only the records matter here.
    return Records<BuildingMaterial>(Porix::ParseBuildingMaterials(GS::UniString(text)));
}

Records<Composite> ReadComposites(const std::string& text)
{
    // Same as ReadMaterials, but with the composite reader, so one document can be fed to both.
    return Records<Composite>(Porix::ParseComposites(GS::UniString(text)));
}

std::vector<std::string> NamesOf(const Records<BuildingMaterial>& materials)
{
    // Names in record order; an object without a usable Name shows the default text held in
    // Undefined.
    std::vector<std::string> names;
    for (USize i = 0; i < materials.Size(); ++i)
        names.push_back(materials[i].name.ToUtf8());
    return names;
}

// Reads one object as the only element of a building-material document.
Records<BuildingMaterial> ReadOneMaterial(const std::string& object)
{
    // For example, "{}" is read as the document "[{}]", which gives exactly one record.
    return ReadMaterials("[" + object + "]");
}

std::optional<std::string> TextOf(const std::unique_ptr<GS::UniString>& field)
{
    // A null field becomes nullopt, which keeps an absent text apart from a present but empty one,
    // such as a Guid made of blanks.
    return field == nullptr ? std::nullopt : std::optional<std::string>(field->ToUtf8());
}

// Every optional field of the record, by name, in record order.
const std::vector<std::string> AllOptionalFields = {
#define BUILDING_MATERIAL_NAME(constant, key, field, setter)
#define BUILDING_MATERIAL_FIELD(constant, key, field) #field,
#include "CatalogueKeys.def"
#undef BUILDING_MATERIAL_NAME
#undef BUILDING_MATERIAL_FIELD
};

// The optional fields that hold a value, by name, in record order.
std::vector<std::string> SetOptionalFields(const BuildingMaterial& m)
{
    std::vector<std::string> set;
    // Appends a field name only when the field holds a value, so unset fields leave no trace.
    const auto note = [&set](const char* name, bool isSet) {
        if (isSet)
            set.push_back(name);
    };
// The name entry expands to nothing, because the name is a plain text that is never null.
#define BUILDING_MATERIAL_NAME(constant, key, field, setter)
// Each optional field becomes one null check, in the order the .def file lists them.
#define BUILDING_MATERIAL_FIELD(constant, key, field) note(#field, m.field != nullptr);
#include "CatalogueKeys.def"
#undef BUILDING_MATERIAL_NAME
#undef BUILDING_MATERIAL_FIELD
    return set;
}

// ---- Documents as a whole ---------------------------------------------------------------------

struct DocumentCase : testsupport::NamedCase {
    // The whole document as the readers receive it.
    std::string text;
    // Names of the building-material records, in order; the composite reader must find as many.
    std::vector<std::string> recordNames;
    // Expected from both readers' flags and from IsCatalogue.
    bool isCatalogue;  // a JSON array no deeper than a catalogue nests, even without records
};

class DocumentTest : public testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentTest, BothReadersFindTheObjectElementsOfTheRootArray)
{
    const DocumentCase& testCase = GetParam();

    // Compares names in order, so a reordered or missing record fails the case.
    EXPECT_EQ(NamesOf(ReadMaterials(testCase.text)), testCase.recordNames);

    // The composite reader must accept and reject exactly the documents the material reader does.
    EXPECT_EQ(ReadComposites(testCase.text).Size(), testCase.recordNames.size());

    // Each flag starts at the opposite of the expected answer, so the test fails unless the reader
    // actually writes it.
    bool materialsCatalogue = !testCase.isCatalogue;
    bool compositesCatalogue = !testCase.isCatalogue;
    // The temporaries are destroyed at the end of the statement, freeing the records; only the
    // flags are checked.
    Records<BuildingMaterial>(Porix::ParseBuildingMaterials(GS::UniString(testCase.text), &materialsCatalogue));
    Records<Composite>(Porix::ParseComposites(GS::UniString(testCase.text), &compositesCatalogue));
    // The stand-alone check must agree with both readers' flags.
    EXPECT_EQ(Porix::IsCatalogue(GS::UniString(testCase.text)), testCase.isCatalogue);
    EXPECT_EQ(materialsCatalogue, testCase.isCatalogue);
    EXPECT_EQ(compositesCatalogue, testCase.isCatalogue);
}

// The name a material record keeps when its object has no usable Name member.
const std::string Undefined = "- undefined -";

// A case with a syntax fault rejects the whole document, never just part of it. In
// OnlyObjectElementsMakeRecords, the root elements {} and {"Name": "Brick"} give records, while
// the object inside the inner array gives none. 64 nested arrays still count as a catalogue; 65 do
// not.
INSTANTIATE_TEST_SUITE_P(
    Parser, DocumentTest,
    testing::ValuesIn(std::vector<DocumentCase>{
        {"EmptyText", "", {}, false},
        {"OnlyWhiteSpace", " \n\t ", {}, false},
        {"EmptyArray", "[]", {}, true},
        {"RootObject", R"({"Name": "Brick"})", {}, false},
        {"RootNumber", "42", {}, false},
        {"RootString", R"("[{}]")", {}, false},
        {"CutOffBeforeClosingBracket", R"([{"Name": "Brick"})", {}, false},
        {"CutOffInsideObject", R"([{"Name": "Brick")", {}, false},
        {"TrailingCommaInArray", R"([{"Name": "Brick"},])", {}, false},
        {"TrailingCommaInObject", R"([{"Name": "Brick",}])", {}, false},
        {"Comment", R"([/* blocks */ {"Name": "Brick"}])", {}, false},
        {"NaNLiteral", R"([{"Name": "Brick", "Depth": NaN}])", {}, false},
        {"InfinityLiteral", R"([{"Name": "Brick", "Depth": Infinity}])", {}, false},
        {"TextAfterRoot", R"([{"Name": "Brick"}] x)", {}, false},
        {"SecondRootValue", R"([{"Name": "Brick"}] [{"Name": "Stone"}])", {}, false},
        {"NumberTooBigForDouble", R"([{"Name": "Brick", "Depth": 1e400}])", {}, false},
        {"SingleQuotes", R"([{'Name': 'Brick'}])", {}, false},
        {"WhiteSpaceAroundRoot", "\r\n [ {\"Name\": \"Brick\"} ] \n\t", {"Brick"}, true},
        {"OnlyObjectElementsMakeRecords",
         R"([1, "Brick", {}, null, {"Name": "Brick"}, [{"Name": "Inner"}], true])",
         {Undefined, "Brick"},
         true},
        {"DocumentOrder", R"([{"Name": "C"}, {"Name": "A"}, {"Name": "B"}])", {"C", "A", "B"}, true},
        {"ByteOrderMarkSkipped", "\xEF\xBB\xBF[{\"Name\": \"Brick\"}]", {"Brick"}, true},
        {"NestedAsDeepAsACatalogue", std::string(64, '[') + std::string(64, ']'), {}, true},
        {"NestedDeeperThanACatalogue", std::string(65, '[') + std::string(65, ']'), {}, false},
        {"BracketsInATextDoNotNest", "[{\"Name\": \"" + std::string(100, '[') + "\"}]", {std::string(100, '[')}, true},
    }),
    CaseName());

// ---- The most records a catalogue holds ----

constexpr std::size_t MostRecords = 100000;

struct ElementCountCase : testsupport::NamedCase {
    // Written as {},{},…, so each of these becomes a record.
    std::size_t objects;    // how many `{}` the root array begins with
    // Begins with a comma when it follows objects, for example ",0".
    std::string rest;       // what follows them in the root array
    USize expectedRecords;  // 0 when it is no catalogue
    bool isCatalogue;
};

class ElementCountTest : public testing::TestWithParam<ElementCountCase> {};

TEST_P(ElementCountTest, ARootArrayOfMoreElementsThanACatalogueHasRecordsIsNoCatalogue)
{
    const ElementCountCase& testCase = GetParam();
    // For example, objects 3 with rest ",0" builds "[{},{},{},0]", a root array of four elements.
    std::string text = "[";
    for (std::size_t i = 0; i < testCase.objects; ++i)
        text += i == 0 ? "{}" : ",{}";
    text += testCase.rest + "]";
    const GS::UniString document(text);

    // The flags start inverted, as in DocumentTest, to prove the reader writes them.
    bool materialsCatalogue = !testCase.isCatalogue;
    bool compositesCatalogue = !testCase.isCatalogue;
    // A document rejected for its size gives no records at all, not the first MostRecords of them.
    EXPECT_EQ(Records<BuildingMaterial>(Porix::ParseBuildingMaterials(document, &materialsCatalogue)).Size(),
              testCase.expectedRecords);
    EXPECT_EQ(Records<Composite>(Porix::ParseComposites(document, &compositesCatalogue)).Size(),
              testCase.expectedRecords);
    EXPECT_EQ(materialsCatalogue, testCase.isCatalogue);
    EXPECT_EQ(compositesCatalogue, testCase.isCatalogue);
    EXPECT_EQ(Porix::IsCatalogue(document), testCase.isCatalogue);
}

// Every element of the root counts, not only the objects that make records: the elements cost
// memory whatever they are.
std::string Zeros(std::size_t count)
{
    // For example, Zeros(3) is "0,0,0", three root elements when placed inside the root array.
    std::string zeros;
    for (std::size_t i = 0; i < count; ++i)
        zeros += i == 0 ? "0" : ",0";
    return zeros;
}

// MostRecords objects are accepted, while one more root element of any kind rejects the whole
// document. In the last case the root array has two elements, {} and an inner array, so the 200000
// zeros inside the inner array do not count and one record results.
INSTANTIATE_TEST_SUITE_P(
    Parser, ElementCountTest,
    testing::ValuesIn(std::vector<ElementCountCase>{
        {{"AsManyRecordsAsACatalogueHolds"}, MostRecords, "", static_cast<USize>(MostRecords), true},
        {{"OneRecordTooMany"}, MostRecords + 1, "", 0, false},
        {{"OneElementTooMany"}, MostRecords, ",0", 0, false},
        // Whatever kind of value the one too many is.
        {{"OneTextTooMany"}, MostRecords, ",\"\"", 0, false},
        {{"OneNullTooMany"}, MostRecords, ",null", 0, false},
        {{"OneFlagTooMany"}, MostRecords, ",true", 0, false},
        {{"OneFractionTooMany"}, MostRecords, ",0.5", 0, false},
        {{"OneArrayTooMany"}, MostRecords, ",[]", 0, false},
        {{"OnlyOtherElementsTooMany"}, 0, Zeros(MostRecords + 1), 0, false},
        {{"ElementsOfAnInnerArrayDoNotCount"}, 1, ",[" + Zeros(2 * MostRecords) + "]", 1, true},
    }),
    CaseName());

TEST(Parser, ARecordWithoutKnownKeysHasTheDefaultNameAndNoOptionalValue)
{
    // Keys match exactly: "name", "MANUFACTURER" and "Name " each differ from a known key by case
    // or a blank, and "Colour" is no key at all.
    const Records<BuildingMaterial> materials =
        ReadMaterials(R"([{}, {"name": "lower case", "MANUFACTURER": "X", "Colour": 1, "Name ": "blank"}])");

    // Both objects still make records; unknown keys are skipped, never fatal.
    ASSERT_EQ(materials.Size(), 2u);
    for (USize i = 0; i < materials.Size(); ++i) {
        EXPECT_EQ(materials[i].name.ToUtf8(), Undefined);
        EXPECT_EQ(SetOptionalFields(materials[i]), std::vector<std::string>{});
    }
}

// Runs a call on a thread with a small stack, as a host may run add-ons; a reader that recursed
// once per nesting level would overflow it long before the depths used here. Answers whether the
// thread ran to its end.
bool RunOnSmallStack(const std::function<void()>& call)
{
    // 1 MiB, small enough that one stack frame per level across 100000 levels would not fit.
    constexpr std::size_t stackBytes = 1 << 20;
    pthread_attr_t attributes;
    // Answers false without starting a thread when the attributes cannot be set up.
    if (pthread_attr_init(&attributes) != 0)
        return false;
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create
    // expects.
    const auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // The const_cast is needed only because pthread_create takes a void pointer; run reads the
    // call but never changes it. It stays alive, since the function waits for the thread before
    // returning.
    const bool started = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                         pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&call)) == 0;
    // The attributes are needed only to create the thread, so they are released whether or not it
    // started.
    pthread_attr_destroy(&attributes);
    // Short-circuit evaluation joins only a thread that was actually created.
    return started && pthread_join(thread, nullptr) == 0;
}

TEST(Parser, DeeplyNestedDocumentsGiveNoRecordsWithoutExhaustingTheStack)
{
    // Far beyond the 64 levels a catalogue allows, so each document below must be rejected.
    constexpr std::size_t depth = 100000;
    // Balanced but far too deep.
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    std::vector<USize> counts;
    std::vector<std::string> names;

    ASSERT_TRUE(RunOnSmallStack([&] {
        counts.push_back(ReadMaterials(nested).Size());
        counts.push_back(ReadComposites(nested).Size());
        // Unclosed brackets: the document is both too deep and cut off.
        counts.push_back(ReadMaterials(std::string(depth, '[')).Size());
        // Opening braces followed by brackets, so the reader must also handle object nesting
        // without recursion.
        counts.push_back(ReadComposites(std::string(depth, '{') + std::string(depth, '[')).Size());
        // Nesting deeper than a catalogue does, even inside an ignored member, is no catalogue.
        names = NamesOf(ReadOneMaterial(R"({"Name": "Brick", "Extra": )" + nested + "}"));
    }));

    // Each of the four documents gives no records from either reader.
    EXPECT_EQ(counts, (std::vector<USize>{0, 0, 0, 0}));
    // The whole document is rejected, so Brick is not returned, even though Extra is a key the
    // reader ignores.
    EXPECT_EQ(names, std::vector<std::string>{});
}

// ---- Every key ---------------------------------------------------------------------------------

TEST(Parser, AnObjectWithEveryKeyFillsEveryField)
{
    // Every text is padded with blanks to show trimming, and the Guid is kept as text exactly as
    // given, apart from trimming.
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
    // Every optional field is set, and in record order.
    EXPECT_EQ(SetOptionalFields(m), AllOptionalFields);

    EXPECT_EQ(TextOf(m.manufacturer), "Maker");
    EXPECT_EQ(TextOf(m.brand), "Brand");
    // The name is trimmed like the optional texts.
    EXPECT_EQ(m.name.ToUtf8(), "Block 24");
    // Colours are small integers and are dereferenced directly.
    EXPECT_EQ(*m.red, 10);
    EXPECT_EQ(*m.green, 20);
    EXPECT_EQ(*m.blue, 30);
    EXPECT_EQ(TextOf(m.description), "Described");
    // Exact comparison holds because both sides come from the same decimal literal.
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
    // Stored as a number, like the other figures, not as an integer like the colours.
    EXPECT_EQ(*m.intersectionPriority, 9.0);
    EXPECT_EQ(TextOf(m.fireResistanceLoadBearing), "REI 90");
    EXPECT_EQ(TextOf(m.fireResistanceNotLoadBearing), "EI 120");
    EXPECT_EQ(*m.uValue, 0.3);
    EXPECT_EQ(*m.soundInsulation, 47.0);
}

// ---- Single members ----------------------------------------------------------------------------

// What one field of a record holds, as text; nullopt when it is null.
using FieldOf = std::function<std::optional<std::string>(const BuildingMaterial&)>;

template <typename Number>
std::optional<std::string> NumberOf(const std::unique_ptr<Number>& field)
{
    if (field == nullptr)
        return std::nullopt;
    std::ostringstream text;
    // Unary plus promotes a small integer type, such as a colour, to int so it prints as a number.
    // Seventeen digits show a double in full, so 240.0 prints "240" and -17.5 prints "-17.5".
    text << std::setprecision(17) << +*field;
    return text.str();
}

// The name is returned directly, since it is never null.
const FieldOf Name = [](const BuildingMaterial& m) -> std::optional<std::string> { return m.name.ToUtf8(); };
const FieldOf Guid = [](const BuildingMaterial& m) { return TextOf(m.guid); };
const FieldOf FireProtection = [](const BuildingMaterial& m) { return TextOf(m.fireProtectionClass); };
const FieldOf Red = [](const BuildingMaterial& m) { return NumberOf(m.red); };
const FieldOf Depth = [](const BuildingMaterial& m) { return NumberOf(m.depth); };

struct MemberCase : testsupport::NamedCase {
    std::string object;
    FieldOf field;
    // nullopt when the field must stay null.
    std::optional<std::string> expected;
};

class MemberTest : public testing::TestWithParam<MemberCase> {};

TEST_P(MemberTest, StoresAValueOfTheAcceptedKindOrNothing)
{
    const MemberCase& testCase = GetParam();
    const Records<BuildingMaterial> materials = ReadOneMaterial(testCase.object);
    ASSERT_EQ(materials.Size(), 1u);
    // The accessor picks one field, so a single table can cover fields of different kinds.
    EXPECT_EQ(testCase.field(materials[0]), testCase.expected);
}

// Only the first of a repeated key counts, even when its value has the wrong kind. Colours keep
// the low 16 bits of a 32-bit integer as a signed value: 65736 is 65536 + 200 and gives 200, 32768
// gives -32768, and 2147483647 has its low 16 bits all set and gives -1. Fractions, exponents and
// values outside the 32-bit range store nothing in a colour, while Depth takes any number.
INSTANTIATE_TEST_SUITE_P(
    Parser, MemberTest,
    testing::ValuesIn(std::vector<MemberCase>{
        // Texts are stored trimmed, through the record's setters.
        {"NameTrimmed", R"({"Name": " \t Block 24\r\n "})", Name, "Block 24"},
        {"NameInnerBlanksKept", R"({"Name": "Block  24"})", Name, "Block  24"},
        {"NameOfBlanksIsEmpty", R"({"Name": "   "})", Name, ""},
        {"NameNumberIsUndefined", R"({"Name": 24})", Name, Undefined},
        {"NameNullIsUndefined", R"({"Name": null})", Name, Undefined},
        {"NameObjectIsUndefined", R"({"Name": {"Name": "Inner"}})", Name, Undefined},
        {"NameEndsAtEscapedNul", R"({"Name": "Block\u0000 hidden"})", Name, "Block"},
        {"NameEscapesDecoded", R"({"Name": "Ziegel \u00e4 \"24\" \/ \u20ac"})", Name,
         "Ziegel \xC3\xA4 \"24\" / \xE2\x82\xAC"},
        {"NameOtherCaseIgnored", R"({"NAME": "Upper", "name": "Lower"})", Name, Undefined},
        {"NameFirstOfRepeatedCounts", R"({"Name": "First", "Name": "Second"})", Name, "First"},
        {"NameFirstOfRepeatedCountsEvenOfWrongKind", R"({"Name": 1, "Name": "Second"})", Name, Undefined},
        {"GuidTrimmed", R"({"Guid": "  0123abcd-4567-89ef-0123-456789abcdef\t"})", Guid,
         "0123abcd-4567-89ef-0123-456789abcdef"},
        {"GuidNotCheckedToBeAGuid", R"({"Guid": "not a guid"})", Guid, "not a guid"},
        {"GuidOfBlanksIsPresentAndEmpty", R"({"Guid": "  "})", Guid, ""},
        {"GuidNumberLeavesNull", R"({"Guid": 123})", Guid, std::nullopt},
        {"GuidArrayLeavesNull", R"({"Guid": ["0123ABCD-4567-89EF-0123-456789ABCDEF"]})", Guid, std::nullopt},
        {"ByValueSetterTrims", R"({"FireProtectionClass": " A2-s1,d0 "})", FireProtection, "A2-s1,d0"},
        {"ByValueSetterFirstOfRepeated", R"({"FireProtectionClass": "A1", "FireProtectionClass": "B"})", FireProtection,
         "A1"},
        {"ByValueSetterBoolLeavesNull", R"({"FireProtectionClass": true})", FireProtection, std::nullopt},

        // Colours keep the low 16 bits of a 32-bit integer, as a signed value.
        {"ColourZero", R"({"Red": 0})", Red, "0"},
        {"ColourFull", R"({"Red": 255})", Red, "255"},
        {"ColourMinusOne", R"({"Red": -1})", Red, "-1"},
        {"ColourInt16Max", R"({"Red": 32767})", Red, "32767"},
        {"ColourAboveInt16Wraps", R"({"Red": 32768})", Red, "-32768"},
        {"ColourBelowInt16Wraps", R"({"Red": -32769})", Red, "32767"},
        {"ColourSixteenBitsAllSet", R"({"Red": 65535})", Red, "-1"},
        {"ColourSixteenBitsOverflow", R"({"Red": 65536})", Red, "0"},
        {"ColourStoredLikeOne65536Less", R"({"Red": 65736})", Red, "200"},
        {"ColourInt32Max", R"({"Red": 2147483647})", Red, "-1"},
        {"ColourInt32Min", R"({"Red": -2147483648})", Red, "0"},
        {"ColourAboveInt32LeavesNull", R"({"Red": 2147483648})", Red, std::nullopt},
        {"ColourBelowInt32LeavesNull", R"({"Red": -2147483649})", Red, std::nullopt},
        {"ColourWithZeroLowBitsAboveInt32LeavesNull", R"({"Red": 4294967296})", Red, std::nullopt},
        {"ColourFractionLeavesNull", R"({"Red": 200.0})", Red, std::nullopt},
        {"ColourExponentLeavesNull", R"({"Red": 2e2})", Red, std::nullopt},
        {"ColourStringLeavesNull", R"({"Red": "200"})", Red, std::nullopt},
        {"ColourNullLeavesNull", R"({"Red": null})", Red, std::nullopt},

        // Numbers are any JSON number, stored as a double.
        {"NumberInteger", R"({"Depth": 240})", Depth, "240"},
        {"NumberFraction", R"({"Depth": 240.0})", Depth, "240"},
        {"NumberExponent", R"({"Depth": 2.4E2})", Depth, "240"},
        {"NumberNegative", R"({"Depth": -17.5})", Depth, "-17.5"},
        {"NumberAboveInt32", R"({"Depth": 4294967296})", Depth, "4294967296"},
        {"NumberStringLeavesNull", R"({"Depth": "240"})", Depth, std::nullopt},
        {"NumberBoolLeavesNull", R"({"Depth": false})", Depth, std::nullopt},
        {"NumberArrayLeavesNull", R"({"Depth": [240]})", Depth, std::nullopt},
        {"NumberNullLeavesNull", R"({"Depth": null})", Depth, std::nullopt},
    }),
    CaseName());

// ---- Setters -----------------------------------------------------------------------------------

struct SetterCase : testsupport::NamedCase {
    // Calls the setter that is being tested.
    std::function<void(BuildingMaterial&, const GS::UniString&)> set;
    // Reads back the field that setter writes.
    std::function<const std::unique_ptr<GS::UniString>&(const BuildingMaterial&)> field;
};

class SetterTest : public testing::TestWithParam<SetterCase> {};

TEST_P(SetterTest, StoresATrimmedCopyAndASecondTextReplacesTheFirst)
{
    const SetterCase& testCase = GetParam();
    // A fresh record has the default name and no optional value set.
    BuildingMaterial material;
    const GS::UniString first(" first\t");

    testCase.set(material, first);
    EXPECT_EQ(TextOf(testCase.field(material)), "first");
    // The setter takes a const reference, so the trimmed text is a copy of the caller's text.
    EXPECT_EQ(first.ToUtf8(), " first\t") << "the caller's text is copied, not trimmed";

    testCase.set(material, GS::UniString("\nsecond "));
    EXPECT_EQ(TextOf(testCase.field(material)), "second");
    // Exactly one optional field is set, so the second call replaced the first value instead of
    // filling another field.
    EXPECT_EQ(SetOptionalFields(material).size(), 1u) << "no other field is touched";
    // The name is untouched by the text setters.
    EXPECT_EQ(material.name.ToUtf8(), Undefined);
}

// Every text field but the name, which is never null, with its setter.
std::vector<SetterCase> TextSetters()
{
    // Each BUILDING_MATERIAL_TEXT entry becomes one case, named after its setter and paired with
    // an accessor for its field; the name entry expands to nothing.
    return {
#define BUILDING_MATERIAL_NAME(constant, key, field, setter)
#define BUILDING_MATERIAL_TEXT(constant, key, field, setter)                 \
    {{#setter},                                                              \
     [](BuildingMaterial& m, const GS::UniString& text) { m.setter(text); }, \
     [](const BuildingMaterial& m) -> const std::unique_ptr<GS::UniString>& { return m.field; }},
#include "CatalogueKeys.def"
#undef BUILDING_MATERIAL_NAME
#undef BUILDING_MATERIAL_TEXT
    };
}

// The cases come from the .def file, so a text field added there is tested without editing this
// file.
INSTANTIATE_TEST_SUITE_P(Parser, SetterTest, testing::ValuesIn(TextSetters()), CaseName());

TEST(Parser, SetNameTrimsAndReplacesTheDefault)
{
    BuildingMaterial material;
    const GS::UniString text("  Block 24 ");
    // setName trims a copy of its argument, as the optional text setters do.
    material.setName(text);
    EXPECT_EQ(material.name.ToUtf8(), "Block 24");
    EXPECT_EQ(text.ToUtf8(), "  Block 24 ");
    // A text of only blanks gives an empty name, not the default text held in Undefined.
    material.setName(GS::UniString(" "));
    EXPECT_EQ(material.name.ToUtf8(), "");
}

// ---- Composites --------------------------------------------------------------------------------

const std::string GuidA = "0123ABCD-4567-89EF-0123-456789ABCDEF";
// The reverse of GuidA, so order mistakes show.
const std::string GuidB = "FEDCBA98-7654-3210-FEDC-BA9876543210";
// The value a text that cannot be read as a GUID leaves in its place.
const std::string NullGuid = "00000000-0000-0000-0000-000000000000";

struct CompositeCase : testsupport::NamedCase {
    // Written without the surrounding brackets of the root array.
    std::string object;
    std::string expectedName;
    std::string expectedManufacturer;
    // In the uppercase form that the GUID conversion prints.
    std::vector<std::string> expectedGuids;
};

class CompositeTest : public testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeTest, ReadsNameManufacturerAndTheStringGuidsInOrder)
{
    const CompositeCase& testCase = GetParam();
    // Wrapped as the only element of a root array, as ReadOneMaterial does for material objects.
    const Records<Composite> composites = ReadComposites("[" + testCase.object + "]");
    ASSERT_EQ(composites.Size(), 1u);
    const Composite& composite = composites[0];

    EXPECT_EQ(composite.name.ToUtf8(), testCase.expectedName);
    EXPECT_EQ(composite.manufacturer.ToUtf8(), testCase.expectedManufacturer);
    std::vector<std::string> guids;
    // Converted back to text, so a lowercase GUID in the input compares equal to GuidA.
    for (const API_Guid& guid : composite.materialGuids)
        guids.push_back(APIGuid2GSGuid(guid).ToUniString().ToUtf8());
    EXPECT_EQ(guids, testCase.expectedGuids);
}

// Unlike material records, a composite keeps its name and manufacturer untrimmed and leaves them
// empty rather than undefined. In MaterialGuids, elements that are not strings are skipped, but a
// string that is no GUID keeps its place as the null GUID. MaterialGuids must be an array; any
// other kind gives an empty list.
INSTANTIATE_TEST_SUITE_P(
    Parser, CompositeTest,
    testing::ValuesIn(std::vector<CompositeCase>{
        {"Empty", "{}", "", "", {}},
        {"NameAndManufacturerNotTrimmed",
         R"({"Name": " Wall 36 ", "Manufacturer": "\tMaker "})",
         " Wall 36 ",
         "\tMaker ",
         {}},
        {"NameNumberLeavesEmpty", R"({"Name": 36, "Manufacturer": null})", "", "", {}},
        {"NameFirstOfRepeatedCounts", R"({"Name": "First", "Name": "Second"})", "First", "", {}},
        {"NameEndsAtEscapedNul", R"({"Name": "Wall\u0000 hidden"})", "Wall", "", {}},
        {"GuidsInArrayOrder", "{\"MaterialGuids\": [\"" + GuidB + "\", \"" + GuidA + "\"]}", "", "", {GuidB, GuidA}},
        {"LowerCaseGuid", R"({"MaterialGuids": ["0123abcd-4567-89ef-0123-456789abcdef"]})", "", "", {GuidA}},
        {"OtherElementsSkipped",
         "{\"MaterialGuids\": [\"" + GuidA + "\", 12, null, [\"" + GuidA + "\"], {}, \"" + GuidB + "\"]}",
         "",
         "",
         {GuidA, GuidB}},
        {"TextThatIsNoGuidKeepsItsPlace",
         "{\"MaterialGuids\": [\"brick\", \"" + GuidB + "\"]}",
         "",
         "",
         {NullGuid, GuidB}},
        {"GuidsAsStringGiveEmptyList", "{\"MaterialGuids\": \"" + GuidA + "\"}", "", "", {}},
        {"GuidsAsObjectGiveEmptyList", "{\"MaterialGuids\": {\"0\": \"" + GuidA + "\"}}", "", "", {}},
        {"FirstOfRepeatedGuidListsCounts",
         "{\"MaterialGuids\": [\"" + GuidA + "\"], \"MaterialGuids\": [\"" + GuidB + "\"]}",
         "",
         "",
         {GuidA}},
        {"OtherCaseKeyIgnored", "{\"materialGuids\": [\"" + GuidA + "\"], \"name\": \"Wall\"}", "", "", {}},
    }),
    CaseName());

TEST(Parser, DeleteRecordsEmptiesTheArray)
{
    // Raw arrays on purpose: no Records wrapper, so DeleteRecords is called here only once.
    GS::Array<BuildingMaterial*> materials = Porix::ParseBuildingMaterials(GS::UniString("[{}, {}]"));
    GS::Array<Composite*> composites = Porix::ParseComposites(GS::UniString("[{}, {}, {}]"));
    ASSERT_EQ(materials.GetSize(), 2u);
    ASSERT_EQ(composites.GetSize(), 3u);

    // Deletes every record and then empties the array, so no stale pointers are left behind in it.
    Porix::DeleteRecords(materials);
    Porix::DeleteRecords(composites);

    EXPECT_TRUE(materials.IsEmpty());
    EXPECT_TRUE(composites.IsEmpty());
}

}  // namespace
