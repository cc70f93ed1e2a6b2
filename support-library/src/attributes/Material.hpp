#pragma once
// One surface in full, as the surface queries read it: its header, light values, colours, vectorial
// fill with that fill's icons, and texture.
#include "ACAPI.hpp"
#include "GS/Array.hpp"
#include "attributes/AttributeIconSize.hpp"
#include "attributes/AttributeItemHead.hpp"
#include "attributes/FillItem.hpp"
#include "attributes/Texture.hpp"

namespace ulbar::Attribute {

class Material : public AttributeHead {
public:
    // iconProps: null for no icons.
    Material(const API_MaterialType& material, const GS::Array<AttributeIconProp>* iconProps);

    // The surface's icons are those of its fill.
    void GenerateIcons(const GS::Array<AttributeIconProp>& iconProps);
    void ClearIcons();

    Int32 type;
    Int16 ambient;
    Int16 diffuse;
    Int16 specular;
    Int16 transparency;
    Int16 shine;
    Int16 transparencyAttenuation;
    Int16 emissionAttenuation;
    API_RGBColor surfaceColor;
    API_RGBColor specularColor;
    API_RGBColor emissionColor;
    FillItem fill;
    Int16 fillPen;
    Texture texture;
};

}  // namespace ulbar::Attribute
