/*
 * Builds a fill attribute from a record the caller already holds. The header, the pattern and four
 * header flags are copied at construction, and icons are rendered only when properties are passed.
 * GenerateIcons may be called later to replace iconProps.
 */
#include "attributes/Filltype.hpp"

#include "attributes/AttributeSizeTable.hpp"
#include "utils/AttributeIconUtils.hpp"

namespace ulbar::Attribute {

Filltype::Filltype(const API_FilltypeType& filltype, const GS::Array<AttributeIconProp>* iconProperties)
    : AttributeHead(filltype.head),
      fill(filltype),
      flagBits{(filltype.head.flags & 0x01) != 0, (filltype.head.flags & 0x08) != 0, (filltype.head.flags & 0x04) != 0,
               (filltype.head.flags & 0x02) != 0}
{
    if (iconProperties != nullptr)
        GenerateIcons(*iconProperties);
}

void Filltype::GenerateIcons(const GS::Array<AttributeIconProp>& iconProperties)
{
    // An invalid pattern leaves iconProps as they were: empty unless earlier icons exist.
    if (!fill.valid)
        return;
    iconProps =
        AttributeIconUtils::GenerateFillPatterns(iconProperties, fill, AttributeIconUtils::OpaqueBlack,
                                                 AttributeIconUtils::OpaqueWhite, AttributeIconUtils::OpaqueBlack);
}

void Filltype::ClearIcons()
{
    iconProps.Clear();
}

}  // namespace ulbar::Attribute
