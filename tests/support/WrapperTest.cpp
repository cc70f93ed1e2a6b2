// The support library's wrappers bound in this process to the simulated host of this build's
// version: which host function each calls, with what, and that the host's code comes back.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BoundSupportLibrary.hpp"
#include "HostBinding.hpp"
#include "HostUtils.hpp"
#include "Simulator.hpp"
#include "TestSupport.hpp"
#include "generic/Element.hpp"
#include "generic/Environment.hpp"
#include "generic/Interface.hpp"
#include "generic/LibraryManager.hpp"
#include "generic/LibraryPart.hpp"

namespace {

using testsupport::BoundSupportLibrary;

std::string Code(const char (&code)[5])
{
    return std::to_string(HostFourCharCode(code));
}

const char* const elementGuidText = "0A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9";

API_Elem_Head ElementHead()
{
    API_Elem_Head head{};
    head.typeID = API_ObjectID;
    head.guid = GSGuid2APIGuid(GS::Guid(elementGuidText));
    return head;
}

GS::Array<API_Guid> TwoElements()
{
    GS::Array<API_Guid> elements;
    elements.Push(GSGuid2APIGuid(GS::Guid(elementGuidText)));
    elements.Push(APINULLGuid);
    return elements;
}

GSErrCode CountPrimitive(const API_PrimElement*, const void*, const void*, const void*)
{
    return NoError;
}

// Something for a sight or a buffer pointer to point at.
char somewhere[16] = "section data";

void FollowRubberLine(const API_RubberLineInfo*) {}

void Follow3DComponent(const API_Get3DComponentType*) {}

API_ToolBoxItem WallTool()
{
    return API_ToolBoxItem{API_WallID, 2};
}

GS::HashTable<API_Guid, API_RGBAColor> TwoHighlighted()
{
    GS::HashTable<API_Guid, API_RGBAColor> table;
    table.Add(GSGuid2APIGuid(GS::Guid(elementGuidText)), API_RGBAColor{1, 0, 0, 1});
    table.Add(APINULLGuid, API_RGBAColor{0, 0, 1, 0.5});
    return table;
}

// A settings record with something in every field.
API_ObjectSettingsPars FilledSettings()
{
    API_ObjectSettingsPars pars{};
    pars.element.header.typeID = API_LampID;
    pars.element.header.variationID = 3;
    pars.element.header.guid = GSGuid2APIGuid(GS::Guid(elementGuidText));
    pars.element.object.libInd = 9;
    pars.addPars = reinterpret_cast<API_AddParType**>(somewhere);
    std::strcpy(pars.text, "lamp");
    return pars;
}

// ---- Which host function each wrapper calls, with what, answering the host's code ----

using Args = std::vector<std::pair<std::size_t, std::string>>;

struct WrapperCase : testsupport::NamedCase {
    std::function<GSErrCode()> call;
    std::string hostFunction;
    // Argument texts as the host journals them, by position; the others are not compared.
    Args args;
};

class Wrappers : public BoundSupportLibrary, public ::testing::WithParamInterface<WrapperCase> {};

// Without a fault the host's own answer comes back as well.
TEST_P(Wrappers, AnswerTheCodeTheHostGave)
{
    const WrapperCase& row = GetParam();

    const GSErrCode answer = row.call();

    const std::vector<host::JournalEntry> calls = host.GetJournal().CallsOf(row.hostFunction);
    ASSERT_EQ(calls.size(), 1u) << row.hostFunction;
    EXPECT_EQ(answer, calls[0].result);
}

TEST_P(Wrappers, CallTheHostFunctionOfThisVersionAndAnswerItsCode)
{
    const WrapperCase& row = GetParam();
    host.GetFaultPlan().Fail(row.hostFunction, APIERR_BADINDEX);

    EXPECT_EQ(row.call(), APIERR_BADINDEX);

    const std::vector<host::JournalEntry> calls = host.GetJournal().CallsOf(row.hostFunction);
    ASSERT_EQ(calls.size(), 1u) << row.hostFunction;
    for (const auto& [position, text] : row.args) {
        ASSERT_LT(position, calls[0].args.size());
        EXPECT_EQ(calls[0].args[position], text) << "argument " << position;
    }
}

#if HOST_HAS_GROUPED_FUNCTIONS
#define ON_HOST(grouped, older) grouped
#else
#define ON_HOST(grouped, older) older
#endif

// A function-code call of hosts 23 to 26: its code, then its leading parameters and null for the
// others up to `places` parameters after the code.
Args CodeCall(const char (&code)[5], const std::vector<std::string>& leading, std::size_t places)
{
    Args args{{0, Code(code)}};
    for (std::size_t i = 0; i < places; ++i)
        args.emplace_back(i + 1, i < leading.size() ? leading[i] : "null");
    return args;
}

[[maybe_unused]] Args InterfaceCall(const char (&code)[5], const std::vector<std::string>& leading = {})
{
    return CodeCall(code, leading, 5);
}

[[maybe_unused]] Args EnvironmentCall(const char (&code)[5], const std::vector<std::string>& leading = {})
{
    return CodeCall(code, leading, 3);
}

const WrapperCase wrapperCases[] = {
    // Elements, 3D and sights
    {{"Get3DInfo"},
     [] {
         API_ElemInfo3D info{};
         return ulbar::Get3DInfo(ElementHead(), info);
     },
     ON_HOST("ACAPI_ModelAccess_Get3DInfo", "ACAPI_Element_Get3DInfo"),
     {{0, elementGuidText}, {1, "ptr"}}},
    {{"Get3DNum"},
     [] {
         int count = 7;
         return ulbar::Get3DNum(API_3DPgonID, &count);
     },
     ON_HOST("ACAPI_ModelAccess_GetNum", "ACAPI_3D_GetNum"),
     {{0, "2"}, {1, "&7"}}},
    {{"Get3DComponent"},
     [] {
         API_Component3D component{};
         return ulbar::Get3DComponent(component);
     },
     ON_HOST("ACAPI_ModelAccess_GetComponent", "ACAPI_3D_GetComponent"),
     {{0, "ptr"}}},
    {{"Get3DOffset"},
     [] {
         API_Coord offset{};
         return ulbar::Get3DOffset(offset);
     },
     ON_HOST("ACAPI_ProjectSetting_GetOffset", "ACAPI_Database"),
     ON_HOST((Args{{0, "ptr"}}),
             (Args{{0, Code("GOFS")}, {1, "ptr"}, {2, "null"}}))},
    {{"CreateSight"},
     [] {
         void* sight = nullptr;
         return ulbar::CreateSight(&sight);
     },
     ON_HOST("ACAPI_Sight_CreateSight", "ACAPI_3D_CreateSight"),
     {{0, "ptr"}}},
    {{"DeleteSight"},
     [] { return ulbar::DeleteSight(somewhere); },
     ON_HOST("ACAPI_Sight_DeleteSight", "ACAPI_3D_DeleteSight"),
     {{0, "ptr"}}},
    {{"SelectSight"},
     [] { return ulbar::SelectSight(nullptr, nullptr); },
     ON_HOST("ACAPI_Sight_SelectSight", "ACAPI_3D_SelectSight"),
     {{0, "null"}, {1, "null"}}},
    {{"GetCurrentWindowSight"},
     [] {
         void* sight = nullptr;
         return ulbar::GetCurrentWindowSight(&sight);
     },
     ON_HOST("ACAPI_Sight_GetCurrentWindowSight", "ACAPI_3D_GetCurrentWindowSight"),
     {{0, "ptr"}}},
    {{"Switch3DSight"},
     [] { return ulbar::Switch3DSight(APISight_Render); },
     ON_HOST("ACAPI_Sight_Switch3DSight", "ACAPI_Database"),
     ON_HOST((Args{{0, "2"}}),
             (Args{{0, Code("S3DS")}, {1, "ptr"}, {2, "null"}}))},
    {{"GetPenRGB"},
     [] {
         API_RGBColor colour{};
         return ulbar::GetPenRGB(5, &colour);
     },
     ON_HOST("ACAPI_Attribute_GetPen", "ACAPI_Attribute_Get"),
     {{0, ON_HOST("5", "1:#5")}}},
    {{"GetUserData"},
     [] {
         API_UserData data{};
         return ulbar::GetUserData(ElementHead(), data, 3);
     },
     "ACAPI_Element_GetUserData",
     {{0, "ptr"}, {1, "ptr"}, {2, "3"}}},
    {{"SetUserData"},
     [] { return ulbar::SetUserData(ElementHead(), API_UserData{}); },
     "ACAPI_Element_SetUserData",
     {{0, "ptr"}, {1, "ptr"}}},
    {{"DeleteUserData"},
     [] {
         API_Elem_Head head = ElementHead();
         return ulbar::DeleteUserData(head);
     },
     ON_HOST("ACAPI_UserData_DeleteUserData", "ACAPI_Element_DeleteUserData"),
     {{0, "ptr"}}},
    {{"TriangulatePoly"},
     [] {
         API_ElementMemo memo{};
         API_Coord** coords = nullptr;
         return ulbar::TriangulatePoly(&memo, &coords);
     },
     ON_HOST("ACAPI_Polygon_TriangulatePoly", "ACAPI_Goodies"),
     ON_HOST((Args{{0, "ptr"}, {1, "ptr"}}),
             (Args{
                 {0, Code("TRIP")}, {1, "ptr"}, {2, "ptr"}, {3, "null"}, {4, "null"}}))},
    {{"ShapePrims"},
     [] { return ulbar::DrawingPrimitive_ShapePrims(ElementHead(), &CountPrimitive); },
     ON_HOST("ACAPI_DrawingPrimitive_ShapePrims", "ACAPI_Element_ShapePrims"),
     {{0, elementGuidText}, {1, "ptr"}}},
    {{"NeigToElemID"},
     [] {
         API_ElemTypeID type = API_WallID;
         return ulbar::NeigToElemID(APINeig_Beam, type);
     },
#if HOST_HAS_GROUPED_FUNCTIONS
     "ACAPI_Element_NeigIDToElemType",
     {{0, "3"}, {1, "ptr"}}},
#elif HOST_HAS_ELEM_TYPE_RECORD
     "ACAPI_Goodies_NeigIDToElemType",
     {{0, "3"}, {1, "ptr"}}},
#else
     "ACAPI_Goodies",
     {{0, Code("NTOE")}, {1, "ptr"}, {2, "ptr"}, {3, "null"}}},
