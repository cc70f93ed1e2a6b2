#pragma once
// How the host and a bundle meet. A bundle exports exactly two functions:
//   HostGlue_Describe  answers the bundle's interface version and its four entry points;
//   HostGlue_Bind      receives the host's function table and what the host knows of the bundle.
// Both live in the glue library that every bundle links.
#include "ACAPI.hpp"

#define HOST_BINDING_DESCRIBE_NAME "HostGlue_Describe"
#define HOST_BINDING_BIND_NAME "HostGlue_Bind"

struct HostAddOnDescription {
    Int32 apiVersion = 0;  // the host version the bundle was built for
    API_AddonType (*checkEnvironment)(API_EnvirParams*) = nullptr;
    GSErrCode (*registerInterface)() = nullptr;
    GSErrCode (*initialize)() = nullptr;
    GSErrCode (*freeData)() = nullptr;
};

struct HostFunctionTable {
    Int32 apiVersion = HostVersion;
    UInt32 size = sizeof(HostFunctionTable);
#define HOST_FUNCTION(result, name, parameters, arguments, first, last) \
    HOST_IF_PRESENT(first, last, result(*name) parameters = nullptr;)
#define HOST_VARIADIC_FUNCTION(result, name, parameters, arguments, lastFixed, first, last) \
    HOST_IF_PRESENT(first, last, result (*name)(HOST_EXPAND parameters, va_list) = nullptr;)
#include "HostFunctions.def"
#undef HOST_FUNCTION
#undef HOST_VARIADIC_FUNCTION
};

struct HostLoadData {
    IO::Location ownLocation;   // the bundle itself
    GSResModule resModule = 0;  // the bundle's resource module
};

extern "C" {
using HostDescribeFunction = GSErrCode (*)(HostAddOnDescription* description);
using HostBindFunction = GSErrCode (*)(const HostFunctionTable* table, const HostLoadData* loadData);
}
