/*
 * Copies a composite line's line type and pen index, then reads that pen into the record.
 */
#include "attributes/CompositeLine.hpp"

#include "attributes/AttributeSizeTable.hpp"
#include "generic/Attribute.hpp"
#include "generic/Element.hpp"

namespace ulbar::Attribute {

// The default names pen index 1 and line type index 0 without reading either.
CompositeLine::CompositeLine() : lineTypeIndex(CreateAttributeIndex(0)), penIndex(1) {}

CompositeLine::CompositeLine(const API_CWallLineComponent& line) : lineTypeIndex(line.lineType), penIndex(line.pen)
{
    GetPen(pen, penIndex);
}

}  // namespace ulbar::Attribute
