#pragma once
// Error codes of the add-on interface. 0 is success.
#include "HostVersion.hpp"
#include "GS/Types.hpp"

constexpr GSErrCode NoError = 0;

#define HOST_ERROR(name, value) constexpr GSErrCode APIERR_##name = static_cast<GSErrCode>(value);
#include "HostErrors.def"
#undef HOST_ERROR
