/*
 * Copies C strings, taking a null source as the empty string and doing nothing for a null
 * destination.
 */
#include "CH.hpp"

#include <cstring>

void CHTruncate(const char* source, char* dest, Int32 destSize)
{
    if (dest == nullptr || destSize <= 0)
        return;
    // memcpy wants a valid pointer even for no bytes at all.
    const char* const text = source == nullptr ? "" : source;
    // Room for destSize - 1 characters and the terminator: with destSize 4, "hello" becomes "hel".
    const std::size_t limit = static_cast<std::size_t>(destSize) - 1;
    const std::size_t length = strnlen(text, limit);
    std::memcpy(dest, text, length);
    dest[length] = '\0';
}

void CHCopyC(const char* source, char* dest)
{
    if (dest == nullptr)
        return;
    const char* const text = source == nullptr ? "" : source;
    std::memcpy(dest, text, std::strlen(text) + 1);
}
