// What differs between host versions in the attribute and library services: the type numbers, how
// a type is counted or listed, pens, and the function-code calls up to host 26.
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AttributeTestSupport.hpp"
#include "HostTestSupport.hpp"
#include "ProfileVectorImage.hpp"

namespace {

using namespace attributetest;
namespace fs = std::filesystem;

// Each test gets a fresh runtime, a temporary library folder and a host that uses that folder.
// `library` is declared before `host`, so the folder exists when the host is built and is removed
// only after the host is gone.
class AttributeVersion : public testsupport::FreshRuntime {
protected:
    testsupport::TempFolder library;
    hostsim::Host host{{"", library.Path().string()}};
};

// Attribute type numbers of the other versions that this version does not have.
std::vector<Int32> ForeignTypeNumbers()
{
    // Picks type numbers that other host versions use but this version refuses. Any version other
    // than 27 and 26 takes the default row.
    switch (HostVersion) {
        case 27: return {16, 17};
        case 26: return {11, 12, 17};
        default: return {10, 12, 16};
    }
}

TEST_F(AttributeVersion, ARecordWithAnotherVersionsTypeNumberIsRefused)
{
    // Both Create and Get must refuse each foreign number with APIERR_BADPARS. The number is
    // streamed into the failure message so the failing one shows.
    for (Int32 number : ForeignTypeNumbers()) {
        API_Attribute record = Record(static_cast<API_AttrTypeID>(number), "Ziegel");
        EXPECT_EQ(Create(record), APIERR_BADPARS) << number;
        EXPECT_EQ(Table().ACAPI_Attribute_Get(&record), APIERR_BADPARS) << number;
    }
    // The same name under this version's building material type is accepted and reads back with
    // that type. This shows the refusals above came from the type number alone.
    API_Attribute own = Record(API_BuildingMaterialID, "Ziegel");
    ASSERT_EQ(Create(own), NoError);
    API_Attribute read = Record(API_BuildingMaterialID, "Ziegel");
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&read), NoError);
    EXPECT_EQ(read.header.typeID, API_BuildingMaterialID);
}

// A profile's hatch names its building material by this version's attribute index: in host 27 an
// index of the attribute-index class, before it a plain number.
TEST_F(AttributeVersion, AHatchNamesItsBuildingMaterialByThisVersionsIndex)
{
    // The profile goes straight into the project's "profiles" list, not through the API. Its one
    // hatch carries 9, the value later expected from GetBuildMatIdx, so the read-out must pass
    // that number through unchanged.
    hostsim::Attribute profile;
    profile.index = 3;
    profile.guid = hostsim::MakeHostGuid(0x7200u);
    profile.name = "Lintel";
    hostsim::ProfileFields fields;
    fields.hatches = {{9, 1, 0, 2, false, {{0, 0}, {1, 0}, {1, 1}}}};
    profile.fields = fields;
    host.GetProject().attributes["profiles"].push_back(profile);

    API_AttributeDefExt defs{};
    // Asks for profile index 3, the index set above. The handles filled into defs are released by
    // ACAPI_DisposeAttrDefsHdlsExt at the end of the test.
    ASSERT_EQ(Table().ACAPI_Attribute_GetDefExt(API_ProfileID, API_AttributeIndex(3), &defs), NoError);
    ASSERT_NE(defs.profileItems, nullptr);
    const ProfileVectorImage& image = *defs.profileItems;
    const ConstVectorImageIterator first(image);
    ASSERT_FALSE(first.IsEOI());
    const HatchObject& hatch = image.GetHatchObject(first);
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    // static_assert pins the return type at compile time, so a version whose hatch answers with
    // the other index type fails to build instead of comparing through a conversion.
    static_assert(std::is_same_v<decltype(hatch.GetBuildMatIdx()), ADB::AttributeIndex>);
    EXPECT_EQ(hatch.GetBuildMatIdx().ToGSAttributeIndex(), 9);
#else
    static_assert(std::is_same_v<decltype(hatch.GetBuildMatIdx()), Int32>);
    EXPECT_EQ(hatch.GetBuildMatIdx(), 9);
#endif
    Table().ACAPI_DisposeAttrDefsHdlsExt(&defs);
}

