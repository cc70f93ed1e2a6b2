#pragma once
// GUID text into the host's 128-bit identifier, with a report when the text is not a GUID.
#include "ACAPI.hpp"

namespace ulbar::GuidUtils {
GSErrCode ToGuid(const char* text, API_Guid& guid);
API_Guid ToGuid(const char* text);
API_Guid UnIdToGuid(const char* text);
}  // namespace ulbar::GuidUtils
