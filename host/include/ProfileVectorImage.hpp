#pragma once
// A profile's drawing: hatches of building materials, each with its pens and its outline, and
// contour lines. Enough of the host's vector image for a profile attribute.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "ACAPI.hpp"
#include "GS/Array.hpp"
#include "Geometry/Point2.hpp"
#include "Geometry/PolygonData.hpp"

namespace VBAttr {

// A pen as a drawing item holds it.
class ExtendedPen {
public:
    ExtendedPen() = default;
    explicit ExtendedPen(Int16 index) : index_(index) {}
    Int16 GetIndex() const { return index_; }

private:
    Int16 index_ = 0;
};

}  // namespace VBAttr

class ConstVectorImageIterator;
class HatchObject;

// The items of a drawing. They are built by filling the lists; they are read as a host's image is
// read: item by item with a ConstVectorImageIterator, a hatch item through GetHatchObject.
class VectorImage {
public:
    struct Hatch {
        API_AttributeIndex buildingMaterial{};
        Int16 fillPen = 0;
        Int16 fillBackgroundPen = 0;
        Int16 contourPen = 0;
        bool coreSkin = false;  // the hatch is part of the profile's core
        // The outline's vertices, vertex 1 first. One contour may leave itself open: it is closed
        // back to its first vertex. With contour ends, every contour is given as the host holds it,
        // closed by repeating its first vertex.
        std::vector<API_Coord> contour;
        std::vector<PolyArcRec> arcs;  // the edges that are arcs, by vertex numbers from 1
        // The number of the last vertex of each contour (the first is the outline, the rest holes);
        // none: one contour of every vertex.
        std::vector<UInt32> contourEnds;
    };
    struct ContourLine {
        API_Coord begin{};
        API_Coord end{};
        Int16 pen = 0;
        API_AttributeIndex lineType{};
    };

    std::vector<Hatch> hatches;
    std::vector<ContourLine> lines;

    bool IsEmpty() const { return hatches.empty() && lines.empty(); }

    // The hatch that the iterator stands on; asking for it on any other item is the caller's fault.
    HatchObject GetHatchObject(const ConstVectorImageIterator& item) const;
};

enum class VectorImageItemType { Hatch, Line };

// The items of an image in order: the hatches, then the lines.
class ConstVectorImageIterator {
public:
    explicit ConstVectorImageIterator(const VectorImage& image) : image_(&image) {}

    bool IsEOI() const { return position_ >= image_->hatches.size() + image_->lines.size(); }
    VectorImageItemType GetItemType() const
    {
        return position_ < image_->hatches.size() ? VectorImageItemType::Hatch : VectorImageItemType::Line;
    }
    ConstVectorImageIterator& operator++()
    {
        ++position_;
        return *this;
    }

private:
    friend class VectorImage;
    const VectorImage* image_;
    std::size_t position_ = 0;
};

// One hatch of an image, as the host hands it out.
class HatchObject {
public:
    VBAttr::ExtendedPen GetContPen() const { return VBAttr::ExtendedPen(hatch_->contourPen); }
    // In host 27 an index of the attribute-index class; before, a plain number.
    API_AttributeIndex GetBuildMatIdx() const { return hatch_->buildingMaterial; }

    // The outline in the host's polygon form: points from element 1 (element 0 unused), arcs and
    // the last vertex of every contour.
    GS::Array<Geometry::Point2<double>> GetPoints() const
    {
        GS::Array<Geometry::Point2<double>> points;
        points.Push(Geometry::Point2<double>());
        for (const API_Coord& point : hatch_->contour)
            points.Push(Geometry::Point2<double>(point.x, point.y));
        if (ClosedByUs())
            points.Push(Geometry::Point2<double>(hatch_->contour.front().x, hatch_->contour.front().y));
        return points;
    }
    GS::Array<PolyArcRec> GetArcs() const
    {
        GS::Array<PolyArcRec> result;
        for (const PolyArcRec& arc : hatch_->arcs)
            result.Push(arc);
        return result;
    }
    GS::Array<UInt32> GetContourEnds() const
    {
        GS::Array<UInt32> ends;
        for (const UInt32 end : hatch_->contourEnds)
            ends.Push(end);
        if (hatch_->contourEnds.empty() && !hatch_->contour.empty())
            ends.Push(static_cast<UInt32>(hatch_->contour.size() + (ClosedByUs() ? 1 : 0)));
        return ends;
    }

private:
    friend class VectorImage;
    explicit HatchObject(const VectorImage::Hatch& hatch) : hatch_(&hatch) {}

    bool ClosedByUs() const
    {
        const std::vector<API_Coord>& contour = hatch_->contour;
        return hatch_->contourEnds.empty() && contour.size() > 1 &&
               (contour.front().x != contour.back().x || contour.front().y != contour.back().y);
    }

