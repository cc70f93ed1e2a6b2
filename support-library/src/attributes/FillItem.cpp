/*
 * Wraps a fill attribute looked up by index. The constructor reads the record from the host,
 * copies its header and pattern into fill, and renders icons only when properties are passed.
 * GenerateIcons can be called again later to replace iconProps, and ClearIcons drops them.
 */
#include "attributes/FillItem.hpp"

#include "attributes/AttributeSizeTable.hpp"
#include "generic/Attribute.hpp"
#include "utils/AttributeIconUtils.hpp"

namespace ulbar::Attribute {

FillItem::FillItem(const API_AttributeIndex& fillIndex, const GS::Array<AttributeIconProp>* iconProperties)
    : AttributeItemHead(fillIndex)
{
    API_Attribute attribute;
    if (GetAttribute(attribute, API_FilltypeID, fillIndex) != NoError)
        return;
    SetHead(attribute.header);
    fill.SetFill(attribute.filltype);
    if (iconProperties != nullptr)
        GenerateIcons(*iconProperties);
}

void FillItem::GenerateIcons(const GS::Array<AttributeIconProp>& iconProperties)
{
    // The fill is only valid after SetFill, so a fill that was never read renders nothing and
    // keeps whatever icons it had.
    if (!fill.valid)
        return;
    iconProps =
        AttributeIconUtils::GenerateFillPatterns(iconProperties, fill, AttributeIconUtils::OpaqueBlack,
                                                 AttributeIconUtils::OpaqueWhite, AttributeIconUtils::OpaqueBlack);
}

void FillItem::ClearIcons()
{
    iconProps.Clear();
}

}  // namespace ulbar::Attribute
