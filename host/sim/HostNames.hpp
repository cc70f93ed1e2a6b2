#pragma once
// The names this host gives the numbers it shows: error codes and alert kinds.
#include <optional>
#include <string>

#include "HostErrors.hpp"

namespace hostsim {

// "APIERR_BADNAME" for a code this host version names, "NoError" for 0; empty for any other.
std::string ErrorName(GSErrCode code);
// The name and the number, "APIERR_BADNAME (-2130312988)"; "NoError" for 0; the number alone for
// a code without a name.
std::string ErrorText(GSErrCode code);
// The code an "APIERR_" name of this host version stands for.
std::optional<GSErrCode> ErrorNamed(const std::string& name);
// "information", "warning" or "error" for the alert kinds of the dialog library; empty for any other.
std::string AlertKindName(Int32 kind);

}  // namespace hostsim
