// The glue hands the host an add-on's entry points; a program that binds the support library
// without being an add-on answers them as one that does not want to be loaded.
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
