// Compiled by the build tests with HOST_VERSION and HOST_FUNCTION_UNDER_TEST set on the command line.
#include "ACAPI.hpp"

GSErrCode CallHostFunctionUnderTest()
{
    return HOST_FUNCTION_UNDER_TEST(32700, 0, 0, 0);
}
