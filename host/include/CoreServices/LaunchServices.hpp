#pragma once
// The desktop's Launch Services: hands a URL to the application that the user chose for it.
#include "CoreFoundation/CoreFoundation.hpp"

using OSStatus = Int32;
constexpr OSStatus noErr = 0;
constexpr OSStatus paramErr = -50;

// Opens the URL with the desktop's default handler (a web address in the default browser) and
// returns at once; whether a handler took it never comes back. The launched application's URL is
// not known here: a non-null `launchedURL` receives null. A null URL gives paramErr.
OSStatus LSOpenCFURLRef(CFURLRef url, CFURLRef* launchedURL);
