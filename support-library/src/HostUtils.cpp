/*
 * Asks the host to name error codes and element types, writes text to its report window, and holds
 * host memory handles of GUID records: the constructor allocates, fill writes and the destructor
 * releases. Error names come from a binary search over a table that compile-time checks keep
 * sorted. Attribute deletion either goes straight to the host or first copies a memory block of
 * indexes into a list, depending on the build's host flags. The toolbox helpers read and write an
 * item's type and variation fields directly.
 */
#include "HostUtils.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

#include "BM/Memory.hpp"
#include "generic/Element.hpp"

namespace ulbar {

namespace {

// One row of the lookup table: a code and the static text ErrToString answers for it.
struct ErrorName {
    GSErrCode code;
    const char* name;
};

// Pastes the code's name into both the constant and the text, so ERROR_NAME(CANCEL) gives
// {APIERR_CANCEL, "APIERR_CANCEL"}.
#define ERROR_NAME(name)               \
    {                                  \
        APIERR_##name, "APIERR_" #name \
    }

// In code order, so that a name is found by binary search.
constexpr ErrorName ErrorNames[] = {
    ERROR_NAME(GENERAL),
    ERROR_NAME(MEMFULL),
    ERROR_NAME(CANCEL),
    ERROR_NAME(BADID),
    ERROR_NAME(BADINDEX),
    ERROR_NAME(BADNAME),
    ERROR_NAME(BADPARS),
    ERROR_NAME(BADPOLY),
    ERROR_NAME(BADDATABASE),
    ERROR_NAME(BADWINDOW),
    ERROR_NAME(BADKEYCODE),
    ERROR_NAME(BADPLATFORMSIGN),
    ERROR_NAME(BADPLANE),
    ERROR_NAME(BADUSERID),
    ERROR_NAME(BADVALUE),
    ERROR_NAME(BADELEMENTTYPE),
    ERROR_NAME(IRREGULARPOLY),
    ERROR_NAME(NO3D),
    ERROR_NAME(NOMORE),
    ERROR_NAME(NOPLAN),
    ERROR_NAME(NOLIB),
    ERROR_NAME(NOLIBSECT),
    {APIERR_NOSEL, "APIERR_NOSEL - The selection was empty!"},
    ERROR_NAME(NOTEDITABLE),
    ERROR_NAME(NOTSUBTYPEOF),
    ERROR_NAME(NOTEQUALMAIN),
    ERROR_NAME(NOTEQUALREVISION),
    ERROR_NAME(NOTEAMWORKPROJECT),
    ERROR_NAME(NOUSERDATA),
    ERROR_NAME(MOREUSER),
    ERROR_NAME(LINKEXIST),
    ERROR_NAME(LINKNOTEXIST),
    ERROR_NAME(WINDEXIST),
    ERROR_NAME(WINDNOTEXIST),
    ERROR_NAME(UNDOEMPTY),
    ERROR_NAME(REFERENCEEXIST),
    ERROR_NAME(NAMEALREADYUSED),
    ERROR_NAME(ATTREXIST),
    ERROR_NAME(DELETED),
    ERROR_NAME(LOCKEDLAY),
    ERROR_NAME(HIDDENLAY),
    ERROR_NAME(INVALFLOOR),
    ERROR_NAME(NOTMINE),
    ERROR_NAME(NOACCESSRIGHT),
#if HOST_HAS_ELEM_PROPERTY_ERROR_NAMES
    ERROR_NAME(BADPROPERTYFORELEM),
    ERROR_NAME(BADCLASSIFICATIONFORELEM),
#else
    ERROR_NAME(BADPROPERTY),
    ERROR_NAME(BADCLASSIFICATION),
#endif
    ERROR_NAME(MODULNOTINSTALLED),
    ERROR_NAME(MODULCMDMINE),
    ERROR_NAME(MODULCMDNOTSUPPORTED),
    ERROR_NAME(MODULCMDVERSNOTSUPPORTED),
    ERROR_NAME(NOMODULEDATA),
    ERROR_NAME(PAROVERLAP),
    ERROR_NAME(PARMISSING),
    ERROR_NAME(PAROVERFLOW),
    ERROR_NAME(PARIMPLICIT),
    ERROR_NAME(RUNOVERLAP),
    ERROR_NAME(RUNMISSING),
    ERROR_NAME(RUNOVERFLOW),
    ERROR_NAME(RUNIMPLICIT),
    ERROR_NAME(RUNPROTECTED),
    ERROR_NAME(EOLOVERLAP),
    ERROR_NAME(TABOVERLAP),
    ERROR_NAME(NOTINIT),
    ERROR_NAME(NESTING),
    ERROR_NAME(NOTSUPPORTED),
    ERROR_NAME(REFUSEDCMD),
    ERROR_NAME(REFUSEDPAR),
    ERROR_NAME(READONLY),
    ERROR_NAME(SERVICEFAILED),
    ERROR_NAME(COMMANDFAILED),
    ERROR_NAME(NEEDSUNDOSCOPE),
    ERROR_NAME(MISSINGCODE),
    ERROR_NAME(MISSINGDEF),
};

#undef ERROR_NAME

// The codes are negative as signed numbers; they are ordered as the unsigned values they are written as.
constexpr bool Before(GSErrCode left, GSErrCode right)
{
    // Both the table's order check and the search's comparator use this, so they always agree; a
    // code of 0 becomes the smallest unsigned value and sorts before every row.
    return static_cast<UInt32>(left) < static_cast<UInt32>(right);
}

// Checks at compile time that each row comes strictly after the one before it, which also rules
// out a duplicate code.
constexpr bool InCodeOrder()
{
    for (std::size_t i = 1; i < std::size(ErrorNames); ++i)
        if (!Before(ErrorNames[i - 1].code, ErrorNames[i].code))
            return false;
    return true;
}

// Both checks fail the build, so a row added, removed or put out of order cannot quietly break the
// binary search.
static_assert(std::size(ErrorNames) == 73, "the table names 73 codes");
static_assert(InCodeOrder(), "the table is in code order");

}  // namespace

const char* ErrToString(int code)
{
    const auto found = std::lower_bound(std::begin(ErrorNames), std::end(ErrorNames), code,
                                        [](const ErrorName& entry, int wanted) { return Before(entry.code, wanted); });
    return found != std::end(ErrorNames) && found->code == code ? found->name : "???";
}

// ---- Element names, reports, GUID holders, attribute deletion, toolbox items ----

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
    // The UTF-8 temporary lives until the end of the full expression, so the pointer from c_str
    // stays valid for the whole call.
    return ACAPI_WriteReport("%s", true, text.ToUtf8().c_str());
}

