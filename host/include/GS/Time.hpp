#pragma once
// The host's calendar records. Every field is a 16-bit number; months and days count from 1,
// days of the week from 1 (Sunday) to 7.
#include "GS/Types.hpp"

struct GSDateRecord {
    UInt16 year = 0;
    UInt16 month = 0;
    UInt16 day = 0;
    UInt16 dayOfWeek = 0;
};

struct GSTimeRecord {
    UInt16 year = 0;
    UInt16 month = 0;
    UInt16 day = 0;
    UInt16 hour = 0;
    UInt16 minute = 0;
    UInt16 second = 0;
    UInt16 millisecond = 0;
    UInt16 dayOfWeek = 0;
};
