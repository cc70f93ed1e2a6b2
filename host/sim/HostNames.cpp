/*
 * Turns host error codes into their "APIERR_" names and back, using one table built from
 * HostErrors.def. It also turns the dialog library's alert kinds into words. ErrorText builds on
 * ErrorName, and ErrorNamed searches the same table by name.
 */
#include "HostNames.hpp"

#include "DG/Alert.hpp"

namespace hostsim {

namespace {

struct NamedError {
    GSErrCode code;
    const char* name;
};

// Each HOST_ERROR(name, value) line of the .def file becomes one row, {value, "APIERR_name"}.
const NamedError kErrorNames[] = {
#define HOST_ERROR(name, value) {static_cast<GSErrCode>(value), "APIERR_" #name},
#include "HostErrors.def"
#undef HOST_ERROR
};

}  // namespace

std::string ErrorName(GSErrCode code)
{
    if (code == NoError)
        return "NoError";
    for (const NamedError& each : kErrorNames)
        if (each.code == code)
            return each.name;
    return std::string();
}

std::string ErrorText(GSErrCode code)
{
    if (code == NoError)
        return ErrorName(code);
    const std::string name = ErrorName(code);
    return name.empty() ? std::to_string(code) : name + " (" + std::to_string(code) + ")";
}

std::optional<GSErrCode> ErrorNamed(const std::string& name)
{
    for (const NamedError& each : kErrorNames)
        if (name == each.name)
            return each.code;
    return std::nullopt;
}

std::string AlertKindName(Int32 kind)
{
    switch (kind) {
        case DG_INFORMATION: return "information";
        case DG_WARNING: return "warning";
        case DG_ERROR: return "error";
        default: return std::string();
    }
}

}  // namespace hostsim
