#pragma once
// Plain reads of the project's attributes and pens. Each answers the error of the first host call
// that failed, or 0; what it fills belongs to the caller.
#include "ACAPI.hpp"
#include "GS/Array.hpp"
#include "attributes/Pen.hpp"

namespace ulbar::Attribute {

// Reads the record by what the caller set in its header.
GSErrCode GetAttribute(API_Attribute* attribute);
// Reads the attribute `index` of `type` into a zero-filled record.
GSErrCode GetAttribute(API_Attribute& attribute, const API_AttrTypeID& type, const API_AttributeIndex& index);
// Every attribute of `type` that loads, in index order; the list is emptied first.
GSErrCode GetAttributes(API_AttrTypeID type, GS::Array<API_Attribute>& attributes);

GSErrCode GetNumberOfPens(UInt32& count);
// Every pen that loads, in index order; the list is emptied first.
GSErrCode GetPens(GS::Array<Pen>& pens);
// Reads pen `index`; `pen` changes only when the read succeeds.
GSErrCode GetPen(Pen& pen, Int16 index);
// Reads pen `index` into a zero-filled host pen record, as the host gives it.
GSErrCode ReadHostPen(Int16 index, HostPen& pen);

}  // namespace ulbar::Attribute
