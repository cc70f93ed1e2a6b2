#include "attributes/Composite.hpp"

#include <algorithm>

#include "BM/Memory.hpp"
#include "attributes/AttributeSizeTable.hpp"
#include "generic/Attribute.hpp"
#include "generic/Element.hpp"
#include "utils/AttributeIconUtils.hpp"

namespace ulbar::Attribute {

namespace {

constexpr Int16 KindOneSkinFlags = 2;
constexpr Int16 KindTwoSkinFlags = 0x20;

// How many records a host handle holds; 0 for a missing handle.
template <typename Item>
GSSize HeldItems(Item** handle)
{
    if (handle == nullptr || *handle == nullptr)
        return 0;
    return BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / static_cast<GSSize>(sizeof(Item));
}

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
    if (GetAttribute(material, API_BuildingMaterialID, buildingMaterialIndex) == NoError) {
        fill.SetFill(material.buildingMaterial.cutFill);
        fill.SetColors(material.buildingMaterial.cutFillPen, material.buildingMaterial.cutFillBackgroundPen);
    }
    GetPen(framePen, skin.framePen);
}

CompositeLine::CompositeLine() : lineTypeIndex(CreateAttributeIndex(0)), penIndex(1) {}

CompositeLine::CompositeLine(const API_CWallLineComponent& line) : lineTypeIndex(line.lineType), penIndex(line.pen)
{
    GetPen(pen, penIndex);
}

Composite::Composite(const API_CompWallType& composite)
    : AttributeHead(composite.head),
      hasDefinitions(false),
      flagBits{(composite.head.flags & 0x01) != 0, (composite.head.flags & 0x02) != 0,
               (composite.head.flags & 0x04) != 0, (composite.head.flags & 0x08) != 0},
      skinCount(composite.skinCount),
      totalThickness(composite.totalThickness),
      kindOneThickness(0.0)
{
}

Composite::Composite(const API_CompWallType& composite, const API_AttributeDefExt& defs,
                     const GS::Array<AttributeIconProp>* iconProperties)
    : Composite(composite)
{
    hasDefinitions = true;
    // A record may claim more skins and lines than its handles hold: only those held are read.
    const GSSize skins = std::min<GSSize>(skinCount, HeldItems(defs.compositeSkins));
    for (GSSize i = 0; i < skins; ++i) {
        layers.Push(CompositeLayer((*defs.compositeSkins)[i]));
        if (layers[layers.GetSize() - 1].kind == 1)
            kindOneThickness += layers[layers.GetSize() - 1].thickness;
    }
    const GSSize contourLines = std::min<GSSize>(skinCount + 1, HeldItems(defs.compositeLines));
    for (GSSize i = 0; i < contourLines; ++i)
        lines.Push(CompositeLine((*defs.compositeLines)[i]));
    if (iconProperties != nullptr)
        GenerateIcons(*iconProperties);
}

void Composite::GenerateIcons(const GS::Array<AttributeIconProp>& properties)
{
    if (hasDefinitions)
        iconProps = AttributeIconUtils::GeneratePatterns(properties, *this);
}

void Composite::ClearIcons()
{
    iconProps.Clear();
}

}  // namespace ulbar::Attribute
