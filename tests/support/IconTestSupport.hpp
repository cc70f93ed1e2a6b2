#pragma once
// For tests that look at icons: a "data:image/png;base64,..." text decoded back into pixels, and
// the drawing calls made meanwhile.
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "GS/UniString.hpp"
#include "NewDisplay/NativeImage.hpp"
#include "Gfx/Color.hpp"
#include "crypt/Crypt.hpp"

namespace testsupport {

struct PngPicture {
    bool valid = false;  // a PNG that decodes
    UInt32 width = 0;
    UInt32 height = 0;
    std::vector<Gfx::Color> pixels;  // rows, top first

    Gfx::Color At(UInt32 x, UInt32 y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }
};

inline PngPicture DecodePng(const std::vector<unsigned char>& bytes)
{
    PngPicture picture;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (bytes.empty() || !png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return picture;
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.valid = true;
    picture.width = image.width;
    picture.height = image.height;
    for (std::size_t at = 0; at + 3 < rgba.size(); at += 4)
        picture.pixels.emplace_back(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]);
    return picture;
}

// The picture of an icon text; not valid when the text is no PNG data text.
inline PngPicture DecodeIcon(const GS::UniString& icon)
{
    const std::string prefix = "data:image/png;base64,";
    const std::string text = icon.ToUtf8();
    if (text.compare(0, prefix.size(), prefix) != 0)
        return PngPicture();
    const GS::Array<unsigned char> bytes = ulbar::Base64Decode(GS::UniString(text.substr(prefix.size()).c_str()));
    return DecodePng(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// What the drawing contexts journaled while `draw` ran.
template <typename Draw>
std::vector<std::string> DrawingOf(Draw&& draw)
{
    NewDisplay::DrawingJournal::Start();
    draw();
    NewDisplay::DrawingJournal::Stop();
    return NewDisplay::DrawingJournal::Take();
}

}  // namespace testsupport
