#pragma once
// A whole fill attribute as the fill queries answer it.
#include "GS/Array.hpp"
#include "attributes/AttributeIconSize.hpp"
#include "attributes/AttributeItemHead.hpp"
#include "attributes/FillDrawerBase.hpp"

namespace ulbar::Attribute {

class Filltype : public AttributeHead {
public:
    // Takes everything from the record; reads nothing from the host.
    Filltype(const API_FilltypeType& filltype, const GS::Array<AttributeIconProp>* iconProperties);

    // Renders the icons in black on white with a black frame; does nothing when the fill is not valid.
    void GenerateIcons(const GS::Array<AttributeIconProp>& iconProperties);
    void ClearIcons();

    GS::Array<AttributeIconProp> iconProps;
    FillDrawerBase fill;
    // The low byte of the header's flags, taken in the bit order 0, 3, 2, 1.
    bool flagBits[4];
};

}  // namespace ulbar::Attribute
