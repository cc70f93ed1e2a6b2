/*
 * Builds the index-and-name heads of attribute records and the full header records. A head can
 * come from an index alone, from a header, or from reading the attribute from the host. Every path
 * that has a header ends in CheckSpecial, so the fixed layer name and any Unicode name apply the
 * same way. AttributeHead adds type, flags, GUID and modification stamp from the header, or makes
 * a zombie record that holds only a GUID.
 */
#include "attributes/AttributeItemHead.hpp"

#include <cstring>

#include "IO/Location.hpp"
#include "attributes/AttributeSizeTable.hpp"
#include "generic/Attribute.hpp"
#include "generic/Element.hpp"

namespace ulbar::Attribute {

namespace {

// The header's UTF-8 name up to its NUL, never past the field.
GS::UniString NameOf(const API_Attr_Head& head)
{
    // strnlen caps the length at the field's size, so a name that fills the field without a NUL is
    // still read only within it.
    return GS::UniString(std::string(head.name, strnlen(head.name, sizeof head.name)), GS::CC_UTF8);
}

}  // namespace

AttributeItemHead::AttributeItemHead() : index(CreateAttributeIndex(0)) {}

AttributeItemHead::AttributeItemHead(const API_AttributeIndex& attributeIndex) : index(attributeIndex) {}

AttributeItemHead::AttributeItemHead(API_AttrTypeID type, const API_AttributeIndex& attributeIndex)
    : index(attributeIndex)
{
    API_Attribute attribute;
    // On a failed read the index is kept and the name stays empty. The early return also skips the
    // texture release, since nothing was read.
    if (GetAttribute(attribute, type, attributeIndex) != NoError)
        return;
    name = NameOf(attribute.header);
    CheckSpecial(attribute.header);
    // A surface read may come with a texture location that the host allocated for this reader.
    if (attribute.header.typeID == API_MaterialID)
        ReleaseTextureLocation(attribute);
}

AttributeItemHead::AttributeItemHead(const API_Attr_Head& head) : index(head.index)
{
    SetHead(head);
}

void AttributeItemHead::SetHead(const API_Attr_Head& head)
{
    index = head.index;
    name = NameOf(head);
    CheckSpecial(head);
}

void AttributeItemHead::CheckSpecial(const API_Attr_Head& head)
{
    // The Unicode name is checked after the layer rule, so it overrides even the fixed name of
    // layer 1.
    if (head.typeID == API_LayerID && GetAttributeIndex(head.index) == 1)
        name = "ArchiCAD";
    if (head.uniStringNamePtr != nullptr)
        name = *head.uniStringNamePtr;
}

AttributeHead::AttributeHead(const API_Attr_Head& head)
    : AttributeItemHead(head),
      typeID(head.typeID),
      flags(static_cast<Int16>(head.flags & 0xFFFFu)),
      guid(head.guid),
      modificationStamp(head.modiTime)
{
}

// The base gets index 0 and no name from its default constructor; the type is the zombie ID and
// both flags and stamp are 0.
AttributeHead::AttributeHead(const API_Guid& attributeGuid)
    : typeID(API_ZombieAttrID), flags(0), guid(attributeGuid), modificationStamp(0)
{
}

}  // namespace ulbar::Attribute
