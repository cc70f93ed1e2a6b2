// The object tool's defaults, parameter handles, library-part search and parameters, the toolbox and
// the scripted object settings dialog, called through the host's function table.
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostTestSupport.hpp"
#include "Simulator.hpp"

namespace {

// Every test calls through the host's function table, the way an add-on would, not into the
// simulator directly.
const HostFunctionTable& Table()
{
    return hostsim::Host::FunctionTable();
}

API_Element ObjectRecord()
{
    API_Element element{};
    // The memset also clears the padding, which value-initialisation alone need not do.
    std::memset(static_cast<void*>(&element), 0, sizeof element);
    element.header.typeID = API_ObjectID;
    return element;
}

std::vector<std::string> NamesOf(const std::vector<API_AddParType>& parameters)
{
    std::vector<std::string> names;
    for (const API_AddParType& parameter : parameters)
        names.emplace_back(parameter.name);
    return names;
}

// Adds two library parts after the fresh runtime. Parts at positions 0 and 1 of `libraryParts` are
// reached through the API as indexes 1 and 2.
class ObjectTool : public testsupport::FreshRuntime {
protected:
    void SetUp() override
    {
        testsupport::FreshRuntime::SetUp();
        for (UInt32 serial : {0x5101u, 0x5102u}) {
            hostsim::LibraryPart part;
            part.guid = hostsim::MakeHostGuid(serial);
            part.name = "Part " + std::to_string(serial);
            part.typeID = 1;
            host.GetProject().libraryParts.push_back(part);
        }
    }

    // `position` is zero-based. `at` throws if it is past the parts the fixture added.
    std::string GuidText(std::size_t position)
    {
        return host.GetProject().libraryParts.at(position).guid.ToUniString().ToUtf8();
    }

    // A handle of the second part's parameters, as the host hands one out.
    API_AddParType** PartParameters()
    {
        double a = 0.0;
        double b = 0.0;
        Int32 count = 0;
        API_AddParType** handle = nullptr;
        // Index 2 is the second part. The caller owns the returned handle and must dispose of it,
        // and it counts in LiveParameterHandleCount until then.
        Table().ACAPI_LibraryPart_GetParams(2, &a, &b, &count, &handle);
        return handle;
    }

    hostsim::Host host;
};

// ---- Changing the defaults: only the fields the mask marks ----

struct MaskCase : testsupport::NamedCase {
    std::function<void(API_Element&)> mark;  // null: no mask at all
    // These three fields are the defaults expected after the change.
    Int32 libInd;
    double xRatio;
    double angle;
};

class DefaultsMask : public ObjectTool, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(DefaultsMask, ChangesOnlyTheMarkedFields)
{
    const MaskCase& row = GetParam();
    API_Element changed = ObjectRecord();
    changed.object.libInd = 2;
    changed.object.xRatio = 3.5;
    changed.object.angle = 0.25;
    API_Element mask = ObjectRecord();
    if (row.mark)
        row.mark(mask);

    // A null mask takes every field of `changed`. A mask takes only the fields it marks.
    EXPECT_EQ(Table().ACAPI_Element_ChangeDefaults(&changed, nullptr, row.mark ? &mask : nullptr), NoError);

