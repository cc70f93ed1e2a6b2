#pragma once
// The icon renderer of the attribute records. Drawing is not available in this build: every
// generator answers the empty image text, and the list forms hand back the properties with every
// slot's image empty.
#include "GS/Array.hpp"
#include "GS/UniString.hpp"
#include "attributes/AttributeIconSize.hpp"

class ProfileVectorImage;

namespace ulbar::Attribute {

class Composite;
class Linetype;

class AttributeIconUtils {
public:
    static GS::UniString GeneratePattern(const AttributeIconSize& size, const Composite& composite, bool drawFrame);
    static GS::Array<AttributeIconProp> GeneratePatterns(const GS::Array<AttributeIconProp>& props,
                                                         const Composite& composite);
    static GS::Array<AttributeIconProp> GeneratePatterns(const GS::Array<AttributeIconProp>& props,
                                                         const ProfileVectorImage& image);
    static GS::Array<AttributeIconProp> GenerateLine(const GS::Array<AttributeIconProp>& props,
                                                     const Linetype& linetype);
    static GS::UniString GenerateLine(const AttributeIconSize& size, const Linetype& linetype);
};

}  // namespace ulbar::Attribute
