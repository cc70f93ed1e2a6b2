// The attribute heads, layers and attribute-folder records of this host version: the name rules of a
// header, the layer flags, what the reading head reads, and the folder records.
#include <cstring>
#include <string>
#include <vector>

#include "BoundSupportLibrary.hpp"
#include "HostTestSupport.hpp"
#include "IO/Location.hpp"
#include "TestSupport.hpp"
#include "attributes/AttributeData.hpp"
#include "attributes/AttributeFolder.hpp"
#include "attributes/AttributeItemHead.hpp"
#include "attributes/Layer.hpp"
#include "generic/Element.hpp"

namespace {

using ulbar::CreateAttributeIndex;
using ulbar::GetAttributeIndex;
using ulbar::Attribute::AttributeHead;
using ulbar::Attribute::AttributeItemHead;
using ulbar::Attribute::Layer;

// Builds a zeroed host header of the given type and index, then copies at most the name field's
// size in bytes from `name`; a name as long as the field fills it with no terminating NUL, which
// the last header-name case relies on.
API_Attr_Head Header(API_AttrTypeID type, int index, const std::string& name)
{
    API_Attr_Head head;
    // Zeroing first makes a shorter name end in NUL and starts the flags, guid, stamp and Unicode
    // pointer at zero, so each test sets only what it checks.
    std::memset(static_cast<void*>(&head), 0, sizeof head);
    head.typeID = type;
    head.index = CreateAttributeIndex(index);
    std::memcpy(head.name, name.data(), std::min(name.size(), sizeof head.name));
    return head;
}

// ---- Names from a header ----

struct HeaderNameCase : testsupport::NamedCase {
    API_AttrTypeID type;
    int index;
    std::string nameField;    // at most 256 bytes; all 256 leave no NUL in the field
    const char* unicodeName;  // null: the header has no Unicode name
    // The name that all three ways of taking the header must give for this case.
    std::string expected;
};

// The name that each way of taking a header gives: the constructor, SetHead on a head that had
// another name, and AttributeHead's constructor.
std::vector<std::string> NamesFrom(const HeaderNameCase& test)
{
    API_Attr_Head head = Header(test.type, test.index, test.nameField);
    // The UniString lives on this frame, so the pointer put into the header stays valid through
    // all three reads below.
    GS::UniString unicode(test.unicodeName != nullptr ? test.unicodeName : "");
    // A null pointer and a pointer to an empty string are different cases: with "Hatch" in the
    // name field, the empty Unicode name is still expected to win and give "".
    head.uniStringNamePtr = test.unicodeName != nullptr ? &unicode : nullptr;
    // Index 9 and the name "before" give the head an earlier state, so the test shows that SetHead
    // replaces the name rather than keeping it.
    AttributeItemHead set(CreateAttributeIndex(9));
    set.name = "before";
    set.SetHead(head);
    // The order is constructor, SetHead, AttributeHead; the test compares this against three
    // copies of the expected name, so a wrong entry's position names the way that failed.
    return {AttributeItemHead(head).name.ToUtf8(), set.name.ToUtf8(), AttributeHead(head).name.ToUtf8()};
}

class HeaderNames : public ::testing::TestWithParam<HeaderNameCase> {};

TEST_P(HeaderNames, EveryWayOfTakingAHeaderGivesTheSameName)
{
    const std::string& expected = GetParam().expected;
    EXPECT_EQ(NamesFrom(GetParam()), (std::vector<std::string>{expected, expected, expected}));
}

// Layer 1 reads as "ArchiCAD" unless a Unicode name is given, while layer 2 and other types at
// index 1 keep their name field. The name field is read as UTF-8, so the bytes C3 A4 give "ä", and
// a full 256-byte field with no NUL is read to its end.
INSTANTIATE_TEST_SUITE_P(
    AttributeHeads, HeaderNames,
    ::testing::ValuesIn(std::vector<HeaderNameCase>{
        {{"FirstLayerIsArchiCAD"}, API_LayerID, 1, "Walls", nullptr, "ArchiCAD"},
        {{"UnicodeNameWinsOverFirstLayer"}, API_LayerID, 1, "Walls", "Wände", "Wände"},
        {{"SecondLayerKeepsItsName"}, API_LayerID, 2, "Walls", nullptr, "Walls"},
        {{"FirstLineTypeKeepsItsName"}, API_LinetypeID, 1, "Solid Line", nullptr, "Solid Line"},
        {{"UnicodeNameWinsOverNameField"}, API_FilltypeID, 3, "Hatch", "Schraffur ä", "Schraffur ä"},
        {{"EmptyUnicodeNameStillWins"}, API_FilltypeID, 3, "Hatch", "", ""},
        {{"Utf8NameField"}, API_BuildingMaterialID, 4, "Ziegel \xC3\xA4", nullptr, "Ziegel ä"},
        {{"NameFieldWithoutNulEndsAtTheField"},
         API_LinetypeID,
         2,
         std::string(256, 'n'),
         nullptr,
         std::string(256, 'n')},
    }),
    testsupport::CaseName());

TEST(AttributeHeads, AHeaderGivesItsIndexTypeLowFlagsGuidAndStamp)
{
    API_Attr_Head head = Header(API_CompWallID, 7, "Wall");
    // Only the low 16 bits are expected back: 0x12345 reads as 0x2345.
    head.flags = 0x12345;
    head.guid = GSGuid2APIGuid(GS::Guid("0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9"));
    // A value using all 64 bits shows that the stamp is carried over whole.
    head.modiTime = 0x1122334455667788ull;
    const AttributeHead read(head);
    EXPECT_EQ(GetAttributeIndex(read.index), 7);
    EXPECT_EQ(read.typeID, API_CompWallID);
    EXPECT_EQ(read.flags, 0x2345);
    EXPECT_EQ(read.guid, head.guid);
    EXPECT_EQ(read.modificationStamp, 0x1122334455667788ull);
}

TEST(AttributeHeads, AHeadFromAGuidAloneHoldsNothingElse)
{
    const API_Guid guid = GSGuid2APIGuid(GS::Guid("0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9"));
    // A head built from a guid alone is expected to have index 0, an empty name, type 0, flags 0
    // and stamp 0, with only the guid set.
    const AttributeHead head(guid);
    EXPECT_EQ(GetAttributeIndex(head.index), 0);
    EXPECT_TRUE(head.name.IsEmpty());
    EXPECT_EQ(static_cast<int>(head.typeID), 0);
    EXPECT_EQ(head.flags, 0);
    EXPECT_EQ(head.guid, guid);
    EXPECT_EQ(head.modificationStamp, 0u);
}

// ---- Layers ----

struct LayerFlagsCase : testsupport::NamedCase {
    GSFlags flags;
    bool visible;
    bool locked;
    bool wireframe;
};

class LayerFlags : public ::testing::TestWithParam<LayerFlagsCase> {};

TEST_P(LayerFlags, TheHeaderFlagsGiveVisibleLockedAndWireframe)
{
    API_LayerType record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.head = Header(API_LayerID, 2, "Walls");
    record.head.flags = GetParam().flags;
    // The intersection group is not a header field, so checking it shows the layer also reads the
    // rest of the record.
    record.intersectionGroup = 12;
    const Layer layer(record);
    EXPECT_EQ((std::vector<bool>{layer.visible, layer.locked, layer.wireframe}),
              (std::vector<bool>{GetParam().visible, GetParam().locked, GetParam().wireframe}));
    EXPECT_EQ(layer.intersectionGroup, 12);
    EXPECT_EQ(layer.name.ToUtf8(), "Walls");
    // The layer keeps the header flags as an Int16, compared here after the same cast.
    EXPECT_EQ(layer.flags, static_cast<Int16>(GetParam().flags));
}

// 0xFFEC is every bit except 0x0013 and leaves the defaults; 0x0004 alone changes nothing. So only
// the bits in 0x0013 set hidden, locked and wireframe.
INSTANTIATE_TEST_SUITE_P(AttributeHeads, LayerFlags,
                         ::testing::ValuesIn(std::vector<LayerFlagsCase>{
                             {{"HiddenLockedWireframe"}, 0x0013, false, true, true},
                             {{"OtherBitOnly"}, 0x0004, true, false, false},
                             {{"NoFlags"}, 0x0000, true, false, false},
                             {{"EveryOtherBit"}, 0xFFEC, true, false, false},
                         }),
                         testsupport::CaseName());

// ---- The reading head ----

class ReadingHead : public testsupport::BoundSupportLibrary {
protected:
    // Creates an attribute of `type` named `name` and answers its index (0 when it failed).
    int Create(API_AttrTypeID type, const char* name)
    {
        API_Attribute attribute;
        attribute.header.typeID = type;
        std::snprintf(attribute.header.name, sizeof attribute.header.name, "%s", name);
        // The attribute is created inside an undoable command, and the command's result decides
        // between the new index and 0.
        const GSErrCode result = ACAPI_CallUndoableCommand(
            "Create", [&]() -> GSErrCode { return ACAPI_Attribute_Create(&attribute, nullptr); });
        // Answering 0 on failure makes the ASSERT_EQ against index 1 or 2 fail at the creation
        // step rather than later at a read.
        return result == NoError ? GetAttributeIndex(attribute.header.index) : 0;
    }

