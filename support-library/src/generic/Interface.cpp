#include "generic/Interface.hpp"

namespace ulbar::Interface {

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

}  // namespace ulbar::Interface
