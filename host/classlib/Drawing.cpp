// Native images and their drawing contexts, painted with Cairo.
//
// Cairo draws on a premultiplied ARGB32 surface with its own conventions; this file is the one
// place that turns the host's conventions (NewDisplay/NativeImage.hpp) into Cairo's:
// - Strokes are 1 pixel wide with butt caps, and the host centres stroke pixels on integer
//   coordinates: a stroke at integer k covers exactly pixel k (Cairo's k + 0.5). With round line
//   coordinates on, a coordinate is first moved to the nearest integer, so every stroke is crisp;
//   with it off, a stroke at 7.3 is shared between pixels 7 and 8. Polygon fills and rectangles
//   take their coordinates as given: they cover [l, r).
// - FrameRect paints the 1-pixel ring just inside the rectangle; FillRect paints [l, r) x [t, b)
//   in the colour as given, alpha included: making it opaque is the caller's business.
// - The fill pattern is an 8x8 surface (byte i = row i, most significant bit = leftmost column,
//   set = foreground, clear = background), repeating from the image's (0, 0), sampled without
//   smoothing.
// - The host's dash offset is where the pattern starts along the line (-2: 2 pixels before the
//   line's beginning); Cairo's is the distance into the pattern at the line's beginning, -offset.
//   A pen path of several LineTo and ArcTo calls keeps its dash phase from segment to segment.
// - Angles run from +x towards +y with y down, a positive sweep clockwise as seen: that is
//   cairo_arc; a negative sweep is cairo_arc_negative. The arc ends at start + sweep.
// - Polygons are filled by the even-odd rule.
// Pixels come back unpremultiplied (straight RGBA).
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "NewDisplay/NativeImage.hpp"

