#include "BrowserUtils.hpp"

#include "CoreFoundation/CoreFoundation.hpp"
#include "CoreServices/LaunchServices.hpp"

namespace ulbar {

void OpenBrowser(const GS::UniString& url)
{
    CFStringRef text =
        CFStringCreateWithCharacters(kCFAllocatorDefault, url.ToUStr(), static_cast<CFIndex>(url.GetLength()));
    if (text == nullptr)
        return;
    // No scheme is added and nothing is escaped: a text that is no complete URL gives no URL.
    CFURLRef address = CFURLCreateWithString(kCFAllocatorDefault, text, nullptr);
    if (address != nullptr) {
        // Whether a browser took it is not learnt.
        LSOpenCFURLRef(address, nullptr);
        CFRelease(address);
    }
    CFRelease(text);
}

}  // namespace ulbar
