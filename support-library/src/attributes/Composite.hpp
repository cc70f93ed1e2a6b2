#pragma once
// One composite of the project with its skins and contour lines, as the attribute queries hand it
// out. Skins and lines read their building material, fill and pens when they are made and keep
// copies.
#include "ACAPI.hpp"
#include "GS/Array.hpp"
#include "attributes/AttributeIconSize.hpp"
#include "attributes/AttributeItemHead.hpp"
#include "attributes/CompositeLayer.hpp"
#include "attributes/CompositeLine.hpp"

namespace ulbar::Attribute {

class Composite : public AttributeHead {
public:
    // Only the record: no skins, no lines, no icons ever.
    explicit Composite(const API_CompWallType& composite);
    // With the definition's skins and lines; renders icons when properties are given.
    Composite(const API_CompWallType& composite, const API_AttributeDefExt& defs,
              const GS::Array<AttributeIconProp>* iconProperties);

    void GenerateIcons(const GS::Array<AttributeIconProp>& properties);
    void ClearIcons();

    GS::Array<AttributeIconProp> iconProps;
    bool hasDefinitions;
    bool flagBits[4];  // bits 0, 1, 2 and 3 of the header's flag word
    Int16 skinCount;
    double totalThickness;
    double kindOneThickness;  // the skins of kind 1 together
    GS::Array<CompositeLayer> layers;
    GS::Array<CompositeLine> lines;
};

}  // namespace ulbar::Attribute
