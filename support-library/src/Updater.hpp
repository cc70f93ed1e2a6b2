#pragma once
// Asks the add-on maker's update service whether a newer version of the add-on exists: one
// synchronous HTTP GET of at most one second, whose answer is a small JSON object
//
//     {"version": {"major": 1, "minor": 0, "patch": 3}, "update_location": "https://...", "changelog": ...}
//
// Transfer errors are written to standard error; nothing else is reported. An answer longer than
// 64 KiB is a transfer error.
#include <cstddef>
#include <string>

#include "GS/Types.hpp"

namespace ulbar {

class Updater {
public:
    struct UpdateInfo {
        bool updateAvailable = false;
        std::string updateLocation;  // the answered download page; empty when the answer has none
    };

    // The one checker of the process, made on first use.
    static Updater& instance();

    Updater(const Updater&) = delete;
    Updater& operator=(const Updater&) = delete;

    // The service's address (requested unchanged), a text that is kept and never read, and the
    // add-on's own version. May be called again: it replaces all of them.
    void Setup(const std::string& address, const std::string& text, unsigned ownMajor, unsigned ownMinor,
               unsigned ownPatch);
    // Without Setup no request is made and the answer is no update.
    UpdateInfo CheckUpdate();

    // libcurl's write function: appends what arrived to the std::string `target` points to, or
    // stops the transfer when the answer would then be longer than 64 KiB.
    static std::size_t WriteCallback(void* data, std::size_t size, std::size_t count, void* target);
    // What the service's answer says, compared with the own version: an update exists only when the
    // answered version is newer (major, then minor, then patch, as numbers). A version part that is
    // missing or not an unsigned 32-bit integer counts as 0; an answer that is no JSON object is no
    // update.
    static UpdateInfo ReadAnswer(const std::string& answer, unsigned ownMajor, unsigned ownMinor, unsigned ownPatch);

    bool configured = false;
    UInt32 major = 0;
    UInt32 minor = 0;
    UInt32 patch = 0;
    std::string url;
    std::string extraText;
    std::string response;  // the bytes of the last request's answer

private:
    Updater() = default;
};

}  // namespace ulbar
