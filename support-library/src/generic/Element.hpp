#pragma once
// Element, 3D and sight services under one name in every host version. Each hands its arguments to
// the host as they are and answers the host's error code.
#include "ACAPI.hpp"

namespace ulbar {

// An attribute index from its number and back; no range is checked.
API_AttributeIndex CreateAttributeIndex(int index);
int GetAttributeIndex(const API_AttributeIndex& index);

// The type and the variation of element records.
API_ElemTypeID GetTypeId(const API_Element& element);
API_ElemTypeID GetTypeId(const API_Elem_Head& head);
API_ElemTypeID GetTypeId(const API_ObjectSettingsPars& pars);
API_ElemTypeID GetTypeId(const API_ParamOwnerType& owner);
API_ElemTypeID GetTypeId(const API_PrimElemRef& ref);
API_ElemTypeID GetTypeId(const API_SectElemType& sectElem);
API_ElemTypeID GetTypeId(const API_ElemSearchPars& pars);
void SetTypeId(API_Element& element, API_ElemTypeID typeID);
void SetTypeId(API_Elem_Head& head, API_ElemTypeID typeID);
void SetTypeId(API_ObjectSettingsPars& pars, API_ElemTypeID typeID);
void SetTypeId(API_ParamOwnerType& owner, API_ElemTypeID typeID);
void SetTypeId(API_PrimElemRef& ref, API_ElemTypeID typeID);
void SetTypeId(API_SectElemType& sectElem, API_ElemTypeID typeID);
void SetTypeId(API_ElemSearchPars& pars, API_ElemTypeID typeID);
API_ElemVariationID GetVariationId(const API_Element& element);
API_ElemVariationID GetVariationId(const API_Elem_Head& head);
API_ElemVariationID GetVariationId(const API_ObjectSettingsPars& pars);
void SetVariationId(API_Element& element, API_ElemVariationID variationID);
void SetVariationId(API_Elem_Head& head, API_ElemVariationID variationID);
void SetVariationId(API_ObjectSettingsPars& pars, API_ElemVariationID variationID);

// 3D model and sights.
GSErrCode Get3DInfo(const API_Elem_Head& elemHead, API_ElemInfo3D& info3D);
GSErrCode Get3DNum(API_3DTypeID typeID, int* count);
GSErrCode Get3DComponent(API_Component3D& component);
GSErrCode Get3DOffset(API_Coord& offset);
GSErrCode CreateSight(void** newSight);
GSErrCode DeleteSight(void* sight);
GSErrCode SelectSight(void* sight, void** oldSight);
GSErrCode GetCurrentWindowSight(void** sight);
GSErrCode Switch3DSight(API_3DSightID sightID);

// The colour of pen `penIndex`: written into rgb only when the host reads the pen.
GSErrCode GetPenRGB(short penIndex, API_RGBColor* rgb);

// Data an add-on keeps with an element.
GSErrCode GetUserData(const API_Elem_Head& elemHead, API_UserData& userData, unsigned int flags);
GSErrCode SetUserData(const API_Elem_Head& elemHead, const API_UserData& userData);
GSErrCode DeleteUserData(API_Elem_Head& elemHead);

GSErrCode TriangulatePoly(API_ElementMemo* memo, API_Coord*** coords);
GSErrCode DrawingPrimitive_ShapePrims(const API_Elem_Head& elemHead, ShapePrimsProc* shapePrimsProc);

// The element type a neig belongs to; API_ZombieElemID when the host cannot tell.
GSErrCode NeigToElemID(const API_NeigID& neigID, API_ElemTypeID& typeID);

// The drawing order of elements.
GSErrCode BringToFront(const GS::Array<API_Guid>& elements);
GSErrCode BringForward(const GS::Array<API_Guid>& elements);
GSErrCode SendToBack(const GS::Array<API_Guid>& elements);
GSErrCode SendBackward(const GS::Array<API_Guid>& elements);

GSErrCode RunParameterScript(API_Elem_Head& elemHead, unsigned int flags);
GSErrCode SearchElementByCoord(const API_ElemSearchPars& pars, API_Guid& guid);

}  // namespace ulbar
