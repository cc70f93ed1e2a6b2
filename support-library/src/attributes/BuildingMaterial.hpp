#pragma once
// One building material in full: its header, texts, priority, cut fill with pens and icons, cut
// surface and physical values.
#include "ACAPI.hpp"
#include "GS/Array.hpp"
#include "GS/UniString.hpp"
#include "attributes/AttributeIconSize.hpp"
#include "attributes/AttributeItemHead.hpp"
#include "attributes/FillItemWithColor.hpp"
#include "attributes/MaterialItem.hpp"

namespace ulbar::Attribute {

class BuildingMaterial : public AttributeHead {
public:
    // Reads the cut fill, its pens and the cut surface, converts the priority and, when the record
    // brings no texts, reads them. iconProps: null for no icons.
    BuildingMaterial(const API_BuildingMaterialType& buildingMaterial, const GS::Array<AttributeIconProp>* iconProps);

    // The building material's icons are those of its cut fill.
    void GenerateIcons(const GS::Array<AttributeIconProp>& iconProps);
    void ClearIcons();

    GS::UniString id;
    GS::UniString manufacturer;
    GS::UniString description;
    Int32 priority;
    Int32 uiPriority;  // as the user interface shows it; 0 until converted
    FillItemWithColor cutFill;
    Int16 cutFillPen;
    Int16 cutFillBackgroundPen;
    MaterialItem cutMaterial;
    Int32 extraValue;  // the host's field after the cut surface index, unchanged
    double thermalConductivity;
    double density;
    double heatCapacity;
    double embodiedEnergy;
    double embodiedCarbon;
    bool extraFlag1;  // the host's two flags after the physical values, unchanged
    bool extraFlag2;
};

}  // namespace ulbar::Attribute
