/*
 * Fills one fill record either from a host fill record or by reading the fill attribute by index.
 * Both paths set the valid flag, index, kind and the eight-byte pattern. A failed read by index
 * changes nothing.
 */
#include "attributes/FillDrawerBase.hpp"

#include <cstring>

#include "attributes/AttributeSizeTable.hpp"
#include "generic/Attribute.hpp"
#include "generic/Element.hpp"

namespace ulbar::Attribute {

FillDrawerBase::FillDrawerBase() : valid(false), fillIndex(CreateAttributeIndex(0)), fillKind(2), bitPattern{} {}

FillDrawerBase::FillDrawerBase(const API_FilltypeType& filltype) : FillDrawerBase()
{
    SetFill(filltype);
}

FillDrawerBase::FillDrawerBase(const API_AttributeIndex& index) : FillDrawerBase()
{
    fillIndex = index;
    SetFill(index);
}

// The index constructor sets fillIndex before calling this, so a failed read keeps the requested
// index while valid stays false.
GSErrCode FillDrawerBase::SetFill(const API_AttributeIndex& index)
{
    API_Attribute attribute;
    if (const GSErrCode result = GetAttribute(attribute, API_FilltypeID, index); result != NoError)
        return result;
    fillIndex = index;
    valid = true;
    fillKind = attribute.filltype.subType;
    CopyPattern(attribute.filltype.bitPattern);
    return NoError;
}

void FillDrawerBase::SetFill(const API_FilltypeType& filltype)
{
    valid = true;
    fillIndex = filltype.head.index;
    fillKind = filltype.subType;
    CopyPattern(filltype.bitPattern);
}

int FillDrawerBase::CopyPattern(const UInt8 (&pattern)[8])
{
    // The parameter's array-reference type admits only eight-byte arrays, matching bitPattern, so
    // the copy is always eight bytes.
    std::memcpy(bitPattern, pattern, sizeof bitPattern);
    return static_cast<int>(sizeof bitPattern);
}

}  // namespace ulbar::Attribute
