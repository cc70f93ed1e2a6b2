#pragma once
// One composite of the project with its skins and contour lines, as the attribute queries hand it
// out. Skins and lines read their building material, fill and pens when they are made and keep
// copies.
#include "ACAPI.hpp"
#include "GS/Array.hpp"
#include "attributes/AttributeIconSize.hpp"
#include "attributes/AttributeItemHead.hpp"
#include "attributes/FillWithColor.hpp"
#include "attributes/Pen.hpp"

namespace ulbar::Attribute {

// One skin.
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

// One contour line between or around the skins.
class CompositeLine {
public:
    CompositeLine();
    // Reads the line's pen; a pen that cannot be read stays all zero.
    explicit CompositeLine(const API_CWallLineComponent& line);

    API_AttributeIndex lineTypeIndex;
    Int16 penIndex;
    Pen pen;
};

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
