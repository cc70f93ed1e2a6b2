#include "TextFile.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace hostsim {

namespace {

// Follows `path` link by link, as opening it would, until `stopAt` says so of a place or the place is
// no link: answers that place, whether it exists or not; empty when the links go round in a circle
// or cannot be read.
template <typename StopAt>
std::string FollowLinks(const std::string& path, StopAt stopAt)
{
    std::string at = path;
    for (int links = 0; links < 40; ++links) {
        struct stat status {};
        if (stopAt(at) || ::lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return at;
        std::error_code error;
        const std::filesystem::path leadsTo = std::filesystem::read_symlink(at, error);
        if (error)
            return "";
        at = (leadsTo.is_absolute() ? leadsTo : std::filesystem::path(at).parent_path() / leadsTo).string();
    }
    return "";
}

// The number of the process's own descriptor that a place such as /proc/self/fd/1 names, or -1.
int DescriptorNamedBy(const std::string& place)
{
    for (const char* prefix : {"/proc/self/fd/", "/dev/fd/"}) {
        if (place.rfind(prefix, 0) != 0)
            continue;
        const char* const digits = place.c_str() + std::strlen(prefix);
        const char* const end = place.c_str() + place.size();
        int descriptor = -1;
        if (const auto [at, error] = std::from_chars(digits, end, descriptor);
            error == std::errc() && at == end && at != digits)
            return descriptor;
    }
    return -1;
}

// The signals that end a run from outside: Ctrl-C, kill and a closed terminal.
constexpr std::array<int, 3> kEndingSignals = {SIGINT, SIGTERM, SIGHUP};

template <typename Signals>
sigset_t SetOf(const Signals& signals)
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : signals)
        sigaddset(&set, signal);
    return set;
}

// Holds back the signals of a set on this thread while it lives. Those that arrived meanwhile are
// then delivered as the thread's mask is put back, or, with Pending::Taken, taken and dropped.
class SignalsHeld {
public:
    enum class Pending { Delivered, Taken };

    SignalsHeld(const sigset_t& signals, Pending pending) : signals_(signals), pending_(pending)
    {
        pthread_sigmask(SIG_BLOCK, &signals_, &before_);
    }
    ~SignalsHeld()
    {
        const timespec none{0, 0};
        while (pending_ == Pending::Taken && sigtimedwait(&signals_, nullptr, &none) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &before_, nullptr);
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t signals_;
    Pending pending_;
    sigset_t before_{};
};

// While a write runs: a reader that has gone away makes it answer EPIPE instead of ending the run
// before its log is written.
SignalsHeld PipeSignalHeld()
{
    return SignalsHeld(SetOf(std::array<int, 1>{SIGPIPE}), SignalsHeld::Pending::Taken);
}

// While a temporary file is made, renamed or removed, so that the handler of the ending signals
// always knows whether one is there; a signal that arrives meanwhile ends the run afterwards. They
// are held back on the saving thread, the host's only one: a thread an add-on's library left
// running could still take one in that moment.
SignalsHeld EndingSignalsHeld()
{
    return SignalsHeld(SetOf(kEndingSignals), SignalsHeld::Pending::Delivered);
}

// The temporary file being written, for the signal handler, which may only read what is already
// in place: a fixed buffer, and a flag set after the name is in it.
std::array<char, PATH_MAX> unfinishedFile{};
volatile std::sig_atomic_t unfinishedFileNamed = 0;

// Removes the temporary file being written, then lets the signal end the process as it would have.
void RemoveUnfinishedFileAndEnd(int signal)
{
    if (unfinishedFileNamed != 0)
        ::unlink(unfinishedFile.data());
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Makes the temporary file `path` and names it to the signal handler; -1 with errno when it
// cannot be made.
int OpenUnfinishedFile(const std::string& path)
{
    if (path.size() >= unfinishedFile.size()) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const SignalsHeld held = EndingSignalsHeld();
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
        std::memcpy(unfinishedFile.data(), path.c_str(), path.size() + 1);
        unfinishedFileNamed = 1;
    }
    return descriptor;
}

// Gives the temporary file the target's name when it was written whole (`written` is 0), or
// removes it; answers `written`, or else the error of the rename.
int FinishUnfinishedFile(const std::string& path, const std::string& target, int written)
{
    const SignalsHeld held = EndingSignalsHeld();
    int code = written;
    if (code == 0 && std::rename(path.c_str(), target.c_str()) != 0)
        code = errno;
    if (code != 0)
        std::remove(path.c_str());
    unfinishedFileNamed = 0;
    return code;
}

// Writes all of text to the descriptor; answers 0 or the error.
int WriteAll(int descriptor, const std::string& text)
{
    const SignalsHeld blocked = PipeSignalHeld();
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return count < 0 ? errno : EIO;
        done += static_cast<std::size_t>(count);
    }
    return 0;
}

