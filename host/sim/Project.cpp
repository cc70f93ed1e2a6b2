#include "Project.hpp"

#include <cstdio>

namespace hostsim {

bool operator==(const PropertyVariant& left, const PropertyVariant& right)
{
    if (left.type != right.type)
        return false;
    switch (left.type) {
        case PropertyValueType::Integer: return left.integer == right.integer;
        case PropertyValueType::Real: return left.real == right.real;
        case PropertyValueType::String: return left.text == right.text;
        case PropertyValueType::Boolean: return left.boolean == right.boolean;
        case PropertyValueType::Guid: return left.guid == right.guid;
    }
    return false;
}

bool IsValidDate(const Date& date)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    return date.day <= days[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
}

std::string DateText(const Date& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", static_cast<unsigned>(date.year % 10000),
                  static_cast<unsigned>(date.month % 100), static_cast<unsigned>(date.day % 100));
    return text;
}

bool DateFromText(const std::string& text, Date* date)
{
    const auto digits = [&](std::size_t from, std::size_t count) {
        unsigned value = 0;
        for (std::size_t i = from; i < from + count; ++i)
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
        return static_cast<UInt16>(value);
    };
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    const Date read{digits(0, 4), digits(5, 2), digits(8, 2)};
    if (!IsValidDate(read))
        return false;
    *date = read;
    return true;
}

GS::Guid MakeHostGuid(UInt32 serial)
{
    GS::Guid::Bytes bytes{};
    bytes[0] = 'H';
    bytes[1] = 'O';
    bytes[2] = 'S';
    bytes[3] = 'T';
    bytes[6] = 0x40;  // version 4
    bytes[8] = 0x80;  // RFC 4122 variant
    bytes[12] = static_cast<UInt8>(serial >> 24);
    bytes[13] = static_cast<UInt8>(serial >> 16);
    bytes[14] = static_cast<UInt8>(serial >> 8);
    bytes[15] = static_cast<UInt8>(serial);
    return GS::Guid(bytes);
}

}  // namespace hostsim
