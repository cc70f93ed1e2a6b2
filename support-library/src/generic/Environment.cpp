#include "generic/Environment.hpp"

namespace ulbar::Environment {

GSErrCode GetSpecialFolder(API_SpecFolderID* specFolderID, IO::Location* location)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_ProjectSettings_GetSpecFolder(specFolderID, location);
#else
    return ACAPI_Environment(APIEnv_GetSpecFolderID, specFolderID, location, nullptr);
#endif
}

}  // namespace ulbar::Environment
