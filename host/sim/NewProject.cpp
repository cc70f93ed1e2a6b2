#include "Project.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace hostsim {

namespace {

// Above any serial a run hands out, so the GUIDs of a new project's default content never meet
// the ones the run creates.
constexpr UInt32 kSolidFillSerial = 0xF0000001u;
constexpr UInt32 kSolidLineSerial = 0xF0000002u;
// The library parts a new project finds in its library folder are numbered from here.
constexpr UInt32 kLibraryFileSerial = 0xF0001000u;

// The host's library-part type of a picture, which its libraries list by the file's extension.
constexpr Int32 kPictureLibraryPartType = 11;

// One palette entry from hue (0 to 360), saturation and value, on the 8-bit steps of a classic
// palette.
void SetColour(Pen* pen, double hue, double saturation, double value)
{
    const double sector = hue / 60.0;
    const double chroma = value * saturation;
    const double second = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    switch (static_cast<int>(sector) % 6) {
        case 0:
            red = chroma;
            green = second;
            break;
        case 1:
            red = second;
            green = chroma;
            break;
        case 2:
            green = chroma;
            blue = second;
            break;
        case 3:
            green = second;
            blue = chroma;
            break;
        case 4:
            red = second;
            blue = chroma;
            break;
        default:
            red = chroma;
            blue = second;
            break;
    }
    const double offset = value - chroma;
    const auto step = [](double channel) { return std::round(channel * 255.0) / 255.0; };
    pen->red = step(red + offset);
    pen->green = step(green + offset);
    pen->blue = step(blue + offset);
}

bool IsPicture(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* picture : {".jpg", ".jpeg", ".png", ".gif", ".tif", ".tiff", ".bmp"})
        if (extension == picture)
            return true;
    return false;
}

// The files the library folder holds, at any depth, as library parts in the order of their paths.
std::vector<LibraryPart> LibraryPartsIn(const std::string& libraryFolder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    if (libraryFolder.empty() || !fs::is_directory(libraryFolder, error))
        return {};
    for (fs::recursive_directory_iterator entry(libraryFolder, fs::directory_options::skip_permission_denied, error),
         end;
         !error && entry != end; entry.increment(error))
        // A host lists no file whose name is no Unicode text, nor could a project keep it.
        if (std::string file = NormalPath(entry->path().string()); entry->is_regular_file(error) && IsUnicodeText(file))
            files.push_back(std::move(file));
    std::sort(files.begin(), files.end());
    std::vector<LibraryPart> parts;
    for (const std::string& file : files) {
        LibraryPart part;
        part.guid = MakeHostGuid(kLibraryFileSerial + static_cast<UInt32>(parts.size()));
        part.name = fs::path(file).stem().string();
        part.location = file;
        part.typeID = IsPicture(file) ? kPictureLibraryPartType : 0;
        parts.push_back(std::move(part));
    }
    return parts;
}

}  // namespace

Project NewProject(Int32 hostVersion, const std::string& libraryFolder)
{
    Project project;
    project.hostVersion = hostVersion;

    static const double widths[] = {0.13, 0.18, 0.25, 0.35, 0.5};
    constexpr int greyCount = 16;
    constexpr int hueCount = 24;
    for (int index = 1; index <= 255; ++index) {
        Pen pen;
        pen.index = static_cast<Int16>(index);
        pen.width = widths[(index - 1) % 5];
        if (index <= greyCount) {
            SetColour(&pen, 0.0, 0.0, static_cast<double>(index - 1) / (greyCount - 1));
        } else {
            // Ten rings of 24 hues: five darkening, then five paling.
            const int step = index - greyCount - 1;
            const int ring = step / hueCount;
            const double hue = (step % hueCount) * (360.0 / hueCount);
            if (ring < 5)
                SetColour(&pen, hue, 1.0, 1.0 - 0.15 * ring);
            else
                SetColour(&pen, hue, 0.8 - 0.15 * (ring - 5), 1.0);
        }
        project.pens.push_back(pen);
    }

    for (const std::string& type : AttributeTypeNames())
        project.attributes[type];
    Attribute solidFill;
    solidFill.index = 1;
    solidFill.guid = MakeHostGuid(kSolidFillSerial);
    solidFill.name = "Solid Fill";
    FillFields solid;
    solid.bitPattern.fill(0xFF);
    solidFill.fields = solid;
    project.attributes["fills"].push_back(solidFill);
    Attribute solidLine;
    solidLine.index = 1;
    solidLine.guid = MakeHostGuid(kSolidLineSerial);
    solidLine.name = "Solid Line";
    solidLine.fields = LineTypeFields{};
    project.attributes["lineTypes"].push_back(solidLine);

    project.libraries.push_back({libraryFolder, "embedded"});
    project.libraryParts = LibraryPartsIn(libraryFolder);
    return project;
}

}  // namespace hostsim
