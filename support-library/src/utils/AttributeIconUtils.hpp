#pragma once
// The icon renderer of the attribute records: small pictures of fills, composites, profiles and
// line types, painted with the host's drawing context on a canvas of their own and handed back as
// "data:image/png;base64,..." texts. Nothing is kept between calls.
#include "ACAPI.hpp"
#include "DG/Rect.hpp"
#include "FTM/FileTypeManager.hpp"
#include "GS/Array.hpp"
#include "GS/HashTable.hpp"
#include "GS/UniString.hpp"
#include "GX/Image.hpp"
#include "Geometry/Point2.hpp"
#include "Geometry/PolygonData.hpp"
#include "Gfx/Color.hpp"
#include "IO/Location.hpp"
#include "NewDisplay/NativeImage.hpp"
#include "attributes/AttributeIconSize.hpp"
#include "attributes/Pen.hpp"

class ProfileVectorImage;

namespace ulbar::Attribute {

class Composite;
class FillDrawerBase;
class Linetype;

class AttributeIconUtils {
public:
    static constexpr Gfx::Color OpaqueBlack{0, 0, 0, 255};
    static constexpr Gfx::Color OpaqueWhite{255, 255, 255, 255};

    // What a profile icon looks its hatches' building materials, fills and pens up in, by index.
    using BuildingMaterialTable = GS::HashTable<Int32, API_BuildingMaterialType>;
    using FillTable = GS::HashTable<Int32, FillDrawerBase>;
    using PenTable = GS::HashTable<Int16, Pen>;

    // A host colour (each component 0 to 1) as an opaque image colour: each component times 255,
    // truncated, low 8 bits (0.5 gives 127).
    static Gfx::Color ToGfxColor(const API_RGBColor& color);

    // ---- Drawing primitives ----

    // Fills the rectangle in the colour, opaque whatever the colour's alpha.
    static void FillRect(NewDisplay::NativeContext& context, const DG::Rect& rect, const Gfx::Color& color);
    // Paints the rectangle with the fill: its gradient (kinds 4 and 5) or its bit pattern in the two
    // colours; then, when asked for, a frame in the frame colour.
    static void DrawFillPattern(NewDisplay::NativeContext& context, const DG::Rect& rect, const FillDrawerBase& fill,
                                bool drawFrame, const Gfx::Color& foreground, const Gfx::Color& background,
                                const Gfx::Color& frame);
    // The same with the fill attribute `fillIndex`, read from the host. APIERR_BADID for an index that
    // names no fill, the host's error when it cannot be read; nothing is drawn then.
    static GSErrCode DrawFillPattern(NewDisplay::NativeContext& context, const DG::Rect& rect,
                                     const API_AttributeIndex& fillIndex, bool drawFrame, const Gfx::Color& foreground,
                                     const Gfx::Color& background, const Gfx::Color& frame);
    // Draws a polygon in the host's form (points from element 1, arcs between vertex numbers, the last
    // vertex of every contour): a model point (x, y) goes to ((x + offsetX) * scale, imageHeight -
    // (y + offsetY) * scale). Inside BeginPolygon/EndPolygon it makes the path to fill; outside, it
    // strokes the outline. Answers the number of segments and arcs drawn.
    static Int32 DrawPolygon(NewDisplay::NativeContext& context, const GS::Array<Geometry::Point2<double>>& points,
                             const GS::Array<PolyArcRec>& arcs, const GS::Array<UInt32>& contourEnds, float offsetX,
                             float offsetY, float scale, float imageHeight);

    // ---- Icons ----
    // Every generator answers the empty text for a size that is not valid; the list forms copy the
    // properties and fill every slot of every property.

    static GS::UniString GenerateFillPattern(const AttributeIconSize& size, const FillDrawerBase& fill,
                                             const Gfx::Color& foreground, const Gfx::Color& background,
                                             const Gfx::Color& frame);
    static GS::Array<AttributeIconProp> GenerateFillPatterns(const GS::Array<AttributeIconProp>& props,
                                                             const FillDrawerBase& fill, const Gfx::Color& foreground,
                                                             const Gfx::Color& background, const Gfx::Color& frame);
    // The skins side by side, widths in proportion to their thicknesses, with the contour lines
    // between them. Empty for a composite without skins or without a positive, finite thickness.
    static GS::UniString GeneratePattern(const AttributeIconSize& size, const Composite& composite, bool drawFrame);
    // Slot 0 with a frame, slots 1 and 2 without.
    static GS::Array<AttributeIconProp> GeneratePatterns(const GS::Array<AttributeIconProp>& props,
                                                         const Composite& composite);
    // The profile's image fitted into each size, its hatches in their building materials' cut fills.
    static GS::Array<AttributeIconProp> GeneratePatterns(const GS::Array<AttributeIconProp>& props,
                                                         const ProfileVectorImage& image);
    static GS::UniString GeneratePattern(const AttributeIconSize& size, const BuildingMaterialTable& buildingMaterials,
                                         const FillTable& fills, const PenTable& pens, const Box2DData& bounds,
                                         const ProfileVectorImage& image);
    // One black line across the icon: solid, dashed or of repeated symbols.
    static GS::Array<AttributeIconProp> GenerateLine(const GS::Array<AttributeIconProp>& props,
                                                     const Linetype& linetype);
    static GS::UniString GenerateLine(const AttributeIconSize& size, const Linetype& linetype);

    // ---- Images ----

    // "data:image/png;base64," and the base64 text of the handle's bytes; the empty text for a null
    // or empty handle. The handle stays the caller's.
    static GS::UniString PngHandleToBase64(GSConstHandle handle);
    // Writes the image as `fileName` into `folder`; reports a failure and answers the host's error.
    static GSErrCode SaveGxImage(const GX::Image& image, const IO::Location& folder, const GS::UniString& fileName,
                                 FTM::TypeID type, Int32 saveOption);
};

}  // namespace ulbar::Attribute
