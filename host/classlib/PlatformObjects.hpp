#pragma once
// Between the class library's stand-ins for the desktop's libraries.
#include "HostPlatform.hpp"

namespace host {

// Adds the live Foundation objects to the counts.
void CountFoundationObjects(LivePlatformObjects* counts);

}  // namespace host