namespace NewDisplay {

namespace {

constexpr double FullTurn = 6.283185307179586;

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string ColorText(const Gfx::Color& color)
{
    return std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue) + "," +
           std::to_string(color.alpha);
}

std::string PointText(const Geometry::Point2<double>& point)
{
    return "(" + Number(point.x) + "," + Number(point.y) + ")";
}

std::string ArcText(const DisplayArc& arc)
{
    return "centre=" + PointText(arc.centre) + " r=" + Number(arc.radius) + " start=" + Number(arc.startAngle) +
           " sweep=" + Number(arc.sweep);
}

void SetSource(cairo_t* cairo, const Gfx::Color& color)
{
    cairo_set_source_rgba(cairo, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
}

void AddColorStop(cairo_pattern_t* pattern, double offset, const Gfx::Color& color)
{
    cairo_pattern_add_color_stop_rgba(pattern, offset, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                                      color.alpha / 255.0);
}

// One ARGB32 word (native byte order) of a straight colour, premultiplied as Cairo keeps it.
UInt32 Premultiplied(UInt8 red, UInt8 green, UInt8 blue, UInt8 alpha)
{
    const auto scale = [alpha](UInt8 channel) { return static_cast<UInt32>((channel * alpha + 127) / 255); };
    return (static_cast<UInt32>(alpha) << 24) | (scale(red) << 16) | (scale(green) << 8) | scale(blue);
}

// Appends the arc to the current path: clockwise as seen for a positive sweep.
void AddArc(cairo_t* cairo, double x, double y, const DisplayArc& arc)
{
    const double end = arc.startAngle + arc.sweep;
    if (arc.sweep >= 0.0)
        cairo_arc(cairo, x, y, arc.radius, arc.startAngle, end);
    else
        cairo_arc_negative(cairo, x, y, arc.radius, arc.startAngle, end);
}

// The journal's lines and whether it records.
struct JournalState {
    bool recording = false;
    std::vector<std::string> lines;
};

JournalState& Journal()
{
    static JournalState journal;
    return journal;
}

}  // namespace

// The image's surface and what its context draws with.
struct CanvasState {
    CanvasState(UInt32 imageWidth, UInt32 imageHeight)
        : width(imageWidth),
          height(imageHeight),
          surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(imageWidth),
                                             static_cast<int>(imageHeight))),
          cairo(cairo_create(surface))
    {
        ResetDrawingState();
    }
    ~CanvasState()
    {
        cairo_destroy(cairo);
        cairo_surface_destroy(surface);
    }
    CanvasState(const CanvasState&) = delete;
    CanvasState& operator=(const CanvasState&) = delete;

    // A context starts with black on white, a solid pattern, solid lines, round coordinates and
    // smoothing on, and no pen position.
    void ResetDrawingState()
    {
        foreColor = Gfx::Color(0, 0, 0, 255);
        backColor = Gfx::Color(255, 255, 255, 255);
        std::memset(pattern.bytes, 0xFF, sizeof pattern.bytes);
        dashes.clear();
        dashOffset = 0.0;
        roundCoordinates = true;
        antialias = true;
        inPolygon = false;
        effect.reset();
        hasPen = false;
        penX = penY = 0.0;
        dashTravel = 0.0;
        cairo_new_path(cairo);
        cairo_set_antialias(cairo, CAIRO_ANTIALIAS_DEFAULT);
    }

    // A stroke coordinate in Cairo's terms: the host's pixel centres lie on integers.
    double Snap(double value) const { return (roundCoordinates ? std::floor(value + 0.5) : value) + 0.5; }

    // Strokes what `addPath` adds in the foreground colour, 1 pixel wide, dashed from `travel`
    // pixels along the pen's path. A polygon being built is kept aside meanwhile.
    template <typename AddPath>
    void Stroke(double travel, AddPath addPath)
    {
        cairo_path_t* kept = inPolygon ? cairo_copy_path(cairo) : nullptr;
        cairo_new_path(cairo);
        addPath();
        SetSource(cairo, foreColor);
        cairo_set_line_width(cairo, 1.0);
        cairo_set_line_cap(cairo, CAIRO_LINE_CAP_BUTT);
        if (DashesUsable())
            cairo_set_dash(cairo, dashes.data(), static_cast<int>(dashes.size()), -dashOffset + travel);
        else
            cairo_set_dash(cairo, nullptr, 0, 0.0);
        cairo_stroke(cairo);
        if (kept != nullptr) {
            cairo_append_path(cairo, kept);
            cairo_path_destroy(kept);
        }
    }

    // Fills what `addPath` adds with the current source and fill rule; a polygon being built is
    // kept aside meanwhile.
    template <typename AddPath>
    void FillAside(AddPath addPath)
    {
        cairo_path_t* kept = inPolygon ? cairo_copy_path(cairo) : nullptr;
        cairo_new_path(cairo);
        addPath();
        cairo_fill(cairo);
        if (kept != nullptr) {
            cairo_append_path(cairo, kept);
            cairo_path_destroy(kept);
        }
    }

    // Cairo refuses negative lengths and an all-zero pattern (and then stops drawing for good):
    // such patterns draw solid lines.
    bool DashesUsable() const
    {
        double total = 0.0;
        for (double length : dashes) {
            if (!(length >= 0.0))
                return false;
            total += length;
        }
        return total > 0.0;
    }

    // The two-colour 8x8 tile of the fill pattern as a repeating source anchored at (0, 0).
    cairo_pattern_t* CreatePatternSource() const
    {
        cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        cairo_surface_flush(tile);
        unsigned char* data = cairo_image_surface_get_data(tile);
        const int stride = cairo_image_surface_get_stride(tile);
        const UInt32 fore = Premultiplied(foreColor.red, foreColor.green, foreColor.blue, foreColor.alpha);
        const UInt32 back = Premultiplied(backColor.red, backColor.green, backColor.blue, backColor.alpha);
        for (Int32 row = 0; row < 8; ++row) {
            auto* words = reinterpret_cast<UInt32*>(data + row * stride);
            for (Int32 column = 0; column < 8; ++column)
                words[column] = pattern.IsSet(column, row) ? fore : back;
        }
        cairo_surface_mark_dirty(tile);
        cairo_pattern_t* source = cairo_pattern_create_for_surface(tile);
        cairo_surface_destroy(tile);
        cairo_pattern_set_filter(source, CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(source, CAIRO_EXTEND_REPEAT);
        return source;
    }

    UInt32 width;
    UInt32 height;
    bool mirrored = false;
    UInt32 bytesPerRow = 0;
    bool hasAlpha = true;
    double resolutionFactor = 1.0;
    cairo_surface_t* surface;
    cairo_t* cairo;

    Gfx::Color foreColor;
    Gfx::Color backColor;
    Gfx::Pattern pattern;
    std::vector<double> dashes;
    double dashOffset = 0.0;
    bool roundCoordinates = true;
    bool antialias = true;
    bool inPolygon = false;
    std::unique_ptr<FillEffect> effect;  // the effect the polygon being built is filled with
    // The pen outside polygons, in stroke coordinates, and how far along its path it has drawn
    // since the last MoveTo (for the dash phase).
    bool hasPen = false;
    double penX = 0.0;
    double penY = 0.0;
    double dashTravel = 0.0;
};

