#pragma once
// The desktop's CoreFoundation, as far as add-ons use it: immutable strings and URLs made from
// them, reference-counted. An object made by a Create call starts with one reference, which its
// maker gives back with CFRelease; the last release destroys it. Releasing null or an object
// that no longer lives is a fault, and stops the process as the desktop's own library does.
#include "GS/Types.hpp"

using CFIndex = long;
using UniChar = char16_t;
using Boolean = unsigned char;

struct CFAllocatorObject;
struct CFStringObject;
struct CFURLObject;
using CFAllocatorRef = const CFAllocatorObject*;
using CFStringRef = const CFStringObject*;
using CFURLRef = const CFURLObject*;
using CFTypeRef = const void*;

// The allocator every caller of the stand-in uses.
constexpr CFAllocatorRef kCFAllocatorDefault = nullptr;

// A string of the `count` UTF-16 units at `units`; null when `count` is negative or the units are
// missing.
CFStringRef CFStringCreateWithCharacters(CFAllocatorRef allocator, const UniChar* units, CFIndex count);
// A URL of the string, which must be a complete URL as it is: a scheme (a letter, then letters,
// digits, "+", "-" or "."), a colon, and then only characters a URL may hold unescaped (ASCII
// letters and digits, and - . _ ~ : / ? # [ ] @ ! $ & ' ( ) * + , ; =) or a "%" with two hexadecimal
// digits. Nothing is added or escaped: any other text gives null. Relative URLs are not modelled:
// with a base URL the answer is null.
CFURLRef CFURLCreateWithString(CFAllocatorRef allocator, CFStringRef text, CFURLRef baseURL);

CFTypeRef CFRetain(CFTypeRef object);
void CFRelease(CFTypeRef object);
