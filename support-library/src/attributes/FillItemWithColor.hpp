#pragma once
// A fill with its pens that another attribute refers to by index, with its name and rendered icons.
#include "GS/Array.hpp"
#include "attributes/AttributeIconSize.hpp"
#include "attributes/AttributeItemHead.hpp"
#include "attributes/FillWithColor.hpp"

namespace ulbar::Attribute {

class FillItemWithColor : public AttributeItemHead {
public:
    // Reads the pens, then the fill; when the fill cannot be read the pens stay and no icons are made.
    FillItemWithColor(const API_AttributeIndex& fillIndex, short foregroundPenIndex, short backgroundPenIndex,
                      const GS::Array<AttributeIconProp>* iconProperties);

    // Stores both indices and reads both pens; a foreground pen that cannot be read turns black, a
    // background pen white. Always 0.
    GSErrCode SetColors(short foregroundPenIndex, short backgroundPenIndex);
    // Renders the icons in the foreground pen's colour on white (or on the background pen's colour when
    // its index is above 0) with a black frame; does nothing when the fill is not valid.
    void GenerateIcons(const GS::Array<AttributeIconProp>& iconProperties);
    void ClearIcons();

    GS::Array<AttributeIconProp> iconProps;
    FillWithColor fill;
};

}  // namespace ulbar::Attribute
