#include "generic/Attribute.hpp"

#include <cstring>

#include "attributes/AttributeSizeTable.hpp"
#include "generic/Element.hpp"

namespace ulbar::Attribute {

GSErrCode ReadHostPen(Int16 index, HostPen& pen)
{
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    API_Attribute attribute;
    attribute.header.typeID = API_PenID;
    attribute.header.index = CreateAttributeIndex(index);
    const GSErrCode result = ACAPI_Attribute_Get(&attribute);
    pen = attribute.pen;
    return result;
#else
    std::memset(static_cast<void*>(&pen), 0, sizeof pen);
    pen.index = index;
    return ACAPI_Attribute_GetPen(pen);
#endif
}

GSErrCode GetAttribute(API_Attribute* attribute)
{
    return ACAPI_Attribute_Get(attribute);
}

GSErrCode GetAttribute(API_Attribute& attribute, const API_AttrTypeID& type, const API_AttributeIndex& index)
{
    attribute = API_Attribute();
    attribute.header.typeID = type;
    attribute.header.index = index;
    return ACAPI_Attribute_Get(&attribute);
}

GSErrCode GetAttributes(API_AttrTypeID type, GS::Array<API_Attribute>& attributes)
{
    attributes = GS::Array<API_Attribute>();
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    return ACAPI_Attribute_GetAttributesByType(type, attributes);
#else
    API_AttributeIndex count = 0;
    if (const GSErrCode result = ACAPI_Attribute_GetNum(type, &count); result != NoError)
        return result;
    for (int index = 1; index <= GetAttributeIndex(count); ++index) {
        API_Attribute attribute;
        if (GetAttribute(attribute, type, CreateAttributeIndex(index)) == NoError)
            attributes.Push(attribute);
    }
    return NoError;
#endif
}

GSErrCode GetNumberOfPens(UInt32& count)
{
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    API_AttributeIndex number = 0;
    const GSErrCode result = ACAPI_Attribute_GetNum(API_PenID, &number);
    count = result == NoError ? static_cast<UInt32>(GetAttributeIndex(number)) : 0;
    return result;
#else
    return ACAPI_Attribute_GetPenNum(count);
#endif
}

GSErrCode GetPens(GS::Array<Pen>& pens)
{
    pens = GS::Array<Pen>();
    UInt32 count = 0;
    if (const GSErrCode result = GetNumberOfPens(count); result != NoError)
        return result;
    for (UInt32 index = 1; index <= count; ++index) {
        HostPen pen;
        if (ReadHostPen(static_cast<Int16>(index), pen) == NoError)
            pens.Push(Pen(pen));
    }
    return NoError;
}

GSErrCode GetPen(Pen& pen, Int16 index)
{
    HostPen read;
    const GSErrCode result = ReadHostPen(index, read);
    if (result == NoError)
        pen = read;
    return result;
}

}  // namespace ulbar::Attribute
