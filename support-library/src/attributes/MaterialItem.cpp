#include "attributes/MaterialItem.hpp"

#include "IO/Location.hpp"
#include "attributes/AttributeSizeTable.hpp"
#include "generic/Attribute.hpp"

namespace ulbar::Attribute {

MaterialItem::MaterialItem(const API_AttributeIndex& attributeIndex)
    : AttributeItemHead(attributeIndex), color{0.0, 0.0, 0.0}
{
    API_Attribute attribute;
    if (GetAttribute(attribute, API_MaterialID, attributeIndex) == NoError) {
        SetHead(attribute.header);
        color = attribute.material.surfaceColor;
    }
    // The host may hand the reader a texture location of its own, whether the read succeeded or not.
    ReleaseTextureLocation(attribute);
}

}  // namespace ulbar::Attribute
