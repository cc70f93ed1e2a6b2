// Graphic images: a copy of a native image's pixels, encoded as PNG with libpng into a host
// memory handle or a file. The host knows one file type it can write: PNG, type 1.
#include <png.h>

#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "BM/Memory.hpp"
#include "FTM/FileTypeManager.hpp"
#include "FileErrors.hpp"
#include "GX/Image.hpp"

namespace FTM {

namespace {

constexpr TypeID PngType = 1;

bool IsPngExtension(const char* extension)
{
    std::string text = extension;
    if (!text.empty() && text.front() == '.')
        text.erase(0, 1);
    for (char& character : text)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return text.empty() || text == "png";
}

}  // namespace

TypeID FileTypeManager::SearchForMime(const char* mimeType, const char* extension)
{
    if (mimeType == nullptr || std::strcmp(mimeType, "image/png") != 0)
        return -1;
    if (extension != nullptr && !IsPngExtension(extension))
        return -1;
    return PngType;
}

}  // namespace FTM

namespace GX {

namespace {

// The add-on interface's error codes from their shared list. The class library is the same for
// every host version; the one code renamed between versions is not used here.
#define HOST_HAS_ELEM_PROPERTY_ERROR_NAMES 0
#define HOST_ERROR(name, value) [[maybe_unused]] constexpr GSErrCode APIERR_##name = static_cast<GSErrCode>(value);
#include "HostErrors.def"
#undef HOST_ERROR
#undef HOST_HAS_ELEM_PROPERTY_ERROR_NAMES

constexpr FTM::TypeID PngType = 1;

// libpng's output, gathered in memory.
struct PngOutput {
    std::vector<unsigned char> bytes;
    bool outOfMemory = false;
};

void AppendToOutput(png_structp png, png_bytep data, png_size_t length)
{
    auto* output = static_cast<PngOutput*>(png_get_io_ptr(png));
    try {
        output->bytes.insert(output->bytes.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        output->outOfMemory = true;
    }
    // Leaves through libpng's error jump, outside the try block so that nothing of C++ is skipped.
    if (output->outOfMemory)
        png_error(png, "out of memory");
}

void FlushOutput(png_structp /*png*/) {}

// Writes the rows with libpng; false on any libpng error. Everything with a destructor lives in
// the caller, so the error jump skips none.
bool WritePng(UInt32 width, UInt32 height, std::vector<png_bytep>& rows, PngOutput& output)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, AppendToOutput, FlushOutput);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

Image::Image(const NewDisplay::NativeImage& image) : pixels_(image.GetPixels())
{
    // A native image without pixels makes an image of none, which encodes to nothing.
    if (pixels_.size() == static_cast<std::size_t>(image.GetWidth()) * image.GetHeight()) {
        width_ = image.GetWidth();
        height_ = image.GetHeight();
    }
}

// The image as an 8-bit RGBA PNG; empty for an image without pixels or when encoding fails.
static std::vector<unsigned char> EncodePng(UInt32 width, UInt32 height, const std::vector<Gfx::Color>& pixels)
{
    if (width == 0 || height == 0)
        return {};
    try {
        std::vector<unsigned char> straight(static_cast<std::size_t>(width) * height * 4);
        for (std::size_t index = 0; index < pixels.size(); ++index) {
            straight[index * 4] = pixels[index].red;
            straight[index * 4 + 1] = pixels[index].green;
            straight[index * 4 + 2] = pixels[index].blue;
            straight[index * 4 + 3] = pixels[index].alpha;
        }
        std::vector<png_bytep> rows(height);
        for (UInt32 row = 0; row < height; ++row)
            rows[row] = straight.data() + static_cast<std::size_t>(row) * width * 4;
        PngOutput output;
        if (!WritePng(width, height, rows, output))
            return {};
        return std::move(output.bytes);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

GSHandle Image::ToEncodedData(FTM::TypeID type, Int32 /*bitDepth*/) const
{
    if (type != PngType)
        return nullptr;
    const std::vector<unsigned char> png = EncodePng(width_, height_, pixels_);
    if (png.empty())
        return nullptr;
    GSHandle handle = BMAllocateHandle(static_cast<GSSize>(png.size()), 0, 0);
    if (handle == nullptr)
        return nullptr;
    std::memcpy(*handle, png.data(), png.size());
    return handle;
}

GSErrCode Image::WriteToFile(const IO::Location& location, FTM::TypeID type, const ImageSaveOptions& /*options*/) const
{
    if (type != PngType || width_ == 0 || height_ == 0)
        return APIERR_BADPARS;
    const std::vector<unsigned char> png = EncodePng(width_, height_, pixels_);
    if (png.empty())
        return IO::Error;
    std::FILE* file = std::fopen(location.ToNativePath().c_str(), "wb");
    if (file == nullptr)
        return host::FileErrorFromErrno(errno);
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed ? IO::NoError : IO::Error;
}

}  // namespace GX
