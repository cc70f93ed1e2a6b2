#pragma once
// The host's growable array.
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "GS/Types.hpp"

namespace GS {

namespace Internal {
// Whether the host's memory lets an array make room now (the fault plan can refuse it); defined in
// the class library.
bool MayReserve();
}  // namespace Internal

template <typename T>
class Array {
public:
    Array() = default;
    Array(std::initializer_list<T> items) : items_(items) {}

    USize GetSize() const { return static_cast<USize>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    void Clear() { items_.clear(); }
    // Makes room for `capacity` items without adding any; throws std::bad_alloc when the memory is
    // refused.
    void SetCapacity(USize capacity)
    {
        if (!Internal::MayReserve())
            throw std::bad_alloc();
        items_.reserve(capacity);
    }
    void Push(const T& item) { items_.push_back(item); }
    void Push(T&& item) { items_.push_back(std::move(item)); }
    void Insert(USize index, const T& item) { items_.insert(items_.begin() + Checked(index, true), item); }
    void Delete(USize index) { items_.erase(items_.begin() + Checked(index, false)); }
    T& operator[](USize index) { return items_[Checked(index, false)]; }
    const T& operator[](USize index) const { return items_[Checked(index, false)]; }
    T& GetLast() { return items_.at(items_.size() - 1); }
    const T& GetLast() const { return items_.at(items_.size() - 1); }
    bool Contains(const T& item) const
    {
        for (const T& each : items_)
            if (each == item)
                return true;
        return false;
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    friend bool operator==(const Array& left, const Array& right) { return left.items_ == right.items_; }

private:
    // The host's containers throw on an index out of range rather than read past their end.
    std::size_t Checked(USize index, bool endAllowed) const
    {
        if (index > items_.size() || (index == items_.size() && !endAllowed))
            throw std::out_of_range("GS::Array index out of range");
        return index;
    }

    std::vector<T> items_;
};

}  // namespace GS
