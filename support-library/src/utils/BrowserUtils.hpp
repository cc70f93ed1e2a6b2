#pragma once
// Hands a web address to the desktop's default browser.
#include "GS/UniString.hpp"

namespace ulbar {

void OpenBrowser(const GS::UniString& url);

}  // namespace ulbar
