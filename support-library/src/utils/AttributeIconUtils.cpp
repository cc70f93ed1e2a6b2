/*
 * Draws attribute icons for fills, composites, profiles and line types on host canvases, and
 * answers each as a base64 PNG data text. Every single-size generator goes through Render, which
 * makes the canvas, runs the drawing, encodes the picture, and answers the empty text for a size
 * it rejects or, where asked, when nothing was drawn. The array variants copy the icon properties
 * and fill the three size slots of each through RenderSlots. Profile icons first read the building
 * materials, fills and pens their hatches need, and the image bounds, once for all sizes. Each
 * hatch is then scaled into pixels by DrawPolygon.
 */
#include "utils/AttributeIconUtils.hpp"

#include <cmath>
#include <cstdint>
#include <vector>

#include "BM/Memory.hpp"
#include "Geometry.hpp"
#include "Geometry/Arc.hpp"
#include "ProfileVectorImage.hpp"
#include "attributes/AttributeSizeTable.hpp"
#include "attributes/Composite.hpp"
#include "attributes/FillDrawerBase.hpp"
#include "attributes/Linetype.hpp"
#include "crypt/Crypt.hpp"
#include "generic/Attribute.hpp"
#include "generic/Element.hpp"

namespace ulbar::Attribute {

namespace {

using NewDisplay::NativeContext;
using Point = Geometry::Point2<double>;

// The most repetitions a line-type icon draws: the host counts them in 16 bits.
constexpr double MaxRepetitions = 32767.0;

// The icon pipeline: a canvas of the size, the drawing, and the picture as a PNG data text. `draw`
// answers how much it drew; when `emptyWhenNothingDrawn`, nothing drawn gives the empty text.
// `lineCanvas` is the host canvas flag the profile and line-type icons set.
template <typename Draw>
GS::UniString Render(const AttributeIconSize& size, bool lineCanvas, bool emptyWhenNothingDrawn, Draw&& draw)
{
    // A size the check rejects gives the empty text before any canvas is made.
    if (!size.IsValidSize())
        return GS::UniString();
    NewDisplay::NativeImage canvas(static_cast<UInt32>(size.width), static_cast<UInt32>(size.height), 32, nullptr,
                                   lineCanvas, 0, true, 1.0);
    NativeContext context = canvas.GetContext();
    // The drawing gets the canvas context and answers a count of the items it drew; only a zero
    // count matters here.
    const Int32 drawn = draw(context);
    if (emptyWhenNothingDrawn && drawn == 0) {
        // The context is released on this early return too, as it is on the encoding path.
        canvas.ReleaseContext(context);
        return GS::UniString();
    }
    // A negative answer from the MIME search is replaced by type 0, so the encoder always gets a
    // non-negative type id.
    FTM::TypeID png = FTM::FileTypeManager::SearchForMime("image/png", nullptr);
    if (png < 0)
        png = 0;
    // The picture is taken from the canvas while its context is still held, and the context is
    // released right after.
    const GX::Image picture(canvas);
    canvas.ReleaseContext(context);
    // PngHandleToBase64 answers the empty text for a null or empty handle, so a failed encoding
    // gives the empty text rather than an error.
    GSHandle encoded = picture.ToEncodedData(png, 32);
    GS::UniString text = AttributeIconUtils::PngHandleToBase64(encoded);
    BMKillHandle(&encoded);
    return text;
}

// A copy of the properties with every slot's image set by `render` of the slot (0, 1, 2) and its size.
template <typename RenderSlot>
GS::Array<AttributeIconProp> RenderSlots(const GS::Array<AttributeIconProp>& props, RenderSlot&& render)
{
    // The properties are copied whole and only the images change. Each property must hold at least
    // three sizes, since slots 0 to 2 are indexed without a check.
    GS::Array<AttributeIconProp> result = props;
    for (AttributeIconProp& prop : result)
        for (int slot = 0; slot < 3; ++slot)
            prop.sizes[slot].image = render(slot, prop.sizes[slot]);
    return result;
}

// A colour component times 255, truncated, as its low 8 bits; what no integer holds counts as 0.
UInt8 ComponentByte(double component)
{
    // Worked values: 0.5 gives 127.5, truncated to 127. 1.0 gives 255. 1.2 gives 306, whose low 8
    // bits are 50. -0.1 gives -25, whose low 8 bits are 231.
    const double scaled = std::trunc(component * 255.0);
    // The test is written negated so that NaN and infinities fail it too and give 0. Values of
    // 2^31 or more in size also give 0 before the cast to Int32.
    if (!(std::fabs(scaled) < 2147483648.0))
        return 0;
    return static_cast<UInt8>(static_cast<Int32>(scaled) & 0xFF);
}

void Line(NativeContext& context, double x1, double y1, double x2, double y2)
{
    // The context takes float coordinates, so the doubles are narrowed here.
    context.MoveTo(static_cast<float>(x1), static_cast<float>(y1));
    context.LineTo(static_cast<float>(x2), static_cast<float>(y2));
}

bool IsContourEnd(const GS::Array<UInt32>& contourEnds, Int32 vertex)
{
    // The ends are compared as Int64, so an unsigned end above the Int32 range never equals a
    // vertex.
    for (const UInt32 end : contourEnds)
        if (static_cast<Int64>(end) == vertex)
            return true;
    return false;
}

// The first arc that begins at `vertex` and ends at a vertex of the polygon; an arc that ends
// outside it counts as absent.
const PolyArcRec* ArcFrom(const GS::Array<PolyArcRec>& arcs, Int32 vertex, Int32 vertexCount)
{
    // Vertices are 1-based: an arc counts only when its end lies in 1 to vertexCount, so an end
    // index of 0 or past the last vertex never reaches the points array.
    for (const PolyArcRec& arc : arcs)
        if (arc.begIndex == vertex && arc.endIndex >= 1 && arc.endIndex <= vertexCount)
            return &arc;
    return nullptr;
}

// ---- Profiles ----

void AddPen(AttributeIconUtils::PenTable& pens, Int16 index)
{
    // Each pen index is read at most once. An index the lookup fails for is not added, so it is
    // tried again at its next mention, and drawing later falls back to a default colour for it.
    if (pens.ContainsKey(index))
        return;
    Pen pen;
    if (GetPen(pen, index) == NoError)
        pens.Add(index, pen);
}

// `visit` of every hatch of the image, in the image's order; its other items are passed over.
template <typename Visit>
void ForEachHatch(const ProfileVectorImage& image, Visit&& visit)
{
    // Only hatch items are handed on; the iterator walks every item of the image until its end.
    for (ConstVectorImageIterator item(image); !item.IsEOI(); ++item)
        if (item.GetItemType() == VectorImageItemType::Hatch)
            visit(image.GetHatchObject(item));
}

// The hatch's building material, as the tables key it.
Int32 BuildingMaterialOf(const HatchObject& hatch)
{
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    // With the attribute index class, the index is turned into the plain integer the tables use as
    // key.
    return hatch.GetBuildMatIdx().ToGSAttributeIndex();
#else
    return hatch.GetBuildMatIdx();
#endif
}

// The building materials, fills and pens the hatches of the image need, read once for all sizes.
void ReadProfileTables(const ProfileVectorImage& image, AttributeIconUtils::BuildingMaterialTable& buildingMaterials,
                       AttributeIconUtils::FillTable& fills, AttributeIconUtils::PenTable& pens)
{
    // The hatch's contour pen is read for every hatch, before the material, so it is there even
    // when the material lookup fails.
    ForEachHatch(image, [&](const HatchObject& hatch) {
        AddPen(pens, hatch.GetContPen().GetIndex());
        const Int32 materialIndex = BuildingMaterialOf(hatch);
        if (buildingMaterials.ContainsKey(materialIndex))
            return;
        API_Attribute material;
        // A material that cannot be read is left out of the table. Hatches using it are then
        // skipped when the icon is drawn.
        if (GetAttribute(material, API_BuildingMaterialID, CreateAttributeIndex(materialIndex)) != NoError)
            return;
        const API_BuildingMaterialType& record = material.buildingMaterial;
        buildingMaterials.Add(materialIndex, record);
        AddPen(pens, record.cutFillPen);
        // The cut fill pen is always asked for, but the background pen only when its index is
        // positive.
        if (record.cutFillBackgroundPen > 0)
            AddPen(pens, record.cutFillBackgroundPen);
        // Fills are keyed by their integer index, so a fill shared by several materials is read
        // once.
        const Int32 fillIndex = GetAttributeIndex(record.cutFill);
        if (fills.ContainsKey(fillIndex))
            return;
        API_Attribute fill;
        if (GetAttribute(fill, API_FilltypeID, record.cutFill) == NoError)
            fills.Add(fillIndex, FillDrawerBase(fill.filltype));
    });
}

// ---- Line types ----

// The symbols of one repetition starting at x0, on the line at row y, at scale s; answers how many
// items were drawn.
Int32 DrawSymbols(NativeContext& context, const Linetype& linetype, double x0, double y, double s)
{
    Int32 drawn = 0;
    // Offsets, lengths and radii are in the line type's units and multiplied by s. Item y values
    // are subtracted from the row, since pixel rows grow downward.
    for (const API_LineItems& item : linetype.lineItems) {
        const double axisX = x0 + item.itemCenterOffs * s;
        const double bx = x0 + item.itemBegPos.x * s;
        const double by = y - item.itemBegPos.y * s;
        // Types 1 to 3 are placed on the axis at itemCenterOffs along the row, types 4 to 9 at
        // itemBegPos. Types 2 and 4 are strokes one pixel long.
        switch (item.itemType) {
            case 1: Line(context, axisX, y - linetype.height * 0.5 * s, axisX, y + linetype.height * 0.5 * s); break;
            case 2: Line(context, axisX, y, axisX + 1.0, y); break;
            case 3: Line(context, axisX, y, axisX + item.itemLength * s, y); break;
            case 4: Line(context, bx, by, bx + 1.0, by); break;
            case 5: Line(context, bx, by, bx, by - item.itemLength * s); break;
            case 6: Line(context, bx, by, bx + item.itemLength * s, by); break;
            // The end point gets the same scale and the same turning over of y as the start point.
            case 7: Line(context, bx, by, x0 + item.itemEndPos.x * s, y - item.itemEndPos.y * s); break;
            case 8: context.Arc(NewDisplay::DisplayArc::CreateFullCircle(Point(bx, by), item.itemRadius * s)); break;
            case 9: {
                // The item's arc is in model space (y up): mirrored about the x axis it runs as it is
                // seen on the icon.
                const Geometry::GenArc arc = Geometry::GenArc::CreateCircleArc(
                    Point(item.itemBegPos.x, item.itemBegPos.y), item.itemRadius, item.itemBegAngle, item.itemEndAngle);
                Geometry::GenArc mirrored = arc;
                Geometry::Sector flattened;
                // Only the mirrored arc's begin angle and sweep are used below; the flattened
                // sector is not read.
                Geometry::TransformArc(Geometry::Transformation2D::CreateMirrorX(), arc, mirrored, flattened);
                context.Arc(NewDisplay::DisplayArc::CreateCircularArc(
                    Point(bx, by), item.itemRadius * s, mirrored.GetBegAng(), Geometry::GetArcAngle(mirrored)));
                break;
            }
            // An unknown item type is passed over with continue, so it does not count as drawn.
            default: continue;
        }
        ++drawn;
    }
    return drawn;
}

}  // namespace

Gfx::Color AttributeIconUtils::ToGfxColor(const API_RGBColor& color)
{
    // The alpha is always opaque, whatever the source colour holds.
    return Gfx::Color(ComponentByte(color.red), ComponentByte(color.green), ComponentByte(color.blue), 255);
}

// ---- Drawing primitives ----

void AttributeIconUtils::FillRect(NativeContext& context, const DG::Rect& rect, const Gfx::Color& color)
{
    // The given colour's alpha is replaced by 255, so the rectangle is always filled opaque.
    context.FillRect(rect.GetLeft(), rect.GetTop(), rect.GetRight(), rect.GetBottom(),
                     Gfx::Color(color.red, color.green, color.blue, 255));
}

void AttributeIconUtils::DrawFillPattern(NativeContext& context, const DG::Rect& rect, const FillDrawerBase& fill,
                                         bool drawFrame, const Gfx::Color& foreground, const Gfx::Color& background,
                                         const Gfx::Color& frame)
{
    const float left = rect.GetLeft();
    const float top = rect.GetTop();
    const float right = rect.GetRight();
    const float bottom = rect.GetBottom();
    // Fill kind 5 fills with a radial gradient around the centre, kind 4 with a linear gradient
    // from top-left to bottom-right, and any other kind with the fill's bit pattern in the two
    // colours.
    if (fill.fillKind == 5) {
        // The height is truncated to Int16, and the radii come from integer division. For a height
        // of 30 they are 7 and 15.
        const Int16 height = static_cast<Int16>(rect.GetBottom() - rect.GetTop());
        const NewDisplay::RadialGradientFillEffect effect(
            // NOLINTNEXTLINE(bugprone-integer-division): the radii are whole pixels
            foreground, background, Point((left + right) * 0.5, (top + bottom) * 0.5), height / 4, height / 2);
        context.BeginPolygon(effect);
    } else if (fill.fillKind == 4) {
        const NewDisplay::LinearGradientFillEffect effect(foreground, background, Point(left, top),
                                                          Point(right, bottom));
        context.BeginPolygon(effect);
    } else {
        context.SetBackColor(background);
        context.SetForeColor(foreground);
        context.SetFillPattern(Gfx::Pattern(fill.bitPattern));
        context.BeginPolygon();
    }
    // The rectangle path is the same for every fill kind and ends at its start point, which closes
    // the polygon.
    context.MoveTo(left, top);
    context.LineTo(right, top);
    context.LineTo(right, bottom);
    context.LineTo(left, bottom);
    context.LineTo(left, top);
    context.EndPolygon();
    // The frame is stroked after the fill, so it lies on top of the pattern's edge.
    if (drawFrame) {
        context.SetForeColor(frame);
        context.FrameRect(left, top, right, bottom);
    }
}

GSErrCode AttributeIconUtils::DrawFillPattern(NativeContext& context, const DG::Rect& rect,
                                              const API_AttributeIndex& fillIndex, bool drawFrame,
                                              const Gfx::Color& foreground, const Gfx::Color& background,
                                              const Gfx::Color& frame)
{
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    // The index is checked before any lookup: a negative or invalid index gives APIERR_BADID and
    // draws nothing.
    if (fillIndex.ToInt32() < 0 || fillIndex == APIInvalidAttributeIndex)
        return APIERR_BADID;
#else
    // Without the index class, an index of 0 or below is rejected.
    if (fillIndex <= 0)
        return APIERR_BADID;
#endif
    API_Attribute attribute;
    // A failed fill lookup answers the host's error code and draws nothing.
    if (const GSErrCode result = GetAttribute(attribute, API_FilltypeID, fillIndex); result != NoError)
        return result;
    DrawFillPattern(context, rect, FillDrawerBase(attribute.filltype), drawFrame, foreground, background, frame);
    return NoError;
}

Int32 AttributeIconUtils::DrawPolygon(NativeContext& context, const GS::Array<Point>& points,
                                      const GS::Array<PolyArcRec>& arcs, const GS::Array<UInt32>& contourEnds,
                                      float offsetX, float offsetY, float scale, float imageHeight)
{
    // Point 0 is never drawn, because vertices are 1-based: vertexCount is size - 1, and fewer
    // than two points means no vertex at all.
    const Int32 size = static_cast<Int32>(points.GetSize());
    if (size < 2)
        return 0;
    const Int32 vertexCount = size - 1;
    const auto pixelX = [&](double x) { return static_cast<float>((x + offsetX) * scale); };
    // Model y grows up and pixel rows grow down, so y is turned over about imageHeight. With
    // imageHeight 31, offset 0 and scale 1, model y 0 lands on row 31.
    const auto pixelY = [&](double y) { return static_cast<float>(imageHeight - (y + offsetY) * scale); };
    Int32 drawn = 0;
    // True while the next vertex starts a new contour: at the start, and after every vertex listed
    // in contourEnds. Such a vertex is moved to, not joined.
    bool contourBegins = true;
    Int32 vertex = 1;
    while (vertex < size) {
        const Point& begin = points[static_cast<USize>(vertex)];
        const PolyArcRec* arc = ArcFrom(arcs, vertex, vertexCount);
        if (arc == nullptr) {
            if (contourBegins) {
                context.MoveTo(pixelX(begin.x), pixelY(begin.y));
            } else {
                context.LineTo(pixelX(begin.x), pixelY(begin.y));
                // Only joins count as drawn; a move draws nothing.
                ++drawn;
            }
            contourBegins = IsContourEnd(contourEnds, vertex);
            ++vertex;
            continue;
        }
        const Point& end = points[static_cast<USize>(arc->endIndex)];
        const API_Coord from{begin.x, begin.y};
        const API_Coord to{end.x, end.y};
        API_Coord centre{0.0, 0.0};
        // The centre comes from the two end points and the signed arc angle, and the radius is the
        // centre's distance to the start.
        ArcGetOrigo(&from, &to, arc->arcAngle, &centre);
        const double radius = PointDistance(centre, from);
        // Pixel rows run down: the angle is taken with y turned over, and the arc turns the other way.
        double startAngle = ComputeFiPtr(API_Coord{centre.x, -centre.y}, API_Coord{from.x, -from.y}, false);
        NormalizeRad0To2PI(startAngle);
        const NewDisplay::DisplayArc displayArc = NewDisplay::DisplayArc::CreateCircularArc(
            Point(pixelX(centre.x), pixelY(centre.y)), radius * scale, startAngle, -arc->arcAngle);
        // When the arc opens a contour, the pen is first moved to its start, since ArcTo draws
        // from the current point.
        if (contourBegins)
            context.MoveTo(pixelX(begin.x), pixelY(begin.y));
        // Arcs whose angle is within 0.01 radians of zero are not drawn and not counted.
        if (std::fabs(arc->arcAngle) > 0.01) {
            context.ArcTo(displayArc);
            ++drawn;
        }
        // The arc's end is taken to be vertex + 1, so whether that vertex ends its contour decides
        // how the next vertex begins.
        contourBegins = IsContourEnd(contourEnds, vertex + 1);
        // When another arc starts at the end vertex, that vertex is visited next to draw its arc.
        // Otherwise it is stepped over, since the arc already reached it. With a single arc from
        // vertex 1, the loop goes from 1 to 3.
        vertex += ArcFrom(arcs, vertex + 1, vertexCount) == nullptr ? 2 : 1;
    }
    return drawn;
}

// ---- Fill icons ----

GS::UniString AttributeIconUtils::GenerateFillPattern(const AttributeIconSize& size, const FillDrawerBase& fill,
                                                      const Gfx::Color& foreground, const Gfx::Color& background,
                                                      const Gfx::Color& frame)
{
    // Fill icons use the plain canvas and never come out empty: the drawing always answers 1, so
    // every valid size gets a picture.
    return Render(size, false, false, [&](NativeContext& context) {
        DrawFillPattern(context, DG::Rect(0, 0, size.width, size.height), fill, true, foreground, background, frame);
        return 1;
    });
}

GS::Array<AttributeIconProp> AttributeIconUtils::GenerateFillPatterns(const GS::Array<AttributeIconProp>& props,
                                                                      const FillDrawerBase& fill,
                                                                      const Gfx::Color& foreground,
                                                                      const Gfx::Color& background,
                                                                      const Gfx::Color& frame)
{
    // The slot is ignored: all three sizes draw the same framed rectangle.
    return RenderSlots(props, [&](int, const AttributeIconSize& size) {
        return GenerateFillPattern(size, fill, foreground, background, frame);
    });
}

// ---- Composite icons ----

GS::UniString AttributeIconUtils::GeneratePattern(const AttributeIconSize& size, const Composite& composite,
                                                  bool drawFrame)
{
    // Without skins, or without a thickness to share out, there are no widths to draw.
    if (composite.layers.IsEmpty() || !(std::isfinite(composite.totalThickness) && composite.totalThickness > 0.0))
        return GS::UniString();
    return Render(size, false, true, [&](NativeContext& context) {
        const float width = size.width;
        const float height = size.height;
        const float total = static_cast<float>(composite.totalThickness);
        std::vector<float> widths;
        float sum = 0.0f;
        for (const CompositeLayer& layer : composite.layers) {
            // Each skin gets the share of the icon width its thickness has of the total. The
            // rounding difference is added to the last skin, so the widths sum to the width. With
            // width 32 and three equal skins, each is about 10.67 pixels.
            widths.push_back(width * (static_cast<float>(layer.thickness) / total));
            sum += widths.back();
        }
        widths.back() += width - sum;

        float x0 = 0.0f;
        for (USize index = 0; index < composite.layers.GetSize(); ++index) {
            const CompositeLayer& layer = composite.layers[index];
            const float x1 = x0 + widths[index];
            // Each skin is filled with its fill pattern, in the fill pen's colour on white.
            context.SetBackColor(OpaqueWhite);
            context.SetForeColor(ToGfxColor(layer.fill.foregroundPen.color));
            context.SetFillPattern(Gfx::Pattern(layer.fill.bitPattern));
            context.BeginPolygon();
            context.MoveTo(x0, height);
            context.LineTo(x1, height);
            context.LineTo(x1, 0.0f);
            context.LineTo(x0, 0.0f);
            context.LineTo(x0, height);
            context.EndPolygon();
            context.SetForeColor(ToGfxColor(layer.framePen.color));
            // Each skin's frame pen draws its top row (y 0) and bottom row (height - 1), not its
            // sides.
            Line(context, x0, height - 1.0f, x1, height - 1.0f);
            Line(context, x0, 0.0f, x1, 0.0f);
            x0 = x1;
        }

        const USize lineCount = composite.lines.GetSize();
        // Line i is drawn at the sum of the first i skin widths, moved one pixel left except for
        // the first, and the last line is always at the right edge. With widths 10 and 12 and
        // three lines, they fall at x 0, 9 and 21.
        for (USize line = 0; line < lineCount; ++line) {
            float x = 0.0f;
            // The skin bound keeps the sum inside widths when there are more lines than skins.
            for (USize skin = 0; skin < line && skin < widths.size(); ++skin)
                x += widths[skin];
            if (line > 0)
                x -= 1.0f;
            if (line + 1 == lineCount)
                x = width - 1.0f;
            context.SetForeColor(ToGfxColor(composite.lines[line].pen.color));
            Line(context, x, 0.0f, x, height);
        }

        if (drawFrame) {
            context.SetForeColor(OpaqueBlack);
            context.FrameRect(0.0f, 0.0f, width, height);
        }
        // The layers are not empty here, so the count is at least 1 and a composite always gives a
        // picture for a valid size.
        return static_cast<Int32>(composite.layers.GetSize() + lineCount);
    });
}

GS::Array<AttributeIconProp> AttributeIconUtils::GeneratePatterns(const GS::Array<AttributeIconProp>& props,
                                                                  const Composite& composite)
{
    // Only slot 0 gets the black frame around the icon.
    return RenderSlots(
        props, [&](int slot, const AttributeIconSize& size) { return GeneratePattern(size, composite, slot == 0); });
}

// ---- Profile icons ----

GS::Array<AttributeIconProp> AttributeIconUtils::GeneratePatterns(const GS::Array<AttributeIconProp>& props,
                                                                  const ProfileVectorImage& image)
{
    BuildingMaterialTable buildingMaterials;
    FillTable fills;
    PenTable pens;
    // The tables and the bounds are read once here and shared by all three sizes of every
    // property.
    ReadProfileTables(image, buildingMaterials, fills, pens);
    Box2DData bounds;
    ProfileVectorImageOperations().CalculateBounds(image, &bounds, nullptr, nullptr);
    return RenderSlots(props, [&](int, const AttributeIconSize& size) {
        return GeneratePattern(size, buildingMaterials, fills, pens, bounds, image);
    });
}

GS::UniString AttributeIconUtils::GeneratePattern(const AttributeIconSize& size,
                                                  const BuildingMaterialTable& buildingMaterials,
                                                  const FillTable& fills, const PenTable& pens, const Box2DData& bounds,
                                                  const ProfileVectorImage& image)
{
    // Fit the bounds into the icon, centred along the side that has room to spare.
    const double boundsWidth = bounds.GetWidth();
    const double boundsHeight = bounds.GetHeight();
    // Each axis scale keeps a one-pixel margin, and the smaller one wins. For a 32 by 32 icon and
    // bounds 2 wide and 1 high, scaleX is 15.5 and scaleY is 31. The X scale is then used, and
    // offsetY = (31 / 15.5 - 1) * 0.5 - yMin = 0.5 - yMin, which centres the profile vertically.
    const double scaleX = (size.width - 1.0) / boundsWidth;
    const double scaleY = (size.height - 1.0) / boundsHeight;
    double scale = 0.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    if (scaleY <= scaleX) {
        scale = scaleY;
        offsetX = ((size.width - 1.0) / scaleY - boundsWidth) * 0.5 - bounds.xMin;
        offsetY = -bounds.yMin;
    } else {
        scale = scaleX;
        offsetX = -bounds.xMin;
        offsetY = ((size.height - 1.0) / scaleX - boundsHeight) * 0.5 - bounds.yMin;
    }
    // Bounds of nothing (0 by 0), or an icon too small to scale into, give no picture.
    if (!(std::isfinite(scale) && scale > 0.0 && std::isfinite(offsetX) && std::isfinite(offsetY)))
        return GS::UniString();

    return Render(size, true, true, [&](NativeContext& context) {
        // The image height is the last pixel row, so model yMin with its offset maps to row
        // size.height - 1.
        const float imageHeight = static_cast<float>(size.height - 1);
        Int32 drawn = 0;
        ForEachHatch(image, [&](const HatchObject& hatch) {
            API_BuildingMaterialType material;
            FillDrawerBase fill;
            // A hatch whose material or fill is missing from the tables is skipped entirely: no
            // fill, no outline, and nothing counted.
            if (!buildingMaterials.Get(BuildingMaterialOf(hatch), &material) ||
                !fills.Get(GetAttributeIndex(material.cutFill), &fill))
                return;
            Pen pen;
            // Missing pens fall back to black for the pattern and white behind it.
            const Gfx::Color foreground = pens.Get(material.cutFillPen, &pen) ? ToGfxColor(pen.color) : OpaqueBlack;
            const Gfx::Color background =
                pens.Get(material.cutFillBackgroundPen, &pen) ? ToGfxColor(pen.color) : OpaqueWhite;
            const GS::Array<Point> points = hatch.GetPoints();
            const GS::Array<PolyArcRec> arcs = hatch.GetArcs();
            const GS::Array<UInt32> contourEnds = hatch.GetContourEnds();
            // The same path is drawn twice: inside the polygon to fill it, then again on its own
            // to stroke the outline. Both passes count toward drawn.
            const auto draw = [&]() {
                return DrawPolygon(context, points, arcs, contourEnds, static_cast<float>(offsetX),
                                   static_cast<float>(offsetY), static_cast<float>(scale), imageHeight);
            };
            context.SetBackColor(background);
            context.SetForeColor(foreground);
            context.SetFillPattern(Gfx::Pattern(fill.bitPattern));
            context.BeginPolygon();
            drawn += draw();
            context.EndPolygon();
            // When the contour pen is missing, the outline keeps the fill's foreground colour.
            if (pens.Get(hatch.GetContPen().GetIndex(), &pen))
                context.SetForeColor(ToGfxColor(pen.color));
            drawn += draw();
        });
        return drawn;
    });
}

// ---- Line-type icons ----

GS::Array<AttributeIconProp> AttributeIconUtils::GenerateLine(const GS::Array<AttributeIconProp>& props,
                                                              const Linetype& linetype)
{
    return RenderSlots(props, [&](int, const AttributeIconSize& size) { return GenerateLine(size, linetype); });
}

GS::UniString AttributeIconUtils::GenerateLine(const AttributeIconSize& size, const Linetype& linetype)
{
    // A line type that draws nothing, an unknown type or zero repetitions, gives the empty text.
    return Render(size, true, true, [&](NativeContext& context) -> Int32 {
        const double width = size.width;
        const double height = size.height;
        context.SetForeColor(OpaqueBlack);
        context.SetRoundLineCoordinates(false);
        context.SetAntialiasEnabled(true);
        // The row is the middle, rounded up, minus one. A height of 16 gives row 7, and so does a
        // height of 15.
        const double y = std::ceil(height * 0.5) - 1.0;
        // Type 0 draws one solid line, type 1 a dash pattern, type 2 repeated symbols, and any
        // other type nothing.
        switch (linetype.type) {
            case 0: Line(context, 0.0, y, width, y); return 1;
            case 1: {
                GS::Array<double> pattern;
                Int32 item = 0;
                // Only the first itemCount dash items are used. Lengths are multiplied by 2.5
                // pixels per unit, and a dash is never shorter than 1 pixel.
                for (const API_DashItems& dash : linetype.dashItems) {
                    if (item++ >= linetype.itemCount)
                        break;
                    pattern.Push(std::max(dash.dash * 2.5, 1.0));
                    pattern.Push(dash.gap * 2.5);
                }
                // The repeated pattern is centred on the icon; without a repetition count it starts
                // at the line's beginning.
                const double period = linetype.period * 2.5;
                // A period of 4 gives 10 pixels. A width of 32 then needs 4 repetitions, or 40
                // pixels, so the offset is -4. A zero period makes the count infinite and the
                // offset 0.
                const double repetitions = std::ceil(width / period);
                const double offset =
                    std::isfinite(repetitions) && repetitions > 0.0 ? -(repetitions * period - width) / 2.0 : 0.0;
                context.SetLinePatternOffset(offset);
                context.SetLineDashPattern(pattern);
                Line(context, 0.0, y, width, y);
                return 1;
            }
            case 2: {
                // Symbols use the plan scale times 1.2 when they scale with the plan, else 2.5.
                // The scale then shrinks so the symbol height fits the icon: a height of 16, a
                // line type height of 10 and a scale of 2.5 give a fit of 15 / 25, so the scale
                // becomes 1.5.
                double scale = linetype.scaleWithPlan ? linetype.defineScale * 1.2 : 2.5;
                const double fit = (height - 1.0) / (linetype.height * scale);
                if (fit < 1.0)
                    scale *= fit;
                const double step = linetype.period * scale;
                const double repetitions = std::ceil(width / step);
                // A zero or negative step leaves the count infinite or not positive, and then
                // nothing is drawn.
                if (!(std::isfinite(repetitions) && repetitions > 0.0))
                    return 0;
                // The count is capped at MaxRepetitions before the cast, so a tiny step cannot
                // overflow Int32.
                const Int32 count = static_cast<Int32>(std::min(repetitions, MaxRepetitions));
                Int32 drawn = 0;
                for (Int32 repetition = 0; repetition < count; ++repetition)
                    drawn += DrawSymbols(context, linetype, repetition * step, y, scale);
                return drawn;
            }
            default: return 0;
        }
    });
}

// ---- Images ----

GS::UniString AttributeIconUtils::PngHandleToBase64(GSConstHandle handle)
{
    // A null handle, a null master pointer or a zero size gives the empty text, never a bare data
    // prefix.
    if (handle == nullptr || *handle == nullptr)
        return GS::UniString();
    const GSSize size = BMGetHandleSize(handle);
    if (size <= 0)
        return GS::UniString();
    // The handle's bytes are copied and encoded after the PNG data-URL prefix, so the text can be
    // used directly as an image source.
    const std::vector<unsigned char> bytes(*handle, *handle + size);
    return GS::UniString("data:image/png;base64,") +
           Base64Encode(bytes.data(), static_cast<unsigned long>(bytes.size()));
}

GSErrCode AttributeIconUtils::SaveGxImage(const GX::Image& image, const IO::Location& folder,
                                          const GS::UniString& fileName, FTM::TypeID type, Int32 saveOption)
{
    IO::Location location = folder;
    location.AppendToLocal(IO::Name(fileName));
    // The file name is appended to a copy of the folder, and the save option is handed to the
    // image writer as it is.
    const GSErrCode result = image.WriteToFile(location, type, GX::ImageSaveOptions(saveOption));
    if (result != NoError)
        ACAPI_WriteReport("Image write failed: %s", true, fileName.ToUtf8().c_str());
    return result;
}

}  // namespace ulbar::Attribute
