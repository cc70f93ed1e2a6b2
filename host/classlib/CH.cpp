#include "CH.hpp"

#include <cstring>

void CHTruncate(const char* source, char* dest, Int32 destSize)
{
    if (dest == nullptr || destSize <= 0)
        return;
    const std::size_t limit = static_cast<std::size_t>(destSize) - 1;
    const std::size_t length = source == nullptr ? 0 : strnlen(source, limit);
    std::memcpy(dest, source, length);
    dest[length] = '\0';
}

void CHCopyC(const char* source, char* dest)
{
    std::strcpy(dest, source);
}