// The attributes of a type as this version lists them: by index from 1 up to the type's number,
// or all at once.
std::vector<std::string> NamesOf(API_AttrTypeID type)
{
    std::vector<std::string> names;
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    // With a pen attribute type, the count comes from GetNum and each index from 1 up to it is
    // read. A failed Get adds "?", so a gap shows as a wrong entry rather than a shorter list.
    API_AttributeIndex count = 0;
    if (Table().ACAPI_Attribute_GetNum(type, &count) != NoError)
        return {"GetNum failed"};
    for (Int32 index = 1; index <= count; ++index) {
        API_Attribute record = Record(type);
        record.header.index = index;
        names.push_back(Table().ACAPI_Attribute_Get(&record) == NoError ? record.header.name : "?");
    }
#else
    // GetAttributesByType appends to the array it is handed, so the seeded "kept" record stays
    // first, as ATypeIsListedInIndexOrder expects.
    GS::Array<API_Attribute> records;
    records.Push(Record(type, "kept"));  // the list appends
    if (Table().ACAPI_Attribute_GetAttributesByType(type, records) != NoError)
        return {"GetAttributesByType failed"};
    for (const API_Attribute& record : records)
        names.push_back(record.header.name);
#endif
    return names;
}

TEST_F(AttributeVersion, ATypeIsListedInIndexOrder)
{
    // The fresh project has no layers, so the three created here, in order A, B, C, must be the
    // whole list in that order.
    for (const char* name : {"A", "B", "C"}) {
        API_Attribute layer = Record(API_LayerID, name);
        ASSERT_EQ(Create(layer), NoError);
    }
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    EXPECT_EQ(NamesOf(API_LayerID), (std::vector<std::string>{"A", "B", "C"}));
    // Fills list only the one fill the project starts with, and GetNum on type number 99 is
    // refused as an unknown type.
    EXPECT_EQ(NamesOf(API_FilltypeID), std::vector<std::string>{"Solid Fill"});
    API_AttributeIndex count = 0;
    EXPECT_EQ(Table().ACAPI_Attribute_GetNum(static_cast<API_AttrTypeID>(99), &count), APIERR_BADPARS);
#else
    EXPECT_EQ(NamesOf(API_LayerID), (std::vector<std::string>{"kept", "A", "B", "C"}));
    EXPECT_EQ(NamesOf(API_FilltypeID), (std::vector<std::string>{"kept", "Solid Fill"}));
#endif
}

TEST_F(AttributeVersion, PensAreReadFromThePalette)
{
    // Pens are read by position from the project's palette: API index 7 is element 6, since
    // attribute indexes count from 1. With 255 pens, index 256 is the first past the end and
    // answers APIERR_BADINDEX.
    const hostsim::Pen& seventh = host.GetProject().pens[6];
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    API_AttributeIndex count = 0;
    ASSERT_EQ(Table().ACAPI_Attribute_GetNum(API_PenID, &count), NoError);
    EXPECT_EQ(count, 255);
    API_Attribute pen = Record(API_PenID);
    pen.header.index = 7;
    ASSERT_EQ(Table().ACAPI_Attribute_Get(&pen), NoError);
    EXPECT_EQ(pen.pen.rgb.red, seventh.red);
    EXPECT_EQ(pen.pen.rgb.blue, seventh.blue);
    EXPECT_EQ(pen.pen.width, seventh.width);
    API_Attribute missing = Record(API_PenID);
    missing.header.index = 256;
    EXPECT_EQ(Table().ACAPI_Attribute_Get(&missing), APIERR_BADINDEX);
    API_Attribute created = Record(API_PenID, "Pen");
    EXPECT_EQ(Create(created), APIERR_BADPARS) << "the palette is fixed";
#else
    // Without the pen type, pens have their own count and get calls, which take references rather
    // than attribute records.
    UInt32 count = 0;
    ASSERT_EQ(Table().ACAPI_Attribute_GetPenNum(count), NoError);
    EXPECT_EQ(count, 255u);
    API_Pen pen{};
    pen.index = 7;
    ASSERT_EQ(Table().ACAPI_Attribute_GetPen(pen), NoError);
    EXPECT_EQ(pen.rgb.red, seventh.red);
    EXPECT_EQ(pen.rgb.blue, seventh.blue);
    EXPECT_EQ(pen.width, seventh.width);
    API_Pen missing{};
    missing.index = 256;
    EXPECT_EQ(Table().ACAPI_Attribute_GetPen(missing), APIERR_BADINDEX);
#endif
}

