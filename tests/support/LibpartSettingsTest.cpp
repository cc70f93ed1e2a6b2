// The library-part settings dialog and its holders, and the settings-dialog and toolbox wrappers it
// uses, bound in this process to the simulated host of this build's version. After each case the
// host's count of live parameter handles shows what was leaked or disposed of twice.
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BoundSupportLibrary.hpp"
#include "LibpartSettings.hpp"
#include "TestSupport.hpp"
#include "generic/Environment.hpp"
#include "generic/Interface.hpp"
#include "libpart/ObjectData.hpp"

namespace {

#if HOST_HAS_GROUPED_FUNCTIONS
// With HOST_HAS_GROUPED_FUNCTIONS set each pair resolves to its first argument, otherwise to its
// second, so one test body checks the journal under either naming of the host functions.
#define ON_HOST(grouped, older) grouped
#else
#define ON_HOST(grouped, older) older
#endif

// On older hosts the toolbox and the dialog go through the general ACAPI_Environment and
// ACAPI_Interface entries, so the journal's first argument for them is a four-character code
// rather than the element type text.
const char* const searchFunction = ON_HOST("ACAPI_LibraryPart_Search", "ACAPI_LibPart_Search");
const char* const parametersFunction = ON_HOST("ACAPI_LibraryPart_GetParams", "ACAPI_LibPart_GetParams");
const char* const toolboxFunction = ON_HOST("ACAPI_Toolbox_SetToolBoxMode", "ACAPI_Environment");
const char* const dialogFunction = ON_HOST("ACAPI_Dialog_ObjectSettings", "ACAPI_Interface");

// Gives the decimal text the journal records for a four-character code; it is marked maybe_unused
// because, with grouped functions, ON_HOST drops every use of it.
[[maybe_unused]] std::string Code(const char (&code)[5])
{
    return std::to_string(HostFourCharCode(code));
}

// Two library parts, at indexes 1 and 2.
class LibpartSettings : public testsupport::BoundSupportLibrary {
protected:
    void SetUp() override
    {
        testsupport::BoundSupportLibrary::SetUp();
        // The first serial's part is pushed first, so GuidOf(0) names the part the browser rows
        // expect to come back as libInd 1 and to end up in the object defaults.
        for (UInt32 serial : {0x6101u, 0x6102u}) {
            hostsim::LibraryPart part;
            part.guid = hostsim::MakeHostGuid(serial);
            part.name = "Part " + std::to_string(serial);
            part.typeID = 1;
            host.GetProject().libraryParts.push_back(part);
        }
    }

    // The position is zero-based into the project's part list, so GuidOf(0) is the part at index
    // 1; at() throws for a position past the two parts.
    GS::UniString GuidOf(std::size_t position)
    {
        return host.GetProject().libraryParts.at(position).guid.ToUniString();
    }