    const VectorImage::Hatch* hatch_;
};

inline HatchObject VectorImage::GetHatchObject(const ConstVectorImageIterator& item) const
{
    if (item.image_ != this || item.IsEOI() || item.GetItemType() != VectorImageItemType::Hatch)
        throw std::logic_error("GetHatchObject: the iterator does not stand on a hatch of this image");
    return HatchObject(hatches[item.position_]);
}

// A profile's drawing.
class ProfileVectorImage : public VectorImage {};

// What the host works out from a profile image.
class ProfileVectorImageOperations {
public:
    // The width and height of the box around every hatch outline and contour line; 0 and 0 for an
    // empty image.
    std::pair<double, double> CalculateBuildingDimensions(const ProfileVectorImage& image) const
    {
        Box2DData bounds;
        CalculateBounds(image, &bounds, nullptr, nullptr);
        return {bounds.GetWidth(), bounds.GetHeight()};
    }

    // The box around every hatch outline, arcs included, and every contour line (all zero for an empty
    // image). The core's box and the box without contour lines are given when asked for.
    void CalculateBounds(const ProfileVectorImage& image, Box2DData* bounds, Box2DData* coreBounds,
                         Box2DData* hatchBounds) const
    {
        if (bounds != nullptr)
            *bounds = Bounds(image, true, false);
        if (coreBounds != nullptr)
            *coreBounds = Bounds(image, false, true);
        if (hatchBounds != nullptr)
            *hatchBounds = Bounds(image, false, false);
    }

    bool HasCoreSkin(const ProfileVectorImage& image) const
    {
        for (const ProfileVectorImage::Hatch& hatch : image.hatches)
            if (hatch.coreSkin)
                return true;
        return false;
    }

private:
    // An arc's edge reaches past its end vertices where it crosses the circle's leftmost, lowest,
    // rightmost or highest point: those of them that lie on the arc go into the box.
    template <typename Take>
    static void TakeArcExtremes(const ProfileVectorImage::Hatch& hatch, const PolyArcRec& arc, Take& take)
    {
        const std::size_t count = hatch.contour.size();
        if (arc.begIndex < 1 || arc.endIndex < 1 || static_cast<std::size_t>(arc.begIndex) > count ||
            static_cast<std::size_t>(arc.endIndex) > count || !(std::fabs(arc.arcAngle) > 1e-9) ||
            !std::isfinite(arc.arcAngle))
            return;
        constexpr double pi = 3.14159265358979323846;
        const API_Coord& begin = hatch.contour[static_cast<std::size_t>(arc.begIndex) - 1];
        const API_Coord& end = hatch.contour[static_cast<std::size_t>(arc.endIndex) - 1];
        const double dx = end.x - begin.x;
        const double dy = end.y - begin.y;
        const double chord = std::hypot(dx, dy);
        if (!(chord > 0.0))
            return;
        // The centre lies on the chord's perpendicular, on the left of begin -> end for a
        // counter-clockwise arc of less than a half turn.
        const double offset = chord / 2.0 / std::tan(arc.arcAngle / 2.0);
        const API_Coord centre{(begin.x + end.x) / 2.0 - dy / chord * offset,
                               (begin.y + end.y) / 2.0 + dx / chord * offset};
        const double radius = std::hypot(begin.x - centre.x, begin.y - centre.y);
        const double start = std::atan2(begin.y - centre.y, begin.x - centre.x);
        for (int quarter = 0; quarter < 4; ++quarter) {
            const double angle = quarter * pi / 2.0;
            double from = arc.arcAngle > 0.0 ? angle - start : start - angle;
            from = std::fmod(from, 2.0 * pi);
            if (from < 0.0)
                from += 2.0 * pi;
            if (from <= std::fabs(arc.arcAngle))
                take(API_Coord{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
        }
    }

    static Box2DData Bounds(const ProfileVectorImage& image, bool withLines, bool coreOnly)
    {
        bool any = false;
        double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
        const auto take = [&](const API_Coord& point) {
            if (!any) {
                minX = maxX = point.x;
                minY = maxY = point.y;
                any = true;
                return;
            }
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        };
        for (const ProfileVectorImage::Hatch& hatch : image.hatches)
            if (hatch.coreSkin || !coreOnly) {
                for (const API_Coord& point : hatch.contour)
                    take(point);
                for (const PolyArcRec& arc : hatch.arcs)
                    TakeArcExtremes(hatch, arc, take);
            }
        if (withLines)
            for (const ProfileVectorImage::ContourLine& line : image.lines) {
                take(line.begin);
                take(line.end);
            }
        Box2DData box;
        box.xMin = minX;
        box.yMin = minY;
        box.xMax = maxX;
        box.yMax = maxY;
        return box;
    }
};