#endif
    {{"BringToFront"},
     [] { return ulbar::BringToFront(TwoElements()); },
     ON_HOST("ACAPI_Grouping_Tool", "ACAPI_Element_Tool"),
     {{0, "[2]"}, {1, Code("OFR0")}, {2, "null"}}},
    {{"BringForward"},
     [] { return ulbar::BringForward(TwoElements()); },
     ON_HOST("ACAPI_Grouping_Tool", "ACAPI_Element_Tool"),
     {{0, "[2]"}, {1, Code("OFR1")}, {2, "null"}}},
    {{"SendToBack"},
     [] { return ulbar::SendToBack(TwoElements()); },
     ON_HOST("ACAPI_Grouping_Tool", "ACAPI_Element_Tool"),
     {{0, "[2]"}, {1, Code("OBA0")}, {2, "null"}}},
    {{"SendBackward"},
     [] { return ulbar::SendBackward(TwoElements()); },
     ON_HOST("ACAPI_Grouping_Tool", "ACAPI_Element_Tool"),
     {{0, "[2]"}, {1, Code("OBA1")}, {2, "null"}}},
    {{"RunParameterScript"},
     [] {
         API_Elem_Head head = ElementHead();
         return ulbar::RunParameterScript(head, 9);
     },
     ON_HOST("ACAPI_LibraryManagement_RunGDLParScript", "ACAPI_Goodies"),
     ON_HOST((Args{{0, "ptr"}, {1, "9"}}),
             (Args{{0, Code("RPAS")}, {1, "ptr"}, {2, "ptr"}, {3, "null"}}))},
    {{"SearchElementByCoord"},
     [] {
         API_ElemSearchPars pars{};
         API_Guid found{};
         return ulbar::SearchElementByCoord(pars, found);
     },
     ON_HOST("ACAPI_Element_SearchElementByCoord", "ACAPI_Goodies"),
     ON_HOST((Args{{0, "ptr"}, {1, "ptr"}}),
             (Args{{0, Code("SELM")}, {1, "ptr"}, {2, "ptr"}, {3, "null"}}))},

    // Library parts
    {{"GetParameters"},
     [] {
         double a = 0;
         double b = 0;
         int count = 6;
         API_AddParType** pars = nullptr;
         return ulbar::LibraryPart::GetParameters(4, a, b, count, pars);
     },
     ON_HOST("ACAPI_LibraryPart_GetParams", "ACAPI_LibPart_GetParams"),
     {{0, "4"}, {1, "ptr"}, {2, "ptr"}, {3, "&6"}, {4, "ptr"}}},
    {{"OpenParameters"},
     [] {
         API_ParamOwnerType owner{};
         return ulbar::LibraryPart::OpenParameters(&owner);
     },
     ON_HOST("ACAPI_LibraryPart_OpenParameters", "ACAPI_Goodies"),
     ON_HOST((Args{{0, "ptr"}}),
             (Args{{0, Code("OPAR")}, {1, "ptr"}, {2, "null"}}))},
    {{"CloseParameters"},
     [] { return ulbar::LibraryPart::CloseParameters(); },
     ON_HOST("ACAPI_LibraryPart_CloseParameters", "ACAPI_Goodies"),
     ON_HOST((Args{}),
             (Args{{0, Code("CPAR")}, {1, "null"}}))},
    {{"GetActParameters"},
     [] {
         API_GetParamsType params{};
         return ulbar::LibraryPart::GetActParameters(&params);
     },
     ON_HOST("ACAPI_LibraryPart_GetActParameters", "ACAPI_Goodies"),
     ON_HOST((Args{{0, "ptr"}}),
             (Args{{0, Code("GPAR")}, {1, "ptr"}, {2, "null"}}))},
    {{"GetSectionList"},
     [] {
         int count = 2;
         API_LibPartSection** sections = nullptr;
         return ulbar::LibraryPart::GetSectionList(4, &count, &sections);
     },
     ON_HOST("ACAPI_LibraryPart_GetSectionList", "ACAPI_LibPart_GetSectionList"),
     {{0, "4"}, {1, "&2"}, {2, "ptr"}}},
    {{"GetSection"},
     [] {
         API_LibPartSection section{};
         GSHandle data = nullptr;
         GS::UniString text;
         return ulbar::LibraryPart::GetSection(4, &section, &data, &text, nullptr);
     },
     ON_HOST("ACAPI_LibraryPart_GetSection", "ACAPI_LibPart_GetSection"),
     {{0, "4"}, {1, "ptr"}, {2, "ptr"}, {3, "ptr"}, {4, "null"}}},
    {{"NewSection"},
     [] {
         const API_LibPartSection section{};
         return ulbar::LibraryPart::NewSection(&section);
     },
     ON_HOST("ACAPI_LibraryPart_NewSection", "ACAPI_LibPart_NewSection"),
     {{0, "ptr"}}},
    {{"EndSection"},
     [] { return ulbar::LibraryPart::EndSection(); },
     ON_HOST("ACAPI_LibraryPart_EndSection", "ACAPI_LibPart_EndSection"),
     {}},
    {{"AddSection"},
     [] {
         const API_LibPartSection section{};
         GS::UniString text("text");
         return ulbar::LibraryPart::AddSection(&section, nullptr, &text);
     },
     ON_HOST("ACAPI_LibraryPart_AddSection", "ACAPI_LibPart_AddSection"),
     {{0, "ptr"}, {1, "null"}, {2, "ptr"}}},
    {{"WriteSection"},
     [] { return ulbar::LibraryPart::WriteSection(5, somewhere); },
     ON_HOST("ACAPI_LibraryPart_WriteSection", "ACAPI_LibPart_WriteSection"),
     {{0, "5"}, {1, "ptr"}}},
    {{"UpdateSection"},
     [] {
         const API_LibPartSection section{};
         GS::UniString text;
         return ulbar::LibraryPart::UpdateSection(4, &section, nullptr, &text, nullptr);
     },
     ON_HOST("ACAPI_LibraryPart_UpdateSection", "ACAPI_LibPart_UpdateSection"),
     {{0, "4"}, {1, "ptr"}, {2, "null"}, {3, "ptr"}, {4, "null"}}},
    {{"GetSectionParamDef"},
     [] {
         const API_LibPart part{};
         double a = 0;
         double b = 0;
         GSHandle section = nullptr;
         return ulbar::LibraryPart::GetSectionParamDef(&part, nullptr, &a, &b, nullptr, &section, nullptr);
     },
     ON_HOST("ACAPI_LibraryPart_GetSect_ParamDef", "ACAPI_LibPart_GetSect_ParamDef"),
     {{0, "ptr"}, {1, "null"}, {2, "ptr"}, {3, "ptr"}, {4, "null"}, {5, "ptr"}, {6, "null"}}},
    {{"SetDetailsParamDef"},
     [] {
         const API_LibPart part{};
         const API_LibPartDetails details{};
         return ulbar::LibraryPart::SetDetailsParamDef(&part, nullptr, &details);
     },
     ON_HOST("ACAPI_LibraryPart_SetDetails_ParamDef", "ACAPI_LibPart_SetDetails_ParamDef"),
     {{0, "ptr"}, {1, "null"}, {2, "ptr"}}},
    {{"CompareLibPartUnIds"},
     [] { return ulbar::LibraryPart::CompareLibPartUnIds("{A}", "{B}"); },
     ON_HOST("ACAPI_LibraryPart_CompareLibPartUnIds", "ACAPI_Goodies"),
     ON_HOST((Args{{0, "\"{A}\""}, {1, "\"{B}\""}}),
             (Args{{0, Code("COMP")}, {1, "ptr"}, {2, "ptr"}, {3, "null"}}))},
    {{"OverwriteLibPart"},
     [] { return ulbar::LibraryPart::OverwriteLibPart(true); },
     ON_HOST("ACAPI_LibraryManagement_OverwriteLibPart", "ACAPI_Environment"),
     ON_HOST((Args{{0, "true"}}),
             (Args{{0, Code("OWLP")}, {1, "ptr"}, {2, "null"}}))},
    {{"Create"},
     [] {
         const API_LibPart part{};
         return ulbar::LibraryPart::Create(&part);
     },
     ON_HOST("ACAPI_LibraryPart_Create", "ACAPI_LibPart_Create"),
     {{0, "ptr"}}},
    {{"Save"},
     [] {
         API_LibPart part{};
         return ulbar::LibraryPart::Save(&part);
     },
     ON_HOST("ACAPI_LibraryPart_Save", "ACAPI_LibPart_Save"),
     {{0, "ptr"}}},
    {{"Register"},
     [] {
         API_LibPart part{};
         return ulbar::LibraryPart::Register(&part);
     },
     ON_HOST("ACAPI_LibraryPart_Register", "ACAPI_LibPart_Register"),
     {{0, "ptr"}}},
    {{"RegisterBuiltInLibrary"},
     [] { return ulbar::LibraryPart::RegisterBuiltInLibrary(); },
     ON_HOST("ACAPI_AddOnIntegration_RegisterBuiltInLibrary", "ACAPI_Register_BuiltInLibrary"),
     {}},
    {{"GetBuiltInLibraryUnID"},
     [] {
         char unId[128];
         return ulbar::LibraryPart::GetBuiltInLibraryUnID(17, unId);
     },
     ON_HOST("ACAPI_LibraryPart_GetBuiltInLibpartUnId", "ACAPI_Goodies"),
     ON_HOST((Args{{0, "17"}, {1, "ptr"}}),
             (Args{{0, Code("GLUI")}, {1, "ptr"}, {2, "ptr"}, {3, "null"}}))},

    // Library parts found and read, and the project's libraries
    {{"Search"},
     [] {
         API_LibPart part{};
         return ulbar::LibraryManager::Search(part, true, false, false);
     },
     ON_HOST("ACAPI_LibraryPart_Search", "ACAPI_LibPart_Search"),
     {{0, "ptr"}, {1, "true"}, {2, "false"}}},
    {{"SearchByGuid"},
     [] {
         API_LibPart part{};
         return ulbar::LibraryManager::SearchByGuid(part, GS::UniString("{A}"), false, true, false);
     },
     ON_HOST("ACAPI_LibraryPart_Search", "ACAPI_LibPart_Search"),
     {{0, "ptr"}, {1, "false"}, {2, "true"}}},
    {{"SearchByLibraryPartName"},
     [] {
         API_LibPart part{};
         return ulbar::LibraryManager::SearchByLibraryPartName(part, GS::UniString("Chair"), true, true, false);
     },
     ON_HOST("ACAPI_LibraryPart_Search", "ACAPI_LibPart_Search"),
     {{0, "ptr"}, {1, "true"}, {2, "true"}}},
    {{"SearchByFileName"},
     [] {
         API_LibPart part{};
         return ulbar::LibraryManager::SearchByFileName(part, GS::UniString("Chair.gsm"), false, false, true);
     },
     ON_HOST("ACAPI_LibraryPart_Search", "ACAPI_LibPart_Search"),
     {{0, "ptr"}, {1, "false"}, {2, "false"}}},
    {{"GetLibraryPart"},
     [] {
         API_LibPart part{};
         return ulbar::LibraryManager::GetLibraryPart(part, false);
     },
     ON_HOST("ACAPI_LibraryPart_Get", "ACAPI_LibPart_Get"),
     {{0, "ptr"}}},
    {{"GetLibrariesNumber"},
     [] {
         int count = 3;
         return ulbar::LibraryManager::GetLibrariesNumber(count);
     },
     ON_HOST("ACAPI_LibraryPart_GetNum", "ACAPI_LibPart_GetNum"),
     {{0, "&3"}}},
    {{"GetLibraries"},
     [] {
         GS::Array<API_LibraryInfo> libraries;
         return ulbar::LibraryManager::GetLibraries(libraries);
     },
     ON_HOST("ACAPI_LibraryManagement_GetLibraries", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}, {1, "null"}}),
             (Args{{0, Code("GLIB")}, {1, "ptr"}, {2, "null"}}))},
    {{"GetLibrariesWithTheEmbeddedOne"},
     [] {
         GS::Array<API_LibraryInfo> libraries;
         int embedded = 1;
         return ulbar::LibraryManager::GetLibraries(libraries, embedded);
     },
     ON_HOST("ACAPI_LibraryManagement_GetLibraries", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}, {1, "&1"}}),
             (Args{{0, Code("GLIB")}, {1, "ptr"}, {2, "ptr"}, {3, "null"}}))},
    {{"SetLibraries"},
     [] {
         GS::Array<API_LibraryInfo> libraries;
         return ulbar::LibraryManager::SetLibraries(libraries);
     },
     ON_HOST("ACAPI_LibraryManagement_SetLibraries", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}}),
             (Args{{0, Code("SLIB")}, {1, "ptr"}, {2, "null"}}))},
    {{"AddLibrary"},
     [] { return ulbar::LibraryManager::AddLibrary(IO::Location("/libraries/extra")); },
     ON_HOST("ACAPI_LibraryManagement_AddLibraries", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}}),
             (Args{{0, Code("ALIB")}, {1, "ptr"}, {2, "null"}}))},

    // Attributes
    {{"AttributeDelete"},
     [] {
         API_Attr_Head head{};
         head.typeID = API_LayerID;
         head.index = ulbar::CreateAttributeIndex(4);
         return ulbar::Attribute_Delete(head);
     },
     "ACAPI_Attribute_Delete",
     {{0, std::to_string(API_LayerID) + ":#4"}}},

    // Dialogs
    {{"ShowObjectSettingsOnTheCallersRecord"},
     [] {
         API_ObjectSettingsPars pars = FilledSettings();
         return ulbar::Interface::ShowObjectSettings(&pars);
     },
     ON_HOST("ACAPI_Dialog_ObjectSettings", "ACAPI_Interface"),
     ON_HOST((Args{{0, "7:3 \"lamp\""}}), InterfaceCall("OBJS", {"7:3 \"lamp\""}))},
    {{"ShowObjectSettingsOfAType"},
     [] {
         API_ObjectSettingsPars pars = FilledSettings();
         return ulbar::Interface::ShowObjectSettings(pars, API_ObjectID);
     },
     ON_HOST("ACAPI_Dialog_ObjectSettings", "ACAPI_Interface"),
     ON_HOST((Args{{0, "6:0 \"\""}}), InterfaceCall("OBJS", {"6:0 \"\""}))},
    {{"ShowObjectSettingsOfATypeWithText"},
     [] {
         API_ObjectSettingsPars pars = FilledSettings();
         return ulbar::Interface::ShowObjectSettings(pars, API_ObjectID, "chair");
     },
     ON_HOST("ACAPI_Dialog_ObjectSettings", "ACAPI_Interface"),
     ON_HOST((Args{{0, "6:0 \"chair\""}}), InterfaceCall("OBJS", {"6:0 \"chair\""}))},
    {{"ShowObjectSettingsOnItsOwnRecord"},
     [] { return ulbar::Interface::ShowObjectSettings(API_DoorID, "door"); },
     ON_HOST("ACAPI_Dialog_ObjectSettings", "ACAPI_Interface"),
     ON_HOST((Args{{0, "5:0 \"door\""}}), InterfaceCall("OBJS", {"5:0 \"door\""}))},
    {{"SettingsDialog"},
     [] {
         API_ToolBoxItem item = WallTool();
         const API_Guid guid = GSGuid2APIGuid(GS::Guid(elementGuidText));
         return ulbar::Interface::SettingsDialog(&item, &guid);
     },
     ON_HOST("ACAPI_Dialog_SettingsDialog", "ACAPI_Interface"),
     ON_HOST((Args{{0, "1:2"}, {1, "ptr"}}), InterfaceCall("SETD", {"1:2", "ptr"}))},
    {{"SetUserControlCallback"},
     [] {
         API_UCCallbackType callback{};
         return ulbar::Interface::SetUserControlCallback(&callback);
     },
     ON_HOST("ACAPI_Dialog_SetUserControlCallback", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}}), InterfaceCall("SUCC", {"ptr"}))},
