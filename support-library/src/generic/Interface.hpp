#pragma once
// Host interface services under one name in every host version.
#include "ACAPI.hpp"

namespace ulbar::Interface {

GSErrCode RegisterMenu(short menuStrResID, short promptStrResID, APIMenuCodeID menuPosCode, GSFlags menuFlags);
GSErrCode InstallMenuHandler(short menuStrResID, APIMenuCommandProc* handlerProc);

}  // namespace ulbar::Interface
