#pragma once
// The host's 128-bit identifier, written as 36 characters with hyphens.
#include <array>
#include <cstddef>

#include "GS/Types.hpp"
#include "GS/UniString.hpp"

namespace GS {

// Error code of ConvertFromString for text that is not a GUID.
constexpr GSErrCode GUIDInvalidString = static_cast<GSErrCode>(0x80010011);

class Guid {
public:
    using Bytes = std::array<UInt8, 16>;

    Guid() = default;
    explicit Guid(const Bytes& bytes) : bytes_(bytes) {}
    // The 36-character form with hyphens, either case; anything else gives the null GUID.
    explicit Guid(const char* text);
    explicit Guid(const UniString& text);

    GSErrCode ConvertFromString(const char* text);
    GSErrCode ConvertFromString(const UniString& text);
    // Upper-case 36-character text.
    UniString ToUniString() const;

    bool IsNull() const;
    void Clear() { bytes_ = Bytes{}; }
    const Bytes& GetBytes() const { return bytes_; }

    friend bool operator==(const Guid& left, const Guid& right) { return left.bytes_ == right.bytes_; }
    friend bool operator!=(const Guid& left, const Guid& right) { return !(left == right); }
    friend bool operator<(const Guid& left, const Guid& right) { return left.bytes_ < right.bytes_; }

private:
    Bytes bytes_{};
};

}  // namespace GS

template <>
struct std::hash<GS::Guid> {
    std::size_t operator()(const GS::Guid& guid) const noexcept;
};
