/*
 * DBPrintf writes printf-style text to standard error and flushes it at once.
 */
#include "GS/Debug.hpp"

#include <cstdarg>
#include <cstdio>

void DBPrintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fflush(stderr);
}
