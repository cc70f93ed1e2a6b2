#pragma once
// The host's graphic images: made from a native image, encoded into a host memory handle or
// written to a file.
#include <vector>

#include "FTM/FileTypeManager.hpp"
#include "GS/Types.hpp"
#include "Gfx/Color.hpp"
#include "IO/Location.hpp"
#include "NewDisplay/NativeImage.hpp"

namespace GX {

// How an image is written: the host's option bits.
class ImageSaveOptions {
public:
    explicit ImageSaveOptions(Int32 options = 0) : value(options) {}
    Int32 value;
};

class Image {
public:
    // A copy of the native image's pixels.
    explicit Image(const NewDisplay::NativeImage& image);

    UInt32 GetWidth() const { return width_; }
    UInt32 GetHeight() const { return height_; }

    // The image encoded in the file type (PNG only: 8-bit RGBA) in a new host memory handle that
    // the caller releases with BMKillHandle; null when the type cannot be written or memory runs
    // out. `bitDepth` is 32.
    GSHandle ToEncodedData(FTM::TypeID type, Int32 bitDepth) const;
    // Writes the image to the file; the host's error when the type is not known or the file cannot
    // be written.
    GSErrCode WriteToFile(const IO::Location& location, FTM::TypeID type, const ImageSaveOptions& options) const;

private:
    UInt32 width_ = 0;
    UInt32 height_ = 0;
    std::vector<Gfx::Color> pixels_;  // rows, top first
};

}  // namespace GX