#if HOST_HAS_ATTRIBUTE_PICKER
    {{"CreateAttributePicker"},
     [] {
         const API_AttributePickerParams params{API_MaterialID, ulbar::CreateAttributeIndex(3)};
         GS::Owner<API_AttributePicker> picker;
         return ulbar::Interface::CreateAttributePicker(params, picker);
     },
     ON_HOST("ACAPI_Dialog_CreateAttributePicker", "ACAPI_Interface_CreateAttributePicker"),
     {{0, std::to_string(API_MaterialID) + ":#3"}, {1, "empty"}}},
#endif

// Element highlight: hosts 23 to 25 take neither the colour of the others nor a function of
// their own.
#if HOST_HAS_HIGHLIGHT_FUNCTIONS
    {{"ClearElementHighlight"},
     [] { return ulbar::Interface::ClearElementHighlight(); },
     ON_HOST("ACAPI_UserInput_ClearElementHighlight", "ACAPI_Interface_ClearElementHighlight"),
     {}},
    {{"SetElementHighlight"},
     [] {
         return ulbar::Interface::SetElementHighlight(TwoHighlighted(), GS::Optional<bool>(true),
                                                      GS::Optional<API_RGBAColor>(API_RGBAColor{0.5, 0.5, 0.5, 1}));
     },
     ON_HOST("ACAPI_UserInput_SetElementHighlight", "ACAPI_Interface_SetElementHighlight"),
     {{0, "[2]"}, {1, "true"}, {2, "rgba(0.5,0.5,0.5,1)"}}},
