#pragma once
// Host interface services under one name in every host version.
#include "ACAPI.hpp"

namespace ulbar::Interface {

GSErrCode RegisterMenu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags);
GSErrCode InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);

// The host's object settings dialog on `settings`, cleared first and typed `typeID`; what the dialog
// writes into the record (its parameter handle too) is the caller's.
GSErrCode ShowObjectSettings(API_ObjectSettingsPars& settings, API_ElemTypeID typeID);
// As above, with `text` in the record's text field. A text of 256 bytes or more does not fit: the
// record is still cleared and typed, but no dialog opens and APIERR_BADPARS is answered. A null text
// is the empty text.
GSErrCode ShowObjectSettings(API_ObjectSettingsPars& settings, API_ElemTypeID typeID, const char* text);
// As above on a record of its own, dropped on return with the parameter handle the dialog left in it.
GSErrCode ShowObjectSettings(API_ElemTypeID typeID, const char* text);

}  // namespace ulbar::Interface
