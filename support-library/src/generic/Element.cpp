/*
 * Thin adapters that give element, 3D, sight, user-data and drawing-order services a single name
 * in every host version. Each one chooses at compile time, through the HOST_HAS_ macros, between
 * the grouped host functions and the older ones, some of which go through the generic
 * ACAPI_Database and ACAPI_Goodies entry points. The type and variation accessors read and write
 * the identifier wherever each record keeps it. None of the calls depends on another, and none
 * keeps any state.
 */
#include "generic/Element.hpp"

#include <cstdint>

#include "generic/Attribute.hpp"

namespace ulbar {

// Hosts with an index class wrap the number in that class; other hosts use the number itself.
// GetAttributeIndex below undoes this, so in the plain form 7 in gives 7 out.
API_AttributeIndex CreateAttributeIndex(int index)
{
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    return API_AttributeIndex(index);
#else
    return index;
#endif
}

int GetAttributeIndex(const API_AttributeIndex& index)
{
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    return index.ToInt32();
#else
    return index;
#endif
}

API_ElemTypeID GetTypeId(const API_Element& element)
{
    return element.header.typeID;
}

API_ElemTypeID GetTypeId(const API_Elem_Head& head)
{
    return head.typeID;
}

// Object settings keep the type inside the element record they carry, not in a header of their
// own.
API_ElemTypeID GetTypeId(const API_ObjectSettingsPars& pars)
{
    return pars.element.header.typeID;
}

API_ElemTypeID GetTypeId(const API_ParamOwnerType& owner)
{
    return owner.typeID;
}

API_ElemTypeID GetTypeId(const API_PrimElemRef& ref)
{
    return ref.typeID;
}

API_ElemTypeID GetTypeId(const API_SectElemType& sectElem)
{
    return sectElem.typeID;
}

API_ElemTypeID GetTypeId(const API_ElemSearchPars& pars)
{
    return pars.typeID;
}

void SetTypeId(API_Element& element, API_ElemTypeID typeID)
{
    element.header.typeID = typeID;
}

void SetTypeId(API_Elem_Head& head, API_ElemTypeID typeID)
{
    head.typeID = typeID;
}

void SetTypeId(API_ObjectSettingsPars& pars, API_ElemTypeID typeID)
{
    pars.element.header.typeID = typeID;
}

void SetTypeId(API_ParamOwnerType& owner, API_ElemTypeID typeID)
{
    owner.typeID = typeID;
}

void SetTypeId(API_PrimElemRef& ref, API_ElemTypeID typeID)
{
    ref.typeID = typeID;
}

void SetTypeId(API_SectElemType& sectElem, API_ElemTypeID typeID)
{
    sectElem.typeID = typeID;
}

void SetTypeId(API_ElemSearchPars& pars, API_ElemTypeID typeID)
{
    pars.typeID = typeID;
}

API_ElemVariationID GetVariationId(const API_Element& element)
{
    return element.header.variationID;
}

API_ElemVariationID GetVariationId(const API_Elem_Head& head)
{
    return head.variationID;
}

API_ElemVariationID GetVariationId(const API_ObjectSettingsPars& pars)
{
    return pars.element.header.variationID;
}

void SetVariationId(API_Element& element, API_ElemVariationID variationID)
{
    element.header.variationID = variationID;
}

void SetVariationId(API_Elem_Head& head, API_ElemVariationID variationID)
{
    head.variationID = variationID;
}

void SetVariationId(API_ObjectSettingsPars& pars, API_ElemVariationID variationID)
{
    pars.element.header.variationID = variationID;
}

GSErrCode Get3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D& info3D)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_ModelAccess_Get3DInfo(elemHead, &info3D);
#else
    return ACAPI_Element_Get3DInfo(elemHead, &info3D);
#endif
}

GSErrCode Get3DNum(API_3DTypeID typeID, int* count)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_ModelAccess_GetNum(typeID, count);
#else
    return ACAPI_3D_GetNum(typeID, count);
#endif
}

GSErrCode Get3DComponent(API_Component3D& component)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_ModelAccess_GetComponent(&component);
#else
    return ACAPI_3D_GetComponent(&component);
#endif
}

GSErrCode Get3DOffset(API_Coord& offset)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_ProjectSetting_GetOffset(&offset);
#else
    // The older host reads the offset through the generic database entry with a function code, and
    // its unused argument slots are null.
    return ACAPI_Database(APIDb_GetOffsetID, &offset, nullptr, nullptr);
#endif
}

GSErrCode CreateSight(void** newSight)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Sight_CreateSight(newSight);
#else
    return ACAPI_3D_CreateSight(newSight);
#endif
}

GSErrCode DeleteSight(void* sight)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Sight_DeleteSight(sight);
#else
    return ACAPI_3D_DeleteSight(sight);
#endif
}

GSErrCode SelectSight(void* sight, void** oldSight)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Sight_SelectSight(sight, oldSight);
#else
    return ACAPI_3D_SelectSight(sight, oldSight);
#endif
}

GSErrCode GetCurrentWindowSight(void** sight)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Sight_GetCurrentWindowSight(sight);
#else
    return ACAPI_3D_GetCurrentWindowSight(sight);
