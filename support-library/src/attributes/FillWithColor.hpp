#pragma once
// A fill with the two pens that colour it.
#include "attributes/FillDrawerBase.hpp"
#include "attributes/Pen.hpp"

namespace ulbar::Attribute {

class FillWithColor : public FillDrawerBase {
public:
    FillWithColor();
    // Reads the fill and both pens; a pen that cannot be read stays all zero.
    FillWithColor(const API_AttributeIndex& index, short foregroundPenIndex, short backgroundPenIndex);

    // Reads both pens; a pen that cannot be read keeps what it held. Always 0.
    GSErrCode SetColors(short foregroundPenIndex, short backgroundPenIndex);

    Pen foregroundPen;
    Pen backgroundPen;
};

}  // namespace ulbar::Attribute