namespace {

// fill picks this overload or the next by its record type; a plain GUID record is just the GUID.
void FillRecord(API_Guid& record, const API_Guid& guid)
{
    record = guid;
}

// A head gets the GUID and also the zombie type id, set through SetTypeId.
void FillRecord(API_Elem_Head& head, const API_Guid& guid)
{
    head.guid = guid;
    SetTypeId(head, API_ZombieElemID);
}

}  // namespace

// On either failure count stays 0 and handle stays null, and that makes fill return early.
template <typename Record>
ACDoublePtrGuidRaii<Record>::ACDoublePtrGuidRaii(unsigned int recordCount)
{
    // A size the host's handles cannot hold is refused before it wraps around.
    if (recordCount > static_cast<unsigned int>(std::numeric_limits<GSSize>::max()) / sizeof(Record)) {
        error = APIERR_MEMFULL;
        return;
    }
    // ALLCLEAR gives the zeroed records. The product is computed unsigned and fits GSSize because
    // of the check above.
    handle =
        reinterpret_cast<Record**>(BMAllocateHandle(static_cast<GSSize>(recordCount * sizeof(Record)), ALLCLEAR, 0));
    if (handle == nullptr) {
        error = APIERR_MEMFULL;
        return;
    }
    // count is set only after the allocation succeeded.
    count = recordCount;
}

template <typename Record>
ACDoublePtrGuidRaii<Record>::~ACDoublePtrGuidRaii()
{
    // BMKillHandle takes the address of a handle, so it is given the address of an untyped local
    // copy of the typed pointer.
    GSHandle memory = reinterpret_cast<GSHandle>(handle);
    BMKillHandle(&memory);
}

template <typename Record>
void ACDoublePtrGuidRaii<Record>::fill(Record** /*records*/, GS::Array<API_Guid> guids)
{
    if (error != 0 || count == 0)
        return;
    // Example: with count 5 and 3 GUIDs, records 0 to 2 are written and records 3 and 4 keep their
    // zeroes; with 7 GUIDs the last 2 are ignored.
    const unsigned int filled = count < guids.GetSize() ? count : guids.GetSize();
    for (unsigned int i = 0; i < filled; ++i)
        FillRecord((*handle)[i], guids[i]);
}

// The member definitions exist only in this file, so these two instantiations, matched by the
// extern declarations in the header, are the only record types callers can use.
template class ACDoublePtrGuidRaii<API_Elem_Head>;
template class ACDoublePtrGuidRaii<API_Guid>;

GSErrCode Attribute_Delete(const API_Attr_Head& head)
{
    return ACAPI_Attribute_Delete(head);
}

#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
// The index type depends on the host build; either way indexes points at a host memory block.
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, API_AttributeIndex* indexes)
#else
GSErrCode Attribute_DeleteMore(const API_Attr_Head& head, int* indexes)
#endif
{
#if HOST_HAS_INDEX_LIST_DELETION
    // The block's size says how many indexes it holds; bytes beyond the last whole one are dropped.
    constexpr GSSize indexSize = 4;
    static_assert(sizeof(API_AttributeIndex) == indexSize);
    // Example: a 12-byte block holds 3 indexes, and a 10-byte block 2.
    const GSSize count = BMGetPtrSize(reinterpret_cast<GSConstPtr>(indexes)) / indexSize;
    GS::Array<API_AttributeIndex> list;
    for (GSSize i = 0; i < count; ++i)
        list.Push(indexes[i]);
    return ACAPI_Attribute_DeleteMore(head.typeID, list);
#else
    // The older host call takes the head and the block as a whole.
    return ACAPI_Attribute_DeleteMore(head, reinterpret_cast<GSPtr>(indexes));
#endif
}

}  // namespace ulbar

namespace ulbar::ToolboxHelpers {

// Each of these helpers reads or writes one field of the item directly.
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
