#pragma once
// The host's hash table: unique keys, each with one value.
#include <functional>
#include <unordered_map>

#include "GS/Types.hpp"

namespace GS {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class HashTable {
public:
    // Adds the pair when the key is new; answers false and keeps the old value otherwise.
    bool Add(const Key& key, const Value& value) { return items_.emplace(key, value).second; }
    void Put(const Key& key, const Value& value) { items_[key] = value; }
    bool ContainsKey(const Key& key) const { return items_.count(key) != 0; }
    bool Get(const Key& key, Value* value) const
    {
        auto found = items_.find(key);
        if (found == items_.end())
            return false;
        if (value != nullptr)
            *value = found->second;
        return true;
    }
    const Value& Get(const Key& key) const { return items_.at(key); }
    bool Delete(const Key& key) { return items_.erase(key) != 0; }
    USize GetSize() const { return static_cast<USize>(items_.size()); }
    bool IsEmpty() const { return items_.empty(); }
    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::unordered_map<Key, Value, Hash> items_;
};

}  // namespace GS
