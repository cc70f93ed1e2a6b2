#include "generic/HostUtils.hpp"

#include <cstdint>
#include <limits>

#include "BM/Memory.hpp"
#include "generic/Element.hpp"

// ---- Element names, reports, GUID holders, attribute deletion, toolbox items ----

namespace ulbar {

GS::UniString ElemID_To_Name(API_ElemTypeID typeID)
{
    GS::UniString name;
    // The host's answer does not matter: a name it did not write stays empty.
#if HOST_HAS_ELEM_TYPE_RECORD
    API_ElemType type{};
    type.typeID = typeID;
    type.variationID = APIVarId_Generic;
    type.classificationID = APINULLGuid;
#if HOST_HAS_GROUPED_FUNCTIONS
    ACAPI_Element_GetElemTypeName(type, name);
#else
    ACAPI_Goodies_GetElemTypeName(type, name);
#endif
#else
    // The function code takes the type itself where its first pointer goes.
    ACAPI_Goodies(APIAny_GetElemTypeNameID, reinterpret_cast<void*>(static_cast<std::intptr_t>(typeID)), &name, nullptr,
                  nullptr);
#endif
    return name;
}

GSErrCode WriteReport_utf8_Alert(const GS::UniString& text)
{
    return ACAPI_WriteReport("%s", true, text.ToUtf8().c_str());
}

namespace {

void FillRecord(API_Guid& record, const API_Guid& guid)
{
    record = guid;
}

void FillRecord(API_Elem_Head& head, const API_Guid& guid)
{
    head.guid = guid;
    SetTypeId(head, API_ZombieElemID);
}

}  // namespace

template <typename Record>
ACDoublePtrGuidRaii<Record>::ACDoublePtrGuidRaii(unsigned int recordCount)
{
    // A size the host's handles cannot hold is refused before it wraps around.
    if (recordCount > static_cast<unsigned int>(std::numeric_limits<GSSize>::max()) / sizeof(Record)) {
        error = APIERR_MEMFULL;
        return;
    }
    handle =
        reinterpret_cast<Record**>(BMAllocateHandle(static_cast<GSSize>(recordCount * sizeof(Record)), ALLCLEAR, 0));
    if (handle == nullptr) {
        error = APIERR_MEMFULL;
        return;
    }
    count = recordCount;
}

template <typename Record>
ACDoublePtrGuidRaii<Record>::~ACDoublePtrGuidRaii()
{
    GSHandle memory = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&memory);
}

template <typename Record>
void ACDoublePtrGuidRaii<Record>::fill(Record** /*records*/, GS::Array<API_Guid> guids)
{
    if (error != 0 || count == 0)
        return;
    const unsigned int filled = count < guids.GetSize() ? count : guids.GetSize();
    for (unsigned int i = 0; i < filled; ++i)
        FillRecord((*handle)[i], guids[i]);
}

template class ACDoublePtrGuidRaii<API_Elem_Head>;
template class ACDoublePtrGuidRaii<API_Guid>;

GSErrCode Attribute_Delete(const API_Attr_Head& head)
{
    return ACAPI_Attribute_Delete(head);
}

#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, API_AttributeIndex* indexes)
#else
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, int* indexes)
#endif
{
#if HOST_HAS_INDEX_LIST_DELETION
    // The block's size says how many indexes it holds; bytes beyond the last whole one are dropped.
    constexpr GSSize indexSize = 4;
    static_assert(sizeof(API_AttributeIndex) == indexSize);
    const GSSize count = BMGetPtrSize(reinterpret_cast<GSConstPtr>(indexes)) / indexSize;
    GS::Array<API_AttributeIndex> list;
    for (GSSize i = 0; i < count; ++i)
        list.Push(indexes[i]);
    return ACAPI_Attribute_DeleteMore(head.typeID, list);
#else
    return ACAPI_Attribute_DeleteMore(head, reinterpret_cast<GSPtr>(indexes));
#endif
}

}  // namespace ulbar

namespace ulbar::ToolboxHelpers {

void SetTypeId(API_ToolBoxItem& item, API_ElemTypeID typeID)
{
    item.typeID = typeID;
}

API_ElemTypeID GetTypeId(const API_ToolBoxItem& item)
{
    return item.typeID;
}

void SetVariationId(API_ToolBoxItem& item, API_ElemVariationID variationID)
{
    item.variationID = variationID;
}

API_ElemVariationID GetVariationId(const API_ToolBoxItem& item)
{
    return item.variationID;
}

}  // namespace ulbar::ToolboxHelpers
