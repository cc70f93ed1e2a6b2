#pragma once
// Small host helpers: names of host error codes and element types, reports, holders of GUID
// handles, attribute deletion and the type and variation of toolbox items.
#include "ACAPI.hpp"
#include "GS/Array.hpp"
#include "GS/UniString.hpp"

namespace ulbar {

// The name of a host error code ("APIERR_BADNAME", ...), or "???" for a code that is no error of the
// add-on interface. The text is static.
const char* ErrToString(int code);

// ---- Element names, reports, GUID holders, attribute deletion, toolbox items ----

// The host's display name of the element type; empty when the host gives none.
GS::UniString ElemID_To_Name(API_ElemTypeID typeID);

// Writes the text into the host's report window, with an alert, exactly as it is: the text is never
// a format. Answers the report call's code.
GSErrCode WriteReport_utf8_Alert(const GS::UniString& text);

// Holds a host handle of `count` records (API_Elem_Head or API_Guid), zero-filled, and releases it
// once when it goes. `error` is 0 while the handle is valid; when it could not be allocated, it is
// the host's error and there are no records.
template <typename Record>
class ACDoublePtrGuidRaii {
public:
    int error = 0;
    unsigned int count = 0;
    Record** handle = nullptr;

    explicit ACDoublePtrGuidRaii(unsigned int recordCount);
    ~ACDoublePtrGuidRaii();
    ACDoublePtrGuidRaii(const ACDoublePtrGuidRaii&) = delete;
    ACDoublePtrGuidRaii& operator=(const ACDoublePtrGuidRaii&) = delete;

    // Writes GUID i into the holder's record i, for as many records as both the handle and the list
    // have; an element head also gets type 0. The first parameter is not used. Nothing changes when
    // the holder is in the error state or holds no records.
    void fill(Record** records, GS::Array<API_Guid> guids);
};

extern template class ACDoublePtrGuidRaii<API_Elem_Head>;
extern template class ACDoublePtrGuidRaii<API_Guid>;

// Deletes the attribute the head names. Answers the host's code.
GSErrCode Attribute_Delete(const API_Attr_Head& head);

// Deletes the attributes of the head's type whose indexes the host memory block holds, in block
// order. Answers the host's code.
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, API_AttributeIndex* indexes);
#else
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, int* indexes);
#endif

}  // namespace ulbar

namespace ulbar::ToolboxHelpers {

void SetTypeId(API_ToolBoxItem& item, API_ElemTypeID typeID);
API_ElemTypeID GetTypeId(const API_ToolBoxItem& item);
void SetVariationId(API_ToolBoxItem& item, API_ElemVariationID variationID);
API_ElemVariationID GetVariationId(const API_ToolBoxItem& item);

}  // namespace ulbar::ToolboxHelpers
