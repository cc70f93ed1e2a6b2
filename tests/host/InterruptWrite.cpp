// Loaded into a command-line host with LD_PRELOAD: the first write to a file whose path holds
// PORIX_INTERRUPT_WRITE_TO writes only its first block, and then the process gets the signal
// numbered PORIX_INTERRUPT_SIGNAL. A save is thus interrupted at one known point, halfway through
// its temporary file, not at a moment that timing picks. Without both variables it only writes.
#include <dlfcn.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

constexpr size_t kFirstBlock = 4096;

// Whether the file open on the descriptor has a path that holds `fragment`.
bool PathHolds(int descriptor, const char* fragment)
{
    char link[64];
    char path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return false;
    path[length] = '\0';
    return std::strstr(path, fragment) != nullptr;
}

}  // namespace

extern "C" ssize_t write(int descriptor, const void* data, size_t size)
{
    static const auto next = reinterpret_cast<WriteFunction>(::dlsym(RTLD_NEXT, "write"));
    static bool interrupted = false;
    const char* fragment = std::getenv("PORIX_INTERRUPT_WRITE_TO");
    const char* signal = std::getenv("PORIX_INTERRUPT_SIGNAL");
    if (interrupted || fragment == nullptr || signal == nullptr || !PathHolds(descriptor, fragment))
        return next(descriptor, data, size);
    interrupted = true;
    const ssize_t written = next(descriptor, data, size < kFirstBlock ? size : kFirstBlock);
    std::raise(static_cast<int>(std::strtol(signal, nullptr, 10)));
    return written;
}