    // Counts every call of that name the journal holds, so tests that check exact totals either
    // clear the journal first or compare against a count taken earlier.
    std::size_t Calls(const std::string& function) { return host.GetJournal().CallsOf(function).size(); }
};

// ---- OpenLibpartBrowser: what it answers or throws, and what it leaves in the host ----

enum class Outcome { Returned, Exception, LogicError };

struct Result {
    Outcome outcome = Outcome::Returned;
    std::string message;  // of a std::logic_error
    std::shared_ptr<ObjectData> data;
};

// std::logic_error is caught before std::exception because it derives from it; in the other order
// every failure would count as Exception and the message would be lost.
Result Open(const GS::UniString& guid, bool mustKeep)
{
    Result result;
    try {
        result.data = ulbar::OpenLibpartBrowser(guid, mustKeep);
    } catch (const std::logic_error& error) {
        result.outcome = Outcome::LogicError;
        result.message = error.what();
    } catch (const std::exception&) {
        result.outcome = Outcome::Exception;
    }
    return result;
}

struct BrowserCase : testsupport::NamedCase {
    bool knownPart;  // the first part's GUID, or one that no part has
    bool mustKeep;
    std::vector<hostsim::ObjectSettingsAnswer> script;
    std::string failing;  // a host function the fault plan fails; empty: none
    Outcome outcome;
    std::string message;
    // Left 0 in rows that throw, since no data comes back to read it from.
    Int32 returnedLibInd;  // when it returns
    bool defaultsChanged;  // the object tool names the first part and the toolbox shows the object tool
};

class Browser : public LibpartSettings, public ::testing::WithParamInterface<BrowserCase> {};

TEST_P(Browser, AnswersAndLeavesTheHostAsExpected)
{
    const BrowserCase& row = GetParam();
    // Answers are queued before the call, in order, for the object settings dialogs the browser
    // opens.
    for (const hostsim::ObjectSettingsAnswer& answer : row.script)
        host.ScriptObjectSettings(answer);
    if (!row.failing.empty())
        host.GetFaultPlan().Fail(row.failing, APIERR_GENERAL);
    // A well-formed GUID that neither of the two parts carries, so only the search can fail.
    const GS::UniString guid = row.knownPart ? GuidOf(0) : GS::UniString("00000000-0000-0000-0000-00000000BEEF");

    Result result = Open(guid, row.mustKeep);

    EXPECT_EQ(result.outcome, row.outcome);
    EXPECT_EQ(result.message, row.message);
    EXPECT_EQ(result.data != nullptr, row.outcome == Outcome::Returned);
    // The libInd is read before the holder is released on the next lines.
    const Int32 returnedLibInd = result.data != nullptr ? result.data->element.object.libInd : 0;
    // Measured while the holder still lives: one handle when the browser returned, none after a
    // throw; the later check for zero catches a leak, and a second disposal would show as a count
    // below zero.
    const Int32 liveWhileHeld = host.LiveParameterHandleCount();
    result.data.reset();
    EXPECT_EQ(returnedLibInd, row.returnedLibInd);
    EXPECT_EQ(liveWhileHeld, row.outcome == Outcome::Returned ? 1 : 0);
    EXPECT_EQ(host.LiveParameterHandleCount(), 0);
    // The cancelled rows still expect changed defaults, because ChangeDefaults and the toolbox
    // switch come before the dialog; unchanged defaults mean libInd 0, ratios 1.0, no parameters
    // and the zombie type in the toolbox.
    EXPECT_EQ(host.ObjectDefaults().object.libInd, row.defaultsChanged ? 1 : 0);
    EXPECT_EQ(host.ObjectDefaults().object.xRatio, row.defaultsChanged ? hostsim::Host::PartSizeA : 1.0);
    EXPECT_EQ(host.ObjectDefaults().object.yRatio, row.defaultsChanged ? hostsim::Host::PartSizeB : 1.0);
    EXPECT_EQ(host.ObjectDefaultParameters().size(), row.defaultsChanged ? 2u : 0u);
    EXPECT_EQ(host.ToolBoxMode().typeID, row.defaultsChanged ? API_ObjectID : API_ZombieElemID);
}

const hostsim::ObjectSettingsAnswer confirmedAsOpened{true, 0, false};
// With this answer the browser returns libInd 2, while confirmedAsOpened keeps the opened part at
// 1, as the rows below show.
const hostsim::ObjectSettingsAnswer confirmedSecondPart{true, 2, false};
const hostsim::ObjectSettingsAnswer cancelled{false, 0, false};
const hostsim::ObjectSettingsAnswer cancelledLeavingParameters{false, 0, true};

// Picking the second part is accepted without the keep flag but raises the logic error with it; a
// failed search, defaults read or parameter read throws before any default is changed.
const BrowserCase browserCases[] = {
    {{"AnotherPartAcceptedWithoutTheKeepFlag"}, true, false, {confirmedSecondPart}, "", Outcome::Returned, "", 2, true},
    {{"SamePartWithTheKeepFlag"}, true, true, {confirmedAsOpened}, "", Outcome::Returned, "", 1, true},
    {{"Cancelled"}, true, false, {cancelled}, "", Outcome::LogicError, "The process is interrupted!", 0, true},
    {{"CancelledLeavingParameters"},
     true,
     true,
     {cancelledLeavingParameters},
     "",
     Outcome::LogicError,
     "The process is interrupted!",
     0,
     true},
    {{"AnotherPartWithTheKeepFlag"},
     true,
     true,
     {confirmedSecondPart},
     "",
     Outcome::LogicError,
     "Please use the complex element!",
     0,
     true},
    {{"UnknownPart"}, false, false, {confirmedAsOpened}, "", Outcome::Exception, "", 0, false},
    {{"DefaultsUnreadable"},
     true,
     false,
     {confirmedAsOpened},
     "ACAPI_Element_GetDefaults",
     Outcome::Exception,
     "",
     0,
     false},
    {{"ParametersUnreadable"}, true, false, {confirmedAsOpened}, parametersFunction, Outcome::Exception, "", 0, false},
};

// CaseName gives each instantiation the name set in its row.
INSTANTIATE_TEST_SUITE_P(Support, Browser, ::testing::ValuesIn(browserCases), testsupport::CaseName());

// A failed search or parameter query changes nothing and disposes of nothing: no defaults are
// changed with values the host did not give.
TEST_F(LibpartSettings, BrowserStopsBeforeChangingAnythingWhenThePartIsNotFound)
{
    EXPECT_EQ(Open(GS::UniString("no such part"), false).outcome, Outcome::Exception);

    // Exactly one search and no later step: no parameter read, no defaults change, no disposal and
    // no dialog.
    EXPECT_EQ(Calls(searchFunction), 1u);
    EXPECT_EQ(Calls(parametersFunction), 0u);
    EXPECT_EQ(Calls("ACAPI_Element_ChangeDefaults"), 0u);
    EXPECT_EQ(Calls("ACAPI_DisposeAddParHdl"), 0u);
    EXPECT_EQ(Calls(dialogFunction), 0u);
}

TEST_F(LibpartSettings, BrowserCallsTheHostInItsOrder)
{
    // The answer is scripted before the journal is cleared, so only Open's own calls are listed.
    host.ScriptObjectSettings(confirmedAsOpened);
    host.GetJournal().Clear();

    Result result = Open(GuidOf(0), true);
    ASSERT_EQ(result.outcome, Outcome::Returned);
    // The holder is released before the journal is read so that its disposal, the last entry, is
    // recorded; the earlier disposal follows ChangeDefaults and comes before the toolbox and
    // dialog calls.
    result.data.reset();

    std::vector<std::string> names;
    for (const host::JournalEntry& entry : host.GetJournal().OfKind(host::JournalEntry::Kind::Call))
        names.push_back(entry.name);
    EXPECT_EQ(names, (std::vector<std::string>{searchFunction, "ACAPI_Element_GetDefaults", parametersFunction,
                                               "ACAPI_Element_ChangeDefaults", "ACAPI_DisposeAddParHdl",
                                               toolboxFunction, dialogFunction, "ACAPI_DisposeAddParHdl"}));
    // Grouped hosts journal the element type as "typeID:variationID", and the dialog call adds the
    // quoted text, empty here.
    const std::string object = std::to_string(static_cast<Int32>(API_ObjectID)) + ":0";
    EXPECT_EQ(host.GetJournal().CallsOf(toolboxFunction).at(0).args.at(0), ON_HOST(object, Code("STBX")));
    EXPECT_EQ(host.GetJournal().CallsOf(dialogFunction).at(0).args.at(0), ON_HOST(object + " \"\"", Code("OBJS")));
    EXPECT_EQ(host.ObjectSettingsOpenings().at(0).type, API_ObjectID);
}

// ---- The holders ----

TEST_F(LibpartSettings, CopiesShareOneHolderAndTheLastDisposesOfTheHandleOnce)
{
    host.ScriptObjectSettings(confirmedAsOpened);
    Result result = Open(GuidOf(0), false);
    ASSERT_NE(result.data, nullptr);
    auto copy = std::make_unique<ObjectData>(*result.data);
    // The baseline is taken after Open because Open itself has already disposed of one handle.
    const std::size_t disposalsBefore = Calls("ACAPI_DisposeAddParHdl");

    EXPECT_EQ(copy->parameters, result.data->parameters);
    // The copy shares the original's parameter holder instead of taking a handle of its own.
    EXPECT_EQ(copy->parameters.use_count(), 2);
    // Dropping one of the two owners keeps the handle alive and disposes of nothing.
    result.data.reset();
    EXPECT_EQ(host.LiveParameterHandleCount(), 1);
    EXPECT_EQ(Calls("ACAPI_DisposeAddParHdl"), disposalsBefore);
    copy.reset();
    EXPECT_EQ(host.LiveParameterHandleCount(), 0);
    EXPECT_EQ(Calls("ACAPI_DisposeAddParHdl"), disposalsBefore + 1);
}

TEST_F(LibpartSettings, HolderMadeFromASettingsRecordTakesItsHandleOut)
{
    host.ScriptObjectSettings(confirmedSecondPart);
    API_ObjectSettingsPars settings{};
    // The scripted answer fills the record with libInd 2 and a parameter handle the dialog leaves
    // in it.
    ASSERT_EQ(ulbar::Interface::ShowObjectSettings(settings, API_ObjectID), NoError);
    API_AddParType** const handle = settings.addPars;

    // Building from the record moves the handle out, so the record no longer owns it and cannot
    // dispose of it a second time.
    auto data = std::make_unique<ObjectData>(settings);
    ObjectData sharing(data->element, data->parameters);
    // A holder with no parameters is allowed and keeps the shared count at two.
    const ObjectData empty(data->element, nullptr);

    EXPECT_EQ(settings.addPars, nullptr);
    EXPECT_EQ(data->parameters->Get(), handle);
    EXPECT_EQ(data->element.object.libInd, 2);
    EXPECT_EQ(data->parameters.use_count(), 2);
    EXPECT_EQ(empty.parameters, nullptr);
    // The handle stays live because sharing still owns it; resetting only its parameters pointer
    // is enough to dispose of it.
    data.reset();
    EXPECT_EQ(host.LiveParameterHandleCount(), 1);
    sharing.parameters.reset();
    EXPECT_EQ(host.LiveParameterHandleCount(), 0);
}

// ---- The settings dialog and toolbox wrappers by element type ----

struct TextCase : testsupport::NamedCase {
    const char* text;
    std::size_t length;  // of the text made when `text` is null and this is not zero
    GSErrCode answer;
    bool opens;
};

class SettingsText : public LibpartSettings, public ::testing::WithParamInterface<TextCase> {};

// Whatever the text, the caller's record is cleared and typed; a text that does not fit the field
// opens no dialog.
TEST_P(SettingsText, ReachesTheHostUnchangedOnlyWhenItFits)
{
    const TextCase& row = GetParam();
    const std::string made(row.length, 'x');
    // A null text with length 0 reaches the call as nullptr; a null text with a length stands for
    // a text of that many 'x' characters.
    const char* const text = row.text != nullptr || row.length == 0 ? row.text : made.c_str();
    // Stale values are put in the record first to show that the call clears them whatever the
    // text.
    API_ObjectSettingsPars settings{};
    settings.element.object.libInd = 7;
    settings.element.header.variationID = 3;
    std::strcpy(settings.text, "left over");

    EXPECT_EQ(ulbar::Interface::ShowObjectSettings(settings, API_LampID, text), row.answer);

    EXPECT_EQ(settings.element.header.typeID, API_LampID);
    EXPECT_EQ(settings.element.header.variationID, 0);
    EXPECT_EQ(settings.element.object.libInd, 0);
    EXPECT_EQ(settings.addPars, nullptr);
    // The dialog is reached only when the text fits; the too-long row stops with APIERR_BADPARS
    // before any host call.
    EXPECT_EQ(Calls(dialogFunction), row.opens ? 1u : 0u);
    ASSERT_EQ(host.ObjectSettingsOpenings().size(), row.opens ? 1u : 0u);
    const std::string reached = row.opens ? host.ObjectSettingsOpenings()[0].text : std::string();
    EXPECT_EQ(reached, row.opens ? std::string(text == nullptr ? "" : text) : "");
    // The record's text matches what reached the dialog, and stays empty when nothing opened.
    EXPECT_EQ(std::string(settings.text), row.opens ? reached : "");
}

// No answer is scripted in these rows, so each opened dialog yields APIERR_CANCEL; 255 characters
// fit the field, while 256 do not.
const TextCase textCases[] = {
    {{"Short"}, "Chair", 0, APIERR_CANCEL, true},
    {{"Null"}, nullptr, 0, APIERR_CANCEL, true},
    {{"FillsTheField"}, nullptr, 255, APIERR_CANCEL, true},
    {{"OneByteTooLong"}, nullptr, 256, APIERR_BADPARS, false},
};

INSTANTIATE_TEST_SUITE_P(Support, SettingsText, ::testing::ValuesIn(textCases), testsupport::CaseName());

TEST_F(LibpartSettings, SettingsDialogOnARecordOfItsOwnDisposesOfWhatTheDialogLeft)
{
    host.ScriptObjectSettings(confirmedSecondPart);

    // This overload builds its own record, so the handle the dialog leaves in it must be disposed
    // of by the call: one disposal and none live afterwards.
    EXPECT_EQ(ulbar::Interface::ShowObjectSettings(API_ObjectID, "Chair"), NoError);

    EXPECT_EQ(host.ObjectSettingsOpenings().at(0).text, "Chair");
    EXPECT_EQ(Calls("ACAPI_DisposeAddParHdl"), 1u);
    EXPECT_EQ(host.LiveParameterHandleCount(), 0);
}

TEST_F(LibpartSettings, ToolboxSwitchesToTheGenericToolOfTheType)
{
    // Only the element type is passed; the call itself asks for the generic variation.
    EXPECT_EQ(ulbar::Environment::SetToolBoxMode(API_LampID), NoError);

    EXPECT_EQ(host.ToolBoxMode().typeID, API_LampID);
    EXPECT_EQ(host.ToolBoxMode().variationID, APIVarId_Generic);
    // Grouped hosts journal the type and variation as "typeID:0", older ones the toolbox code.
    EXPECT_EQ(host.GetJournal().CallsOf(toolboxFunction).at(0).args.at(0),
              ON_HOST(std::to_string(static_cast<Int32>(API_LampID)) + ":0", Code("STBX")));
}

}  // namespace