// Converts a UI priority to an element priority through the grouped function where the host has
// it. Otherwise it goes through ACAPI_Goodies with a function code and two null trailing
// arguments.
GSErrCode ToElementPriority(Int32 uiPriority, Int32* elemPriority)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return Table().ACAPI_Element_UI2ElemPriority(&uiPriority, elemPriority);
#else
    return Table().ACAPI_Goodies(APIAny_UI2ElemPriorityID, &uiPriority, elemPriority, nullptr, nullptr);
#endif
}

TEST_F(AttributeVersion, PriorityConversionIsNoIdentityAndRefusesWhatLiesOutside)
{
    // The rows fit element = 2 × ui + 1: 0 gives 1, 12 gives 25 and 999 gives 1999, while 1000 and
    // -1 are refused. element starts at -5 so a filled value can be told from an untouched one.
    Int32 element = -5;
    ASSERT_EQ(ToElementPriority(0, &element), NoError);
    EXPECT_EQ(element, 1);
    ASSERT_EQ(ToElementPriority(12, &element), NoError);
    EXPECT_EQ(element, 25);
    ASSERT_EQ(ToElementPriority(999, &element), NoError);
    EXPECT_EQ(element, 1999);
    element = -5;
    EXPECT_EQ(ToElementPriority(1000, &element), APIERR_BADPARS);
    EXPECT_EQ(ToElementPriority(-1, &element), APIERR_BADPARS);
    EXPECT_EQ(element, -5) << "a refused call fills nothing";
    // The last journaled call is the refused conversion of -1. The grouped function logs its first
    // pointer argument as "&" followed by the pointee; the function-code form logs the code number
    // first.
    const std::vector<host::JournalEntry> calls = host.GetJournal().OfKind(host::JournalEntry::Kind::Call);
    ASSERT_FALSE(calls.empty());
#if HOST_HAS_GROUPED_FUNCTIONS
    EXPECT_EQ(calls.back().args[0], "&-1");
#else
    EXPECT_EQ(calls.back().args[0], std::to_string(APIAny_UI2ElemPriorityID));
#endif
#if !HOST_HAS_GROUPED_FUNCTIONS
    // An unknown function code is answered with APIERR_NOTSUPPORTED.
    Int32 ui = 3;
    EXPECT_EQ(Table().ACAPI_Goodies(HostFourCharCode("XXXX"), &ui, &element, nullptr, nullptr), APIERR_NOTSUPPORTED);
#endif
}

// The way back from element to UI priority, with the call form chosen by the same switch as
// ToElementPriority.
GSErrCode ToUIPriority(Int32 elemPriority, Int32* uiPriority)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return Table().ACAPI_Element_Elem2UIPriority(&elemPriority, uiPriority);
#else
    return Table().ACAPI_Goodies(APIAny_Elem2UIPriorityID, &elemPriority, uiPriority, nullptr, nullptr);
#endif
}

// One table row: the element priority handed over, the code the call must answer and the UI
// priority it must leave.
struct ElementPriority : testsupport::NamedCase {
    Int32 element;
    GSErrCode expected;
    Int32 ui;  // what the call leaves in the result, -5 when it fills nothing
};

class ElementToUIPriority : public AttributeVersion, public ::testing::WithParamInterface<ElementPriority> {};

TEST_P(ElementToUIPriority, IsTheWayBackOfTheUIConversionAndJournaled)
{
    // ui starts at -5, the value the refused rows expect to find unchanged.
    const ElementPriority& row = GetParam();
    Int32 ui = -5;
    EXPECT_EQ(ToUIPriority(row.element, &ui), row.expected);
    EXPECT_EQ(ui, row.ui);
    const std::vector<host::JournalEntry> calls = host.GetJournal().OfKind(host::JournalEntry::Kind::Call);
    ASSERT_FALSE(calls.empty());
#if HOST_HAS_GROUPED_FUNCTIONS
    EXPECT_EQ(calls.back().name, "ACAPI_Element_Elem2UIPriority");
#else
    EXPECT_EQ(calls.back().args[0], std::to_string(APIAny_Elem2UIPriorityID));
#endif
}

