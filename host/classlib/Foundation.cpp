// Foundation's file manager, file URLs, strings, lists and autorelease pools.
#include "Foundation/Foundation.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "PlatformObjects.hpp"

namespace {

// Counts of live objects per kind, read by CountFoundationObjects; the shared file manager is not
// counted.
std::atomic<long> liveStrings{0};
std::atomic<long> liveURLs{0};
std::atomic<long> liveArrays{0};

// Misuse is fatal: the message goes to stderr and the process aborts.
[[noreturn]] void Fault(const char* what)
{
    std::fprintf(stderr, "Foundation: %s\n", what);
    std::abort();
}

// The thread's autorelease pools; level 0 is the host's.
struct Pools {
    // Starts with one level so that autorelease outside any NSAutoreleasePool still has a list;
    // each pool pushes a level and pops it when destroyed.
    std::vector<std::vector<NSObject*>> levels = std::vector<std::vector<NSObject*>>(1);

    void Drain(std::size_t level)
    {
        // Giving a reference back may hand further ones to the same pool.
        while (!levels[level].empty()) {
            // Swapping the list out keeps the loop valid while releases push new objects, and the
            // while loop picks up any that land on this level.
            std::vector<NSObject*> taken;
            taken.swap(levels[level]);
            for (NSObject* object : taken)
                object->release();
        }
    }
    ~Pools()
    {
        // At thread exit the levels drain innermost first, ending with the host's level 0.
        for (std::size_t level = levels.size(); level-- > 0;)
            Drain(level);
    }
};

Pools& ThePools()
{
    // Each thread gets its own pools, made on first use.
    thread_local Pools pools;
    return pools;
}

// The path a table entry names for a domain bit; empty when the domain has no such folder.
std::string ApplicationsFolder(NSSearchPathDomainMask domain)
{
    switch (domain) {
        case NSUserDomainMask: {
            const char* home = std::getenv("HOME");
            // With HOME unset or empty the user domain has no folder.
            return home == nullptr || *home == 0 ? std::string() : std::string(home) + "/.local/share/applications";
        }
        case NSLocalDomainMask: return "/usr/local/share/applications";
        case NSSystemDomainMask: return "/usr/share/applications";
        // The network domain and any mask of several domains end here with no folder.
        default: return std::string();
    }
}

std::string StandardFolder(NSSearchPathDirectory directory, NSSearchPathDomainMask domain)
{
    // Only the applications folder is known; every other directory gives an empty path.
    return directory == NSApplicationDirectory ? ApplicationsFolder(domain) : std::string();
}

// True only for a single named domain bit, so a mask of several domains is rejected.
bool IsOneDomain(NSSearchPathDomainMask domain)
{
    return domain == NSUserDomainMask || domain == NSLocalDomainMask || domain == NSNetworkDomainMask ||
           domain == NSSystemDomainMask;
}

// A fresh folder in the temporary folder, or empty when none can be made.
std::string FreshTemporaryFolder()
{
    const char* temporary = std::getenv("TMPDIR");
    std::string pattern = (temporary == nullptr || *temporary == 0 ? std::string("/tmp") : std::string(temporary)) +
                          "/ItemReplacement-XXXXXX";
    // mkdtemp rewrites the six X characters in place, so pattern then holds the path of the
    // created folder.
    return ::mkdtemp(pattern.data()) == nullptr ? std::string() : pattern;
}

}  // namespace

NSObject::NSObject(Kind kind) : kind_(kind)
{
    switch (kind_) {
        case Kind::String: ++liveStrings; break;
        case Kind::URL: ++liveURLs; break;
        case Kind::Array: ++liveArrays; break;
        case Kind::FileManager: break;
    }
}

NSObject::~NSObject()
{
    switch (kind_) {
        case Kind::String: --liveStrings; break;
        case Kind::URL: --liveURLs; break;
        case Kind::Array: --liveArrays; break;
        case Kind::FileManager: break;
    }
}

void NSObject::retain()
{
    ++references_;
}

void NSObject::release()
{
    // The object is deleted when its count reaches zero.
    if (--references_ > 0)
        return;
    // The process keeps one reference to the shared file manager for good.
    if (kind_ == Kind::FileManager)
        Fault("the shared file manager was released more often than it was handed out");
    delete this;
}

void NSObject::autorelease()
{
    // Adds to the calling thread's innermost pool without taking a new reference; draining that
    // pool gives one back.
    ThePools().levels.back().push_back(this);
}

