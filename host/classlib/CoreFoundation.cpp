// CoreFoundation's strings and URLs, and Launch Services' opening of a URL. Every live object is
// kept in one registry by address, so that a release learns the object's kind, a release of
// something that does not live is caught, and the host can count what is alive.
#include "CoreFoundation/CoreFoundation.hpp"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <unordered_map>

#include "CoreServices/LaunchServices.hpp"
#include "HostPlatform.hpp"
#include "HostRuntime.hpp"
#include "PlatformObjects.hpp"

// What a CFStringRef points at: the string's UTF-16 units, copied when it is created.
struct CFStringObject {
    std::u16string units;
};

// What a CFURLRef points at: the URL's text, one byte per unit.
struct CFURLObject {
    std::string text;
};

namespace {

enum class CFKind { String, URL };

// The count starts at 1 when an object is created; CFRetain adds one and CFRelease takes one away,
// deleting the object when it reaches 0.
struct Registration {
    CFKind kind;
    long references;
};

// The mutex guards both the map and the opener; every function here takes it before touching
// either.
struct Registry {
    std::mutex mutex;
    std::unordered_map<const void*, Registration> objects;
    host::WebAddressOpener opener;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

[[noreturn]] void Fault(const char* what, CFTypeRef object)
{
    std::fprintf(stderr, "CoreFoundation: %s %p\n", what, object);
    std::abort();
}

// A new object starts with one reference, which belongs to the caller of the Create function.
template <typename Object>
const Object* Register(Object* object, CFKind kind)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    registry.objects.emplace(object, Registration{kind, 1});
    return object;
}

// A scheme starts with a letter and goes on with letters, digits, '+', '-' or '.'.
bool IsSchemeCharacter(char16_t unit, bool first)
{
    const bool letter = (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
    if (first)
        return letter;
    return letter || (unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' || unit == u'.';
}

bool IsHexDigit(char16_t unit)
{
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
}

// Letters, digits and the unreserved and reserved marks of a URL.
bool MayStandUnescaped(char16_t unit)
{
    if ((unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9'))
        return true;
    for (const char16_t* mark = u"-._~:/?#[]@!$&'()*+,;="; *mark != 0; ++mark)
        if (unit == *mark)
            return true;
    return false;
}

// A complete URL is a scheme, a colon, then only characters that may stand unescaped or %XX
// escapes: "mailto:a@b" and "x:" pass, "1x:a" fails on its first character and "x:%4" on its short
// escape.
bool IsCompleteURL(const std::u16string& text)
{
    std::size_t at = 0;
    while (at < text.size() && IsSchemeCharacter(text[at], at == 0))
        ++at;
    // No scheme at all, or no colon after the scheme characters.
    if (at == 0 || at == text.size() || text[at] != u':')
        return false;
    for (++at; at < text.size(); ++at) {
        if (text[at] == u'%') {
            if (at + 2 >= text.size() || !IsHexDigit(text[at + 1]) || !IsHexDigit(text[at + 2]))
                return false;
            at += 2;
        } else if (!MayStandUnescaped(text[at])) {
            return false;
        }
    }
    return true;
}

// The object's kind when it lives; a fault otherwise.
CFKind KindOf(Registry& registry, CFTypeRef object, const char* call)
{
    const auto found = registry.objects.find(object);
    if (found == registry.objects.end())
        Fault(call, object);
    return found->second.kind;
}

}  // namespace

// A negative count, or null units with a positive count, gives null; null units with a count of 0
// give an empty string.
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef /*allocator*/, const UniChar* units, CFIndex count)
{
    if (count < 0 || (units == nullptr && count > 0))
        return nullptr;
    auto* string = new CFStringObject;
    string->units.assign(units, units + count);
    return Register(string, CFKind::String);
}

CFURLRef CFURLCreateWithString(CFAllocatorRef /*allocator*/, CFStringRef text, CFURLRef baseURL)
{
    // Only absolute URLs are made: a base URL makes the call give null.
    if (text == nullptr || baseURL != nullptr)
        return nullptr;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard<std::mutex> lock(registry.mutex);
        // An object that is not registered aborts the process; a live URL passed as the text gives
        // null.
        if (KindOf(registry, text, "CFURLCreateWithString of a dead or unknown object") != CFKind::String)
            return nullptr;
    }
    if (!IsCompleteURL(text->units))
        return nullptr;
    auto* url = new CFURLObject;
    // Every unit of a complete URL is ASCII.
    url->text.assign(text->units.begin(), text->units.end());
    return Register(url, CFKind::URL);
}

CFTypeRef CFRetain(CFTypeRef object)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    const auto found = registry.objects.find(object);
    if (found == registry.objects.end())
        Fault("CFRetain of a dead or unknown object", object);
    ++found->second.references;
    return object;
}

void CFRelease(CFTypeRef object)
{
    Registry& registry = TheRegistry();
    std::unique_lock<std::mutex> lock(registry.mutex);
    const auto found = registry.objects.find(object);
    if (found == registry.objects.end())
        Fault("CFRelease of a dead or unknown object", object);
    // Other references remain, so the object stays registered and alive.
    if (--found->second.references > 0)
        return;
    const CFKind kind = found->second.kind;
    registry.objects.erase(found);
    // The entry is already erased, so the registry no longer reaches the object; the delete runs
    // without the lock.
    lock.unlock();
    if (kind == CFKind::String)
        delete static_cast<const CFStringObject*>(object);
    else
        delete static_cast<const CFURLObject*>(object);
}

// The launched URL is set to null first, even when the call fails; a live URL is journalled, then
// handed to the opener if one is set.
OSStatus LSOpenCFURLRef(CFURLRef url, CFURLRef* launchedURL)
{
    if (launchedURL != nullptr)
        *launchedURL = nullptr;
    if (url == nullptr)
        return paramErr;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard<std::mutex> lock(registry.mutex);
        if (KindOf(registry, url, "LSOpenCFURLRef of a dead or unknown object") != CFKind::URL)
            return paramErr;
    }
    host::JournalEvent(host::JournalEntry::Kind::Browser, "LSOpenCFURLRef", url->text);
    host::WebAddressOpener opener;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard<std::mutex> lock(registry.mutex);
        // The opener is copied under the lock and called after it is released, so an opener may
        // itself call these functions without deadlocking on the mutex.
        opener = registry.opener;
    }
    if (opener)
        opener(url->text);
    return noErr;
}

namespace host {

LivePlatformObjects CountLivePlatformObjects()
{
    LivePlatformObjects counts;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard<std::mutex> lock(registry.mutex);
        for (const auto& [object, registration] : registry.objects)
            ++(registration.kind == CFKind::String ? counts.cfStrings : counts.cfURLs);
    }
    CountFoundationObjects(&counts);
    return counts;
}

// An empty opener leaves LSOpenCFURLRef only journalling the URL.
void SetWebAddressOpener(WebAddressOpener opener)
{
    Registry& registry = TheRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    registry.opener = std::move(opener);
}

}  // namespace host
