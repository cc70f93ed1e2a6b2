#include "utils/AttributeIconUtils.hpp"

#include <algorithm>
#include <cmath>

#include "attributes/AttributeSizeTable.hpp"

namespace ulbar::Attribute {

namespace {

// A copy of the properties with no image in any slot.
GS::Array<AttributeIconProp> WithoutImages(const GS::Array<AttributeIconProp>& props)
{
    GS::Array<AttributeIconProp> result = props;
    for (AttributeIconProp& prop : result)
        for (AttributeIconSize& size : prop.sizes)
            size.image = GS::UniString();
    return result;
}

// A component from 0 to 1 as a byte, rounded; values outside are clamped.
UInt8 ToByte(double component)
{
    return static_cast<UInt8>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

}  // namespace

Gfx::Color AttributeIconUtils::ToGfxColor(const API_RGBColor& color)
{
    return Gfx::Color(ToByte(color.red), ToByte(color.green), ToByte(color.blue), 255);
}

GS::Array<AttributeIconProp> AttributeIconUtils::GenerateFillPatterns(const GS::Array<AttributeIconProp>& props,
                                                                      const FillDrawerBase&, const Gfx::Color&,
                                                                      const Gfx::Color&, const Gfx::Color&)
{
    return WithoutImages(props);
}

GS::UniString AttributeIconUtils::GeneratePattern(const AttributeIconSize&, const Composite&, bool)
{
    return GS::UniString();
}

GS::Array<AttributeIconProp> AttributeIconUtils::GeneratePatterns(const GS::Array<AttributeIconProp>& props,
                                                                  const Composite&)
{
    return WithoutImages(props);
}

GS::Array<AttributeIconProp> AttributeIconUtils::GeneratePatterns(const GS::Array<AttributeIconProp>& props,
                                                                  const ProfileVectorImage&)
{
    return WithoutImages(props);
}

GS::Array<AttributeIconProp> AttributeIconUtils::GenerateLine(const GS::Array<AttributeIconProp>& props,
                                                              const Linetype&)
{
    return WithoutImages(props);
}

GS::UniString AttributeIconUtils::GenerateLine(const AttributeIconSize&, const Linetype&)
{
    return GS::UniString();
}

}  // namespace ulbar::Attribute