// The rows fit ui = element / 2 in whole numbers: 25 gives 12 and 1999 gives 999. 26, an even
// value the forward conversion never yields, gives 13. -1 and 2000 are refused and leave -5.
INSTANTIATE_TEST_SUITE_P(AttributeVersion, ElementToUIPriority,
                         ::testing::ValuesIn(std::vector<ElementPriority>{
                             {{"Lowest"}, 1, NoError, 0},
                             {{"Middle"}, 25, NoError, 12},
                             {{"Highest"}, 1999, NoError, 999},
                             {{"EvenTruncates"}, 26, NoError, 13},
                             {{"Negative"}, -1, APIERR_BADPARS, -5},
                             {{"AboveTheHighest"}, 2000, APIERR_BADPARS, -5},
                         }),
                         testsupport::CaseName());

#if HOST_HAS_ATTRIBUTE_FOLDERS
// Every attribute type has its folder tree: the root lists the type's top folders and its
// attributes at the top level.
TEST_F(AttributeVersion, EveryTypeHasFoldersWithTheirContent)
{
    // Each type is paired with the key its attributes have in the project's attribute lists.
    const std::pair<API_AttrTypeID, const char*> types[] = {
        {API_LinetypeID, "lineTypes"}, {API_FilltypeID, "fills"},   {API_CompWallID, "composites"},
        {API_MaterialID, "surfaces"},  {API_ProfileID, "profiles"}, {API_BuildingMaterialID, "buildingMaterials"},
        {API_LayerID, "layers"}};
    for (const auto& [type, name] : types) {
        hostsim::Project& project = host.GetProject();
        // Each type gets one attribute at index 40 inside a single top folder. The GUIDs are
        // offset by the type number so every type's attribute and folder differ.
        hostsim::Attribute filed;  // the type's default fields
        filed.index = 40;
        filed.guid = hostsim::MakeHostGuid(0x7000u + static_cast<UInt32>(type));
        filed.name = "Filed";
        filed.folder = {"Porix"};
        project.attributes[name].push_back(filed);
        const GS::Guid folderGuid = hostsim::MakeHostGuid(0x7100u + static_cast<UInt32>(type));
        project.attributeFolders.push_back({name, {"Porix"}, folderGuid});

        // A folder with only its type set is used as the root of that type. Its content must list
        // exactly one subfolder, and that subfolder's content exactly the attribute filed above.
        API_AttributeFolder root;
        root.typeID = type;
        API_AttributeFolderContent top;
        ASSERT_EQ(Table().ACAPI_Attribute_GetFolderContent(root, top), NoError) << name;
        ASSERT_EQ(top.subFolders.GetSize(), 1u) << name;
        EXPECT_EQ(APIGuid2GSGuid(top.subFolders[0].guid), folderGuid) << name;
        API_AttributeFolderContent inside;
        ASSERT_EQ(Table().ACAPI_Attribute_GetFolderContent(top.subFolders[0], inside), NoError) << name;
        ASSERT_EQ(inside.attributeIds.GetSize(), 1u) << name;
        EXPECT_EQ(APIGuid2GSGuid(inside.attributeIds[0]), filed.guid) << name;
    }
}
#endif

// ---- Libraries ----

GSErrCode GetLibraries(GS::Array<API_LibraryInfo>* libraries, Int32* embedded)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    // Lists the project's libraries through the grouped call, or otherwise through the
    // APIEnv_GetLibrariesID function code.
    return Table().ACAPI_LibraryManagement_GetLibraries(libraries, embedded);
#else
    return Table().ACAPI_Environment(APIEnv_GetLibrariesID, libraries, embedded, nullptr);
#endif
}

GSErrCode CopyIntoLibrary(const std::string& folder, const std::vector<std::string>& paths, bool overwrite)
{
    // Copies the files at `paths` into the library folder `folder`; `overwrite` decides whether an
    // existing file of the same name is replaced.
    const IO::Location target(folder.c_str());
    GS::Array<IO::Location> files;
    for (const std::string& path : paths)
        files.Push(IO::Location(path.c_str()));
#if HOST_HAS_GROUPED_FUNCTIONS
    return Table().ACAPI_LibraryManagement_CopyFilesIntoLibrary(target, files, overwrite);
#else
    return Table().ACAPI_Environment(APIEnv_CopyFilesIntoLibraryID, const_cast<IO::Location*>(&target), &files,
                                     &overwrite);
#endif
}

GSErrCode Register(API_LibPart* part)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    // Registration runs inside an undoable command through InCommand, so a failure of the command
    // itself is answered in place of the call's result.
    return InCommand([&] { return Table().ACAPI_LibraryPart_Register(part); });
