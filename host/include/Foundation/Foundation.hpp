#pragma once
// The desktop's Foundation, as far as add-ons use it to find standard folders: the shared file
// manager, file URLs, strings in the file system's representation, lists, and autorelease pools.
//
// Objects are reference-counted. A call that answers an object hands the caller one reference,
// which the caller gives back with release(); the one exception is NSURL::path(), which answers
// the URL's own string, alive as long as the URL is. autorelease() hands a reference to the
// innermost autorelease pool of the thread, which gives it back when it is drained. Code that
// runs inside no pool of its own autoreleases into the host's pool, which the host drains after
// each command it runs.
#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

using NSUInteger = unsigned long;
using NSSearchPathDirectory = NSUInteger;
using NSSearchPathDomainMask = NSUInteger;

// Directory kinds the file manager knows (Foundation's numbers).
constexpr NSSearchPathDirectory NSApplicationDirectory = 1;
constexpr NSSearchPathDirectory NSItemReplacementDirectory = 99;

// Search domains, one bit each (Foundation's numbers).
constexpr NSSearchPathDomainMask NSUserDomainMask = 1;
constexpr NSSearchPathDomainMask NSLocalDomainMask = 2;
constexpr NSSearchPathDomainMask NSNetworkDomainMask = 4;
constexpr NSSearchPathDomainMask NSSystemDomainMask = 8;
constexpr NSSearchPathDomainMask NSAllDomainsMask = 0x0ffff;

class NSObject {
public:
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;

    void retain();
    void release();
    void autorelease();

protected:
    enum class Kind { String, URL, Array, FileManager };
    explicit NSObject(Kind kind);
    virtual ~NSObject();

private:
    Kind kind_;
    std::atomic<long> references_{1};
};

class NSString : public NSObject {
public:
    // The bytes as the file system takes them, NUL-terminated; valid while the string lives.
    const char* fileSystemRepresentation() const { return bytes_.c_str(); }

private:
    friend class NSFileManager;
    friend class NSURL;
    explicit NSString(std::string bytes) : NSObject(Kind::String), bytes_(std::move(bytes)) {}

    std::string bytes_;
};

class NSURL : public NSObject {
public:
    // A file URL of the path; a relative path is taken from the current folder. Null for a null
    // or empty path.
    static NSURL* fileURLWithPath(const NSString* path);
    // The URL's path, without a trailing "/"; owned by the URL.
    NSString* path() const { return path_; }

private:
    friend class NSFileManager;
    explicit NSURL(const std::string& path);
    ~NSURL() override;

    NSString* path_;
};

// A list of URLs. Taking an entry hands the caller a reference to it.
class NSArray : public NSObject {
public:
    NSUInteger count() const { return urls_.size(); }
    NSURL* objectAtIndex(NSUInteger index) const;

private:
    friend class NSFileManager;
    NSArray() : NSObject(Kind::Array) {}
    ~NSArray() override;

    std::vector<NSURL*> urls_;  // one reference each
};

class NSError;

// Standard folders of this desktop, by kind and domain. The applications folder is the desktop's
// folder of applications (where their menu entries are): in the user domain
// "$HOME/.local/share/applications" (none without HOME), in the local domain
// "/usr/local/share/applications", in the system domain "/usr/share/applications"; the network
// domain has none. No other kind is kept there. The folders are answered whether or not they exist.
class NSFileManager : public NSObject {
public:
    // The one file manager of the process.
    static NSFileManager* defaultManager();

    // The folders of the kind in each domain of the mask, user domain first: a list that may be
    // empty, never null.
    NSArray* URLsForDirectory(NSSearchPathDirectory directory, NSSearchPathDomainMask domains) const;
    // The folder of the kind in the one domain given, null when there is none. With `create`, a
    // missing folder is made, with the folders above it; null when it cannot be. The item
    // replacement kind (user domain, and an item URL required) is a fresh, empty folder in the
    // temporary folder ($TMPDIR, else /tmp) beside nothing else, made only with `create`. Errors
    // are not described: a non-null `error` receives null.
    NSURL* URLForDirectory(NSSearchPathDirectory directory, NSSearchPathDomainMask domain, const NSURL* item,
                           bool create, NSError** error) const;
    // A string of `length` bytes in the file system's representation; null for null bytes.
    NSString* stringWithFileSystemRepresentation(const char* bytes, NSUInteger length) const;

private:
    NSFileManager() : NSObject(Kind::FileManager) {}
};

// A pool on the thread's stack of pools while it lives: the references handed to it are given
// back when it is drained, which its end does as well.
class NSAutoreleasePool {
public:
    NSAutoreleasePool();
    ~NSAutoreleasePool();
    NSAutoreleasePool(const NSAutoreleasePool&) = delete;
    NSAutoreleasePool& operator=(const NSAutoreleasePool&) = delete;

    void drain();

private:
    std::size_t depth_;
};
