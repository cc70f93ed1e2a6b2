/*
 * Forwards the host's interface services, covering menus, settings dialogs, highlighting,
 * interactive input, rubber drawing, menu item texts and flags, neighbour filters, user-control
 * callbacks and the attribute picker. The choice between the grouped functions of newer hosts and
 * the function-code entry of older ones is made at compile time. Each wrapper answers the host's
 * error code. The object settings overloads share one private path: the record is cleared and
 * typed, an optional text is checked against the field size and copied, and only then does the
 * dialog open. The overload that owns its record also releases the parameter handle the dialog
 * leaves behind.
 */
#include "generic/Interface.hpp"

#include <cstring>

#include "CH.hpp"
#include "generic/Element.hpp"

namespace ulbar::Interface {

namespace {

// The function-code call of hosts 23 to 26 with its leading parameters, the rest null.
#if !HOST_HAS_GROUPED_FUNCTIONS
GSErrCode Call(API_InterfaceID code, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr)
{
    // The last two slots are always null here; no caller in this file needs more than three.
    return ACAPI_Interface(code, par1, par2, par3, nullptr, nullptr);
}

// A callback handed over in a parameter place.
template <typename Proc>
void* AsParameter(Proc* proc)
{
    // The function pointer is cast to an untyped pointer so it fits a data slot of the
    // function-code call.
    return reinterpret_cast<void*>(proc);
}
#endif

// The settings dialog's text field holds 255 bytes and a NUL.
constexpr std::size_t subtypeIDRoom = sizeof(API_ObjectSettingsPars::text);

// Every ShowObjectSettings overload reaches the host through this one function.
GSErrCode OpenObjectSettings(API_ObjectSettingsPars* objectSettingsPars)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Dialog_ObjectSettings(objectSettingsPars);
#else
    return Call(APIIo_ObjectSettingsID, objectSettingsPars);
#endif
}

// Zeroing first means nothing from an earlier use of the record reaches the dialog, and the type
// is set afterwards so the clearing cannot wipe it.
void ClearAndType(API_ObjectSettingsPars& objectSettingsPars, API_ElemTypeID typeID)
{
    std::memset(static_cast<void*>(&objectSettingsPars), 0, sizeof objectSettingsPars);
    SetTypeId(objectSettingsPars, typeID);
}

}  // namespace

GSErrCode RegisterMenu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_MenuItem_RegisterMenu(menuStrResID, promptStrResID, menuPosCode, menuFlags);
#else
    return ACAPI_Register_Menu(menuStrResID, promptStrResID, menuPosCode, menuFlags);
#endif
}

GSErrCode InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_MenuItem_InstallMenuHandler(menuStrResID, handlerProc);
#else
    return ACAPI_Install_MenuHandler(menuStrResID, handlerProc);
#endif
}

// A record the caller prepared goes through as it is: nothing is cleared or typed.
GSErrCode ShowObjectSettings(API_ObjectSettingsPars* objectSettingsPars)
{
    return OpenObjectSettings(objectSettingsPars);
}

GSErrCode ShowObjectSettings(API_ElemTypeID typeID, const char* subtypeID)
{
    // Value-initialised here, then zeroed again by ClearAndType inside the reference overload.
    API_ObjectSettingsPars own{};
    // A text that does not fit makes this answer APIERR_BADPARS before any dialog opens, so
    // own.addPars is still null and nothing is released below.
    const GSErrCode err = ShowObjectSettings(own, typeID, subtypeID);
    // Nothing else holds the handle the dialog left: it goes with the record.
    if (own.addPars != nullptr)
        ACAPI_DisposeAddParHdl(&own.addPars);
    // The dialog's answer is returned whether or not a handle was released.
    return err;
}

GSErrCode ShowObjectSettings(API_ObjectSettingsPars& objectSettingsPars, API_ElemTypeID typeID)
{
    // A record cleared this way has no text, so the dialog gets an empty text field.
    ClearAndType(objectSettingsPars, typeID);
    return OpenObjectSettings(&objectSettingsPars);
}