#else
    return InCommand([&] { return Table().ACAPI_LibPart_Register(part); });
#endif
}

TEST_F(AttributeVersion, TheProjectsLibraryIsListedAndTakesCopiesOfFiles)
{
    GS::Array<API_LibraryInfo> libraries;
    // The call appends, so after it the seeded blank entry stays first and the project's only
    // library is the second entry.
    libraries.Push(API_LibraryInfo{});  // the list appends
    Int32 embedded = -9;
    ASSERT_EQ(GetLibraries(&libraries, &embedded), NoError);
    ASSERT_EQ(libraries.GetSize(), 2u);
    // embedded starts at -9 so the answered 1 can be told from an untouched value. Passing null
    // for both outputs is refused.
    EXPECT_EQ(embedded, 1);
    EXPECT_EQ(libraries[1].libraryType, 4);
    EXPECT_EQ(libraries[1].location.ToDisplayText().ToUtf8(), library.Path().string());
    EXPECT_EQ(GetLibraries(nullptr, nullptr), APIERR_BADPARS);

    testsupport::TempFolder outside;
    // A file of the same name holds "old" inside the library and "new" outside. Without overwrite
    // the copy succeeds yet keeps "old"; with overwrite the file becomes "new".
    testsupport::WriteFile(outside / "calc.gsm", "new");
    fs::create_directory(library.Path() / "Porix");
    testsupport::WriteFile(library / "Porix/calc.gsm", "old");
    ASSERT_EQ(CopyIntoLibrary(library / "Porix", {outside / "calc.gsm"}, false), NoError);
    EXPECT_EQ(testsupport::ReadFile(library / "Porix/calc.gsm"), "old") << "kept without overwrite";
    ASSERT_EQ(CopyIntoLibrary(library / "Porix", {outside / "calc.gsm"}, true), NoError);
    EXPECT_EQ(testsupport::ReadFile(library / "Porix/calc.gsm"), "new");
    // A target outside every library and a source file that does not exist are both refused.
    EXPECT_EQ(CopyIntoLibrary(outside.Path().string(), {outside / "calc.gsm"}, true), APIERR_BADPARS)
        << "not inside a library";
    EXPECT_EQ(CopyIntoLibrary(library / "Porix", {outside / "missing.gsm"}, true), APIERR_BADPARS);
    // The four copy calls are journaled under the grouped name. In the function-code form the two
    // GetLibraries calls above also go through ACAPI_Environment, making six.
    EXPECT_EQ(
        host.GetJournal()
            .CallsOf(HOST_HAS_GROUPED_FUNCTIONS ? "ACAPI_LibraryManagement_CopyFilesIntoLibrary" : "ACAPI_Environment")
            .size(),
        HOST_HAS_GROUPED_FUNCTIONS ? 4u : 6u);

    // A part is registered once, from a file inside a library.
    IO::Location inside((library / "Porix/calc.gsm").c_str());
    // Registering the same file twice gives index 1 both times and leaves one library part. It is
    // named after the file without its extension and keeps the typeID of the first registration. A
    // file outside the library is refused.
    API_LibPart part{};
    part.typeID = 3;
    part.location = &inside;
    ASSERT_EQ(Register(&part), NoError);
    EXPECT_EQ(part.index, 1);
    API_LibPart again{};
    again.location = &inside;
    ASSERT_EQ(Register(&again), NoError);
    EXPECT_EQ(again.index, 1);
    ASSERT_EQ(host.GetProject().libraryParts.size(), 1u);
    EXPECT_EQ(host.GetProject().libraryParts[0].name, "calc");
    EXPECT_EQ(host.GetProject().libraryParts[0].typeID, 3);
    IO::Location elsewhere((outside / "calc.gsm").c_str());
    API_LibPart refused{};
    refused.location = &elsewhere;
    EXPECT_EQ(Register(&refused), APIERR_BADPARS);
}

// A host built without a library path makes a temporary folder, lists it as its only library, and
// deletes it when destroyed.
TEST(AttributeVersionHost, MakesATemporaryLibraryFolderWhenNoneIsGivenAndRemovesIt)
{
    std::string folder;
    {
        hostsim::Host host;
        folder = host.LibraryFolder();
        ASSERT_EQ(host.GetProject().libraries.size(), 1u);
        EXPECT_EQ(host.GetProject().libraries[0].path, folder);
        EXPECT_TRUE(fs::is_directory(folder));
    }
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
