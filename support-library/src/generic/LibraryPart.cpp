#include "generic/LibraryPart.hpp"

namespace ulbar::LibraryPart {

GSErrCode Register(API_LibPart* libPart)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_Register(libPart);
#else
    return ACAPI_LibPart_Register(libPart);
#endif
}

}  // namespace ulbar::LibraryPart