NSURL* NSURL::fileURLWithPath(const NSString* path)
{
    if (path == nullptr || path->bytes_.empty())
        return nullptr;
    std::string absolute = path->bytes_;
    // A relative path is resolved against the current working folder: docs in /home/u becomes
    // /home/u/docs.
    if (absolute.front() != '/') {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        if (error)
            return nullptr;
        absolute = (current / absolute).string();
    }
    return new NSURL(absolute);
}

NSURL::NSURL(const std::string& path) : NSObject(Kind::URL), path_(nullptr)
{
    std::string trimmed = path;
    // Trailing slashes are trimmed but a lone root is kept: /tmp// becomes /tmp, and / stays /.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    path_ = new NSString(trimmed);
}

NSURL::~NSURL()
{
    path_->release();
}

NSURL* NSArray::objectAtIndex(NSUInteger index) const
{
    if (index >= urls_.size())
        Fault("NSArray index beyond the end of the list");
    // The caller gets a reference of its own to release, and the array keeps its own.
    urls_[index]->retain();
    return urls_[index];
}

NSArray::~NSArray()
{
    for (NSURL* url : urls_)
        url->release();
}

NSFileManager* NSFileManager::defaultManager()
{
    // Made once and never destroyed: the process keeps the reference it was made with.
    static NSFileManager* const shared = new NSFileManager;
    // Each call hands out one more reference, which the caller gives back with release.
    shared->retain();
    return shared;
}

NSArray* NSFileManager::URLsForDirectory(NSSearchPathDirectory directory, NSSearchPathDomainMask domains) const
{
    auto* list = new NSArray;
    // Walks the domain bits in order from user to system, so with both user and system set, the
    // user folder comes first.
    for (NSSearchPathDomainMask domain = NSUserDomainMask; domain <= NSSystemDomainMask; domain <<= 1) {
        if ((domains & domain) == 0)
            continue;
        const std::string folder = StandardFolder(directory, domain);
        if (!folder.empty())
            list->urls_.push_back(new NSURL(folder));
    }
    return list;
}

NSURL* NSFileManager::URLForDirectory(NSSearchPathDirectory directory, NSSearchPathDomainMask domain, const NSURL* item,
                                      bool create, NSError** error) const
{
    // The error out-parameter is only ever cleared; failures show as a null result.
    if (error != nullptr)
        *error = nullptr;
    if (!IsOneDomain(domain))
        return nullptr;
    if (directory == NSItemReplacementDirectory) {
        // A replacement folder is made only for the user domain with an item and create set, and
        // each call makes a new folder.
        if (domain != NSUserDomainMask || item == nullptr || !create)
            return nullptr;
        const std::string fresh = FreshTemporaryFolder();
        return fresh.empty() ? nullptr : new NSURL(fresh);
    }
    const std::string folder = StandardFolder(directory, domain);
    if (folder.empty())
        return nullptr;
    if (create) {
        std::error_code failure;
        // Parent folders are made too, and an existing folder is not a failure.
        std::filesystem::create_directories(folder, failure);
        if (failure)
            return nullptr;
    }
    return new NSURL(folder);
}

NSString* NSFileManager::stringWithFileSystemRepresentation(const char* bytes, NSUInteger length) const
{
    // Exactly length bytes are copied, so embedded zero bytes are kept and no terminator is
    // needed.
    return bytes == nullptr ? nullptr : new NSString(std::string(bytes, length));
}

// depth_ is the index of the level this pool pushes.
NSAutoreleasePool::NSAutoreleasePool() : depth_(ThePools().levels.size())
{
    ThePools().levels.emplace_back();
}

NSAutoreleasePool::~NSAutoreleasePool()
{
    Pools& pools = ThePools();
    // Levels of inner pools still open are drained too, innermost first, and then removed.
    for (std::size_t level = pools.levels.size(); level-- > depth_;)
        pools.Drain(level);
    pools.levels.resize(depth_);
}

void NSAutoreleasePool::drain()
{
    // Empties this pool's level but keeps the pool in place.
    ThePools().Drain(depth_);
}

namespace host {

void CountFoundationObjects(LivePlatformObjects* counts)
{
    counts->nsStrings = liveStrings;
    counts->nsURLs = liveURLs;
    counts->nsArrays = liveArrays;
}

void DrainHostAutoreleasePool()
{
    // Only level 0 is drained, so pools the add-on opened keep their objects.
    ThePools().Drain(0);
}

}  // namespace host
