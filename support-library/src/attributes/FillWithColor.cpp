/*
 * A fill pattern and two pens: the index constructor hands the index to the fill base, then reads
 * both pens through SetColors.
 */
#include "attributes/FillWithColor.hpp"

#include "attributes/AttributeSizeTable.hpp"
#include "generic/Attribute.hpp"

namespace ulbar::Attribute {

FillWithColor::FillWithColor() = default;

FillWithColor::FillWithColor(const API_AttributeIndex& index, short foregroundPenIndex, short backgroundPenIndex)
    : FillDrawerBase(index)
{
    SetColors(foregroundPenIndex, backgroundPenIndex);
}

GSErrCode FillWithColor::SetColors(short foregroundPenIndex, short backgroundPenIndex)
{
    GetPen(foregroundPen, foregroundPenIndex);
    GetPen(backgroundPen, backgroundPenIndex);
    return NoError;
}

}  // namespace ulbar::Attribute
