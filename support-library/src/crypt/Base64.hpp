#pragma once
// Base64 (RFC 4648, standard alphabet) between byte blocks and text. Results are blocks of the
// system allocator, owned by the caller and released with B64_Free; each holds one zero byte after
// its content.
#include <cstddef>

// The base64 text of `length` bytes at `data`, with pad characters and without line breaks,
// NUL-terminated: 4 * ceil(length / 3) characters. A null `data` counts as no bytes. Answers null
// when memory runs out.
char* B64_Encode(const unsigned char* data, size_t length);

// Decodes at most `length` characters of `text`. Reading stops silently at the first '=' and at the
// first character outside the alphabet (a NUL, white space, '-', '_', any byte above 0x7F); what was
// read before is kept, and a last group of n < 4 characters gives n - 1 bytes. A null `text` counts
// as the empty text. The decoded bytes are followed by a zero byte that `decodedSize` (when given)
// does not count. Answers null, and leaves `decodedSize` alone, when memory runs out.
unsigned char* B64_Decode(const char* text, size_t length, size_t* decodedSize);

// Frees a block of B64_Encode or B64_Decode.
void B64_Free(void* block);
