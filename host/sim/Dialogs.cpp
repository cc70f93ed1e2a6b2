// The object settings dialog, the toolbox and parameter handles. The simulated host shows no
// dialog and keeps no toolbox: each service refuses, and the caller's records stay as they were.
#include "Simulator.hpp"

namespace hostsim {

GSErrCode Host::ShowObjectSettings(API_ObjectSettingsPars*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode Host::GetToolBoxMode(API_ToolBoxItem*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode Host::SetToolBoxMode(API_ToolBoxItem*)
{
    return APIERR_NOTSUPPORTED;
}

GSErrCode Host::DisposeAddParHdl(API_AddParType***)
{
    return APIERR_NOTSUPPORTED;
}

}  // namespace hostsim
