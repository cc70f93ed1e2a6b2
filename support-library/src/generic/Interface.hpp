#pragma once
// Host interface services under one name in every host version: menus, dialogs, user input, element
// highlight, menu items and neig filters. Each hands its arguments to the host and answers the
// host's error code unchanged.
#include "ACAPI.hpp"

namespace ulbar::Interface {

GSErrCode RegisterMenu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags);
GSErrCode InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);

// The object settings dialog on the caller's record as it is.
GSErrCode ShowObjectSettings(API_ObjectSettingsPars* objectSettingsPars);
// The dialog on a record of its own, cleared and typed, with the text in its text field; the
// parameter handle the dialog leaves in the record is disposed of before it returns.
GSErrCode ShowObjectSettings(API_ElemTypeID typeID, const char* subtypeID);
// The caller's record is cleared and typed before the dialog opens, also when the dialog then
// fails; what the dialog writes into it, the parameter handle included, is the caller's.
GSErrCode ShowObjectSettings(API_ObjectSettingsPars& objectSettingsPars, API_ElemTypeID typeID);
// As above, with the text (at most 255 bytes; a null text is the empty one) copied into the record's
// text field. A longer text is refused with APIERR_BADPARS after the record was cleared and typed,
// and no dialog opens.
GSErrCode ShowObjectSettings(API_ObjectSettingsPars& objectSettingsPars, API_ElemTypeID typeID, const char* subtypeID);
GSErrCode SettingsDialog(API_ToolBoxItem* toolBoxItem, const API_Guid* elemGuid);

GSErrCode ClearElementHighlight();
// Hosts 23 to 25 take no colour for the elements that are not highlighted: the third argument is
// not passed on there.
GSErrCode SetElementHighlight(const GS::HashTable<API_Guid, API_RGBAColor>& highlightedElems,
                              const GS::Optional<bool>& wireframe3D,
                              const GS::Optional<API_RGBAColor>& nonHighlightedColor);

// Hosts 23 to 26 take no 3D component callback: the host gets null in its place there.
GSErrCode GetPoint(API_GetPointType& pointInfo, RubberLineInfoProc* rubberLineInfoProc,
                   Get3DComponentProc* get3DComponentProc);
GSErrCode GetLine(API_GetLineType& lineInfo, RubberLineInfoProc* rubberLineInfoProc);
GSErrCode GetArc(API_GetArcType& arcInfo, RubberLineInfoProc* rubberLineInfoProc);
GSErrCode GetPoly(API_GetPolyType& polyInfo, API_RubberPolyCallbacks* callbacks);
GSErrCode CancelUserInput();
GSErrCode DrawRubberLine(API_RubberLineType* line);
GSErrCode DrawRubberArc(API_RubberArcType* arc);

GSErrCode GetMenuItemText(const API_MenuItemRef* menuItemRef, char* itemText, GS::UniString* itemUniText);
GSErrCode SetMenuItemText(const API_MenuItemRef* menuItemRef, char* itemText, GS::UniString* itemUniText);
GSErrCode AddMenuItemText(const API_MenuItemRef* menuItemRef, char* itemText, GS::UniString* itemUniText);
GSErrCode GetMenuItemFlags(const API_MenuItemRef* menuItemRef, GSFlags* itemFlags, GS::UniString* itemUniText);
GSErrCode SetMenuItemFlags(const API_MenuItemRef* menuItemRef, GSFlags* itemFlags, GS::UniString* itemUniText);

GSErrCode InitNeigFilter(API_NeigFilter* neigFilter, API_InitNeigFilterID filterID);
GSErrCode SetNeigFilter(API_NeigFilter* neigFilter, API_NeigID neigID);
GSErrCode SetUserControlCallback(API_UCCallbackType* callback);

#if HOST_HAS_ATTRIBUTE_PICKER
GSErrCode CreateAttributePicker(const API_AttributePickerParams& params, GS::Owner<API_AttributePicker>& picker);
#endif

}  // namespace ulbar::Interface