#else
    {{"ClearElementHighlight"},
     [] { return ulbar::Interface::ClearElementHighlight(); },
     "ACAPI_Interface",
     InterfaceCall("HGEL")},
    {{"SetElementHighlight"},
     [] {
         return ulbar::Interface::SetElementHighlight(TwoHighlighted(), GS::Optional<bool>(true),
                                                      GS::Optional<API_RGBAColor>(API_RGBAColor{0.5, 0.5, 0.5, 1}));
     },
     "ACAPI_Interface",
     InterfaceCall("HGEL", {"[2]", "&true"})},
#endif

    // User input: hosts 23 to 26 take no 3D component callback.
    {{"GetPoint"},
     [] {
         API_GetPointType point{};
         return ulbar::Interface::GetPoint(point, &FollowRubberLine, &Follow3DComponent);
     },
     ON_HOST("ACAPI_UserInput_GetPoint", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}, {1, "ptr"}, {2, "ptr"}}), InterfaceCall("IPOI", {"ptr", "ptr"}))},
    {{"GetLine"},
     [] {
         API_GetLineType line{};
         return ulbar::Interface::GetLine(line, &FollowRubberLine);
     },
     ON_HOST("ACAPI_UserInput_GetLine", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}, {1, "ptr"}}), InterfaceCall("ILIN", {"ptr", "ptr"}))},
    {{"GetArc"},
     [] {
         API_GetArcType arc{};
         return ulbar::Interface::GetArc(arc, nullptr);
     },
     ON_HOST("ACAPI_UserInput_GetArc", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}, {1, "null"}}), InterfaceCall("IARC", {"ptr"}))},
    {{"GetPoly"},
     [] {
         API_GetPolyType poly{};
         API_RubberPolyCallbacks callbacks{};
         return ulbar::Interface::GetPoly(poly, &callbacks);
     },
     ON_HOST("ACAPI_UserInput_GetPoly", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}, {1, "ptr"}}), InterfaceCall("IPOL", {"ptr", "ptr"}))},
    {{"CancelUserInput"},
     [] { return ulbar::Interface::CancelUserInput(); },
     ON_HOST("ACAPI_UserInput_CancelUserInput", "ACAPI_Interface"),
     ON_HOST((Args{}), InterfaceCall("INCA"))},
    {{"DrawRubberLine"},
     [] {
         API_RubberLineType line{};
         return ulbar::Interface::DrawRubberLine(&line);
     },
     ON_HOST("ACAPI_UserInput_DrawRubberLine", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}}), InterfaceCall("DRLI", {"ptr"}))},
    {{"DrawRubberArc"},
     [] {
         API_RubberArcType arc{};
         return ulbar::Interface::DrawRubberArc(&arc);
     },
     ON_HOST("ACAPI_UserInput_DrawRubberArc", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}}), InterfaceCall("DRAR", {"ptr"}))},
    // Neig filters: hosts 23 to 26 read the identifier through the address of a copy.
    {{"InitNeigFilter"},
     [] {
         API_NeigFilter filter{};
         return ulbar::Interface::InitNeigFilter(&filter, APIInitNeigFilter_On);
     },
     ON_HOST("ACAPI_UserInput_InitNeigFilter", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}, {1, "2"}}), InterfaceCall("INFI", {"ptr", "&2"}))},
    {{"SetNeigFilter"},
     [] {
         API_NeigFilter filter{};
         return ulbar::Interface::SetNeigFilter(&filter, APINeig_Beam);
     },
     ON_HOST("ACAPI_UserInput_SetNeigFilter", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}, {1, "3"}}), InterfaceCall("SNFI", {"ptr", "&3"}))},

    // Menu items
    {{"GetMenuItemText"},
     [] {
         const API_MenuItemRef item{32700, 2};
         GS::UniString text;
         return ulbar::Interface::GetMenuItemText(&item, somewhere, &text);
     },
     ON_HOST("ACAPI_MenuItem_GetMenuItemText", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}, {1, "ptr"}, {2, "ptr"}}), InterfaceCall("GMIT", {"ptr", "ptr", "ptr"}))},
    {{"SetMenuItemText"},
     [] {
         const API_MenuItemRef item{32700, 2};
         return ulbar::Interface::SetMenuItemText(&item, somewhere, nullptr);
     },
     ON_HOST("ACAPI_MenuItem_SetMenuItemText", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}, {1, "ptr"}, {2, "null"}}), InterfaceCall("SMIT", {"ptr", "ptr"}))},
    {{"AddMenuItemText"},
     [] {
         const API_MenuItemRef item{32700, 2};
         GS::UniString text("Import");
         return ulbar::Interface::AddMenuItemText(&item, nullptr, &text);
     },
     ON_HOST("ACAPI_MenuItem_AddMenuItemText", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}, {1, "null"}, {2, "ptr"}}), InterfaceCall("AMIT", {"ptr", "null", "ptr"}))},
    {{"GetMenuItemFlags"},
     [] {
         const API_MenuItemRef item{32700, 2};
         GSFlags flags = 0;
         return ulbar::Interface::GetMenuItemFlags(&item, &flags, nullptr);
     },
     ON_HOST("ACAPI_MenuItem_GetMenuItemFlags", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}, {1, "ptr"}, {2, "null"}}), InterfaceCall("GMIF", {"ptr", "ptr"}))},
    {{"SetMenuItemFlags"},
     [] {
         const API_MenuItemRef item{32700, 2};
         GSFlags flags = 4;
         return ulbar::Interface::SetMenuItemFlags(&item, &flags, nullptr);
     },
     ON_HOST("ACAPI_MenuItem_SetMenuItemFlags", "ACAPI_Interface"),
     ON_HOST((Args{{0, "ptr"}, {1, "ptr"}, {2, "null"}}), InterfaceCall("SMIF", {"ptr", "ptr"}))},

    // The toolbox
    {{"GetToolBoxMode"},
     [] {
         API_ToolBoxItem item = WallTool();
         return ulbar::Environment::GetToolBoxMode(item);
     },
     ON_HOST("ACAPI_Toolbox_GetToolBoxMode", "ACAPI_Environment"),
     ON_HOST((Args{{0, "1:2"}}), EnvironmentCall("GTBX", {"1:2"}))},
    {{"SetToolBoxMode"},
     [] {
         API_ToolBoxItem item = WallTool();
         return ulbar::Environment::SetToolBoxMode(item);
     },
     ON_HOST("ACAPI_Toolbox_SetToolBoxMode", "ACAPI_Environment"),
     ON_HOST((Args{{0, "1:2"}}), EnvironmentCall("STBX", {"1:2"}))},
    {{"SetToolBoxModeOfAType"},
     [] { return ulbar::Environment::SetToolBoxMode(API_ObjectID); },
     ON_HOST("ACAPI_Toolbox_SetToolBoxMode", "ACAPI_Environment"),
     ON_HOST((Args{{0, "6:0"}}), EnvironmentCall("STBX", {"6:0"}))},

    // The 3D window, rendering and structure display
    {{"Get3DWindowSets"},
     [] {
         API_3DWindowInfo info{};
         return ulbar::Environment::Get3DWindowSets(&info);
     },
     ON_HOST("ACAPI_View_Get3DWindowSets", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}}), EnvironmentCall("GW3D", {"ptr"}))},
    {{"Change3DWindowSets"},
     [] {
         API_3DWindowInfo info{};
         return ulbar::Environment::Change3DWindowSets(&info);
     },
     ON_HOST("ACAPI_View_Change3DWindowSets", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}}), EnvironmentCall("CW3D", {"ptr"}))},
    {{"Get3DStyle"},
     [] {
         API_3DStyle style{};
         return ulbar::Environment::Get3DStyle(&style);
     },
     ON_HOST("ACAPI_View_Get3DStyle", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}}), EnvironmentCall("GD3S", {"ptr"}))},
    {{"Change3DStyle"},
     [] {
         API_3DStyle style{};
         return ulbar::Environment::Change3DStyle(&style);
     },
     ON_HOST("ACAPI_View_Change3DStyle", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}}), EnvironmentCall("CD3S", {"ptr"}))},
    {{"Get3DProjectionSets"},
     [] {
         API_3DProjectionInfo info{};
         return ulbar::Environment::Get3DProjectionSets(&info);
     },
     ON_HOST("ACAPI_View_Get3DProjectionSets", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}}), EnvironmentCall("GP3D", {"ptr"}))},
    {{"Change3DProjectionSets"},
     [] {
         API_3DProjectionInfo info{};
         return ulbar::Environment::Change3DProjectionSets(&info);
     },
     ON_HOST("ACAPI_View_Change3DProjectionSets", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}, {1, "null"}}), EnvironmentCall("CP3D", {"ptr"}))},
    // The rendering settings' type goes as its value, in the older hosts in a pointer's place.
    {{"GetRenderingSets"},
     [] {
         const GS::UniString scene("Scene");
         return ulbar::Environment::GetRenderingSets(somewhere, APIRendSet_ImageID, &scene);
     },
     ON_HOST("ACAPI_Rendering_GetRenderingSets", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}, {1, "3"}, {2, "ptr"}}), EnvironmentCall("GREN", {"ptr", "3", "ptr"}))},
    {{"ChangeRenderingSets"},
     [] { return ulbar::Environment::ChangeRenderingSets(somewhere, APIRendSet_EffectsID); },
     ON_HOST("ACAPI_Rendering_ChangeRenderingSets", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}, {1, "2"}}), EnvironmentCall("CREN", {"ptr", "2"}))},
    {{"GetStructureDisplay"},
     [] {
         API_UIStructureDisplay display = API_EntireStructure;
         return ulbar::Environment::GetStructureDisplay(&display);
     },
     ON_HOST("ACAPI_Navigator_GetStructureDisplay", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}}), EnvironmentCall("GSTD", {"ptr"}))},
    {{"ChangeStructureDisplay"},
     [] {
         API_UIStructureDisplay display = API_CoreOnly;
         return ulbar::Environment::ChangeStructureDisplay(&display);
     },
     ON_HOST("ACAPI_Navigator_ChangeStructureDisplay", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}}), EnvironmentCall("CSTD", {"ptr"}))},

    // The host application and the platform's preferences
    {{"GetServerApplicationInfo"},
     [] {
         API_ServerApplicationInfo info;
         return ulbar::Environment::GetServerApplicationInfo(info);
     },
     ON_HOST("ACAPI_AddOnIdentification_Application", "ACAPI_Environment"),
     ON_HOST((Args{{0, "ptr"}}), EnvironmentCall("APPL", {"ptr"}))},
    {{"GetPreferencesPlatform"},
     [] {
         Int32 version = 5;
         Int32 size = 12;
         UInt16 platform = 0;
         return ulbar::Environment::GetPreferencesPlatform(&version, &size, somewhere, &platform);
     },
     ON_HOST("ACAPI_Preferences_Platform", "ACAPI_GetPreferences_Platform"),
     {{0, "&5"}, {1, "&12"}, {2, "ptr"}, {3, "ptr"}}},
};