// ---------------------------------------------------------------------------------------------
// Arcs and fill effects

DisplayArc DisplayArc::CreateCircularArc(const Geometry::Point2<double>& centre, double radius, double startAngle,
                                         double sweep)
{
    DisplayArc arc;
    arc.centre = centre;
    arc.radius = radius;
    arc.startAngle = startAngle;
    arc.sweep = sweep;
    return arc;
}

DisplayArc DisplayArc::CreateFullCircle(const Geometry::Point2<double>& centre, double radius)
{
    return CreateCircularArc(centre, radius, 0.0, FullTurn);
}

LinearGradientFillEffect::LinearGradientFillEffect(const Gfx::Color& from, const Gfx::Color& to,
                                                   const Geometry::Point2<double>& begin,
                                                   const Geometry::Point2<double>& end)
    : fromColor(from), toColor(to), beginPoint(begin), endPoint(end)
{
}

std::string LinearGradientFillEffect::Describe() const
{
    return "linear from=" + ColorText(fromColor) + " to=" + ColorText(toColor) + " " + PointText(beginPoint) + "-" +
           PointText(endPoint);
}

RadialGradientFillEffect::RadialGradientFillEffect(const Gfx::Color& from, const Gfx::Color& to,
                                                   const Geometry::Point2<double>& centre, double innerRadius,
                                                   double outerRadius)
    : fromColor(from), toColor(to), centrePoint(centre), inner(innerRadius), outer(outerRadius)
{
}

std::string RadialGradientFillEffect::Describe() const
{
    return "radial from=" + ColorText(fromColor) + " to=" + ColorText(toColor) + " centre=" + PointText(centrePoint) +
           " radii=" + Number(inner) + "," + Number(outer);
}

// ---------------------------------------------------------------------------------------------
// The context

NativeContext::NativeContext(CanvasState* state) : state_(state) {}

NativeContext::NativeContext(NativeContext&& other) noexcept : state_(std::exchange(other.state_, nullptr)) {}

NativeContext& NativeContext::operator=(NativeContext&& other) noexcept
{
    state_ = std::exchange(other.state_, nullptr);
    return *this;
}

void NativeContext::FillRect(float left, float top, float right, float bottom, const Gfx::Color& color)
{
    DrawingJournal::Record("fillRect " + Number(left) + " " + Number(top) + " " + Number(right) + " " + Number(bottom) +
                           " color=" + ColorText(color));
    if (state_ == nullptr || right <= left || bottom <= top)
        return;
    cairo_t* cairo = state_->cairo;
    SetSource(cairo, color);
    state_->FillAside([&] { cairo_rectangle(cairo, left, top, right - left, bottom - top); });
}

void NativeContext::FrameRect(float left, float top, float right, float bottom)
{
    DrawingJournal::Record("frameRect " + Number(left) + " " + Number(top) + " " + Number(right) + " " +
                           Number(bottom) +
                           " color=" + ColorText(state_ != nullptr ? state_->foreColor : Gfx::Color()));
    if (state_ == nullptr || right <= left || bottom <= top)
        return;
    // The ring between the rectangle and the one inset by a pixel: no pixel is painted twice,
    // which matters for a translucent colour.
    cairo_t* cairo = state_->cairo;
    SetSource(cairo, state_->foreColor);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    state_->FillAside([&] {
        cairo_rectangle(cairo, left, top, right - left, bottom - top);
        if (right - left > 2.0f && bottom - top > 2.0f)
            cairo_rectangle(cairo, left + 1.0, top + 1.0, right - left - 2.0, bottom - top - 2.0);
    });
}

