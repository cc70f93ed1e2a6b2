/*
 * Copies a surface record's light values, colours, fill pen and texture, and builds its vectorial
 * fill as a FillItem. That FillItem reads the fill from the host by index and renders its icons
 * when iconProps is given. Icon calls are forwarded to the fill, so the surface holds no icons of
 * its own.
 */
#include "attributes/Material.hpp"

#include "attributes/AttributeSizeTable.hpp"

namespace ulbar::Attribute {

Material::Material(const API_MaterialType& material, const GS::Array<AttributeIconProp>* iconProps)
    : AttributeHead(material.head),
      type(material.surfaceType),
      ambient(material.ambientPercent),
      diffuse(material.diffusePercent),
      specular(material.specularPercent),
      transparency(material.transparencyPercent),
      shine(material.shine),
      transparencyAttenuation(material.transparencyAttenuation),
      emissionAttenuation(material.emissionAttenuation),
      surfaceColor(material.surfaceColor),
      specularColor(material.specularColor),
      emissionColor(material.emissionColor),
      fill(material.vectorialFill, iconProps),
      fillPen(material.fillPen),
      texture(material.texture)
{
}

void Material::GenerateIcons(const GS::Array<AttributeIconProp>& iconProps)
{
    fill.GenerateIcons(iconProps);
}

void Material::ClearIcons()
{
    fill.ClearIcons();
}

}  // namespace ulbar::Attribute
