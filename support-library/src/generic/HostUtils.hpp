#pragma once
// Small host helpers: the names of host error codes for messages, and more below.
#include "ACAPI.hpp"

namespace ulbar {

// The name of a host error code ("APIERR_BADNAME", ...), or "???" for a code that is no error of the
// add-on interface. The text is static.
const char* ErrToString(int code);

// ---- Element names, reports, GUID holders, attribute deletion, toolbox items ----

}  // namespace ulbar
