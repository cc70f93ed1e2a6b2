#include "generic/LibraryManager.hpp"

namespace ulbar::LibraryManager {

GSErrCode GetLibraries(GS::Array<API_LibraryInfo>& libraries)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryManagement_GetLibraries(&libraries, nullptr);
#else
    return ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, nullptr, nullptr);
#endif
}

}  // namespace ulbar::LibraryManager