void NativeContext::SetForeColor(const Gfx::Color& color)
{
    DrawingJournal::Record("foreColor " + ColorText(color));
    if (state_ != nullptr)
        state_->foreColor = color;
}

void NativeContext::SetBackColor(const Gfx::Color& color)
{
    DrawingJournal::Record("backColor " + ColorText(color));
    if (state_ != nullptr)
        state_->backColor = color;
}

void NativeContext::SetFillPattern(const Gfx::Pattern& pattern)
{
    std::string line = "fillPattern";
    for (UInt8 byte : pattern.bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02x", static_cast<unsigned>(byte));
        line += hex;
    }
    DrawingJournal::Record(std::move(line));
    if (state_ != nullptr)
        state_->pattern = pattern;
}

void NativeContext::BeginPolygon()
{
    DrawingJournal::Record("beginPolygon");
    if (state_ == nullptr)
        return;
    state_->inPolygon = true;
    state_->effect.reset();
    cairo_new_path(state_->cairo);
}

void NativeContext::BeginPolygon(const FillEffect& effect)
{
    DrawingJournal::Record("beginPolygon " + effect.Describe());
    if (state_ == nullptr)
        return;
    state_->inPolygon = true;
    state_->effect.reset();
    if (const auto* linear = dynamic_cast<const LinearGradientFillEffect*>(&effect))
        state_->effect = std::make_unique<LinearGradientFillEffect>(*linear);
    else if (const auto* radial = dynamic_cast<const RadialGradientFillEffect*>(&effect))
        state_->effect = std::make_unique<RadialGradientFillEffect>(*radial);
    cairo_new_path(state_->cairo);
}

void NativeContext::EndPolygon()
{
    DrawingJournal::Record("endPolygon");
    if (state_ == nullptr || !state_->inPolygon)
        return;
    cairo_t* cairo = state_->cairo;
    cairo_pattern_t* source = nullptr;
    if (const auto* linear = dynamic_cast<const LinearGradientFillEffect*>(state_->effect.get())) {
        source = cairo_pattern_create_linear(linear->beginPoint.x, linear->beginPoint.y, linear->endPoint.x,
                                             linear->endPoint.y);
        AddColorStop(source, 0.0, linear->fromColor);
        AddColorStop(source, 1.0, linear->toColor);
        cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    } else if (const auto* radial = dynamic_cast<const RadialGradientFillEffect*>(state_->effect.get())) {
        const Geometry::Point2<double>& centre = radial->centrePoint;
        source = cairo_pattern_create_radial(centre.x, centre.y, radial->inner, centre.x, centre.y, radial->outer);
        AddColorStop(source, 0.0, radial->fromColor);
        AddColorStop(source, 1.0, radial->toColor);
        cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    } else {
        source = state_->CreatePatternSource();
    }
    cairo_set_source(cairo, source);
    cairo_pattern_destroy(source);
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cairo);
    state_->inPolygon = false;
    state_->effect.reset();
}

void NativeContext::MoveTo(float x, float y)
{
    DrawingJournal::Record("moveTo " + Number(x) + " " + Number(y));
    if (state_ == nullptr)
        return;
    if (state_->inPolygon) {
        cairo_move_to(state_->cairo, x, y);
        return;
    }
    state_->hasPen = true;
    state_->penX = state_->Snap(x);
    state_->penY = state_->Snap(y);
    state_->dashTravel = 0.0;
}

void NativeContext::LineTo(float x, float y)
{
    DrawingJournal::Record("lineTo " + Number(x) + " " + Number(y));
    if (state_ == nullptr)
        return;
    if (state_->inPolygon) {
        cairo_line_to(state_->cairo, x, y);
        return;
    }
    CanvasState& state = *state_;
    const double toX = state.Snap(x);
    const double toY = state.Snap(y);
    // Without a pen position the line only places the pen, as a path without a current point does.
    if (state.hasPen) {
        state.Stroke(state.dashTravel, [&] {
            cairo_move_to(state.cairo, state.penX, state.penY);
            cairo_line_to(state.cairo, toX, toY);
        });
        state.dashTravel += std::hypot(toX - state.penX, toY - state.penY);
    } else {
        state.dashTravel = 0.0;
    }
    state.hasPen = true;
    state.penX = toX;
    state.penY = toY;
}

