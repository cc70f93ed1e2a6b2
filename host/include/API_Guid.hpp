#pragma once
// The add-on interface's form of a GUID, convertible to and from GS::Guid.
#include <functional>

#include "GS/Guid.hpp"
#include "GS/Types.hpp"

struct API_Guid {
    UInt32 time_low = 0;
    UInt16 time_mid = 0;
    UInt16 time_hi_and_version = 0;
    UInt8 clock_seq_hi_and_reserved = 0;
    UInt8 clock_seq_low = 0;
    UInt8 node[6] = {0, 0, 0, 0, 0, 0};
};

constexpr API_Guid APINULLGuid = {};

bool operator==(const API_Guid& left, const API_Guid& right);
bool operator!=(const API_Guid& left, const API_Guid& right);
API_Guid GSGuid2APIGuid(const GS::Guid& guid);
GS::Guid APIGuid2GSGuid(const API_Guid& guid);

// GUIDs key the host's hash tables (element highlight colours, for one).
template <>
struct std::hash<API_Guid> {
    std::size_t operator()(const API_Guid& guid) const { return std::hash<GS::Guid>()(APIGuid2GSGuid(guid)); }
};