#endif
}

GSErrCode Switch3DSight(API_3DSightID sightID)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Sight_Switch3DSight(sightID);
#else
    // The function code takes the identifier itself where its first pointer goes.
    return ACAPI_Database(APIDb_Switch3DSightID, reinterpret_cast<void*>(static_cast<std::intptr_t>(sightID)), nullptr,
                          nullptr);
#endif
}

// The pen is read through ReadHostPen, so pens come by the same path as in Attribute. With a null
// rgb the pen is still read and its error answered, but nothing is written.
GSErrCode GetPenRGB(short penIndex, API_RGBColor* rgb)
{
    Attribute::HostPen pen;
    const GSErrCode err = Attribute::ReadHostPen(penIndex, pen);
    if (err == NoError && rgb != nullptr)
        *rgb = pen.rgb;
    return err;
}

GSErrCode GetUserData(const API_Elem_Head& elemHead, API_UserData& userData, unsigned int flags)
{
    return ACAPI_Element_GetUserData(&elemHead, &userData, flags);
}

GSErrCode SetUserData(const API_Elem_Head& elemHead, const API_UserData& userData)
{
    return ACAPI_Element_SetUserData(&elemHead, &userData);
}

GSErrCode DeleteUserData(API_Elem_Head& elemHead)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_UserData_DeleteUserData(&elemHead);
#else
    return ACAPI_Element_DeleteUserData(&elemHead);
#endif
}

GSErrCode TriangulatePoly(API_ElementMemo* memo, API_Coord*** coords)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Polygon_TriangulatePoly(memo, coords);
#else
    // The older generic entry takes the memo and the output pointer in its first two slots, and
    // the remaining slots are null.
    return ACAPI_Goodies(APIAny_TriangulatePolyID, memo, coords, nullptr, nullptr);
#endif
}

GSErrCode DrawingPrimitive_ShapePrims(const API_Elem_Head& elemHead, ShapePrimsProc* shapePrimsProc)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_DrawingPrimitive_ShapePrims(elemHead, shapePrimsProc);
#else
    return ACAPI_Element_ShapePrims(elemHead, shapePrimsProc);
#endif
}

GSErrCode NeigToElemID(const API_NeigID& neigID, API_ElemTypeID& typeID)
{
#if HOST_HAS_ELEM_TYPE_RECORD
    // Newer hosts answer a type record, and only its typeID is copied out. On failure the caller
    // gets API_ZombieElemID rather than an unset value.
    API_ElemType elemType{};
#if HOST_HAS_GROUPED_FUNCTIONS
    const GSErrCode err = ACAPI_Element_NeigIDToElemType(neigID, &elemType);
#else
    const GSErrCode err = ACAPI_Goodies_NeigIDToElemType(neigID, &elemType);
#endif
    typeID = err == NoError ? elemType.typeID : API_ZombieElemID;
#else
    // The older generic entry takes non-const pointers, so the neig is passed through a
    // const_cast, and the type is written straight into `typeID`.
    const GSErrCode err =
        ACAPI_Goodies(APIAny_NeigIDToElemTypeID, const_cast<API_NeigID*>(&neigID), &typeID, nullptr, nullptr);
    if (err != NoError)
        typeID = API_ZombieElemID;
#endif
    return err;
}

namespace {

// The four drawing-order calls below differ only in the tool code they pass; the third argument is
// always null.
GSErrCode ArrangeElements(const GS::Array<API_Guid>& elements, API_ToolCmdID code)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Grouping_Tool(elements, code, nullptr);
#else
    return ACAPI_Element_Tool(elements, code, nullptr);
#endif
}

}  // namespace

GSErrCode BringToFront(const GS::Array<API_Guid>& elements)
{
    return ArrangeElements(elements, APITool_BringToFront);
}

GSErrCode BringForward(const GS::Array<API_Guid>& elements)
{
    return ArrangeElements(elements, APITool_BringForward);
}

GSErrCode SendToBack(const GS::Array<API_Guid>& elements)
{
    return ArrangeElements(elements, APITool_SendToBack);
}

GSErrCode SendBackward(const GS::Array<API_Guid>& elements)
{
    return ArrangeElements(elements, APITool_SendBackward);
}

GSErrCode RunParameterScript(API_Elem_Head& elemHead, unsigned int flags)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryManagement_RunGDLParScript(&elemHead, flags);
#else
    // The older entry reads the flags through a UInt32 pointer, so they are first copied into a
    // local of that type.
    UInt32 flagsCopy = flags;
    return ACAPI_Goodies(APIAny_RunGDLParScriptID, &elemHead, &flagsCopy, nullptr, nullptr);
#endif
}

GSErrCode SearchElementByCoord(const API_ElemSearchPars& pars, API_Guid& guid)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Element_SearchElementByCoord(&pars, &guid);
#else
    // The generic entry takes non-const pointers, so the search parameters are passed through a
    // const_cast, and the found GUID is written into `guid`.
    return ACAPI_Goodies(APIAny_SearchElementByCoordID, const_cast<API_ElemSearchPars*>(&pars), &guid, nullptr,
                         nullptr);
#endif
}

}  // namespace ulbar
