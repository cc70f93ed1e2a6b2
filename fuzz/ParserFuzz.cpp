// Feeds arbitrary bytes to both catalogue readers; the records are deleted as the import does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // NULs become blanks so that the readers see the whole input, not only what comes before the first one.
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (char& byte : bytes)
        if (byte == '\0')
            byte = ' ';
    const GS::UniString text(bytes);

    GS::Array<Porix::BuildingMaterial*> materials = Porix::ParseBuildingMaterials(text);
    Porix::DeleteRecords(materials);
    GS::Array<Porix::Composite*> composites = Porix::ParseComposites(text);
    Porix::DeleteRecords(composites);
    return 0;
}
