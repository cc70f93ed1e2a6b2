// icon_dump PROJECT.json FOLDER: writes the icons of the project's fills, composites, profiles and
// line types, as the support library renders them in the newest host, as PNG files into FOLDER
// ("fill-2-Hatch-32.png": type, index, name, size), so that a person can look at them.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "HostBinding.hpp"
#include "IconRequest.hpp"
#include "Simulator.hpp"
#include "crypt/Crypt.hpp"
#include "generic/Attribute.hpp"
#include "generic/Element.hpp"

// Declared with C linkage so its address can be handed to BindInProcess in main, which binds the
// support library through it inside this process.
extern "C" GSErrCode HostGlue_Bind(const HostFunctionTable* table, const HostLoadData* loadData);

namespace {

using ulbar::Attribute::AttributeIconProp;
using ulbar::Attribute::AttributeIconSize;

// The name as a file name: letters and digits kept, anything else '_'.
std::string FileNamePart(const std::string& name)
{
    // The part is built byte by byte, so each byte of a multi-byte UTF-8 letter becomes its own
    // '_'. "Red only" gives "Red_only", and an empty name gives an empty part, as in
    // "fill-2--32.png".
    std::string part;
    // The cast to unsigned char keeps std::isalnum defined for bytes above 127, which are negative
    // where plain char is signed.
    for (const char c : name)
        part += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return part;
}

// Writes every slot's picture of one record; answers how many files were written.
template <typename Record>
int WriteIcons(const std::filesystem::path& folder, const std::string& type, const Record& record)
{
    // A slot whose text lacks this prefix is skipped and counts nothing; the empty text of a size
    // that drew nothing is one such slot.
    const std::string prefix = "data:image/png;base64,";
    int written = 0;
    for (const AttributeIconProp& prop : record.iconProps)
        for (const AttributeIconSize& size : prop.sizes) {
            const std::string text = size.image.ToUtf8();
            // compare from position 0 never throws, and a text shorter than the prefix simply
            // compares unequal.
            if (text.compare(0, prefix.size(), prefix) != 0)
                continue;
            // Only the base64 after the prefix is decoded, and the bytes are written as they come,
            // so the file is the PNG itself.
            const GS::Array<unsigned char> bytes =
                ulbar::Base64Decode(GS::UniString(text.substr(prefix.size()).c_str()));
            // The name is built from the type, the record's numeric index, its name part and the
            // slot's width. Fill index 2 "Hatch" at width 32 gives "fill-2-Hatch-32.png".
            const std::filesystem::path file =
                folder / (type + "-" + std::to_string(ulbar::GetAttributeIndex(record.index)) + "-" +
                          FileNamePart(record.name.ToUtf8()) + "-" + std::to_string(size.width) + ".png");
            std::ofstream out(file, std::ios::binary);
            for (const unsigned char byte : bytes)
                out.put(static_cast<char>(byte));
            // The stream tests false when the file could not be opened or a put failed, and such a
            // file is not counted.
            written += out ? 1 : 0;
        }
    return written;
}

// Sums the files written for every record of one kind.
template <typename Record>
int WriteAll(const std::filesystem::path& folder, const std::string& type, const GS::Array<Record>& records)
{
    int written = 0;
    for (const Record& record : records)
        written += WriteIcons(folder, type, record);
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    // The exit code is 2 for a wrong argument count, 1 for every later failure and 0 otherwise.
    if (argc != 3) {
        std::cerr << "usage: icon_dump PROJECT.json FOLDER\n";
        return 2;
    }
    hostsim::Project project;
    std::string reason;
    if (!hostsim::LoadProject(argv[1], &project, &reason)) {
        std::cerr << "icon_dump: " << reason << "\n";
        return 1;
    }
    // Only a project made for the host version this program was built against is used.
    if (project.hostVersion != HostVersion) {
        std::cerr << "icon_dump: " << argv[1] << " is not a project of host " << HostVersion << "\n";
        return 1;
    }
    const std::filesystem::path folder = argv[2];
    std::error_code error;
    // The error_code overload reports failure in error instead of throwing, and a folder that
    // already exists is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "icon_dump: cannot make " << folder << ": " << error.message() << "\n";
        return 1;
    }

    hostsim::Host host;
    // The loaded project is copied into the simulated host before binding, so the attribute
    // queries below read it.
    host.GetProject() = project;
    if (host.BindInProcess(&HostGlue_Bind, "/nonexistent/Support.bundle", 0) != NoError) {
        std::cerr << "icon_dump: the support library did not bind\n";
        return 1;
    }
    // Each record asks for three square slots of 16, 32 and 64 pixels.
    const GS::Array<AttributeIconProp> props = testsupport::IconRequest({16, 32, 64});

    GS::Array<ulbar::Attribute::Filltype> fills;
    GS::Array<ulbar::Attribute::Composite> composites;
    GS::Array<ulbar::Attribute::Profile> profiles;
    GS::Array<ulbar::Attribute::Linetype> linetypes;
    // Their error codes are not checked: whatever each array holds afterwards is written and
    // counted.
    ulbar::Attribute::GetFilltypes(fills, &props);
    ulbar::Attribute::GetComposites(composites, &props);
    ulbar::Attribute::GetProfiles(profiles, &props);
    ulbar::Attribute::GetLinetypes(linetypes, &props);
    const int written = WriteAll(folder, "fill", fills) + WriteAll(folder, "composite", composites) +
                        WriteAll(folder, "profile", profiles) + WriteAll(folder, "linetype", linetypes);
    // These counts are of records, so a record whose slots all came out empty is counted here even
    // though it wrote no file.
    std::cout << "wrote " << written << " icons of " << fills.GetSize() << " fills, " << composites.GetSize()
              << " composites, " << profiles.GetSize() << " profiles and " << linetypes.GetSize() << " line types into "
              << folder.string() << "\n";
    return 0;
}