INSTANTIATE_TEST_SUITE_P(Support, Wrappers, ::testing::ValuesIn(wrapperCases), testsupport::CaseName());

// ---- What the wrappers do beyond handing over ----

TEST(AttributeIndex, KeepsTheNumberThereAndBack)
{
    for (const int number : {0, 1, -1, 255, 2147483647, -2147483647 - 1})
        EXPECT_EQ(ulbar::GetAttributeIndex(ulbar::CreateAttributeIndex(number)), number);
}

TEST(ElementType, AnElementsTypeAndVariationAreThoseOfItsHead)
{
    API_Element element{};
    ulbar::SetTypeId(element, API_ObjectID);
    ulbar::SetVariationId(element, 12);
    EXPECT_EQ(ulbar::GetTypeId(element.header), API_ObjectID);
    EXPECT_EQ(ulbar::GetVariationId(element.header), 12);

    API_ObjectSettingsPars pars{};
    ulbar::SetTypeId(pars, API_LampID);
    ulbar::SetVariationId(pars, 3);
    EXPECT_EQ(ulbar::GetTypeId(pars.element.header), API_LampID);
    EXPECT_EQ(ulbar::GetVariationId(pars.element.header), 3);
}

TEST_F(BoundSupportLibrary, PenColourIsLeftAsItWasWhenTheHostCannotReadThePen)
{
    const char* const read = ON_HOST("ACAPI_Attribute_GetPen", "ACAPI_Attribute_Get");
    host.GetFaultPlan().Fail(read, APIERR_BADINDEX);
    API_RGBColor colour{0.25, 0.5, 0.75};

    EXPECT_EQ(ulbar::GetPenRGB(3, &colour), APIERR_BADINDEX);
    EXPECT_EQ(colour.red, 0.25);
    EXPECT_EQ(colour.green, 0.5);
    EXPECT_EQ(colour.blue, 0.75);
}

