#pragma once
// Library parts.
#include "ACAPI.hpp"

namespace ulbar::LibraryPart {

GSErrCode Register(API_LibPart* libPart);

}  // namespace ulbar::LibraryPart
