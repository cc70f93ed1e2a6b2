#pragma once
// The icon renderer of the attribute records. Drawing is not available in this build: every
// generator answers the empty image text, and the list forms hand back the properties with every
// slot's image empty.
#include "ACAPI.hpp"
#include "GS/Array.hpp"
#include "Gfx/Color.hpp"
#include "GS/UniString.hpp"
#include "attributes/AttributeIconSize.hpp"

class ProfileVectorImage;

namespace ulbar::Attribute {

class Composite;
class FillDrawerBase;
class Linetype;

class AttributeIconUtils {
public:
    static constexpr Gfx::Color OpaqueBlack{0, 0, 0, 255};
    static constexpr Gfx::Color OpaqueWhite{255, 255, 255, 255};

    // A host colour (each component 0 to 1) as an opaque image colour.
    static Gfx::Color ToGfxColor(const API_RGBColor& color);

    static GS::Array<AttributeIconProp> GenerateFillPatterns(const GS::Array<AttributeIconProp>& props,
                                                             const FillDrawerBase& fill, const Gfx::Color& foreground,
                                                             const Gfx::Color& background, const Gfx::Color& frame);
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
