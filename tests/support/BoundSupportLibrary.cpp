// The entry points the glue hands the host: this program is no add-on.
#include "ACAPI.hpp"

API_AddonType CheckEnvironment(API_EnvirParams*)
{
    return APIAddon_DontRegister;
}

GSErrCode RegisterInterface()
{
    return NoError;
}

GSErrCode Initialize()
{
    return NoError;
}

GSErrCode FreeData()
{
    return NoError;
}
