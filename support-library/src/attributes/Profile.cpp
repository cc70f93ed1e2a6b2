/*
 * Copies a profile record's usage flags. The second constructor also keeps a copy of the vector
 * image, tests it for a core skin and measures its building dimensions. When the definition has no
 * image, the dimensions stay 0 and hasImage stays false. GenerateIcons renders only when hasImage
 * is set.
 */
#include "attributes/Profile.hpp"

#include "attributes/AttributeSizeTable.hpp"
#include "utils/AttributeIconUtils.hpp"

namespace ulbar::Attribute {

Profile::Profile(const API_ProfileAttrType& profile)
    : AttributeHead(profile.head),
      hasImage(false),
      usage{profile.usableAsWall, profile.usableAsBeam, profile.usableAsColumn, profile.usableAsHandrail,
            profile.usableAsOpeningFrame},
      width(0.0),
      height(0.0),
      hasCoreSkin(false)
{
}

Profile::Profile(const API_ProfileAttrType& profile, const API_AttributeDefExt& defs,
                 const GS::Array<AttributeIconProp>* iconProperties)
    : Profile(profile)
{
    // Without items, the profile stays as the record alone made it: no image, zero size and no
    // icons.
    if (defs.profileItems == nullptr)
        return;
    hasImage = true;
    image = *defs.profileItems;
    const ProfileVectorImageOperations operations;
    hasCoreSkin = operations.HasCoreSkin(image);
    const std::pair<double, double> dimensions = operations.CalculateBuildingDimensions(image);
    width = dimensions.first;
    height = dimensions.second;
    if (iconProperties != nullptr)
        GenerateIcons(*iconProperties);
}

void Profile::GenerateIcons(const GS::Array<AttributeIconProp>& properties)
{
    if (hasImage)
        iconProps = AttributeIconUtils::GeneratePatterns(properties, image);
}

void Profile::ClearIcons()
{
    iconProps.Clear();
}

}  // namespace ulbar::Attribute