// A pen the host reads gives its colour: pen 17 of a new project is pure red.
TEST_F(BoundSupportLibrary, PenColourIsThePensColour)
{
    API_RGBColor colour{0.25, 0.5, 0.75};

    EXPECT_EQ(ulbar::GetPenRGB(17, &colour), NoError);
    EXPECT_EQ(colour.red, 1.0);
    EXPECT_EQ(colour.green, 0.0);
    EXPECT_EQ(colour.blue, 0.0);
}

TEST_F(BoundSupportLibrary, NeigWithoutAnElementTypeGivesTheZeroType)
{
    API_ElemTypeID type = API_WallID;

    EXPECT_EQ(ulbar::NeigToElemID(APINeig_Wall, type), APIERR_NOTSUPPORTED);
    EXPECT_EQ(type, API_ZombieElemID);
}

// ---- The locations of found library parts ----

struct LocationCase : testsupport::NamedCase {
    std::function<GSErrCode(API_LibPart&)> call;
    std::string hostFunction;
    GSErrCode hostAnswer;
};

class CallersLocation : public BoundSupportLibrary, public ::testing::WithParamInterface<LocationCase> {};

// A location that was in the record before the call is the caller's: it is neither deleted nor
// taken out of the record, whatever the host answers.
TEST_P(CallersLocation, StaysInTheRecord)
{
    const LocationCase& row = GetParam();
    host.GetFaultPlan().Fail(row.hostFunction, row.hostAnswer);
    const auto mine = std::make_unique<IO::Location>("/libraries/mine/Chair.gsm");
    API_LibPart part{};
    part.location = mine.get();

    EXPECT_EQ(row.call(part), row.hostAnswer);
    EXPECT_EQ(part.location, mine.get());
    EXPECT_EQ(mine->ToDisplayText().ToUtf8(), "/libraries/mine/Chair.gsm");
}