// Writes all of text to the descriptor and closes it; answers 0 or the first error.
int WriteAndClose(int descriptor, const std::string& text)
{
    const int code = WriteAll(descriptor, text);
    const int closed = ::close(descriptor) == 0 ? 0 : errno;
    return code != 0 ? code : closed;
}

// Writes text into what `path` names as it is, as any tool would: a device or a FIFO is written,
// not replaced.
int WriteInPlace(const std::string& path, const std::string& text)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    return descriptor < 0 ? errno : WriteAndClose(descriptor, text);
}

}  // namespace

std::string FileWrittenFor(const std::string& path)
{
    return FollowLinks(path, [](const std::string&) { return false; });
}

int HeldDescriptorNamed(const std::string& path)
{
    return DescriptorNamedBy(FollowLinks(path, [](const std::string& at) { return DescriptorNamedBy(at) >= 0; }));
}

// A regular file gets the text in a new file beside it, which then takes its place: a write that
// fails halfway (a full disk) leaves the file that was there as it was. Anything else that is
// there and is no folder (a device such as /dev/null, a FIFO) is written in place, and one of the
// process's own descriptors (/dev/stdout) is written through that descriptor, where the shell put
// it: "--save /dev/stdout >> file" appends, after what the host printed before.
// A target given through a symbolic link is the file the link leads to, made when it is missing,
// and one the user may not write is refused, as writing it in place would.
bool WriteTextFile(const std::string& path, const std::string& text, const std::string& what, std::string* error)
{
    const auto fail = [&](int code) {
        if (error != nullptr)
            *error = "cannot write " + what + " " + path + ": " + std::strerror(code);
        return false;
    };
    if (const int held = HeldDescriptorNamed(path); held >= 0) {
        std::fflush(nullptr);
        const int code = WriteAll(held, text);
        return code == 0 || fail(code);
    }
    // What the path leads to as opening it would find it: also through links that name nothing
    // readable.
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail(EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        const int code = WriteInPlace(path, text);
        return code == 0 || fail(code);
    }
    const std::string target = FileWrittenFor(path);
    if (target.empty())
        return fail(ELOOP);
    if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0)
        return fail(errno);
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; descriptor < 0; ++attempt) {
        temporary = target + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        descriptor = OpenUnfinishedFile(temporary);
        if (descriptor < 0 && (errno != EEXIST || attempt == 100))
            return fail(errno);
    }
    // A file that was there keeps its permissions.
    if (exists)
        ::fchmod(descriptor, existing.st_mode & 07777);
    const int code = FinishUnfinishedFile(temporary, target, WriteAndClose(descriptor, text));
    return code == 0 || fail(code);
}

void RemoveUnfinishedFilesWhenEnded()
{
    struct sigaction action {};
    action.sa_handler = RemoveUnfinishedFileAndEnd;
    action.sa_mask = SetOf(kEndingSignals);
    for (const int signal : kEndingSignals) {
        // A signal the process was started to ignore (a job in the background) stays ignored.
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace hostsim
