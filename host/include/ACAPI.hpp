#pragma once
// The host's add-on interface as a bundle sees it: records, error codes and the host functions
// of this host version. The functions are served through the table the host hands over when it
// binds the bundle (see HostBinding.hpp); the glue library linked into the bundle forwards them.
#include <cstdarg>
#include <functional>

#include "API_Guid.hpp"
#include "GS/Types.hpp"
#include "GS/UniString.hpp"
#include "HostErrors.hpp"
#include "HostVersion.hpp"
#include "IO/Location.hpp"

// ---- Identifiers ----------------------------------------------------------------------------

// ---- Entry points ---------------------------------------------------------------------------

// What CheckEnvironment answers: whether and how the host should keep the add-on.
using API_AddonType = Int32;
constexpr API_AddonType APIAddon_DontRegister = 0;
constexpr API_AddonType APIAddon_Normal = 1;
constexpr API_AddonType APIAddon_Preload = 2;

struct API_AddOnInfo {
    GS::UniString name;
    GS::UniString description;
};

struct API_ServerApplicationInfo {
    Int32 mainVersion = HostVersion;
    Int32 releaseVersion = 0;
};

struct API_EnvirParams {
    API_AddOnInfo addOnInfo;
    API_ServerApplicationInfo serverInfo;
};

// The four entry points every add-on defines; the glue hands them to the host.
API_AddonType CheckEnvironment(API_EnvirParams* envir);
GSErrCode RegisterInterface(void);
GSErrCode Initialize(void);
GSErrCode FreeData(void);

// ---- Menus ----------------------------------------------------------------------------------

// Where the host puts a registered menu (0: the add-on's own menu; other codes name host menus).
using APIMenuCodeID = Int32;

struct API_MenuItemRef {
    short menuResID = 0;
    Int32 itemIndex = 0;  // counted from 1
};

struct API_MenuParams {
    API_MenuItemRef menuItemRef;
};

using APIMenuCommandProc = GSErrCode(const API_MenuParams* menuParams);

// ---- Environment ----------------------------------------------------------------------------

using API_EnvironmentID = Int32;
constexpr API_EnvironmentID APIEnv_GetSpecFolderID = HostFourCharCode("GSPF");

// The host's special folders; only the user data folder is offered by this host.
using API_SpecFolderID = Int32;
constexpr API_SpecFolderID API_UserDataFolderID = 7;

// ---- Commands -------------------------------------------------------------------------------

using APICommand = std::function<GSErrCode()>;

// ---- Host functions -------------------------------------------------------------------------
// The one variadic function, the report, takes a printf format first and one fixed parameter
// after it, so the compiler checks every report's arguments against its format.

#define HOST_FUNCTION(result, name, parameters, arguments, first, last) \
    HOST_IF_PRESENT(first, last, result name parameters;)
#define HOST_VARIADIC_FUNCTION(result, name, parameters, arguments, lastFixed, first, last) \
    HOST_IF_PRESENT(first, last, result name(HOST_EXPAND parameters, ...) __attribute__((format(printf, 1, 3)));)
#include "HostFunctions.def"
#undef HOST_FUNCTION
#undef HOST_VARIADIC_FUNCTION

// Answered by the glue from what the host recorded when it bound the bundle.
GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc);
GSResModule ACAPI_GetOwnResModule();
