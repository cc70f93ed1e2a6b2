/*
 * Wraps a fill attribute and its foreground and background pens, looked up by index. The fill
 * member reads the pens on its own first. SetColors then reads them again with fallback colours,
 * and only after that is the fill record read. Icons take their colours from the pens, so
 * SetColors has to run before GenerateIcons.
 */
#include "attributes/FillItemWithColor.hpp"

#include "attributes/AttributeSizeTable.hpp"
#include "generic/Attribute.hpp"
#include "utils/AttributeIconUtils.hpp"

namespace ulbar::Attribute {

FillItemWithColor::FillItemWithColor(const API_AttributeIndex& fillIndex, short foregroundPenIndex,
                                     short backgroundPenIndex, const GS::Array<AttributeIconProp>* iconProperties)
    : AttributeItemHead(fillIndex), fill(fillIndex, foregroundPenIndex, backgroundPenIndex)
{
    SetColors(foregroundPenIndex, backgroundPenIndex);
    API_Attribute attribute;
    if (GetAttribute(attribute, API_FilltypeID, fillIndex) != NoError)
        return;
    SetHead(attribute.header);
    fill.SetFill(attribute.filltype);
    if (iconProperties != nullptr)
        GenerateIcons(*iconProperties);
}

GSErrCode FillItemWithColor::SetColors(short foregroundPenIndex, short backgroundPenIndex)
{
    // The index is stored before the read, so it is set even when reading the pen fails.
    fill.foregroundPen.index = foregroundPenIndex;
    if (GetPen(fill.foregroundPen, foregroundPenIndex) != NoError)
        fill.foregroundPen.color = API_RGBColor{0.0, 0.0, 0.0};
    fill.backgroundPen.index = backgroundPenIndex;
    if (GetPen(fill.backgroundPen, backgroundPenIndex) != NoError)
        fill.backgroundPen.color = API_RGBColor{1.0, 1.0, 1.0};
    return NoError;
}

void FillItemWithColor::GenerateIcons(const GS::Array<AttributeIconProp>& iconProperties)
{
    if (!fill.valid)
        return;
    const Gfx::Color foreground = AttributeIconUtils::ToGfxColor(fill.foregroundPen.color);
    // A background index of 0 or below draws on white whatever colour the pen holds: index 0 gives
    // OpaqueWhite, index 5 gives pen 5's colour.
    const Gfx::Color background = fill.backgroundPen.index > 0
                                      ? AttributeIconUtils::ToGfxColor(fill.backgroundPen.color)
                                      : AttributeIconUtils::OpaqueWhite;
    iconProps = AttributeIconUtils::GenerateFillPatterns(iconProperties, fill, foreground, background,
                                                         AttributeIconUtils::OpaqueBlack);
}

void FillItemWithColor::ClearIcons()
{
    iconProps.Clear();
}

}  // namespace ulbar::Attribute