void NativeContext::ArcTo(const DisplayArc& arc)
{
    DrawingJournal::Record("arcTo " + ArcText(arc));
    if (state_ == nullptr)
        return;
    if (state_->inPolygon) {
        AddArc(state_->cairo, arc.centre.x, arc.centre.y, arc);
        return;
    }
    // As a path goes on: from the pen, a line to the arc's start, then the arc.
    CanvasState& state = *state_;
    const double x = state.Snap(arc.centre.x);
    const double y = state.Snap(arc.centre.y);
    const double startX = x + arc.radius * std::cos(arc.startAngle);
    const double startY = y + arc.radius * std::sin(arc.startAngle);
    if (!state.hasPen)
        state.dashTravel = 0.0;
    state.Stroke(state.dashTravel, [&] {
        if (state.hasPen)
            cairo_move_to(state.cairo, state.penX, state.penY);
        AddArc(state.cairo, x, y, arc);
    });
    if (state.hasPen)
        state.dashTravel += std::hypot(startX - state.penX, startY - state.penY);
    state.dashTravel += std::fabs(arc.sweep) * arc.radius;
    const double end = arc.startAngle + arc.sweep;
    state.hasPen = true;
    state.penX = x + arc.radius * std::cos(end);
    state.penY = y + arc.radius * std::sin(end);
}

void NativeContext::Arc(const DisplayArc& arc)
{
    DrawingJournal::Record("arc " + ArcText(arc));
    if (state_ == nullptr)
        return;
    CanvasState& state = *state_;
    const double x = state.Snap(arc.centre.x);
    const double y = state.Snap(arc.centre.y);
    state.Stroke(0.0, [&] { AddArc(state.cairo, x, y, arc); });
}

void NativeContext::SetLineDashPattern(const GS::Array<double>& pattern)
{
    std::string line = "dashPattern";
    for (double length : pattern)
        line += " " + Number(length);
    DrawingJournal::Record(std::move(line));
    if (state_ != nullptr)
        state_->dashes.assign(pattern.begin(), pattern.end());
}

void NativeContext::SetLinePatternOffset(double offset)
{
    DrawingJournal::Record("dashOffset " + Number(offset));
    if (state_ != nullptr)
        state_->dashOffset = offset;
}

void NativeContext::SetRoundLineCoordinates(bool round)
{
    DrawingJournal::Record(std::string("roundCoordinates ") + (round ? "1" : "0"));
    if (state_ != nullptr)
        state_->roundCoordinates = round;
}

