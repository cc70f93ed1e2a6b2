#include "crypt/Base64.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char b64_table[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char Pad = '=';
constexpr std::size_t GroupBytes = 3;
constexpr std::size_t GroupCharacters = 4;

// ---- Encoding ----

// The two alphabet characters of each 12-bit value, in text order: one lookup writes half a group.
using CharacterPair = std::array<char, 2>;

constexpr std::array<CharacterPair, 4096> MakePairTable()
{
    std::array<CharacterPair, 4096> pairs{};
    for (std::size_t value = 0; value < pairs.size(); ++value)
        pairs[value] = {b64_table[value >> 6], b64_table[value & 0x3F]};
    return pairs;
}

constexpr std::array<CharacterPair, 4096> PairTable = MakePairTable();

void PutPair(char* to, std::uint32_t value)
{
    std::memcpy(to, PairTable[value & 0xFFF].data(), 2);
}

// Six bytes from `from` on, as the top 48 bits of the answer; reads eight. One load and a byte
// swap (the hosts are little-endian).
std::uint64_t LoadSixOfEight(const unsigned char* from)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, from, sizeof bits);
    return __builtin_bswap64(bits);
}

// Characters of the text for `length` bytes, or 0 when that count (plus the terminating zero) does
// not fit in a size_t.
std::size_t EncodedLength(std::size_t length)
{
    const std::size_t groups = length / GroupBytes + (length % GroupBytes != 0 ? 1 : 0);
    if (groups > (SIZE_MAX - 1) / GroupCharacters)
        return 0;
    return groups * GroupCharacters;
}

// ---- Decoding ----

// A group's 24 bits as a 32-bit word whose bytes, stored little-endian (as the hosts are), are
// the group's three bytes in order and a fourth byte.
constexpr std::uint32_t InMemoryOrder(std::uint32_t bits)
{
    return ((bits >> 16) & 0xFF) | (bits & 0xFF00) | ((bits & 0xFF) << 16);
}
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the decoder stores groups little-endian");

// Each character's 6-bit value placed where it lands in its group's word, one table per place in
// the group, so that a group is four lookups or-ed together. A character outside the alphabet
// ('=' included) answers Foreign, a bit of the fourth byte, so that one test finds it in a group.
constexpr std::uint32_t Foreign = 0x01000000;

using PlaceTable = std::array<std::uint32_t, 256>;

constexpr PlaceTable MakePlaceTable(unsigned shift)
{
    PlaceTable table{};
    for (std::size_t c = 0; c < table.size(); ++c)
        table[c] = Foreign;
    for (std::uint32_t value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(b64_table[value])] = InMemoryOrder(value << shift);
    return table;
}

constexpr PlaceTable Place0 = MakePlaceTable(18);
constexpr PlaceTable Place1 = MakePlaceTable(12);
constexpr PlaceTable Place2 = MakePlaceTable(6);
constexpr PlaceTable Place3 = MakePlaceTable(0);

// Each character's 6-bit value, or NoValue outside the alphabet.
constexpr std::uint8_t NoValue = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeValueTable()
{
    std::array<std::uint8_t, 256> table{};
    for (std::size_t c = 0; c < table.size(); ++c)
        table[c] = NoValue;
    for (std::uint8_t value = 0; value < 64; ++value)
        table[static_cast<unsigned char>(b64_table[value])] = value;
    return table;
}

constexpr std::array<std::uint8_t, 256> ValueTable = MakeValueTable();

std::uint32_t GroupWord(const unsigned char* from)
{
    return Place0[from[0]] | Place1[from[1]] | Place2[from[2]] | Place3[from[3]];
}

// Writes a valid group's three bytes and a zero byte that the next group or the terminating zero
// overwrites.
void PutGroup(unsigned char* to, std::uint32_t word)
{
    std::memcpy(to, &word, sizeof word);
}

// Bytes for `characters` accepted characters: three per full group, n - 1 for a last group of n.
std::size_t DecodedLength(std::size_t characters)
{
    const std::size_t rest = characters % GroupCharacters;
    return characters / GroupCharacters * GroupBytes + (rest > 1 ? rest - 1 : 0);
}

}  // namespace

