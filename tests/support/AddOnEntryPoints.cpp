// The glue linked into the support library's test programs hands the host an add-on's entry
// points; these programs are no add-on.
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
