#pragma once
// What only the host sees of its stand-ins for the desktop's services (CoreFoundation, Launch
// Services, Foundation): how many of their objects live, the host's autorelease pool, and who
// opens a web address.
#include <functional>
#include <string>

namespace host {

// Objects of the desktop's libraries that are alive, by kind.
struct LivePlatformObjects {
    long cfStrings = 0;
    long cfURLs = 0;
    long nsStrings = 0;
    long nsURLs = 0;
    long nsArrays = 0;

    long Total() const { return cfStrings + cfURLs + nsStrings + nsURLs + nsArrays; }
};

LivePlatformObjects CountLivePlatformObjects();

// Gives back what was autoreleased on this thread outside any pool of the caller's, as the host's
// event loop does after each command.
void DrainHostAutoreleasePool();

// Who receives a web address that Launch Services opens (after it is journaled): nobody unless
// the host says so, so that tests and the simulated host launch nothing. ResetRuntime() sets it
// back to nobody.
using WebAddressOpener = std::function<void(const std::string& address)>;
void SetWebAddressOpener(WebAddressOpener opener);

}  // namespace host
