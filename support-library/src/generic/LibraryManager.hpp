#pragma once
// The project's libraries.
#include "ACAPI.hpp"

namespace ulbar::LibraryManager {

GSErrCode GetLibraries(GS::Array<API_LibraryInfo>& libraries);

}  // namespace ulbar::LibraryManager