    // The index and name that the reading constructor gives.
    static std::pair<int, std::string> Read(API_AttrTypeID type, int index)
    {
        // The reading constructor looks up the name from the type and index alone; the index is
        // kept whether or not the lookup succeeds.
        const AttributeItemHead head(type, CreateAttributeIndex(index));
        return {GetAttributeIndex(head.index), head.name.ToUtf8()};
    }
};

TEST_F(ReadingHead, ReadsTheNameByTypeAndIndexWithTheFirstLayerRule)
{
    // The first two layers created here are expected at indices 1 and 2. Layer 1 still reads as
    // "ArchiCAD" although it was created as "Walls", while fill 1 reads "Solid Fill" without being
    // created in this test.
    ASSERT_EQ(Create(API_LayerID, "Walls"), 1);
    ASSERT_EQ(Create(API_LayerID, "Roofs"), 2);
    EXPECT_EQ(Read(API_LayerID, 1), (std::pair<int, std::string>{1, "ArchiCAD"}));
    EXPECT_EQ(Read(API_LayerID, 2), (std::pair<int, std::string>{2, "Roofs"}));
    EXPECT_EQ(Read(API_FilltypeID, 1), (std::pair<int, std::string>{1, "Solid Fill"}));
}

TEST_F(ReadingHead, AnAttributeThatCannotBeReadKeepsTheIndexAndNoName)
{
    // Layer 3 was never created, and index 0 is not an attribute; both keep the index and give an
    // empty name.
    EXPECT_EQ(Read(API_LayerID, 3), (std::pair<int, std::string>{3, ""}));
    EXPECT_EQ(Read(API_FilltypeID, 0), (std::pair<int, std::string>{0, ""}));
    // A failed read must stay silent: nothing is written to the host journal.
    EXPECT_TRUE(testsupport::ReportTexts(host.GetJournal()).empty());
}

TEST_F(ReadingHead, ASurfaceWithATextureIsReadWithoutKeepingTheHostsLocation)
{
    API_Attribute surface;
    surface.header.typeID = API_MaterialID;
    std::snprintf(surface.header.name, sizeof surface.header.name, "Brick");
    IO::Location texture("/textures/brick.jpg");
    // The surface is given a texture location, so the host answers the later read with a location
    // of its own.
    surface.material.texture.fileLocation = &texture;
    ASSERT_EQ(
        ACAPI_CallUndoableCommand("Create", [&]() -> GSErrCode { return ACAPI_Attribute_Create(&surface, nullptr); }),
        NoError);
    // The host hands the reader a location of its own; the head deletes it (the sanitizer run shows
    // a leak otherwise).
    EXPECT_EQ(Read(API_MaterialID, GetAttributeIndex(surface.header.index)).second, "Brick");
}

// ---- Icon properties kept with a type's records ----

TEST(AttributeHeads, AttributeDataHoldsFoldersOnlyWhereTheHostHasThem)
{
    // A default AttributeData is expected to start with no items, no icon properties and, where
    // the host has them, no folders.
    ulbar::Attribute::AttributeData<GS::Array<Layer>> data;
    EXPECT_EQ(data.items.GetSize(), 0u);
    EXPECT_EQ(data.iconProps.GetSize(), 0u);
#if HOST_HAS_ATTRIBUTE_FOLDERS
    EXPECT_EQ(data.folders.GetSize(), 0u);
#endif
}

#if HOST_HAS_ATTRIBUTE_FOLDERS

// ---- Attribute folders ----

using ulbar::Attribute::AttributeFolder;
using ulbar::Attribute::AttributeFolderContent;
using ulbar::Attribute::AttributeFolderWithContent;

API_Guid TestGuid(int number)
{
    char text[37];
    // "%012d" pads the number to the 12 digits of the last GUID group: 7 gives
    // "00000000-0000-4000-8000-000000000007".
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", number);
    return GSGuid2APIGuid(GS::Guid(text));
}

std::vector<int> Numbers(const GS::Array<GS::Guid>& guids)
{
    std::vector<int> numbers;
    for (const GS::Guid& guid : guids)
        numbers.push_back(std::stoi(guid.ToUniString().ToUtf8().substr(24)));
    return numbers;
}

std::vector<std::string> Texts(const GS::Array<GS::UniString>& path)
{
    std::vector<std::string> texts;
    for (const GS::UniString& name : path)
        texts.push_back(name.ToUtf8());
    return texts;
}

API_AttributeFolder HostFolder(int number, const std::vector<std::string>& path)
{
    API_AttributeFolder folder;
    // Every test folder has the fill type, so the root test below can tell a copied type apart by
    // using the layer type.
    folder.typeID = API_FilltypeID;
    for (const std::string& name : path)
        folder.path.Push(GS::UniString(name));
    folder.guid = TestGuid(number);
    return folder;
}

API_AttributeFolderContent HostContent()
{
    API_AttributeFolderContent content;
    content.subFolders.Push(HostFolder(1, {"Porix", "A"}));
    content.subFolders.Push(HostFolder(2, {"Porix", "B"}));
    // 13, 11, 12 are out of order on purpose, so the tests show the content keeps the host's order
    // instead of sorting it.
    for (int attribute : {13, 11, 12})
        content.attributeIds.Push(TestGuid(attribute));
    return content;
}

TEST(AttributeFolders, ContentListsSubFoldersAndAttributesInTheHostsOrder)
{
    const AttributeFolderContent content(HostContent());
    EXPECT_EQ(Numbers(content.subFolderGuids), (std::vector<int>{1, 2}));
    EXPECT_EQ(Numbers(content.attributeGuids), (std::vector<int>{13, 11, 12}));
}

TEST(AttributeFolders, AFolderCopiesTypePathAndGuidAndTheRootHasNeither)
{
    const AttributeFolder folder(HostFolder(7, {"Porix", "Kelto"}));
    EXPECT_EQ(folder.typeID, API_FilltypeID);
    EXPECT_EQ(Texts(folder.path), (std::vector<std::string>{"Porix", "Kelto"}));
    EXPECT_EQ(folder.guid, TestGuid(7));

    API_AttributeFolder hostRoot;
    hostRoot.typeID = API_LayerID;
    // A default host folder is expected to give an empty path and the null guid, with only the
    // type copied.
    const AttributeFolder root(hostRoot);
    EXPECT_EQ(root.typeID, API_LayerID);
    EXPECT_TRUE(root.path.IsEmpty());
    EXPECT_EQ(root.guid, APINULLGuid);
}

TEST(AttributeFolders, AFolderWithContentIsTheSameFromHostRecordsAndFromRecords)
{
    const API_AttributeFolder hostFolder = HostFolder(5, {"Porix"});
    const AttributeFolderWithContent fromHost(hostFolder, HostContent());
    // Built from the two separately converted records, it must match the one built straight from
    // the host records.
    const AttributeFolderWithContent fromRecords{AttributeFolder(hostFolder), AttributeFolderContent(HostContent())};
    for (const AttributeFolderWithContent* folder : {&fromHost, &fromRecords}) {
        EXPECT_EQ(Texts(folder->path), std::vector<std::string>{"Porix"});
        EXPECT_EQ(folder->guid, TestGuid(5));
        EXPECT_EQ(Numbers(folder->content.subFolderGuids), (std::vector<int>{1, 2}));
        EXPECT_EQ(Numbers(folder->content.attributeGuids), (std::vector<int>{13, 11, 12}));
    }
}

#endif

}  // namespace
