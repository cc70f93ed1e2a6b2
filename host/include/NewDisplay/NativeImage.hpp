#pragma once
// The host's native images and their drawing contexts: a 32-bit RGBA picture, transparent at
// start, and a context that paints on it.
//
// Conventions of the context (the host's, whatever draws underneath):
// - Coordinates are pixels as floats; (0, 0) is the top-left corner of the image, y runs down.
//   Fills and rectangles cover [left, right) x [top, bottom).
// - A 1-pixel stroke at integer x = k covers the pixel column k (and likewise for y). With round
//   line coordinates on (the default) stroke coordinates are rounded to integers first; with it
//   off, a stroke between two integers is shared by their pixels.
// - FrameRect draws a 1-pixel frame inside the rectangle: the frame of (0, 0, 16, 16) covers
//   columns and rows 0 and 15.
// - Angles are radians measured from the +x axis towards +y (downwards on the image, so that a
//   positive sweep turns clockwise as seen). A sweep's sign is its direction.
// - A dash pattern lists dash and gap lengths in pixels, alternating, starting with a dash; the
//   pattern offset is where the pattern starts along the line: -2 starts it 2 pixels before the
//   line's beginning.
// - A polygon is filled by the even-odd rule with the effect it was begun with or, without one,
//   with the fill pattern in the foreground and background colours.
// - Outside a polygon, MoveTo sets the pen, LineTo, ArcTo and Arc stroke 1-pixel lines in the
//   foreground colour (dashed while a dash pattern is set).
#include <memory>
#include <string>
#include <vector>

#include "GS/Array.hpp"
#include "GS/Types.hpp"
#include "Geometry/Point2.hpp"
#include "Gfx/Color.hpp"
#include "Gfx/Pattern.hpp"

namespace NewDisplay {

// A circle arc: centre, radius, start angle and sweep (see the conventions above).
class DisplayArc {
public:
    static DisplayArc CreateCircularArc(const Geometry::Point2<double>& centre, double radius, double startAngle,
                                        double sweep);
    static DisplayArc CreateFullCircle(const Geometry::Point2<double>& centre, double radius);

    Geometry::Point2<double> centre;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
};

// How a polygon is filled instead of with the pattern.
class FillEffect {
public:
    virtual ~FillEffect() = default;
    // The effect as the drawing journal shows it.
    virtual std::string Describe() const = 0;
};

// From `from` at the first point to `to` at the second, along the line between them.
class LinearGradientFillEffect : public FillEffect {
public:
    LinearGradientFillEffect(const Gfx::Color& from, const Gfx::Color& to, const Geometry::Point2<double>& begin,
                             const Geometry::Point2<double>& end);
    std::string Describe() const override;

    Gfx::Color fromColor;
    Gfx::Color toColor;
    Geometry::Point2<double> beginPoint;
    Geometry::Point2<double> endPoint;
};

// Concentric: `from` inside the inner radius, `to` outside the outer radius, blended between.
class RadialGradientFillEffect : public FillEffect {
public:
    RadialGradientFillEffect(const Gfx::Color& from, const Gfx::Color& to, const Geometry::Point2<double>& centre,
                             double innerRadius, double outerRadius);
    std::string Describe() const override;

    Gfx::Color fromColor;
    Gfx::Color toColor;
    Geometry::Point2<double> centrePoint;
    double inner;
    double outer;
};

class NativeImage;
struct CanvasState;  // the stand-in's drawing state

class NativeContext {
public:
    NativeContext(NativeContext&&) noexcept;
    NativeContext& operator=(NativeContext&&) noexcept;
    NativeContext(const NativeContext&) = delete;
    NativeContext& operator=(const NativeContext&) = delete;
    ~NativeContext() = default;

    // Fills the rectangle in the colour, with the colour's own alpha.
    void FillRect(float left, float top, float right, float bottom, const Gfx::Color& color);
    // A 1-pixel frame inside the rectangle in the foreground colour.
    void FrameRect(float left, float top, float right, float bottom);

    void SetForeColor(const Gfx::Color& color);
    void SetBackColor(const Gfx::Color& color);
    void SetFillPattern(const Gfx::Pattern& pattern);

    void BeginPolygon();
    void BeginPolygon(const FillEffect& effect);
    void EndPolygon();

    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    // Continues the path from the pen with a line to the arc's start and then along the arc (outside a
    // polygon both are stroked); the pen ends at the arc's end.
    void ArcTo(const DisplayArc& arc);
    // Strokes the arc on its own, whatever the pen position.
    void Arc(const DisplayArc& arc);

    // Dash and gap lengths in pixels; an empty pattern draws solid lines.
    void SetLineDashPattern(const GS::Array<double>& pattern);
    void SetLinePatternOffset(double offset);
    void SetRoundLineCoordinates(bool round);
    void SetAntialiasEnabled(bool enabled);

private:
    friend class NativeImage;
    explicit NativeContext(CanvasState* state);
    CanvasState* state_;
};

class NativeImage {
public:
    // A picture of width by height pixels of bitDepth bits (32 only), from `pixels` when given (RGBA
    // rows, top first) or transparent. The remaining arguments are kept as the host takes them:
    // mirrored, bytes per row (0: tightly packed), alpha channel used, resolution factor.
    NativeImage(UInt32 width, UInt32 height, UInt32 bitDepth, const void* pixels, bool mirrored, UInt32 bytesPerRow,
                bool hasAlpha, double resolutionFactor);
    NativeImage(NativeImage&&) noexcept;
    ~NativeImage();

    UInt32 GetWidth() const;
    UInt32 GetHeight() const;

    // The context that paints on this image; one at a time, given back with ReleaseContext.
    NativeContext GetContext();
    void ReleaseContext(NativeContext& context);

    // The pixel at (x, y), unpremultiplied RGBA; anything outside the image is transparent black.
    Gfx::Color GetPixel(UInt32 x, UInt32 y) const;
    // Every pixel, rows top first, as GetPixel gives them; none for a picture that could not be made.
    std::vector<Gfx::Color> GetPixels() const;

private:
    std::unique_ptr<CanvasState> state_;
};

// What the contexts drew, one line of text per call, while recording: for tests that check the
// numbers a drawing was made with, without reading pixels. Numbers are written with up to 6
// significant digits; colours as r,g,b,a.
class DrawingJournal {
public:
    static void Start();  // empties the journal and records from now on
    static void Stop();
    static std::vector<std::string> Take();  // the lines recorded so far; the journal is emptied
    static void Record(std::string line);    // records the line when recording
};

}  // namespace NewDisplay
