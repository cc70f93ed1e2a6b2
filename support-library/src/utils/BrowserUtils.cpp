#include "utils/BrowserUtils.hpp"

#include "HostRuntime.hpp"

namespace ulbar {

// Stands in for the desktop's browser until the library's own opener is in: the host's journal
// records the address that would have been opened.
void OpenBrowser(const GS::UniString& url)
{
    host::JournalEvent(host::JournalEntry::Kind::Browser, "OpenBrowser", url.ToUtf8());
}

}  // namespace ulbar