void NativeContext::SetAntialiasEnabled(bool enabled)
{
    DrawingJournal::Record(std::string("antialias ") + (enabled ? "1" : "0"));
    if (state_ == nullptr)
        return;
    state_->antialias = enabled;
    cairo_set_antialias(state_->cairo, enabled ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// ---------------------------------------------------------------------------------------------
// The image

NativeImage::NativeImage(UInt32 width, UInt32 height, UInt32 bitDepth, const void* pixels, bool mirrored,
                         UInt32 bytesPerRow, bool hasAlpha, double resolutionFactor)
    : state_(std::make_unique<CanvasState>(width, height))
{
    DrawingJournal::Record("image " + std::to_string(width) + " " + std::to_string(height) +
                           " bits=" + std::to_string(bitDepth) + " mirrored=" + (mirrored ? "1" : "0"));
    state_->mirrored = mirrored;
    state_->bytesPerRow = bytesPerRow;
    state_->hasAlpha = hasAlpha;
    state_->resolutionFactor = resolutionFactor;
    if (pixels == nullptr || width == 0 || height == 0 || cairo_surface_status(state_->surface) != CAIRO_STATUS_SUCCESS)
        return;
    const std::size_t sourceStride = bytesPerRow != 0 ? bytesPerRow : static_cast<std::size_t>(width) * 4;
    cairo_surface_flush(state_->surface);
    unsigned char* data = cairo_image_surface_get_data(state_->surface);
    const int stride = cairo_image_surface_get_stride(state_->surface);
    for (UInt32 row = 0; row < height; ++row) {
        const auto* source = static_cast<const UInt8*>(pixels) + row * sourceStride;
        auto* words =
            reinterpret_cast<UInt32*>(data + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride));
        for (UInt32 column = 0; column < width; ++column) {
            const UInt8* pixel = source + column * 4;
            words[column] = Premultiplied(pixel[0], pixel[1], pixel[2], hasAlpha ? pixel[3] : 255);
        }
    }
    cairo_surface_mark_dirty(state_->surface);
}

NativeImage::NativeImage(NativeImage&&) noexcept = default;

NativeImage::~NativeImage() = default;

UInt32 NativeImage::GetWidth() const
{
    return state_ != nullptr ? state_->width : 0;
}

UInt32 NativeImage::GetHeight() const
{
    return state_ != nullptr ? state_->height : 0;
}

NativeContext NativeImage::GetContext()
{
    if (state_ != nullptr)
        state_->ResetDrawingState();
    return NativeContext(state_.get());
}

void NativeImage::ReleaseContext(NativeContext& context)
{
    if (state_ != nullptr)
        cairo_surface_flush(state_->surface);
    context.state_ = nullptr;
}

namespace {

// A pixel of Cairo's premultiplied ARGB32 as straight RGBA.
Gfx::Color Unpremultiplied(const unsigned char* pixel)
{
    UInt32 word = 0;
    std::memcpy(&word, pixel, sizeof word);
    const UInt32 alpha = word >> 24;
    if (alpha == 0)
        return Gfx::Color(0, 0, 0, 0);
    const auto straight = [alpha](UInt32 channel) {
        const UInt32 value = (channel * 255 + alpha / 2) / alpha;
        return static_cast<UInt8>(value > 255 ? 255 : value);
    };
    return Gfx::Color(straight((word >> 16) & 0xFF), straight((word >> 8) & 0xFF), straight(word & 0xFF),
                      static_cast<UInt8>(alpha));
}

}  // namespace

Gfx::Color NativeImage::GetPixel(UInt32 x, UInt32 y) const
{
    if (state_ == nullptr || x >= state_->width || y >= state_->height ||
        cairo_surface_status(state_->surface) != CAIRO_STATUS_SUCCESS)
        return Gfx::Color(0, 0, 0, 0);
    cairo_surface_flush(state_->surface);
    const unsigned char* data = cairo_image_surface_get_data(state_->surface);
    const int stride = cairo_image_surface_get_stride(state_->surface);
    return Unpremultiplied(data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + x * 4);
}

std::vector<Gfx::Color> NativeImage::GetPixels() const
{
    // A canvas Cairo could not make (too large for memory) has no pixels at all.
    if (state_ == nullptr || cairo_surface_status(state_->surface) != CAIRO_STATUS_SUCCESS)
        return {};
    cairo_surface_flush(state_->surface);
    const unsigned char* data = cairo_image_surface_get_data(state_->surface);
    const std::size_t stride = static_cast<std::size_t>(cairo_image_surface_get_stride(state_->surface));
    std::vector<Gfx::Color> pixels;
    pixels.reserve(static_cast<std::size_t>(state_->width) * state_->height);
    for (UInt32 y = 0; y < state_->height; ++y)
        for (UInt32 x = 0; x < state_->width; ++x)
            pixels.push_back(Unpremultiplied(data + y * stride + x * 4));
    return pixels;
}

// ---------------------------------------------------------------------------------------------
// The journal

void DrawingJournal::Start()
{
    Journal().lines.clear();
    Journal().recording = true;
}

void DrawingJournal::Stop()
{
    Journal().recording = false;
}

std::vector<std::string> DrawingJournal::Take()
{
    return std::exchange(Journal().lines, {});
}

void DrawingJournal::Record(std::string line)
{
    if (Journal().recording)
        Journal().lines.push_back(std::move(line));
}

}  // namespace NewDisplay
