#pragma once
// One skin of a composite: its building material's cut fill with its pens, and its frame pen, read
// when the skin is made and kept as copies.
#include "ACAPI.hpp"
#include "attributes/FillWithColor.hpp"
#include "attributes/Pen.hpp"

namespace ulbar::Attribute {

class CompositeLayer {
public:
    CompositeLayer();
    // Reads the skin's building material (its cut fill and cut fill pens) and the frame pen; what
    // cannot be read keeps its default.
    explicit CompositeLayer(const API_CWallComponent& skin);

    API_AttributeIndex buildingMaterialIndex;
    double thickness;
    Int32 kind;  // 1: the skin's flag word is 2; 2: it is 0x20; otherwise 0
    FillWithColor fill;
    Pen framePen;
};

}  // namespace ulbar::Attribute
