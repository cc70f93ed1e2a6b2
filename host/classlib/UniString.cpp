#include "GS/UniString.hpp"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace GS {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Catalogue texts are ASCII nearly throughout, so both conversions take ASCII sixteen bytes or
// units at a time, in loops of a fixed count over unaliased memory that the compiler turns into
// vector operations, and decode one by one only what lies outside such runs.
constexpr std::size_t Block = 16;

template <typename Unit>
bool AsciiBlock(const Unit* from)
{
    unsigned bits = 0;
    for (std::size_t k = 0; k < Block; ++k)
        bits |= from[k];
    return bits < 0x80;
}

template <typename To, typename From>
void CopyBlock(To* __restrict to, const From* __restrict from)
{
    for (std::size_t k = 0; k < Block; ++k)
        to[k] = static_cast<To>(from[k]);
}

// Writes the code point's UTF-8 bytes at `to`; answers how many (at most four).
std::size_t PutUtf8(char* to, char32_t codePoint)
{
    if (codePoint < 0x80) {
        to[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        to[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        to[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        to[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        to[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        to[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    to[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    to[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    to[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    to[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

// A conversion's result, written through a small buffer: the result is written once, never
// zero-filled first, and grows only as far as it is filled.
template <typename Text>
class Output {
public:
    using Unit = typename Text::value_type;

    explicit Output(std::size_t expected) { text_.reserve(expected); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Room for `count` units (at most a block) at the end; Took says how many were written.
    Unit* Room(std::size_t count)
    {
        if (used_ + count > BufferSize)
            Flush();
        return buffer_ + used_;
    }
    void Took(std::size_t count) { used_ += count; }
    void Put(Unit unit) { *Room(1) = unit, ++used_; }

    Text Finish()
    {
        Flush();
        return std::move(text_);
    }

private:
    void Flush()
    {
        text_.append(buffer_, used_);
        used_ = 0;
    }

    static constexpr std::size_t BufferSize = 1024;
    Unit buffer_[BufferSize];
    std::size_t used_ = 0;
    Text text_;
};

// Copies the whole blocks of ASCII from `i` on to `out`; answers where they end.
template <typename Text, typename From>
std::size_t CopyAscii(const From* from, std::size_t i, std::size_t length, Output<Text>& out)
{
    while (i + Block <= length && AsciiBlock(from + i)) {
        CopyBlock(out.Room(Block), from + i);
        out.Took(Block);
        i += Block;
    }
    return i;
}

}  // namespace

std::u16string Utf8ToUtf16(const char* bytes, std::size_t length)
{
    Output<std::u16string> out(length);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < length) {
        i = CopyAscii(in, i, length, out);
        if (i == length)
            break;
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            out.Put(lead);
            ++i;
            continue;
        }
        std::size_t extra = 0;
        char32_t codePoint = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, codePoint = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, codePoint = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, codePoint = lead & 0x07, minimum = 0x10000;
        } else {
            out.Put(ReplacementCharacter);
            ++i;
            continue;
        }
        // A sequence is taken only when all its continuation bytes are there; otherwise the
        // lead byte alone becomes U+FFFD and decoding resumes after it.
        std::size_t taken = 1;
        while (taken <= extra && i + taken < length && (in[i + taken] & 0xC0) == 0x80) {
            codePoint = (codePoint << 6) | (in[i + taken] & 0x3F);
            ++taken;
        }
        i += taken;
        if (taken != extra + 1 || codePoint < minimum || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            out.Put(ReplacementCharacter);
        } else if (codePoint < 0x10000) {
            out.Put(static_cast<char16_t>(codePoint));
        } else {
            codePoint -= 0x10000;
            out.Put(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            out.Put(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        }
    }
    return out.Finish();
}

std::string Utf16ToUtf8(const char16_t* units, std::size_t length)
{
    Output<std::string> out(length);
    std::size_t i = 0;
    while (i < length) {
        i = CopyAscii(units, i, length, out);
        if (i == length)
            break;
        const char16_t unit = units[i];
        char32_t codePoint = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            codePoint = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            codePoint = ReplacementCharacter;
        }
        out.Took(PutUtf8(out.Room(4), codePoint));
        ++i;
    }
    return out.Finish();
}

UniString::UniString(const char* text, CharCode /*charCode*/)
    : units_(text == nullptr ? std::u16string() : Utf8ToUtf16(text, std::strlen(text)))
{
}

UniString::UniString(const std::string& text, CharCode /*charCode*/) : units_(Utf8ToUtf16(text.data(), text.size())) {}

UniString::UniString(const UniChar* text) : units_(text == nullptr ? std::u16string() : std::u16string(text)) {}

UniString UniString::Printf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string bytes;
    if (length > 0) {
        bytes.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(bytes.data(), bytes.size(), format, arguments);
        bytes.resize(static_cast<std::size_t>(length));
    }
    va_end(arguments);
    return UniString(bytes);
}

UniString::CStr UniString::ToCStr(CharCode /*charCode*/) const
{
    return CStr(ToUtf8());
}

std::string UniString::ToUtf8() const
{
    return Utf16ToUtf8(units_.data(), units_.size());
}

UniString& UniString::Append(const UniString& other)
{
    units_ += other.units_;
    return *this;
}

UniString& UniString::Append(UniChar unit)
{
    units_.push_back(unit);
    return *this;
}

void UniString::Trim()
{
    const auto isSpace = [](UniChar unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); };
    std::size_t end = units_.size();
    while (end > 0 && isSpace(units_[end - 1]))
        --end;
    std::size_t begin = 0;
    while (begin < end && isSpace(units_[begin]))
        ++begin;
    units_.erase(end);
    units_.erase(0, begin);
}

bool UniString::BeginsWith(const UniString& prefix) const
{
    return units_.compare(0, prefix.units_.size(), prefix.units_) == 0;
}

bool UniString::EndsWith(const UniString& suffix) const
{
    return units_.size() >= suffix.units_.size() &&
           units_.compare(units_.size() - suffix.units_.size(), suffix.units_.size(), suffix.units_) == 0;
}

}  // namespace GS