const char* const searchFunction = ON_HOST("ACAPI_LibraryPart_Search", "ACAPI_LibPart_Search");
const char* const getFunction = ON_HOST("ACAPI_LibraryPart_Get", "ACAPI_LibPart_Get");

const LocationCase locationCases[] = {
    {{"SearchFound"},
     [](API_LibPart& part) { return ulbar::LibraryManager::Search(part, false, false, false); },
     searchFunction,
     NoError},
    {{"SearchNotFound"},
     [](API_LibPart& part) { return ulbar::LibraryManager::Search(part, false, false, false); },
     searchFunction,
     APIERR_BADNAME},
    {{"SearchKeepingTheLocation"},
     [](API_LibPart& part) { return ulbar::LibraryManager::Search(part, false, false, true); },
     searchFunction,
     NoError},
    {{"GetLibraryPartRead"},
     [](API_LibPart& part) { return ulbar::LibraryManager::GetLibraryPart(part, false); },
     getFunction,
     NoError},
    {{"GetLibraryPartNotRead"},
     [](API_LibPart& part) { return ulbar::LibraryManager::GetLibraryPart(part, false); },
     getFunction,
     APIERR_BADINDEX},
};

INSTANTIATE_TEST_SUITE_P(Support, CallersLocation, ::testing::ValuesIn(locationCases), testsupport::CaseName());

// ---- The searches by text ----

enum class SearchField { UniqueId, Name, FileName };

struct TextSearchCase : testsupport::NamedCase {
    SearchField field;
    GS::UniString text;
    bool fits;
};

GSErrCode SearchBy(SearchField field, API_LibPart& part, const GS::UniString& text)
{
    switch (field) {
        case SearchField::UniqueId: return ulbar::LibraryManager::SearchByGuid(part, text, false, false, false);
        case SearchField::Name: return ulbar::LibraryManager::SearchByLibraryPartName(part, text, false, false, false);
        case SearchField::FileName: return ulbar::LibraryManager::SearchByFileName(part, text, false, false, false);
    }
    return APIERR_GENERAL;
}

// A record with something in every field.
API_LibPart FilledRecord()
{
    API_LibPart part{};
    part.typeID = 5;
    part.index = 9;
    std::memset(part.uniqueId, 'u', sizeof part.uniqueId - 1);
    for (std::size_t i = 0; i + 1 < 256; ++i) {
        part.name[i] = u'n';
        part.fileName[i] = u'f';
    }
    return part;
}

std::string UniqueIdOf(const API_LibPart& part)
{
    return std::string(part.uniqueId, strnlen(part.uniqueId, sizeof part.uniqueId));
}

GS::UniString Repeated(const char* unit, std::size_t times)
{
    std::string text;
    for (std::size_t i = 0; i < times; ++i)
        text += unit;
    return GS::UniString(text.c_str(), GS::CC_UTF8);
}

class TextSearch : public BoundSupportLibrary, public ::testing::WithParamInterface<TextSearchCase> {};

TEST_P(TextSearch, ClearsTheRecordAndSearchesOnlyForATextThatFitsItsField)
{
    const TextSearchCase& row = GetParam();
    API_LibPart part = FilledRecord();

    const GSErrCode answer = SearchBy(row.field, part, row.text);

    // The host finds parts by unique identifier only (none has this one); it serves no other search.
    const GSErrCode hostAnswer = row.field == SearchField::UniqueId ? APIERR_BADNAME : APIERR_NOTSUPPORTED;
    EXPECT_EQ(answer, row.fits ? hostAnswer : APIERR_BADPARS);
    EXPECT_EQ(host.GetJournal().CallsOf(searchFunction).size(), row.fits ? 1u : 0u);
    EXPECT_EQ(part.typeID, 0);
    EXPECT_EQ(part.index, 0);
    EXPECT_EQ(part.location, nullptr);
    const bool toUniqueId = row.fits && row.field == SearchField::UniqueId;
    const bool toName = row.fits && row.field == SearchField::Name;
    const bool toFileName = row.fits && row.field == SearchField::FileName;
    EXPECT_EQ(UniqueIdOf(part), toUniqueId ? row.text.ToUtf8() : "");
    EXPECT_EQ(GS::UniString(part.name), toName ? row.text : GS::UniString());
    EXPECT_EQ(GS::UniString(part.fileName), toFileName ? row.text : GS::UniString());
}