    API_Element defaults = ObjectRecord();
    ASSERT_EQ(Table().ACAPI_Element_GetDefaults(&defaults, nullptr), NoError);
    EXPECT_EQ(defaults.header.typeID, API_ObjectID);
    EXPECT_EQ(defaults.object.libInd, row.libInd);
    EXPECT_EQ(defaults.object.xRatio, row.xRatio);
    EXPECT_EQ(defaults.object.angle, row.angle);
}

// Fresh defaults are libInd 0, xRatio 1.0 and angle 0. NothingMarked keeps all three.
// LibraryPartIndexMarked takes only libInd 2. IndexAndSizeMarked takes 2 and 3.5 and keeps angle
// 0. NoMask takes 2, 3.5 and 0.25.
const MaskCase maskCases[] = {
    {{"NothingMarked"}, [](API_Element&) {}, 0, 1.0, 0.0},
    {{"LibraryPartIndexMarked"}, [](API_Element& mask) { ACAPI_ELEMENT_MASK_SET(mask, object, libInd); }, 2, 1.0, 0.0},
    {{"IndexAndSizeMarked"},
     [](API_Element& mask) {
         ACAPI_ELEMENT_MASK_SET(mask, object, libInd);
         ACAPI_ELEMENT_MASK_SET(mask, object, xRatio);
     },
     2,
     3.5,
     0.0},
    {{"NoMask"}, nullptr, 2, 3.5, 0.25},
};

INSTANTIATE_TEST_SUITE_P(Host, DefaultsMask, ::testing::ValuesIn(maskCases), testsupport::CaseName());

TEST_F(ObjectTool, DefaultsKeepACopyOfTheMemosParametersAndHandThemOutAsANewHandle)
{
    API_AddParType** given = PartParameters();
    API_Element element = ObjectRecord();
    API_ElementMemo memo{};
    memo.params = given;

    EXPECT_EQ(Table().ACAPI_Element_ChangeDefaults(&element, &memo, &element), NoError);
    // The caller's handle is disposed of at once, yet the names A and B still read back. So the
    // defaults hold their own copy of the memo's parameters.
    EXPECT_EQ(Table().ACAPI_DisposeAddParHdl(&given), NoError);
    EXPECT_EQ(NamesOf(host.ObjectDefaultParameters()), (std::vector<std::string>{"A", "B"}));

    API_ElementMemo read{};
    EXPECT_EQ(Table().ACAPI_Element_GetDefaults(&element, &read), NoError);
    ASSERT_NE(read.params, nullptr);
    // GetDefaults hands out a new handle owned by the caller. The defaults' own copy is not
    // counted, so the count falls back to 0 after disposal.
    EXPECT_EQ(host.LiveParameterHandleCount(), 1);
    EXPECT_EQ((*read.params)[1].value, hostsim::Host::PartSizeB);
    EXPECT_EQ(Table().ACAPI_DisposeAddParHdl(&read.params), NoError);
    EXPECT_EQ(host.LiveParameterHandleCount(), 0);
}

TEST_F(ObjectTool, DefaultsOfAnotherToolAreRefused)
{
    API_Element element = ObjectRecord();
    element.header.typeID = API_WallID;
    element.object.libInd = 9;

    // A wall type is refused, and the record is left alone: libInd stays 9.
    EXPECT_EQ(Table().ACAPI_Element_GetDefaults(&element, nullptr), APIERR_BADPARS);
    EXPECT_EQ(element.object.libInd, 9);
    EXPECT_EQ(Table().ACAPI_Element_ChangeDefaults(&element, nullptr, nullptr), APIERR_BADPARS);
    // The refused change leaves the object defaults at their fresh libInd of 0.
    EXPECT_EQ(host.ObjectDefaults().object.libInd, 0);
}

// ---- Disposing of parameter handles ----

TEST_F(ObjectTool, DisposalReleasesAHostHandleOnceAndNullsThePointer)
{
    API_AddParType** handle = PartParameters();
    // Keeps the old address so a second disposal can be tried through it.
    API_AddParType** copy = handle;
    ASSERT_EQ(host.LiveParameterHandleCount(), 1);

    EXPECT_EQ(Table().ACAPI_DisposeAddParHdl(&handle), NoError);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(host.LiveParameterHandleCount(), 0);
    // Again through a stale copy: refused, and the copy is left as it was.
    EXPECT_EQ(Table().ACAPI_DisposeAddParHdl(&copy), APIERR_BADPARS);
    EXPECT_NE(copy, nullptr);
    // A null handle is nothing to dispose of.
    EXPECT_EQ(Table().ACAPI_DisposeAddParHdl(&handle), NoError);
    EXPECT_EQ(Table().ACAPI_DisposeAddParHdl(nullptr), NoError);
    EXPECT_EQ(host.LiveParameterHandleCount(), 0);
}

// ---- Library parts: search by unique identifier, parameters ----

struct SearchCase : testsupport::NamedCase {
    std::function<std::string(const std::string&)> uniqueId;  // from the second part's GUID text
    // The expected result code and, after the search, `part.index`.
    GSErrCode answer;
    Int32 index;
};

class LibraryPartSearch : public ObjectTool, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(LibraryPartSearch, FindsAPartByTheTextOfItsGuid)
{
    const SearchCase& row = GetParam();
    API_LibPart part{};
    std::memset(static_cast<void*>(&part), 0, sizeof part);
    const std::string uniqueId = row.uniqueId(GuidText(1));
    // Copying at most size - 1 bytes leaves the last byte zero from the memset, so the identifier
    // stays terminated even if it is cut short.
    std::strncpy(part.uniqueId, uniqueId.c_str(), sizeof part.uniqueId - 1);

