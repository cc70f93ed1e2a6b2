#pragma once
// Opening a web address in the desktop's default browser.
#include "GS/UniString.hpp"

namespace ulbar {

// Hands the address, which must already be a complete URL, to the desktop's default handler.
// Nothing is reported and nothing comes back: a text that is no URL opens nothing.
void OpenBrowser(const GS::UniString& url);

}  // namespace ulbar
