// The host's function table. Every slot is a wrapper that journals the call, asks the fault
// plan, and only then hands the call to the host's service: a failed call changes nothing.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "Simulator.hpp"

namespace hostsim {

namespace {

// Kept apart from the number overload, so a bool reads "true" or "false" rather than "1" or "0".
// The exact non-template match wins.
std::string Describe(bool value)
{
    return value ? "true" : "false";
}

// Any other number goes through std::to_string, so a double shows six decimals: 0.5 becomes
// "0.500000". The enable_if keeps pointers and records out of this overload.
template <typename Number, typename = std::enable_if_t<std::is_arithmetic_v<Number>>>
std::string Describe(Number value)
{
    return std::to_string(value);
}

// Text is put in quotes, so an empty string (shown as "") and a null pointer (shown as null) stay
// apart in the journal.
std::string Describe(const char* text)
{
    return text == nullptr ? "null" : "\"" + std::string(text) + "\"";
}

// A UniString is shown through its UTF-8 form, quoted the same way as char text.
std::string Describe(const GS::UniString& text)
{
    return "\"" + text.ToUtf8() + "\"";
}

// Without the extra unnamed template parameter, this would be the same template as the number
// overload and clash with it. An enumeration shows its underlying number.
template <typename Enumeration, typename = std::enable_if_t<std::is_enum_v<Enumeration>>, typename = void>
std::string Describe(Enumeration value)
{
    return std::to_string(static_cast<Int64>(value));
}

#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
// Where the index is a class, it is shown by its Int32 value, the same text a plain index gives.
std::string Describe(const API_AttributeIndex& index)
{
    return std::to_string(index.ToInt32());
}
#endif

// A GUID is shown in the text form the GS GUID type gives it.
std::string Describe(const API_Guid& guid)
{
    return APIGuid2GSGuid(guid).ToUniString().ToUtf8();
}

// A list is shown by its length: what the host reads of it is the caller's business.
template <typename Element>
std::string Describe(const GS::Array<Element>& list)
{
    // For example, a list of three entries shows as "[3]", whatever the entries are.
    return "[" + std::to_string(list.GetSize()) + "]";
}

// Records are shown by what names them.
std::string Describe(const API_ClassificationSystem& system)
{
    return Describe(system.name);
}

std::string Describe(const API_ClassificationItem& item)
{
    return Describe(item.id);
}

std::string Describe(const API_PropertyGroup& group)
{
    return Describe(group.name);
}

std::string Describe(const API_PropertyDefinition& definition)
{
    return Describe(definition.name);
}

// Gives the plain number whichever form API_AttributeIndex takes in this host, so the code below
// needs no condition of its own.
Int32 IndexValue(API_AttributeIndex index)
{
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    return index.ToInt32();
#else
    return index;
#endif
}

// An attribute head by its type number and what names it: the index, or else the name.
std::string DescribeHead(Int32 type, Int32 index, std::string_view name)
{
    // The index wins over the name. A head of type 5 with index 3 shows as 5:#3; with index 0 and
    // the name Wall, it shows as 5:"Wall".
    return std::to_string(type) + ":" + (index != 0 ? "#" + std::to_string(index) : "\"" + std::string(name) + "\"");
}

std::string_view NameOf(const API_Attr_Head& head)
{
    // The view is bounded by the field's size, so a name that fills the field without a
    // terminating zero is still read. The view points into the head itself.
    return std::string_view(head.name, strnlen(head.name, sizeof head.name));
}

// A list of attribute indexes is shown with its indexes, in order: they name what the host acts on.
[[maybe_unused]] std::string Describe(const GS::Array<API_AttributeIndex>& indexes)
{
    // For example, indexes 2 and 7 show as "[#2, #7]", and an empty list as "[]".
    std::string text;
    for (const API_AttributeIndex& index : indexes)
        text += (text.empty() ? "#" : ", #") + std::to_string(IndexValue(index));
    return "[" + text + "]";
}

[[maybe_unused]] std::string Describe(const API_AttributeFolder& folder)
{
    // Each name is prefixed by a slash: the names A and B give "/A/B". A folder with no names is
    // the root and shows as "/".
    std::string path;
    for (const GS::UniString& name : folder.path)
        path += "/" + name.ToUtf8();
    return path.empty() ? "/" : path;
}

// What the host fills in is shown as what it is.
[[maybe_unused]] std::string Describe(const API_AttributeFolderContent&)
{
    return "content";
}

[[maybe_unused]] std::string Describe(const IO::Location& location)
{
    // A location is shown as its quoted display text.
    return Describe(location.ToDisplayText());
}

HOST_IF_PRESENT(
    27, 27, std::string Describe(const API_Pen& pen) { return std::to_string(pen.index); })

// An element is shown by its GUID.
std::string Describe(const API_Elem_Head& head)
{
    // An element head goes through the GUID overload, so the journal shows the same text for the
    // head as for its GUID.
    return Describe(head.guid);
}

// An element type by its type and variation numbers.
[[maybe_unused]] std::string Describe(const API_ElemType& type)
{
    return std::to_string(static_cast<Int32>(type.typeID)) + ":" + std::to_string(type.variationID);
}

// A callback is shown as a pointer (it would otherwise turn into a bool).
std::string Describe(ShapePrimsProc* proc)
{
    return proc == nullptr ? "null" : "ptr";
}

// A text buffer the host fills is not read: shown as a pointer.
std::string Describe(char* buffer)
{
    // An exact match for char*, so it is chosen over the const char* overload, which would print
    // the buffer's unfilled contents as text.
    return buffer == nullptr ? "null" : "ptr";
}

std::string Describe(const APICommand& command)
{
    // Tested through the command's conversion to bool, so only whether it holds something is
    // shown.
    return command ? "command" : "null";
}

// A pointer to a number is shown by the value it points at: that is what the host reads.
[[maybe_unused]] std::string Describe(const Int32* value)
{
    // For example, a pointer to 5 shows as "&5". As a non-template, it is chosen over the pointer
    // template below for both const and non-const Int32 pointers.
    return value == nullptr ? "null" : "&" + std::to_string(*value);
}

template <typename Pointee>
std::string Describe(const Pointee* pointer)
{
    // Every other object pointer shows only whether it is null. What it points at is never read.
    return pointer == nullptr ? "null" : "ptr";
}

// A callback is shown as a pointer.
template <typename Result, typename... Parameters>
std::string Describe(Result (*proc)(Parameters...))
{
    // A function pointer cannot bind to the object-pointer template above, so without this
    // overload it would take the bool one.
    return proc == nullptr ? "null" : "ptr";
}

// A number as short as it can be written ("0.5", "1").
std::string ShortNumber(double value)
{
    char text[32];
    // %g drops trailing zeros and uses six significant digits, so 0.5 gives "0.5" and 1.0 gives
    // "1". The 32 characters hold anything it prints for a double.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

[[maybe_unused]] std::string Describe(const API_RGBAColor& colour)
{
    // For example, opaque red shows as "rgba(1,0,0,1)".
    return "rgba(" + ShortNumber(colour.f_red) + "," + ShortNumber(colour.f_green) + "," + ShortNumber(colour.f_blue) +
           "," + ShortNumber(colour.f_alpha) + ")";
}

template <typename Value>
std::string Describe(const GS::Optional<Value>& optional)
{
    // An empty optional shows "none"; a filled one shows its value through the overload that
    // matches it.
    return optional.HasValue() ? Describe(optional.Get()) : "none";
}

// A table is shown by its size, as a list.
template <typename Key, typename Value>
std::string Describe(const GS::HashTable<Key, Value>& table)
{
    return "[" + std::to_string(table.GetSize()) + "]";
}

[[maybe_unused]] std::string Describe(const API_AttributePickerParams& params)
{
    return std::to_string(static_cast<Int32>(params.attributeType)) + ":#" +
           std::to_string(IndexValue(params.initialAttributeIndex));
}

// What the host is to fill: shown by whether it already owns something.
template <typename Type>
std::string Describe(const GS::Owner<Type>& owner)
{
    // Compared with null, so the journal shows whether the owner already held an object before the
    // host was asked to fill it.
    return owner == nullptr ? "empty" : "owns";
}

// The settings record by the element type and variation it is opened on, and its text.
[[maybe_unused]] std::string Describe(const API_ObjectSettingsPars* pars)
{
    if (pars == nullptr)
        return "null";
    // For example, type 3, variation 0 and the text door show as 3:0 "door". The text is bounded
    // by the field's size, like the other fixed fields.
    return std::to_string(static_cast<Int32>(pars->element.header.typeID)) + ":" +
           std::to_string(pars->element.header.variationID) + " " +
           Describe(std::string(pars->text, strnlen(pars->text, sizeof pars->text)).c_str());
}

// A tool by its element type and variation.
[[maybe_unused]] std::string Describe(const API_ToolBoxItem* item)
{
    return item == nullptr ? "null"
                           : std::to_string(static_cast<Int32>(item->typeID)) + ":" + std::to_string(item->variationID);
}

// Function-code calls hand every parameter over as an untyped pointer; the code says what the host
// reads from it. Where that is a record or number shown above, the journal shows it so; the
// other parameters stay "ptr" or "null". Empty: nothing of its own for this parameter.
[[maybe_unused]] std::string DescribeCodeParameter(Int32 code, std::size_t parameter, void* par)
{
    // The lambda compares the code with the four-character code made from a literal. The array
    // type accepts exactly four letters plus the terminating zero.
    const auto is = [code](const char(&name)[5]) { return code == HostFourCharCode(name); };
    // Parameters are counted from 1 after the code, so parameter 1 is the first untyped pointer.
    if (parameter == 1 && is("OBJS"))
        return Describe(static_cast<const API_ObjectSettingsPars*>(par));
    if (parameter == 1 && (is("GTBX") || is("STBX") || is("SETD")))
        return Describe(static_cast<const API_ToolBoxItem*>(par));
    // The highlight table and its option are read only when present. A null answers empty text
    // here and keeps the generic "null".
    if (parameter == 1 && is("HGEL") && par != nullptr)
        return Describe(*static_cast<const GS::HashTable<API_Guid, API_RGBAColor>*>(par));
    // For example, an option holding true shows as "&true", and an empty one as "&none".
    if (parameter == 2 && is("HGEL") && par != nullptr)
        return "&" + Describe(*static_cast<const GS::Optional<bool>*>(par));
    // An identifier handed over by the address of a copy.
    if (parameter == 2 && (is("INFI") || is("SNFI")))
        return Describe(static_cast<const Int32*>(par));
    // An identifier's value in place of a pointer.
    if (parameter == 2 && (is("GREN") || is("CREN")))
        return std::to_string(reinterpret_cast<std::intptr_t>(par));
    // Empty text tells DescribeAll to keep the generic text it already has for this parameter.
    return std::string();
}

// Whether a call is a function-code call: a code, then untyped pointers only.
template <typename Tuple>
struct IsFunctionCodeCall : std::false_type {
};
// Matches the tuple that forward_as_tuple makes of an Int32 code followed by at least three void*
// arguments. With fewer pointers, or any typed one, the call is described as an ordinary call.
template <typename... Pars>
struct IsFunctionCodeCall<std::tuple<Int32&, Pars&...>>
    : std::bool_constant<(sizeof...(Pars) >= 3) && (std::is_same_v<Pars, void*> && ...)> {
};

template <typename Tuple>
std::vector<std::string> DescribeAll(const Tuple& arguments)
{
    // Each argument is first described by its static type, so every untyped pointer starts as
    // "ptr" or "null".
    std::vector<std::string> texts =
        std::apply([](const auto&... each) { return std::vector<std::string>{Describe(each)...}; }, arguments);
    if constexpr (IsFunctionCodeCall<Tuple>::value) {
        // For code calls, the code decides what each void* is. texts[0] is the code, so parameter
        // i+1 lands at texts[i+1], and an empty answer keeps the generic text.
        std::apply(
            [&texts](Int32 code, auto*... pars) {
                void* const each[] = {pars...};
                for (std::size_t i = 0; i < sizeof...(pars); ++i) {
                    std::string text = DescribeCodeParameter(code, i + 1, each[i]);
                    if (!text.empty())
                        texts[i + 1] = std::move(text);
                }
            },
            arguments);
    }
    return texts;
}

// A dispose call releases what it was given whatever it answers: a planned fault changes what the
// caller is told, not what the host holds, so a leak check under a fault shows the caller's leaks only.
bool ReleasesUnderFault(const char* name)
{
    // A prefix match: every function whose name starts with ACAPI_Dispose counts, such as
    // ACAPI_DisposeAddParHdl and ACAPI_DisposeAttrDefsHdls.
    return std::strncmp(name, "ACAPI_Dispose", std::strlen("ACAPI_Dispose")) == 0;
}

// What the journal keeps of an argument, copied at the call and shown by Describe only when the
// journal is read. The arguments that a large import passes on every call are kept as values;
// any other is described at once, into text the journal holds: what a pointer points at may be
// gone by the time the journal is read.
struct KeptText {
    // Points into text the journal keeps, so it lives as long as the journal's storage, not as
    // long as the argument it was made from.
    std::string_view text;
};

std::string Describe(const KeptText& kept)
{
    return std::string(kept.text);
}

// An attribute head by its type number and what names it; an attribute by its head; a property
// by its definition.
struct KeptHead {
    Int32 type = 0;
    Int32 index = 0;
    std::string_view name;  // only when no index names the attribute
};

std::string Describe(const KeptHead& head)
{
    return DescribeHead(head.type, head.index, head.name);
}

struct KeptAttribute {
    // Null by default, so a default-constructed value stands for a null attribute pointer.
    bool isNull = true;
    KeptHead head;
};

std::string Describe(const KeptAttribute& attribute)
{
    return attribute.isNull ? "null" : Describe(attribute.head);
}

KeptHead KeepHead(const API_Attr_Head& head)
{
    // The name is copied into the journal only when the index is 0. A nonzero index is all
    // DescribeHead shows, so the name would go unused.
    KeptHead kept;
    kept.type = static_cast<Int32>(head.typeID);
    kept.index = IndexValue(head.index);
    if (kept.index == 0)
        kept.name = host::TheJournal().KeepText(NameOf(head));
    return kept;
}

template <typename Argument>
auto Keep(const Argument& argument)
{
    // Chooses at compile time what to keep. The branches return different types, so the return
    // type is deduced, and numbers, enums and GUIDs are kept by value.
    if constexpr (std::is_arithmetic_v<Argument> || std::is_enum_v<Argument> || std::is_same_v<Argument, API_Guid>)
        return argument;
    else if constexpr (std::is_same_v<Argument, API_Property>)
        return argument.definition.guid;
    else if constexpr (std::is_same_v<Argument, API_Attr_Head>)
        return KeepHead(argument);
    else if constexpr (std::is_same_v<Argument, API_Attribute*>)
        return argument == nullptr ? KeptAttribute{} : KeptAttribute{false, KeepHead(argument->header)};
    else
        return KeptText{host::TheJournal().KeepText(Describe(argument))};
}

template <typename Kept>
std::vector<std::string> DescribeKept(const void* values)
{
    // Rebuilds the texts from the stored tuple when the journal is read. This function's address
    // is stored beside the values, so the journal can describe them without knowing their type.
    return std::apply([](const auto&... each) { return std::vector<std::string>{Describe(each)...}; },
                      *static_cast<const Kept*>(values));
}

// Places the kept values in the journal's room; the journal never destroys them.
template <typename Kept>
host::Journal::KeptArguments PlaceKept(Kept&& kept)
{
    using Values = std::decay_t<Kept>;
    // The journal never runs destructors, so only trivially destructible values may be placed, and
    // its room is aligned at most to max_align_t.
    static_assert(std::is_trivially_destructible_v<Values> && alignof(Values) <= alignof(std::max_align_t));
    void* room = host::TheJournal().Keep(sizeof(Values), alignof(Values));
    // Placement new builds the values in the journal's room. The pair answered is the values'
    // address together with the DescribeKept that knows their type.
    return {new (room) Values(std::forward<Kept>(kept)), &DescribeKept<Values>};
}

template <typename Tuple>
host::Journal::KeptArguments KeepAll(const Tuple& arguments)
{
    if constexpr (IsFunctionCodeCall<Tuple>::value) {
        // What an untyped parameter is depends on the code: described at once.
        const std::vector<std::string> texts = DescribeAll(arguments);
        // One kept text per argument, the code included, in the order DescribeAll answered them.
        std::array<KeptText, std::tuple_size_v<Tuple>> kept;
        for (std::size_t i = 0; i < kept.size(); ++i)
            kept[i].text = host::TheJournal().KeepText(texts[i]);
        return PlaceKept(kept);
    } else {
        // Ordinary calls keep a tuple of Keep results, one per argument, in argument order.
        return PlaceKept(std::apply([](const auto&... each) { return std::make_tuple(Keep(each)...); }, arguments));
    }
}

// Every wrapper goes through here. name is the function name the wrapper macro turns into text,
// and the fault plan and the journal both go by it.
template <typename Service, typename Tuple>
GSErrCode Serve(const char* name, Service service, const Tuple& arguments)
{
    // Time spent from here until the scope ends counts to the host's side, the service's work
    // included.
    const host::TimeSplit::Scope hostSide(host::TimeSplit::Side::Host);
    host::Journal& journal = host::TheJournal();
    // The arguments are kept before the fault plan is asked, so even a faulted or throwing call is
    // journaled with its arguments.
    const host::Journal::KeptArguments kept = KeepAll(arguments);
    std::optional<host::Fault> fault;
    try {
        // If the plan throws, the call is journaled as faulted with APIERR_GENERAL. A dispose call
        // still releases what it was given, and the exception goes on to the caller.
        fault = host::TheFaultPlan().CheckLiteral(name);
    } catch (...) {
        journal.AddCall(name, kept, true, APIERR_GENERAL);
        if (ReleasesUnderFault(name))
            service();
        throw;
    }
    // A planned fault is journaled with its code, and the service runs only for dispose calls, so
    // any other faulted call leaves the host's state as it was.
    if (fault) {
        journal.AddCall(name, kept, true, fault->code);
        if (ReleasesUnderFault(name))
            service();
        return fault->code;
    }
    // The entry is added with NoError before the service runs, and takes the real result at its
    // position once the service returns.
    const std::size_t position = journal.AddCall(name, kept, false, NoError);
    const GSErrCode result = service();
    journal.SetResult(position, result);
    return result;
}

// ---- The services, one per host function of this version ----

Host& TheHost()
{
    // Each service works on whichever host Host::Current answers when the call is made.
    return Host::Current();
}

// Where a call exists under two names, one per range of host versions, both wrappers reach the
// same host method, as these two menu services do.
HOST_IF_PRESENT(
    23, 26,
    GSErrCode Service_ACAPI_Register_Menu(short menuList, short promptList, APIMenuCodeID position, GSFlags flags) {
        return TheHost().RegisterMenu(menuList, promptList, position, flags);
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_MenuItem_RegisterMenu(short menuList, short promptList, APIMenuCodeID position,
                                                  GSFlags flags) {
        return TheHost().RegisterMenu(menuList, promptList, position, flags);
    })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_Install_MenuHandler(short menuList, APIMenuCommandProc* handler) {
        return TheHost().InstallMenuHandler(menuList, handler);
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_MenuItem_InstallMenuHandler(short menuList, APIMenuCommandProc* handler) {
        return TheHost().InstallMenuHandler(menuList, handler);
    })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_Environment(API_EnvironmentID code, void* par1, void* par2, void* par3) {
        // The environment call is served by code. par1 to par3 are cast to what each code takes,
        // and any other code answers that it is not supported.
        if (code == APIEnv_GetSpecFolderID)
            return TheHost().GetSpecialFolder(static_cast<API_SpecFolderID*>(par1), static_cast<IO::Location*>(par2));
        if (code == APIEnv_GetLibrariesID)
            return TheHost().GetLibraries(static_cast<GS::Array<API_LibraryInfo>*>(par1), static_cast<Int32*>(par2));
        // Copying files takes all three parameters, the third as a pointer to the overwrite flag.
        // Host 27's direct call passes the addresses of its own arguments.
        if (code == APIEnv_CopyFilesIntoLibraryID)
            return TheHost().CopyFilesIntoLibrary(static_cast<const IO::Location*>(par1),
                                                  static_cast<const GS::Array<IO::Location>*>(par2),
                                                  static_cast<const bool*>(par3));
        if (code == APIEnv_GetToolBoxModeID)
            return TheHost().GetToolBoxMode(static_cast<API_ToolBoxItem*>(par1));
        if (code == APIEnv_SetToolBoxModeID)
            return TheHost().SetToolBoxMode(static_cast<const API_ToolBoxItem*>(par1));
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_ProjectSettings_GetSpecFolder(API_SpecFolderID* folder, IO::Location* location) {
        return TheHost().GetSpecialFolder(folder, location);
    })
// ---- Tool defaults (Dialogs.cpp) ----

GSErrCode Service_ACAPI_Element_GetDefaults(API_Element* element, API_ElementMemo* memo)
{
    return TheHost().GetElementDefaults(element, memo);
}

GSErrCode Service_ACAPI_Element_ChangeDefaults(API_Element* element, API_ElementMemo* memo, const API_Element* mask)
{
    return TheHost().ChangeElementDefaults(element, memo, mask);
}

// ---- Dialogs, user input, menu items, toolbox, 3D window, rendering, structure display ----
// The object settings dialog, the toolbox and parameter handles are the host's (Dialogs.cpp); the
// rest is not modelled: every call answers that the host does not support it.

HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_Interface(API_InterfaceID code, void* par1, void*, void*, void*, void*) {
        // Of the interface codes, only the object settings dialog is served, with par1 as its
        // record. The remaining parameters are ignored.
        if (code == APIIo_ObjectSettingsID)
            return TheHost().OpenObjectSettings(static_cast<API_ObjectSettingsPars*>(par1));
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    26, 26, GSErrCode Service_ACAPI_Interface_ClearElementHighlight() { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    26, 26,
    GSErrCode Service_ACAPI_Interface_SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>&,
                                                          const GS::Optional<bool>&,
                                                          const GS::Optional<API_RGBAColor>&) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    26, 26,
    GSErrCode Service_ACAPI_Interface_CreateAttributePicker(const API_AttributePickerParams&,
                                                            GS::Owner<API_AttributePicker>&) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Dialog_ObjectSettings(API_ObjectSettingsPars* pars) {
        // The same dialog under its grouped name reaches the same host method as the interface
        // code above.
        return TheHost().OpenObjectSettings(pars);
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_Toolbox_GetToolBoxMode(API_ToolBoxItem* item) { return TheHost().GetToolBoxMode(item); })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_Toolbox_SetToolBoxMode(API_ToolBoxItem* item) { return TheHost().SetToolBoxMode(item); })

GSErrCode Service_ACAPI_DisposeAddParHdl(API_AddParType*** addPars)
{
    // A dispose call runs even under a planned fault (see ReleasesUnderFault), so the handle is
    // freed even when the caller is told the call failed.
    return TheHost().DisposeParameterHandle(addPars);
}

HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_Dialog_SettingsDialog(API_ToolBoxItem*, const API_Guid*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_UserInput_ClearElementHighlight() { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_UserInput_SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>&,
                                                          const GS::Optional<bool>&,
                                                          const GS::Optional<API_RGBAColor>&) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_UserInput_GetPoint(API_GetPointType*, RubberLineInfoProc*, Get3DComponentProc*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_UserInput_GetLine(API_GetLineType*, RubberLineInfoProc*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_UserInput_GetArc(API_GetArcType*, RubberLineInfoProc*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_UserInput_GetPoly(API_GetPolyType*, API_RubberPolyCallbacks*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_UserInput_CancelUserInput() { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_UserInput_DrawRubberLine(API_RubberLineType*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_UserInput_DrawRubberArc(API_RubberArcType*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_MenuItem_GetMenuItemText(const API_MenuItemRef*, char*, GS::UniString*) {
        // The menu text calls take a char buffer. The journal shows it as ptr or null through the
        // char* overload and never reads it.
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_MenuItem_SetMenuItemText(const API_MenuItemRef*, char*, GS::UniString*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_MenuItem_AddMenuItemText(const API_MenuItemRef*, char*, GS::UniString*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_MenuItem_GetMenuItemFlags(const API_MenuItemRef*, GSFlags*, GS::UniString*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_MenuItem_SetMenuItemFlags(const API_MenuItemRef*, GSFlags*, GS::UniString*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_UserInput_InitNeigFilter(API_NeigFilter*, API_InitNeigFilterID) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_UserInput_SetNeigFilter(API_NeigFilter*, API_NeigID) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Dialog_SetUserControlCallback(API_UCCallbackType*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_Dialog_CreateAttributePicker(const API_AttributePickerParams&,
                                                         GS::Owner<API_AttributePicker>&) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_View_Get3DWindowSets(API_3DWindowInfo*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_View_Change3DWindowSets(API_3DWindowInfo*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_View_Get3DStyle(API_3DStyle*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_View_Change3DStyle(API_3DStyle*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_View_Get3DProjectionSets(API_3DProjectionInfo*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_View_Change3DProjectionSets(API_3DProjectionInfo*, void*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Rendering_GetRenderingSets(void*, API_RendSetTypeID, const GS::UniString*) {
        // The first parameter is untyped, but with no Int32 code in front this is not a code call,
        // so the journal shows only whether it is null.
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_Rendering_ChangeRenderingSets(void*, API_RendSetTypeID) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_Navigator_GetStructureDisplay(API_UIStructureDisplay*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_Navigator_ChangeStructureDisplay(API_UIStructureDisplay*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_AddOnIdentification_Application(API_ServerApplicationInfo*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26,
    GSErrCode Service_ACAPI_GetPreferences_Platform(Int32*, Int32*, void*, UInt16*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_Preferences_Platform(Int32*, Int32*, void*, UInt16*) { return APIERR_NOTSUPPORTED; })

GSErrCode Service_ACAPI_CallUndoableCommand(const GS::UniString& name, const APICommand& command)
{
    // The command is journaled only by whether it holds something.
    return TheHost().CallUndoableCommand(name, command);
}

GSErrCode Service_ACAPI_WriteReport(const char* format, Int32 withDialog, va_list arguments)
{
    // The va_list is passed on as it is. The journal keeps only the fixed arguments, which are all
    // the variadic wrapper puts in its tuple.
    return TheHost().WriteReport(format, withDialog, arguments);
}

GSErrCode Service_ACAPI_KeepInMemory(bool keep)
{
    return TheHost().KeepInMemory(keep);
}

// ---- Elements, 3D, sights, library parts and libraries ----
// Not modelled, apart from the library-part search by unique identifier and the parameter query:
// every other call answers that the host does not support it.

HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_Database(API_DatabaseID, void*, void*, void*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_ProjectSetting_GetOffset(API_Coord*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26,
    GSErrCode Service_ACAPI_Element_Get3DInfo(const API_Elem_Head&, API_ElemInfo3D*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_ModelAccess_Get3DInfo(const API_Elem_Head&, API_ElemInfo3D*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_3D_GetNum(API_3DTypeID, Int32*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_ModelAccess_GetNum(API_3DTypeID, Int32*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_3D_GetComponent(API_Component3D*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_ModelAccess_GetComponent(API_Component3D*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_3D_CreateSight(void**) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Sight_CreateSight(void**) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_3D_DeleteSight(void*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Sight_DeleteSight(void*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_3D_SelectSight(void*, void**) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Sight_SelectSight(void*, void**) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_3D_GetCurrentWindowSight(void**) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Sight_GetCurrentWindowSight(void**) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Sight_Switch3DSight(API_3DSightID) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 27, GSErrCode Service_ACAPI_Element_GetUserData(const API_Elem_Head*, API_UserData*, UInt32) {
        // One range covers hosts 23 to 27 under the same name, so a single wrapper serves every
        // version.
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    23, 27, GSErrCode Service_ACAPI_Element_SetUserData(const API_Elem_Head*, const API_UserData*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_Element_DeleteUserData(API_Elem_Head*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_UserData_DeleteUserData(API_Elem_Head*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_Polygon_TriangulatePoly(API_ElementMemo*, API_Coord***) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26,
    GSErrCode Service_ACAPI_Element_ShapePrims(const API_Elem_Head&, ShapePrimsProc*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_DrawingPrimitive_ShapePrims(const API_Elem_Head&, ShapePrimsProc*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    26, 26, GSErrCode Service_ACAPI_Goodies_NeigIDToElemType(API_NeigID, API_ElemType*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Element_NeigIDToElemType(API_NeigID, API_ElemType*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    26, 26, GSErrCode Service_ACAPI_Goodies_GetElemTypeName(const API_ElemType& type, GS::UniString& name) {
        // Only the record's typeID is used, so its variation plays no part in the name.
        return TheHost().GetElemTypeName(type.typeID, &name);
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Element_GetElemTypeName(const API_ElemType& type, GS::UniString& name) {
        return TheHost().GetElemTypeName(type.typeID, &name);
    })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_Element_Tool(const GS::Array<API_Guid>&, API_ToolCmdID, void*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Grouping_Tool(const GS::Array<API_Guid>&, API_ToolCmdID, void*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_LibraryManagement_RunGDLParScript(API_Elem_Head*, UInt32) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Element_SearchElementByCoord(const API_ElemSearchPars*, API_Guid*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    23, 26,
    GSErrCode Service_ACAPI_LibPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum,
                                              API_AddParType*** addPars) {
        // Both names reach GetLibraryPartParameters, which answers A and B for any part index
        // within the project.
        return TheHost().GetLibraryPartParameters(libInd, a, b, addParNum, addPars);
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_LibraryPart_GetParams(Int32 libInd, double* a, double* b, Int32* addParNum,
                                                  API_AddParType*** addPars) {
        return TheHost().GetLibraryPartParameters(libInd, a, b, addParNum, addPars);
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_OpenParameters(API_ParamOwnerType*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_CloseParameters() { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_GetActParameters(API_GetParamsType*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_LibPart_GetSectionList(Int32, Int32*, API_LibPartSection***) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_GetSectionList(Int32, Int32*, API_LibPartSection***) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    23, 26,
    GSErrCode Service_ACAPI_LibPart_GetSection(Int32, API_LibPartSection*, GSHandle*, GS::UniString*,
                                               const GS::UniString*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_LibraryPart_GetSection(Int32, API_LibPartSection*, GSHandle*, GS::UniString*,
                                                   const GS::UniString*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_LibPart_NewSection(const API_LibPartSection*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_NewSection(const API_LibPartSection*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_LibPart_EndSection() { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_EndSection() { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_LibPart_AddSection(const API_LibPartSection*, GSHandle, GS::UniString*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_AddSection(const API_LibPartSection*, GSHandle, GS::UniString*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_LibPart_WriteSection(Int32, GSPtr) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_WriteSection(Int32, GSPtr) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26,
    GSErrCode Service_ACAPI_LibPart_UpdateSection(Int32, const API_LibPartSection*, GSHandle, GS::UniString*,
                                                  GS::UniString*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_LibraryPart_UpdateSection(Int32, const API_LibPartSection*, GSHandle, GS::UniString*,
                                                      GS::UniString*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26,
    GSErrCode Service_ACAPI_LibPart_GetSect_ParamDef(const API_LibPart*, API_AddParType**, double*, double*, GSHandle,
                                                     GSHandle*, GS::UniString*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_LibraryPart_GetSect_ParamDef(const API_LibPart*, API_AddParType**, double*, double*,
                                                         GSHandle, GSHandle*,
                                                         GS::UniString*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26,
    GSErrCode Service_ACAPI_LibPart_SetDetails_ParamDef(const API_LibPart*, GSHandle, const API_LibPartDetails*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_LibraryPart_SetDetails_ParamDef(const API_LibPart*, GSHandle, const API_LibPartDetails*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_LibraryPart_CompareLibPartUnIds(const char*, const char*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryManagement_OverwriteLibPart(bool) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_LibPart_Create(const API_LibPart*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_Create(const API_LibPart*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_LibPart_Save(API_LibPart*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_Save(API_LibPart*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_Register_BuiltInLibrary() { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_AddOnIntegration_RegisterBuiltInLibrary() { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_GetBuiltInLibpartUnId(short, char*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_LibPart_Search(API_LibPart* libPart, bool, bool) {
        // The two flags are ignored: the search looks only at the unique identifier.
        return TheHost().SearchLibraryPart(libPart);
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_Search(API_LibPart* libPart, bool, bool) {
        return TheHost().SearchLibraryPart(libPart);
    })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_LibPart_Get(API_LibPart*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_Get(API_LibPart*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_LibPart_GetNum(Int32*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_GetNum(Int32*) { return APIERR_NOTSUPPORTED; })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryManagement_SetLibraries(const GS::Array<API_LibraryInfo>*) {
        return APIERR_NOTSUPPORTED;
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryManagement_AddLibraries(const IO::Location*) { return APIERR_NOTSUPPORTED; })

// ---- Classification and properties ----

GSErrCode Service_ACAPI_Classification_GetClassificationSystems(GS::Array<API_ClassificationSystem>& systems)
{
    // A list argument is kept as its length at the time of the call, so a list the host has yet to
    // fill shows as "[0]".
    return TheHost().GetClassificationSystems(systems);
}

GSErrCode Service_ACAPI_Classification_CreateClassificationSystem(API_ClassificationSystem& system)
{
    return TheHost().CreateClassificationSystem(system);
}

GSErrCode Service_ACAPI_Classification_GetClassificationSystemRootItems(const API_Guid& systemGuid,
                                                                        GS::Array<API_ClassificationItem>& items)
{
    return TheHost().GetClassificationSystemRootItems(systemGuid, items);
}

GSErrCode Service_ACAPI_Classification_CreateClassificationItem(API_ClassificationItem& item,
                                                                const API_Guid& systemGuid, const API_Guid& parentGuid,
                                                                const API_Guid& nextItemGuid)
{
    // The three GUIDs are kept as values and turned into text only when the journal is read.
    return TheHost().CreateClassificationItem(item, systemGuid, parentGuid, nextItemGuid);
}

GSErrCode Service_ACAPI_Property_GetPropertyGroups(GS::Array<API_PropertyGroup>& groups)
{
    return TheHost().GetPropertyGroups(groups);
}

GSErrCode Service_ACAPI_Property_GetPropertyGroup(API_PropertyGroup& group)
{
    return TheHost().GetPropertyGroup(group);
}

GSErrCode Service_ACAPI_Property_CreatePropertyGroup(API_PropertyGroup& group)
{
    return TheHost().CreatePropertyGroup(group);
}

GSErrCode Service_ACAPI_Property_GetPropertyDefinitions(const API_Guid& groupGuid,
                                                        GS::Array<API_PropertyDefinition>& definitions)
{
    return TheHost().GetPropertyDefinitions(groupGuid, definitions);
}

GSErrCode Service_ACAPI_Property_CreatePropertyDefinition(API_PropertyDefinition& definition)
{
    return TheHost().CreatePropertyDefinition(definition);
}

GSErrCode Service_ACAPI_Property_ChangePropertyDefinition(const API_PropertyDefinition& definition)
{
    return TheHost().ChangePropertyDefinition(definition);
}

GSErrCode Service_ACAPI_Property_Import(const GS::UniString& propertyXml,
                                        API_PropertyDefinitionNameConflictResolutionPolicy policy)
{
    // The XML text is described at once into the journal as quoted text, since Keep keeps only
    // numbers, enums and GUIDs as values.
    return TheHost().ImportProperties(propertyXml, policy);
}

// ---- Attributes, folders, libraries ----

GSErrCode Service_ACAPI_Attribute_Get(API_Attribute* attribute)
{
    // The attribute pointer is kept as its header only: its type with its index, or its name when
    // the index is 0.
    return TheHost().GetAttribute(attribute);
}

HOST_IF_PRESENT(
    23, 26, GSErrCode Service_ACAPI_Attribute_GetNum(API_AttrTypeID type, API_AttributeIndex* count) {
        // Hosts 23 to 26 count the attributes of a type; host 27 lists them instead.
        return TheHost().GetAttributeCount(type, count);
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_Attribute_GetAttributesByType(API_AttrTypeID type, GS::Array<API_Attribute>& attributes) {
        return TheHost().GetAttributesByType(type, attributes);
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Attribute_GetPenNum(UInt32& count) { return TheHost().GetPenCount(count); })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Attribute_GetPen(API_Pen& pen) { return TheHost().GetPen(pen); })

GSErrCode Service_ACAPI_Attribute_Create(API_Attribute* attribute, API_AttributeDef* defs)
{
    return TheHost().CreateAttribute(attribute, defs);
}

GSErrCode Service_ACAPI_Attribute_Modify(API_Attribute* attribute, API_AttributeDef* defs)
{
    return TheHost().ModifyAttribute(attribute, defs);
}

GSErrCode Service_ACAPI_Attribute_GetDef(API_AttrTypeID type, API_AttributeIndex index, API_AttributeDef* defs)
{
    return TheHost().GetAttributeDefinition(type, index, defs);
}

GSErrCode Service_ACAPI_Attribute_GetDefExt(API_AttrTypeID type, API_AttributeIndex index, API_AttributeDefExt* defs)
{
    return TheHost().GetAttributeDefinitionExt(type, index, defs);
}

GSErrCode Service_ACAPI_DisposeAttrDefsHdls(API_AttributeDef* defs)
{
    // The name starts with ACAPI_Dispose, so this call still releases the definitions' handles
    // under a planned fault.
    return TheHost().DisposeAttributeDefs(defs);
}

GSErrCode Service_ACAPI_Attribute_CreateExt(API_Attribute* attribute, API_AttributeDefExt* defs)
{
    return TheHost().CreateAttributeExt(attribute, defs);
}

GSErrCode Service_ACAPI_Attribute_ModifyExt(API_Attribute* attribute, API_AttributeDefExt* defs)
{
    return TheHost().ModifyAttributeExt(attribute, defs);
}

GSErrCode Service_ACAPI_DisposeAttrDefsHdlsExt(API_AttributeDefExt* defs)
{
    // The same prefix applies here, so the extended definitions are released under a planned fault
    // as well.
    return TheHost().DisposeAttributeDefsExt(defs);
}

GSErrCode Service_ACAPI_Attribute_AddClassificationItem(const API_Attr_Head& head, const API_Guid& itemGuid)
{
    // The head is kept as its type and index, or its name when the index is 0, and the item GUID
    // as a value.
    return TheHost().AddAttributeClassificationItem(head, itemGuid);
}

GSErrCode Service_ACAPI_Attribute_GetPropertyValue(const API_Attr_Head& head, const API_Guid& definitionGuid,
                                                   API_Property& property)
{
    // The property argument is journaled by its definition GUID only, taken when the call is made.
    return TheHost().GetAttributePropertyValue(head, definitionGuid, property);
}

GSErrCode Service_ACAPI_Attribute_SetProperty(const API_Attr_Head& head, const API_Property& property)
{
    return TheHost().SetAttributeProperty(head, property);
}

GSErrCode Service_ACAPI_Attribute_Delete(const API_Attr_Head& head)
{
    return TheHost().DeleteAttribute(head);
}

HOST_IF_PRESENT(
    23, 25, GSErrCode Service_ACAPI_Attribute_DeleteMore(const API_Attr_Head& head, GSPtr indexBlock) {
        // Before host 26, the indexes come in an untyped block. From 26 on, they come as an array,
        // which the journal shows index by index.
        return TheHost().DeleteAttributes(head, indexBlock);
    })
HOST_IF_PRESENT(
    26, 27,
    GSErrCode Service_ACAPI_Attribute_DeleteMore(API_AttrTypeID type, const GS::Array<API_AttributeIndex>& indexes) {
        return TheHost().DeleteAttributes(type, indexes);
    })

HOST_IF_PRESENT(
    26, 27,
    GSErrCode Service_ACAPI_Attribute_GetFolderContent(const API_AttributeFolder& folder,
                                                       API_AttributeFolderContent& content) {
        // The folder is shown by its path, and the content the host fills in simply as "content".
        return TheHost().GetAttributeFolderContent(folder, content);
    })
HOST_IF_PRESENT(
    26, 27, GSErrCode Service_ACAPI_Attribute_CreateFolder(API_AttributeFolder& folder) {
        return TheHost().CreateAttributeFolder(folder);
    })
HOST_IF_PRESENT(
    26, 27,
    GSErrCode Service_ACAPI_Attribute_Move(const GS::Array<API_AttributeFolder>& folders,
                                           const GS::Array<API_Guid>& attributeIds, const API_AttributeFolder& target) {
        // The folder list and the GUID list show as their lengths, the target folder as its path.
        return TheHost().MoveAttributes(folders, attributeIds, target);
    })
// Hosts 23 to 26 (those without grouped functions) serve small services by function code.
#if !HOST_HAS_GROUPED_FUNCTIONS
GSErrCode Service_ACAPI_Goodies(API_GoodiesID code, void* par1, void* par2, void*, void*)
{
    // These priority codes take par1 as the input and par2 as the output, as their const and
    // non-const casts show.
    if (code == APIAny_UI2ElemPriorityID)
        return TheHost().ConvertPriority(static_cast<const Int32*>(par1), static_cast<Int32*>(par2));
    if (code == APIAny_Elem2UIPriorityID)
        return TheHost().ConvertElementPriority(static_cast<const Int32*>(par1), static_cast<Int32*>(par2));
#if !HOST_HAS_ELEM_TYPE_RECORD
    // The type comes as the value of the first parameter itself.
    if (code == APIAny_GetElemTypeNameID)
        return TheHost().GetElemTypeName(static_cast<API_ElemTypeID>(reinterpret_cast<std::intptr_t>(par1)),
                                         static_cast<GS::UniString*>(par2));
#endif
    // Every other code answers that it is not supported, with nothing changed.
    return APIERR_NOTSUPPORTED;
}
#endif
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Element_Elem2UIPriority(Int32* elemPriority, Int32* uiPriority) {
        // The order of the parameters follows the call's name: element to UI takes the element
        // priority first.
        return TheHost().ConvertElementPriority(elemPriority, uiPriority);
    })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_Element_UI2ElemPriority(Int32* uiPriority, Int32* elemPriority) {
        return TheHost().ConvertPriority(uiPriority, elemPriority);
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_LibraryManagement_GetLibraries(GS::Array<API_LibraryInfo>* libraries,
                                                           Int32* embeddedLibraryIndex) {
        return TheHost().GetLibraries(libraries, embeddedLibraryIndex);
    })
HOST_IF_PRESENT(
    27, 27,
    GSErrCode Service_ACAPI_LibraryManagement_CopyFilesIntoLibrary(const IO::Location& folder,
                                                                   const GS::Array<IO::Location>& files,
                                                                   bool overwrite) {
        // Host 27 passes references and a plain flag. Their addresses reach the same method the
        // environment code uses.
        return TheHost().CopyFilesIntoLibrary(&folder, &files, &overwrite);
    })
HOST_IF_PRESENT(
    23, 26,
    GSErrCode Service_ACAPI_LibPart_Register(API_LibPart* libPart) { return TheHost().RegisterLibraryPart(libPart); })
HOST_IF_PRESENT(
    27, 27, GSErrCode Service_ACAPI_LibraryPart_Register(API_LibPart* libPart) {
        // Registering a library part reaches the same host method under both names.
        return TheHost().RegisterLibraryPart(libPart);
    })

// ---- The wrappers ----

#define HOST_FUNCTION(result, name, parameters, arguments, first, last)                            \
    HOST_IF_PRESENT(                                                                               \
        first, last, result Serve_##name parameters {                                              \
            return Serve(                                                                          \
                #name, [&] { return Service_##name arguments; }, std::forward_as_tuple arguments); \
        })
#define HOST_VARIADIC_FUNCTION(result, name, parameters, arguments, lastFixed, first, last)                           \
    HOST_IF_PRESENT(                                                                                                  \
        first, last, result Serve_##name(HOST_EXPAND parameters, va_list rest) {                                      \
            return Serve(                                                                                             \
                #name, [&] { return Service_##name(HOST_EXPAND arguments, rest); }, std::forward_as_tuple arguments); \
        })
#include "HostFunctions.def"
#undef HOST_FUNCTION
#undef HOST_VARIADIC_FUNCTION

HostFunctionTable MakeTable()
{
    // The same function list is expanded here a second time, into assignments, so each slot of
    // this version points at the wrapper built from the same entry.
    HostFunctionTable table;
#define HOST_FUNCTION(result, name, parameters, arguments, first, last) \
    HOST_IF_PRESENT(first, last, table.name = &Serve_##name;)
#define HOST_VARIADIC_FUNCTION(result, name, parameters, arguments, lastFixed, first, last) \
    HOST_IF_PRESENT(first, last, table.name = &Serve_##name;)
#include "HostFunctions.def"
#undef HOST_FUNCTION
#undef HOST_VARIADIC_FUNCTION
    return table;
}

}  // namespace

std::string Host::WhyNoFaultTarget(const std::string& name)
{
    // Class-library operations can always be fault targets, in any version.
    static const char* const operations[] = {
#define CLASS_LIBRARY_OPERATION(identifier, operation) operation,
#include "ClassLibraryOperations.def"
#undef CLASS_LIBRARY_OPERATION
    };
    // Empty text means the name can be targeted.
    for (const char* operation : operations)
        if (name == operation)
            return std::string();

    // Every host function with the versions that have it, present in this version or not.
    struct Function {
        const char* name;
        int first;
        int last;
    };
    // Expanded once more, this time with the version range of every function, including those this
    // version lacks.
    static const Function functions[] = {
#define HOST_FUNCTION(result, function, parameters, arguments, first, last) {#function, first, last},
#define HOST_VARIADIC_FUNCTION(result, function, parameters, arguments, lastFixed, first, last) \
    {#function, first, last},
#include "HostFunctions.def"
#undef HOST_FUNCTION
#undef HOST_VARIADIC_FUNCTION
    };
    // A function listed once per form is there when any of its forms is.
    int first = 0;
    int last = 0;
    // The forms are folded into one range. For example, a function listed for 23 to 25 and for 26
    // to 27 gives 23 to 27 in the message.
    for (const Function& function : functions) {
        if (name != function.name)
            continue;
        if (function.first <= HostVersion && HostVersion <= function.last)
            return std::string();
        first = first == 0 ? function.first : std::min(first, function.first);
        last = std::max(last, function.last);
    }
    // first stays 0 only when no entry had the name.
    if (first == 0)
        return "no host function or class-library operation is called " + name;
    const std::string versions = first == last
                                     ? "only host " + std::to_string(first) + " has it"
                                     : "hosts " + std::to_string(first) + " to " + std::to_string(last) + " have it";
    // For example, host 26 asked for a function only host 27 has answers: host 26 has no function
    // X (only host 27 has it).
    return "host " + std::to_string(HostVersion) + " has no function " + name + " (" + versions + ")";
}

const HostFunctionTable& Host::FunctionTable()
{
    // Built on first use; every later call answers the same table.
    static const HostFunctionTable table = MakeTable();
    return table;
}

}  // namespace hostsim
