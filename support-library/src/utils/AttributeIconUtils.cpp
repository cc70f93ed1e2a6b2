#include "utils/AttributeIconUtils.hpp"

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

}  // namespace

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