char* B64_Encode(const unsigned char* data, size_t length)
{
    if (data == nullptr)
        length = 0;
    const std::size_t textLength = EncodedLength(length);
    if (textLength == 0 && length != 0)
        return nullptr;
    // The whole text is known in advance: one block of exactly its size.
    char* const text = static_cast<char*>(std::malloc(textLength + 1));
    if (text == nullptr)
        return nullptr;

    const unsigned char* in = data;
    char* out = text;
    std::size_t left = length;
    // Two groups at a time while eight bytes can be read.
    while (left >= 8) {
        const std::uint64_t bits = LoadSixOfEight(in);
        PutPair(out, static_cast<std::uint32_t>(bits >> 52));
        PutPair(out + 2, static_cast<std::uint32_t>(bits >> 40));
        PutPair(out + 4, static_cast<std::uint32_t>(bits >> 28));
        PutPair(out + 6, static_cast<std::uint32_t>(bits >> 16));
        in += 2 * GroupBytes;
        out += 2 * GroupCharacters;
        left -= 2 * GroupBytes;
    }
    while (left >= GroupBytes) {
        const std::uint32_t bits = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
        PutPair(out, bits >> 12);
        PutPair(out + 2, bits);
        in += GroupBytes;
        out += GroupCharacters;
        left -= GroupBytes;
    }
    // A last group of one or two bytes, completed with zero bits: its characters, then a pad
    // character for each missing byte.
    if (left > 0) {
        const std::uint32_t bits = (std::uint32_t{in[0]} << 16) | (left > 1 ? std::uint32_t{in[1]} << 8 : 0);
        *out++ = b64_table[bits >> 18];
        *out++ = b64_table[(bits >> 12) & 0x3F];
        *out++ = left > 1 ? b64_table[(bits >> 6) & 0x3F] : Pad;
        *out++ = Pad;
    }
    *out = '\0';
    return text;
}

unsigned char* B64_Decode(const char* text, size_t length, size_t* decodedSize)
{
    // Reading ends at a NUL at the latest, so no more than the characters before it can be read.
    const std::size_t readable = text == nullptr ? 0 : strnlen(text, length);
    // Enough for every readable character accepted; cut down to what was decoded at the end.
    const std::size_t bound = DecodedLength(readable);
    auto* const data = static_cast<unsigned char*>(std::malloc(bound + 1));
    if (data == nullptr)
        return nullptr;

    const auto* in = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = in + readable;
    unsigned char* out = data;
    // Whole groups until one holds a character that ends the reading, two at a time while there
    // are two. Each group writes four bytes, its fourth inside the block: the next group's first
    // or, after the last, the terminating zero.
    while (end - in >= static_cast<std::ptrdiff_t>(2 * GroupCharacters)) {
        const std::uint32_t first = GroupWord(in);
        const std::uint32_t second = GroupWord(in + GroupCharacters);
        if (((first | second) & Foreign) != 0)
            break;
        PutGroup(out, first);
        PutGroup(out + GroupBytes, second);
        in += 2 * GroupCharacters;
        out += 2 * GroupBytes;
    }
    while (end - in >= static_cast<std::ptrdiff_t>(GroupCharacters)) {
        const std::uint32_t word = GroupWord(in);
        if ((word & Foreign) != 0)
            break;
        PutGroup(out, word);
        in += GroupCharacters;
        out += GroupBytes;
    }
    // The accepted characters of a last, partial group: at most three, the last ones before the
    // end or before the character that ends the reading.
    std::size_t count = 0;
    std::uint32_t bits = 0;
    while (in != end && count < GroupCharacters - 1 && ValueTable[*in] != NoValue) {
        bits |= std::uint32_t{ValueTable[*in]} << (18 - 6 * count);
        ++count;
        ++in;
    }
    if (count > 1) {
        *out++ = static_cast<unsigned char>(bits >> 16);
        if (count > 2)
            *out++ = static_cast<unsigned char>(bits >> 8);
    }
    *out = 0;

    const std::size_t size = static_cast<std::size_t>(out - data);
    unsigned char* result = data;
    if (size < bound) {
        // Giving back the unused end; should the allocator refuse, the larger block is as good.
        if (auto* const shrunk = static_cast<unsigned char*>(std::realloc(data, size + 1)))
            result = shrunk;
    }
    if (decodedSize != nullptr)
        *decodedSize = size;
    return result;
}

void B64_Free(void* block)
{
    std::free(block);
}
