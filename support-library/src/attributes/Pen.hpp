#pragma once
// One pen of the project, as the library hands pens to its callers.
#include "ACAPI.hpp"

namespace ulbar::Attribute {

#if HOST_HAS_PEN_ATTRIBUTE_TYPE
using HostPen = API_PenType;
#else
using HostPen = API_Pen;
#endif

class Pen {
public:
    Pen();
    explicit Pen(const HostPen& pen);
    Pen& operator=(const HostPen& pen);

    Int16 index;
    UInt64 modificationStamp;
    API_RGBColor color;
    double width;
    char description[128];  // NUL-terminated
};

}  // namespace ulbar::Attribute
