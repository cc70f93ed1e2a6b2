#pragma once
// The host's byte-string helpers.
#include "GS/Types.hpp"

// Copies `source` into `dest`, cut to at most `destSize` - 1 bytes, and ends it with a NUL. Nothing
// is written when `destSize` is not positive; a null `source` copies the empty text.
void CHTruncate(const char* source, char* dest, Int32 destSize);

// Copies the NUL-terminated `source` with its NUL into `dest`, which must have room for it. A null
// `source` copies the empty text.
void CHCopyC(const char* source, char* dest);