GSErrCode ShowObjectSettings(API_ObjectSettingsPars& objectSettingsPars, API_ElemTypeID typeID, const char* subtypeID)
{
    ClearAndType(objectSettingsPars, typeID);
    // A null text becomes the empty text, which copies as a lone NUL.
    const char* const text = subtypeID == nullptr ? "" : subtypeID;
    // A text that does not fit the field would overrun the record.
    if (std::strlen(text) >= subtypeIDRoom)
        return APIERR_BADPARS;
    // The length was checked above. For example, a 255-byte text plus its NUL fills the field
    // exactly, while 256 bytes would have been refused.
    CHCopyC(text, objectSettingsPars.text);
    return OpenObjectSettings(&objectSettingsPars);
}

GSErrCode SettingsDialog(API_ToolBoxItem* toolBoxItem, const API_Guid* elemGuid)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Dialog_SettingsDialog(toolBoxItem, elemGuid);
#else
    // The GUID is only passed on; const is dropped to fit the non-const slot.
    return Call(APIIo_SettingsDialogID, toolBoxItem, const_cast<API_Guid*>(elemGuid));
#endif
}

GSErrCode ClearElementHighlight()
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserInput_ClearElementHighlight();
#elif HOST_HAS_HIGHLIGHT_FUNCTIONS
    // Hosts that have highlight functions but no grouped ones use the interface-named forms.
    return ACAPI_Interface_ClearElementHighlight();
#else
    // On older hosts, clearing uses the same code as setting, with every parameter null.
    return Call(APIIo_HighlightElementsID);
#endif
}

GSErrCode SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>& highlightedElems,
                              const GS::Optional<bool>& wireframe3D,
                              [[maybe_unused]] const GS::Optional<API_RGBAColor>& nonHighlightedColor)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserInput_SetElementHighlight(highlightedElems, wireframe3D, nonHighlightedColor);
#elif HOST_HAS_HIGHLIGHT_FUNCTIONS
    return ACAPI_Interface_SetElementHighlight(highlightedElems, wireframe3D, nonHighlightedColor);
#else
    // The function-code form has no slot for the colour of elements that are not highlighted, so
    // that argument goes unused here, hence its maybe_unused mark.
    return Call(APIIo_HighlightElementsID, const_cast<GS::HashTable<API_Guid, API_RGBAColor>*>(&highlightedElems),
                const_cast<GS::Optional<bool>*>(&wireframe3D));
#endif
}

GSErrCode GetPoint(API_GetPointType& pointInfo, RubberLineInfoProc* rubberLineInfoProc,
                   [[maybe_unused]] Get3DComponentProc* get3DComponentProc)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserInput_GetPoint(&pointInfo, rubberLineInfoProc, get3DComponentProc);
#else
    // The 3D component callback has no slot in the function-code form and is dropped.
    return Call(APIIo_GetPointID, &pointInfo, AsParameter(rubberLineInfoProc));
#endif
}

GSErrCode GetLine(API_GetLineType& lineInfo, RubberLineInfoProc* rubberLineInfoProc)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserInput_GetLine(&lineInfo, rubberLineInfoProc);
#else
    return Call(APIIo_GetLineID, &lineInfo, AsParameter(rubberLineInfoProc));
#endif
}

GSErrCode GetArc(API_GetArcType& arcInfo, RubberLineInfoProc* rubberLineInfoProc)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserInput_GetArc(&arcInfo, rubberLineInfoProc);
#else
    return Call(APIIo_GetArcID, &arcInfo, AsParameter(rubberLineInfoProc));
#endif
}

GSErrCode GetPoly(API_GetPolyType& polyInfo, API_RubberPolyCallbacks* callbacks)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserInput_GetPoly(&polyInfo, callbacks);
#else
    // The callbacks travel as a pointer to a record, not as a function pointer, so no cast is
    // needed.
    return Call(APIIo_GetPolyID, &polyInfo, callbacks);
#endif
}

GSErrCode CancelUserInput()
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserInput_CancelUserInput();
#else
    return Call(APIIo_CancelInputID);
#endif
}

