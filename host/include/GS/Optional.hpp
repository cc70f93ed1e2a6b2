#pragma once
// The host's optional value: empty, or holding one value.
#include <optional>
#include <utility>

namespace GS {

template <typename Type>
class Optional {
public:
    Optional() = default;
    Optional(const Type& value) : value_(value) {}  // NOLINT(google-explicit-constructor): as the host's

    bool HasValue() const { return value_.has_value(); }
    // The value; only when there is one.
    const Type& Get() const { return *value_; }
    void Clear() { value_.reset(); }

private:
    std::optional<Type> value_;
};

}  // namespace GS
