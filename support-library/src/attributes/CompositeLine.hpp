#pragma once
// One contour line of a composite with a copy of its pen.
#include "ACAPI.hpp"
#include "attributes/Pen.hpp"

namespace ulbar::Attribute {

// One contour line between or around the skins of a composite.
class CompositeLine {
public:
    CompositeLine();
    // Reads the line's pen; a pen that cannot be read stays all zero.
    explicit CompositeLine(const API_CWallLineComponent& line);

    API_AttributeIndex lineTypeIndex;
    Int16 penIndex;
    Pen pen;
};

}  // namespace ulbar::Attribute
