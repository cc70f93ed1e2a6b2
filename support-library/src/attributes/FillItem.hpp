#pragma once
// A fill that another attribute refers to by index, with its name and rendered icons.
#include "GS/Array.hpp"
#include "attributes/AttributeIconSize.hpp"
#include "attributes/AttributeItemHead.hpp"
#include "attributes/FillDrawerBase.hpp"

namespace ulbar::Attribute {

class FillItem : public AttributeItemHead {
public:
    // Reads the fill; when it cannot be read only the index is set and no icons are made.
    FillItem(const API_AttributeIndex& fillIndex, const GS::Array<AttributeIconProp>* iconProperties);

    // Renders the icons in black on white with a black frame; does nothing when the fill is not valid.
    void GenerateIcons(const GS::Array<AttributeIconProp>& iconProperties);
    void ClearIcons();

    GS::Array<AttributeIconProp> iconProps;
    FillDrawerBase fill;
};

}  // namespace ulbar::Attribute
