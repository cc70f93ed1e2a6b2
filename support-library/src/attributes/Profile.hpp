#pragma once
// One profile of the project with a copy of its image, as the attribute queries hand it out.
#include "ACAPI.hpp"
#include "GS/Array.hpp"
#include "ProfileVectorImage.hpp"
#include "attributes/AttributeIconSize.hpp"
#include "attributes/AttributeItemHead.hpp"

namespace ulbar::Attribute {

class Profile : public AttributeHead {
public:
    // Only the record: no image, no icons ever.
    explicit Profile(const API_ProfileAttrType& profile);
    // With a copy of the definition's image when it holds one; renders icons only then.
    Profile(const API_ProfileAttrType& profile, const API_AttributeDefExt& defs,
            const GS::Array<AttributeIconProp>* iconProperties);

    void GenerateIcons(const GS::Array<AttributeIconProp>& properties);
    void ClearIcons();

    GS::Array<AttributeIconProp> iconProps;
    bool hasImage;
    ProfileVectorImage image;
    bool usage[5];  // wall, beam, column, handrail, opening frame
    double width;
    double height;
    bool hasCoreSkin;
};

}  // namespace ulbar::Attribute
