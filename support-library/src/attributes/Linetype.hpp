#pragma once
// One line type of the project with its dash or symbol items, as the attribute queries hand it out.
#include "ACAPI.hpp"
#include "GS/Array.hpp"
#include "attributes/AttributeIconSize.hpp"
#include "attributes/AttributeItemHead.hpp"

namespace ulbar::Attribute {

class Linetype : public AttributeHead {
public:
    // Only the record: no items, no icons ever.
    explicit Linetype(const API_LinetypeType& linetype);
    // With the definition's items; renders icons when properties are given.
    Linetype(const API_LinetypeType& linetype, const API_AttributeDef& defs,
             const GS::Array<AttributeIconProp>* iconProperties);

    void GenerateIcons(const GS::Array<AttributeIconProp>& properties);
    void ClearIcons();

    GS::Array<AttributeIconProp> iconProps;
    bool hasDefinitions;
    Int32 type;  // 0 solid, 1 dashed, 2 symbols
    bool scaleWithPlan;
    double defineScale;
    double period;
    double height;
    Int32 itemCount;
    GS::Array<API_DashItems> dashItems;
    GS::Array<API_LineItems> lineItems;
};

}  // namespace ulbar::Attribute
