#include "GS/UniString.hpp"

#include <cstring>

namespace GS {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t codePoint)
{
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
    } else {
        codePoint -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
}

void AppendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace

std::u16string Utf8ToUtf16(const char* bytes, std::size_t length)
{
    std::u16string out;
    out.reserve(length);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    while (i < length) {
        const unsigned char lead = in[i];
        if (lead < 0x80) {
            out.push_back(lead);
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
            out.push_back(ReplacementCharacter);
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
        if (taken != extra + 1 || codePoint < minimum || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            out.push_back(ReplacementCharacter);
            i += taken;
            continue;
        }
        AppendUtf16(out, codePoint);
        i += taken;
    }
    return out;
}

std::string Utf16ToUtf8(const char16_t* units, std::size_t length)
{
    std::string out;
    out.reserve(length);
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && units[i + 1] >= 0xDC00 &&
                   units[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, ReplacementCharacter);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

UniString::UniString(const char* text, CharCode /*charCode*/)
    : units_(text == nullptr ? std::u16string() : Utf8ToUtf16(text, std::strlen(text)))
{
}

UniString::UniString(const std::string& text, CharCode /*charCode*/) : units_(Utf8ToUtf16(text.data(), text.size())) {}

UniString::UniString(const UniChar* text) : units_(text == nullptr ? std::u16string() : std::u16string(text)) {}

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
