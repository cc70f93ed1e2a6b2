/*
 * Turns one host skin into a layer. It keeps the building material index and thickness and
 * classifies the skin by its flag word. It copies the material's cut fill with its two pens, then
 * reads the skin's frame pen.
 */
#include "attributes/CompositeLayer.hpp"

#include "attributes/AttributeSizeTable.hpp"
#include "generic/Attribute.hpp"
#include "generic/Element.hpp"

namespace ulbar::Attribute {

namespace {

constexpr Int16 KindOneSkinFlags = 2;
constexpr Int16 KindTwoSkinFlags = 0x20;

}  // namespace

CompositeLayer::CompositeLayer() : buildingMaterialIndex(CreateAttributeIndex(0)), thickness(0.0), kind(0) {}

CompositeLayer::CompositeLayer(const API_CWallComponent& skin)
    : buildingMaterialIndex(skin.buildingMaterial), thickness(skin.thickness), kind(0)
{
    // The word is compared whole: a skin with further bits set is of neither kind.
    if (skin.flagBits == KindOneSkinFlags)
        kind = 1;
    else if (skin.flagBits == KindTwoSkinFlags)
        kind = 2;
    API_Attribute material;
    // If the building material cannot be read, the fill keeps its default state. The frame pen is
    // read either way.
    if (GetAttribute(material, API_BuildingMaterialID, buildingMaterialIndex) == NoError) {
        fill.SetFill(material.buildingMaterial.cutFill);
        fill.SetColors(material.buildingMaterial.cutFillPen, material.buildingMaterial.cutFillBackgroundPen);
    }
    GetPen(framePen, skin.framePen);
}

}  // namespace ulbar::Attribute
