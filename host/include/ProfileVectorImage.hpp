#pragma once
// A profile's drawing: hatches of building materials, each with its pens and its outline, and
// contour lines. Enough of the host's vector image for a profile attribute.
#include <algorithm>
#include <utility>
#include <vector>

#include "ACAPI.hpp"

class ProfileVectorImage {
public:
    struct Hatch {
        API_AttributeIndex buildingMaterial{};
        Int16 fillPen = 0;
        Int16 fillBackgroundPen = 0;
        Int16 contourPen = 0;
        bool coreSkin = false;           // the hatch is part of the profile's core
        std::vector<API_Coord> contour;  // the outline, closed implicitly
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
};

// What the host works out from a profile image.
class ProfileVectorImageOperations {
public:
    // The width and height of the box around every hatch outline and contour line; 0 and 0 for an
    // empty image.
    std::pair<double, double> CalculateBuildingDimensions(const ProfileVectorImage& image) const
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
            for (const API_Coord& point : hatch.contour)
                take(point);
        for (const ProfileVectorImage::ContourLine& line : image.lines) {
            take(line.begin);
            take(line.end);
        }
        return {maxX - minX, maxY - minY};
    }

    bool HasCoreSkin(const ProfileVectorImage& image) const
    {
        for (const ProfileVectorImage::Hatch& hatch : image.hatches)
            if (hatch.coreSkin)
                return true;
        return false;
    }
};
