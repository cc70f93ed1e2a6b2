#include "attributes/BuildingMaterial.hpp"

#include "attributes/AttributeSizeTable.hpp"
#include "generic/Attribute.hpp"

namespace ulbar::Attribute {

BuildingMaterial::BuildingMaterial(const API_BuildingMaterialType& buildingMaterial,
                                   const GS::Array<AttributeIconProp>* iconProps)
    : AttributeHead(buildingMaterial.head),
      priority(buildingMaterial.connectionPriority),
      uiPriority(0),
      cutFill(buildingMaterial.cutFill, buildingMaterial.cutFillPen, buildingMaterial.cutFillBackgroundPen, iconProps),
      cutFillPen(buildingMaterial.cutFillPen),
      cutFillBackgroundPen(buildingMaterial.cutFillBackgroundPen),
      cutMaterial(buildingMaterial.cutSurface),
      extraValue(buildingMaterial.cutSurfaceSetting),
      thermalConductivity(buildingMaterial.thermalConductivity),
      density(buildingMaterial.density),
      heatCapacity(buildingMaterial.heatCapacity),
      embodiedEnergy(buildingMaterial.embodiedEnergy),
      embodiedCarbon(buildingMaterial.embodiedCarbon),
      extraFlag1(buildingMaterial.physicalPropertiesSet),
      extraFlag2(buildingMaterial.physicalPropertiesLocked)
{
    // The host converts a copy; when it fails uiPriority keeps what the host left there.
    Int32 elementPriority = priority;
#if HOST_HAS_GROUPED_FUNCTIONS
    ACAPI_Element_Elem2UIPriority(&elementPriority, &uiPriority);
#else
    ACAPI_Goodies(APIAny_Elem2UIPriorityID, &elementPriority, &uiPriority, nullptr, nullptr);
#endif

    if (buildingMaterial.id != nullptr) {
        // The caller's record already brings its texts: copy those it has, without reading again.
        id = *buildingMaterial.id;
        if (buildingMaterial.manufacturer != nullptr)
            manufacturer = *buildingMaterial.manufacturer;
        if (buildingMaterial.description != nullptr)
            description = *buildingMaterial.description;
        return;
    }
    // Read as the queries read building materials, without texts: the host writes them straight
    // into this record; when the read fails they stay empty.
    API_Attribute texts;
    texts.header.typeID = API_BuildingMaterialID;
    texts.header.index = buildingMaterial.head.index;
    texts.buildingMaterial.id = &id;
    texts.buildingMaterial.manufacturer = &manufacturer;
    texts.buildingMaterial.description = &description;
    GetAttribute(&texts);
}

void BuildingMaterial::GenerateIcons(const GS::Array<AttributeIconProp>& iconProps)
{
    cutFill.GenerateIcons(iconProps);
}

void BuildingMaterial::ClearIcons()
{
    cutFill.ClearIcons();
}

}  // namespace ulbar::Attribute