// The unique identifier holds 127 bytes of UTF-8, the names 255 UTF-16 units, each with a NUL.
const TextSearchCase textSearchCases[] = {
    {{"UniqueIdThatFills"}, SearchField::UniqueId, Repeated("a", 127), true},
    {{"UniqueIdOneByteTooLong"}, SearchField::UniqueId, Repeated("a", 128), false},
    {{"UniqueIdCountedInBytes"}, SearchField::UniqueId, Repeated("\xC3\xA9", 64), false},
    {{"NameThatFills"}, SearchField::Name, Repeated("\xC3\xA9", 255), true},
    {{"NameOneUnitTooLong"}, SearchField::Name, Repeated("n", 256), false},
    {{"FileNameThatFills"}, SearchField::FileName, Repeated("f", 255), true},
    {{"FileNameOneUnitTooLong"}, SearchField::FileName, Repeated("f", 256), false},
    {{"EmptyName"}, SearchField::Name, GS::UniString(), true},
};

INSTANTIATE_TEST_SUITE_P(Support, TextSearch, ::testing::ValuesIn(textSearchCases), testsupport::CaseName());

// ---- The object settings dialog on a prepared record ----

const char* const objectSettingsFunction = ON_HOST("ACAPI_Dialog_ObjectSettings", "ACAPI_Interface");

// The settings record as the dialog received it, one text per call.
std::vector<std::string> RecordsTheDialogReceived(const host::Journal& journal)
{
    const std::size_t position = ON_HOST(0, 1);
    std::vector<std::string> records;
    for (const host::JournalEntry& call : journal.CallsOf(objectSettingsFunction))
        records.push_back(call.args.at(position));
    return records;
}

std::string SubtypeIdOf(const API_ObjectSettingsPars& pars)
{
    return std::string(pars.text, strnlen(pars.text, sizeof pars.text));
}

struct SettingsRecordCase : testsupport::NamedCase {
    std::function<GSErrCode(API_ObjectSettingsPars&)> call;
    GSErrCode dialogAnswer;
    GSErrCode answer;
    std::string text;                   // in the record's text field afterwards
    std::vector<std::string> received;  // what the dialog received
};

class SettingsRecord : public BoundSupportLibrary, public ::testing::WithParamInterface<SettingsRecordCase> {};

// The caller's record is cleared and typed before the dialog opens, whatever the dialog answers,
// and also when a text too long for the record keeps the dialog shut.
TEST_P(SettingsRecord, IsClearedAndTypedBeforeTheDialogOpens)
{
    const SettingsRecordCase& row = GetParam();
    host.GetFaultPlan().Fail(objectSettingsFunction, row.dialogAnswer);
    API_ObjectSettingsPars pars = FilledSettings();

    EXPECT_EQ(row.call(pars), row.answer);

    EXPECT_EQ(ulbar::GetTypeId(pars), API_ObjectID);
    EXPECT_EQ(ulbar::GetVariationId(pars), 0);
    EXPECT_EQ(pars.element.header.guid, APINULLGuid);
    EXPECT_EQ(pars.element.object.libInd, 0);
    EXPECT_EQ(pars.addPars, nullptr);
    EXPECT_EQ(SubtypeIdOf(pars), row.text);
    EXPECT_EQ(RecordsTheDialogReceived(host.GetJournal()), row.received);
}

const std::string longestText(255, 's');

const SettingsRecordCase settingsRecordCases[] = {
    {{"TypeDialogConfirmed"},
     [](API_ObjectSettingsPars& pars) { return ulbar::Interface::ShowObjectSettings(pars, API_ObjectID); },
     NoError,
     NoError,
     "",
     {"6:0 \"\""}},
    {{"TypeDialogCancelled"},
     [](API_ObjectSettingsPars& pars) { return ulbar::Interface::ShowObjectSettings(pars, API_ObjectID); },
     APIERR_CANCEL,
     APIERR_CANCEL,
     "",
     {"6:0 \"\""}},
    {{"TextDialogConfirmed"},
     [](API_ObjectSettingsPars& pars) { return ulbar::Interface::ShowObjectSettings(pars, API_ObjectID, "Chair"); },
     NoError,
     NoError,
     "Chair",
     {"6:0 \"Chair\""}},
    {{"TextDialogCancelled"},
     [](API_ObjectSettingsPars& pars) { return ulbar::Interface::ShowObjectSettings(pars, API_ObjectID, "Chair"); },
     APIERR_CANCEL,
     APIERR_CANCEL,
     "Chair",
     {"6:0 \"Chair\""}},
    {{"NullTextIsTheEmptyText"},
     [](API_ObjectSettingsPars& pars) { return ulbar::Interface::ShowObjectSettings(pars, API_ObjectID, nullptr); },
     NoError,
     NoError,
     "",
     {"6:0 \"\""}},
    {{"TextThatFills"},
     [](API_ObjectSettingsPars& pars) {
         return ulbar::Interface::ShowObjectSettings(pars, API_ObjectID, longestText.c_str());
     },
     NoError,
     NoError,
     longestText,
     {"6:0 \"" + longestText + "\""}},
    {{"TextOneByteTooLong"},
     [](API_ObjectSettingsPars& pars) {
         return ulbar::Interface::ShowObjectSettings(pars, API_ObjectID, (longestText + "s").c_str());
     },
     NoError,
     APIERR_BADPARS,
     "",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Support, SettingsRecord, ::testing::ValuesIn(settingsRecordCases), testsupport::CaseName());

// ---- The object settings dialog on a record of the wrapper's own ----

struct OwnRecordCase : testsupport::NamedCase {
    std::optional<std::string> text;  // none: a null text
    GSErrCode answer;
    std::vector<std::string> received;
};

class OwnSettingsRecord : public BoundSupportLibrary, public ::testing::WithParamInterface<OwnRecordCase> {};

// Up to 255 bytes of text reach the dialog unchanged; a longer text opens no dialog. The dialog is
// not scripted, so the host cancels it: it leaves no parameter handle, and nothing is disposed of.
TEST_P(OwnSettingsRecord, OpensTheDialogOnlyForATextThatFits)
{
    const OwnRecordCase& row = GetParam();

    EXPECT_EQ(ulbar::Interface::ShowObjectSettings(API_DoorID, row.text ? row.text->c_str() : nullptr), row.answer);

    EXPECT_EQ(RecordsTheDialogReceived(host.GetJournal()), row.received);
    EXPECT_EQ(host.GetJournal().CallsOf("ACAPI_DisposeAddParHdl").size(), 0u);
}

const OwnRecordCase ownRecordCases[] = {
    {{"Text"}, std::string("Door"), APIERR_CANCEL, {"5:0 \"Door\""}},
    {{"NullText"}, std::nullopt, APIERR_CANCEL, {"5:0 \"\""}},
    {{"TextThatFills"}, longestText, APIERR_CANCEL, {"5:0 \"" + longestText + "\""}},
    {{"TextOneByteTooLong"}, longestText + "s", APIERR_BADPARS, {}},
    {{"TextFarTooLong"}, std::string(1000, 'x'), APIERR_BADPARS, {}},
};

INSTANTIATE_TEST_SUITE_P(Support, OwnSettingsRecord, ::testing::ValuesIn(ownRecordCases), testsupport::CaseName());

}  // namespace
