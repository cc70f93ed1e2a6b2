#pragma once
// GUID text into the host's GUID, with a report when the text is no GUID.
#include "ACAPI.hpp"

namespace ulbar::GuidUtils {

// Reads the GUID text (36 characters with hyphens, or those in braces; either case) into `guid`.
// Answers 0, or the conversion's error with a report and `guid` all zeros.
GSErrCode ToGuid(const char* text, API_Guid& guid);

// The GUID of the text; all zeros, with a report, when it is no GUID.
API_Guid ToGuid(const char* text);

// The main GUID of a library part's unique identifier: its first 38 characters, "{...}".
API_Guid UnIdToGuid(const char* text);

}  // namespace ulbar::GuidUtils
