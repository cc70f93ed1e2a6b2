#pragma once
// The host's Unicode string: UTF-16 code units. Character code 0 (CC_Default) is UTF-8.
#include <string>

#include "GS/Types.hpp"

namespace GS {

using UniChar = char16_t;

enum CharCode : Int32 { CC_Default = 0, CC_UTF8 = 0 };

// Converts UTF-8 to UTF-16; invalid or truncated sequences become U+FFFD.
std::u16string Utf8ToUtf16(const char* bytes, std::size_t length);
// Converts UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const char16_t* units, std::size_t length);

class UniString {
public:
    // A NUL-terminated byte text converted to UTF-16; ToCStr answers one.
    class CStr {
    public:
        explicit CStr(std::string bytes) : bytes_(std::move(bytes)) {}
        const char* Get() const { return bytes_.c_str(); }
        operator const char*() const { return bytes_.c_str(); }
        // The bytes before the terminating zero, a NUL inside the text included.
        std::size_t GetLength() const { return bytes_.size(); }

    private:
        std::string bytes_;
    };

    UniString() = default;
    UniString(const char* text, CharCode charCode = CC_Default);
    UniString(const std::string& text, CharCode charCode = CC_Default);
    UniString(const UniChar* text);
    explicit UniString(std::u16string units) : units_(std::move(units)) {}

    // A text formatted as printf formats it; the format and every %s argument are UTF-8.
    static UniString Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

    USize GetLength() const { return static_cast<USize>(units_.size()); }
    bool IsEmpty() const { return units_.empty(); }
    void Clear() { units_.clear(); }
    // Makes room for `capacity` code units without adding any.
    void SetCapacity(USize capacity) { units_.reserve(capacity); }

    CStr ToCStr(CharCode charCode = CC_Default) const;
    // The UTF-16 units, NUL-terminated; valid while the string is unchanged.
    const UniChar* ToUStr() const { return units_.c_str(); }
    std::string ToUtf8() const;
    const std::u16string& Units() const { return units_; }

    UniChar operator[](USize index) const { return units_.at(index); }
    UniString& Append(const UniString& other);
    UniString& Append(UniChar unit);
    UniString& operator+=(const UniString& other) { return Append(other); }
    friend UniString operator+(UniString left, const UniString& right) { return left.Append(right); }

    // Removes white space (space, tab, line breaks, vertical tab, form feed) at both ends.
    void Trim();

    bool BeginsWith(const UniString& prefix) const;
    bool EndsWith(const UniString& suffix) const;

    friend bool operator==(const UniString& left, const UniString& right) { return left.units_ == right.units_; }
    friend bool operator!=(const UniString& left, const UniString& right) { return !(left == right); }
    friend bool operator<(const UniString& left, const UniString& right) { return left.units_ < right.units_; }

private:
    std::u16string units_;
};

}  // namespace GS

template <>
struct std::hash<GS::UniString> {
    std::size_t operator()(const GS::UniString& text) const noexcept
    {
        return std::hash<std::u16string>()(text.Units());
    }
};