    EXPECT_EQ(Table().ACAPI_LibraryPart_Search(&part, false, false), row.answer);
    EXPECT_EQ(part.index, row.index);
    EXPECT_EQ(part.location, nullptr);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// AsItIs finds the second part at index 2. Braces with lower case also match, so matching ignores
// case and surrounding braces. Unknown drops the first character and appends '0', which keeps the
// length but gives a GUID with no part. An empty identifier is not supported.
const SearchCase searchCases[] = {
    {{"AsItIs"}, [](const std::string& text) { return text; }, NoError, 2},
    {{"InBracesAndLowerCase"}, [](const std::string& text) { return "{" + Lower(text) + "}"; }, NoError, 2},
    {{"Unknown"}, [](const std::string& text) { return text.substr(1) + "0"; }, APIERR_BADNAME, 0},
    {{"NoIdentifier"}, [](const std::string&) { return std::string(); }, APIERR_NOTSUPPORTED, 0},
};

INSTANTIATE_TEST_SUITE_P(Host, LibraryPartSearch, ::testing::ValuesIn(searchCases), testsupport::CaseName());

TEST_F(ObjectTool, ParametersOfAPartComeInANewHandle)
{
    double a = 0.0;
    double b = 0.0;
    Int32 count = 0;
    API_AddParType** handle = nullptr;

    // Index 3 is past the two parts, so the call fails and `handle` stays null.
    EXPECT_EQ(Table().ACAPI_LibraryPart_GetParams(3, &a, &b, &count, &handle), APIERR_BADINDEX);
    EXPECT_EQ(handle, nullptr);
    // Index 1 is the first part. It reports the host's fixed part sizes and two parameters.
    EXPECT_EQ(Table().ACAPI_LibraryPart_GetParams(1, &a, &b, &count, &handle), NoError);
    EXPECT_EQ(a, hostsim::Host::PartSizeA);
    EXPECT_EQ(b, hostsim::Host::PartSizeB);
    EXPECT_EQ(count, 2);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(host.LiveParameterHandleCount(), 1);
    EXPECT_EQ(Table().ACAPI_DisposeAddParHdl(&handle), NoError);
}

// ---- The toolbox and the dialog ----

TEST_F(ObjectTool, ToolboxShowsTheToolLastSet)
{
    API_ToolBoxItem item{API_LampID, 3};
    EXPECT_EQ(Table().ACAPI_Toolbox_SetToolBoxMode(&item), NoError);

    // Preset to other values, so the test can see that both fields are overwritten.
    API_ToolBoxItem read{API_ZombieElemID, 0};
    EXPECT_EQ(Table().ACAPI_Toolbox_GetToolBoxMode(&read), NoError);
    EXPECT_EQ(read.typeID, API_LampID);
    EXPECT_EQ(read.variationID, 3);
}

struct DialogCase : testsupport::NamedCase {
    // Answers queued with the host before the dialog opens. An empty script means the dialog is
    // not answered at all.
    std::vector<hostsim::ObjectSettingsAnswer> script;
    GSErrCode answer;
    Int32 libInd;       // in the record afterwards
    bool leavesHandle;  // a parameter handle in the record afterwards
};

class ObjectSettingsDialog : public ObjectTool, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(ObjectSettingsDialog, AnswersAsScripted)
{
    const DialogCase& row = GetParam();
    API_Element changed = ObjectRecord();
    changed.object.libInd = 1;
    // Setting libInd to 1 first lets a confirmation "as opened" be told apart from the zero a
    // cancel leaves.
    ASSERT_EQ(Table().ACAPI_Element_ChangeDefaults(&changed, nullptr, nullptr), NoError);
    for (const hostsim::ObjectSettingsAnswer& answer : row.script)
        host.ScriptObjectSettings(answer);
    API_ObjectSettingsPars pars{};
    std::memset(static_cast<void*>(&pars), 0, sizeof pars);
    pars.element.header.typeID = API_ObjectID;
    // The text the dialog opens with. The host records it with the element type in
    // ObjectSettingsOpenings.
    std::strcpy(pars.text, "shown");

    EXPECT_EQ(Table().ACAPI_Dialog_ObjectSettings(&pars), row.answer);

    EXPECT_EQ(pars.element.object.libInd, row.libInd);
    EXPECT_EQ(pars.element.header.typeID, API_ObjectID);
    EXPECT_EQ(pars.addPars != nullptr, row.leavesHandle);
    EXPECT_EQ(host.LiveParameterHandleCount(), row.leavesHandle ? 1 : 0);
    // There is exactly one opening per call, even when no answer was scripted.
    ASSERT_EQ(host.ObjectSettingsOpenings().size(), 1u);
    EXPECT_EQ(host.ObjectSettingsOpenings()[0].type, API_ObjectID);
    EXPECT_EQ(host.ObjectSettingsOpenings()[0].text, "shown");
    // Releases any handle left in the record, so no live handle carries over. A null handle is
    // accepted.
    Table().ACAPI_DisposeAddParHdl(&pars.addPars);
}

// A cancel leaves libInd 0, but it may still leave a parameter handle. Confirming as opened keeps
// the default 1, while confirming another part gives 2, and both leave a handle.
const DialogCase dialogCases[] = {
    {{"Unscripted"}, {}, APIERR_CANCEL, 0, false},
    {{"Cancelled"}, {{false, 2, false}}, APIERR_CANCEL, 0, false},
    {{"CancelledLeavingParameters"}, {{false, 0, true}}, APIERR_CANCEL, 0, true},
    {{"ConfirmedAsOpened"}, {{true, 0, false}}, NoError, 1, true},
    {{"ConfirmedAnotherPart"}, {{true, 2, false}}, NoError, 2, true},
};

INSTANTIATE_TEST_SUITE_P(Host, ObjectSettingsDialog, ::testing::ValuesIn(dialogCases), testsupport::CaseName());

}  // namespace