GSErrCode DrawRubberLine(API_RubberLineType* line)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserInput_DrawRubberLine(line);
#else
    return Call(APIIo_DrawRubberLineID, line);
#endif
}

GSErrCode DrawRubberArc(API_RubberArcType* arc)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserInput_DrawRubberArc(arc);
#else
    return Call(APIIo_DrawRubberArcID, arc);
#endif
}

GSErrCode GetMenuItemText(const API_MenuItemRef* menuItemRef, char* itemText, GS::UniString* itemUniText)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_MenuItem_GetMenuItemText(menuItemRef, itemText, itemUniText);
#else
    // The reference is only passed on; const is dropped to fit the slot. The same cast is used by
    // the other menu item text and flag calls below.
    return Call(APIIo_GetMenuItemTextID, const_cast<API_MenuItemRef*>(menuItemRef), itemText, itemUniText);
#endif
}

GSErrCode SetMenuItemText(const API_MenuItemRef* menuItemRef, char* itemText, GS::UniString* itemUniText)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_MenuItem_SetMenuItemText(menuItemRef, itemText, itemUniText);
#else
    return Call(APIIo_SetMenuItemTextID, const_cast<API_MenuItemRef*>(menuItemRef), itemText, itemUniText);
#endif
}

GSErrCode AddMenuItemText(const API_MenuItemRef* menuItemRef, char* itemText, GS::UniString* itemUniText)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_MenuItem_AddMenuItemText(menuItemRef, itemText, itemUniText);
#else
    return Call(APIIo_AddMenuItemTextID, const_cast<API_MenuItemRef*>(menuItemRef), itemText, itemUniText);
#endif
}

GSErrCode GetMenuItemFlags(const API_MenuItemRef* menuItemRef, GSFlags* itemFlags, GS::UniString* itemUniText)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_MenuItem_GetMenuItemFlags(menuItemRef, itemFlags, itemUniText);
#else
    return Call(APIIo_GetMenuItemFlagsID, const_cast<API_MenuItemRef*>(menuItemRef), itemFlags, itemUniText);
#endif
}

GSErrCode SetMenuItemFlags(const API_MenuItemRef* menuItemRef, GSFlags* itemFlags, GS::UniString* itemUniText)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_MenuItem_SetMenuItemFlags(menuItemRef, itemFlags, itemUniText);
#else
    return Call(APIIo_SetMenuItemFlagsID, const_cast<API_MenuItemRef*>(menuItemRef), itemFlags, itemUniText);
#endif
}

// Hosts 23 to 26 read the identifier through a pointer: they get the address of a copy.
GSErrCode InitNeigFilter(API_NeigFilter* neigFilter, API_InitNeigFilterID filterID)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserInput_InitNeigFilter(neigFilter, filterID);
#else
    API_InitNeigFilterID copy = filterID;
    // The copy lives until Call returns, so its address stays valid for as long as the host can
    // read it.
    return Call(APIIo_InitNeigFilterID, neigFilter, &copy);
#endif
}

GSErrCode SetNeigFilter(API_NeigFilter* neigFilter, API_NeigID neigID)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserInput_SetNeigFilter(neigFilter, neigID);
#else
    // As with InitNeigFilter, the host gets the address of a local copy of the identifier.
    API_NeigID copy = neigID;
    return Call(APIIo_SetNeigFilterID, neigFilter, &copy);
#endif
}

GSErrCode SetUserControlCallback(API_UCCallbackType* callback)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Dialog_SetUserControlCallback(callback);
#else
    return Call(APIIo_SetUserControlCallbackID, callback);
#endif
}

#if HOST_HAS_ATTRIBUTE_PICKER
GSErrCode CreateAttributePicker(const API_AttributePickerParams& params, GS::Owner<API_AttributePicker>& picker)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    // Only built for hosts that have the attribute picker; the new picker comes back through the
    // owner.
    return ACAPI_Dialog_CreateAttributePicker(params, picker);
#else
    return ACAPI_Interface_CreateAttributePicker(params, picker);
#endif
}
#endif

}  // namespace ulbar::Interface
