#include "Importer.hpp"

#include <limits>
#include <memory>
#include <new>
#include <string>

#include "ACAPI.hpp"
#include "DG/Alert.hpp"
#include "Downloader.hpp"
#include "IO/File.hpp"
#include "IO/Folder.hpp"
#include "Parser.hpp"
#include "Porix.hpp"
#include "generic/Environment.hpp"

namespace Porix {

namespace {

const char* const BuildingMaterialsFileName = "buildingmaterials.json";
const char* const CompositesFileName = "composites.json";
const char* const DataFolderNames[] = {"ulbar", "ApplicationData", "Porix"};
const std::string DataServerPath = "/application-data/porix/";

constexpr short ImportTextsListId = 32600;
constexpr short FinalAlertTextItem = 13;
constexpr short FinalAlertKind = -3;

// The GUIDs of the catalogue's brand items and of the walls item.
struct BrandItems {
    API_Guid kelto = APINULLGuid;
    API_Guid venthora = APINULLGuid;
    API_Guid marlo = APINULLGuid;
    API_Guid walls = APINULLGuid;
};

// The parsed catalogue belongs to the import until it returns, whichever way it returns.
struct Catalogue {
    GS::Array<BuildingMaterial*> buildingMaterials;
    GS::Array<Composite*> composites;

    Catalogue() = default;
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;
    ~Catalogue()
    {
        DeleteRecords(buildingMaterials);
        DeleteRecords(composites);
    }
};

std::string DisplayText(const IO::Location& location)
{
    return location.ToDisplayText().ToCStr().Get();
}

// The data folder below the host's user data folder, made level by level. Answers
// whether every level exists.
bool PrepareDataFolder(IO::Location* buildingMaterialsLocation, IO::Location* compositesLocation)
{
    API_SpecFolderID folderId = API_UserDataFolderID;
    const GSErrCode buildingMaterialsRoot = ulbar::Environment::GetSpecialFolder(&folderId, buildingMaterialsLocation);
    folderId = API_UserDataFolderID;
    const GSErrCode compositesRoot = ulbar::Environment::GetSpecialFolder(&folderId, compositesLocation);
    if (buildingMaterialsRoot != NoError || compositesRoot != NoError) {
        // Without the host's folder there is nowhere to make the first level.
        ACAPI_WriteReport("Could not create %s folder", true, DataFolderNames[0]);
        return false;
    }
    bool everyLevelMade = true;
    for (const char* folderName : DataFolderNames) {
        buildingMaterialsLocation->AppendToLocal(IO::Name(folderName));
        compositesLocation->AppendToLocal(IO::Name(folderName));
        const IO::Folder folder(*buildingMaterialsLocation, IO::Folder::Create);
        if (folder.GetStatus() != NoError) {
            ACAPI_WriteReport("Could not create %s folder", true, DisplayText(*buildingMaterialsLocation).c_str());
            everyLevelMade = false;
        }
    }
    return everyLevelMade;
}

// The download of one document: it counts only when a file with at least one byte arrived; otherwise the
// failure is reported.
bool Download(const char* fileName, const char* failureMessage, IO::Location* location)
{
    location->AppendToLocal(IO::Name(fileName));
    GS::UniString path;
    location->ToPath(&path);
    const std::string address = std::string(PORIX_DATA_SERVER) + DataServerPath + fileName;
    if (Downloader::downloadFile(address, path.ToCStr().Get())) {
        const IO::File file(*location, IO::File::Fail);
        UInt64 length = 0;
        if (file.GetStatus() == NoError && file.GetDataLength(&length) == NoError && length != 0)
            return true;
    }
    ACAPI_WriteReport("%s", true, failureMessage);
    return false;
}

// The fall-back: the copies shipped in the folder that holds the bundle.
void UseShippedCopies(IO::Location* buildingMaterialsLocation, IO::Location* compositesLocation)
{
    IO::Location addOnFolder;
    ACAPI_GetOwnLocation(&addOnFolder);
    addOnFolder.DeleteLastLocalName();
    *buildingMaterialsLocation = addOnFolder;
    buildingMaterialsLocation->AppendToLocal(IO::Name(BuildingMaterialsFileName));
    *compositesLocation = addOnFolder;
    compositesLocation->AppendToLocal(IO::Name(CompositesFileName));
}

// Reads a whole document as UTF-8 text. A missing document is reported; one that cannot be read
// ends the import without a message, as one that cannot be opened does.
bool ReadDocument(const IO::Location& location, const char* missingMessage, GS::UniString* text)
{
    IO::File file(location, IO::File::Fail);
    if (file.GetStatus() != NoError) {
        ACAPI_WriteReport("%s", true, missingMessage);
        return false;
    }
    UInt64 length = 0;
    if (file.GetDataLength(&length) != NoError || length >= std::numeric_limits<USize>::max())
        return false;
    const std::unique_ptr<char[]> buffer(new (std::nothrow) char[length + 1]());
    if (buffer == nullptr || file.Open(IO::File::ReadMode, IO::File::AcceptReadOnly) != NoError)
        return false;
    const GSErrCode readResult = file.ReadBin(buffer.get(), static_cast<USize>(length));
    file.Close();
    if (readResult != NoError)
        return false;
    *text = GS::UniString(buffer.get());
    return true;
}

// ---- The steps that fill the project ----
// Each answers whether the import goes on. Until each step is built, its placeholder changes
// nothing and lets the import go on.

bool EnsureClassificationItems(BrandItems* /*items*/)
{
    return true;
}

bool EnsurePropertyDefinitions(const BrandItems& /*items*/)
{
    return true;
}

// Answers the calculation group, or the null GUID when there is none.
bool ImportCalculationDefinitions(API_Guid* calculationGroup)
{
    *calculationGroup = APINULLGuid;
    return true;
}

bool CreateOrUpdateBuildingMaterial(const BuildingMaterial& /*material*/, const API_Guid& /*item*/)
{
    return true;
}

bool AddBuildingMaterialToMaterialList(const BuildingMaterial& /*material*/, int /*kind*/,
                                       const API_Guid& /*calculationGroup*/)
{
    return true;
}

bool CreateOrUpdateSingleSkinComposite(const BuildingMaterial& /*material*/)
{
    return true;
}

void CreateOrUpdateComposite(const Composite& /*composite*/, const GS::Array<BuildingMaterial*>& /*materials*/) {}

enum class Brand { Other, Kelto, Venthora, Marlo };

// A block's brand, matched by its exact text; any other brand, or none, is no brand of the catalogue.
Brand BrandOf(const BuildingMaterial& material)
{
    if (material.brand == nullptr)
        return Brand::Other;
    if (*material.brand == GS::UniString("Kelto"))
        return Brand::Kelto;
    if (*material.brand == GS::UniString("Venthora"))
        return Brand::Venthora;
    if (*material.brand == GS::UniString("Marlo"))
        return Brand::Marlo;
    return Brand::Other;
}

API_Guid ItemOf(Brand brand, const BrandItems& items)
{
    switch (brand) {
        case Brand::Kelto: return items.kelto;
        case Brand::Venthora: return items.venthora;
        case Brand::Marlo: return items.marlo;
        case Brand::Other: break;
    }
    return APINULLGuid;
}

// The building materials, block by block. After the first block that fails, the later blocks are
// left out.
void ImportBuildingMaterials(const GS::Array<BuildingMaterial*>& materials, const BrandItems& items,
                             const API_Guid& calculationGroup)
{
    for (const BuildingMaterial* material : materials) {
        const Brand brand = BrandOf(*material);
        const API_Guid item = ItemOf(brand, items);
        if (!CreateOrUpdateBuildingMaterial(*material, item))
            return;
        if (calculationGroup != APINULLGuid &&
            !AddBuildingMaterialToMaterialList(*material, brand == Brand::Venthora ? 1 : 0, calculationGroup))
            return;
        // Blocks of the second brand are not laid as walls of their own.
        if (brand != Brand::Venthora && !CreateOrUpdateSingleSkinComposite(*material))
            return;
    }
}

void ShowFinalAlert()
{
    GS::UniString text;
    GetStringFromResource(&text, ImportTextsListId, FinalAlertTextItem);
    DGAlert(FinalAlertKind, "Porix", text, GS::UniString(), "OK", GS::UniString(), GS::UniString());
}

}  // namespace

void Import()
{
    IO::Location buildingMaterialsLocation;
    IO::Location compositesLocation;
    bool downloaded = false;
    if (PrepareDataFolder(&buildingMaterialsLocation, &compositesLocation)) {
        // The second download runs whatever became of the first.
        const bool buildingMaterialsDownloaded =
            Download(BuildingMaterialsFileName, "There was an error while downloading the building material data file.",
                     &buildingMaterialsLocation);
        const bool compositesDownloaded = Download(
            CompositesFileName, "There was an error while downloading the composite data file.", &compositesLocation);
        downloaded = buildingMaterialsDownloaded && compositesDownloaded;
    }
    // A document from an older download is never mixed with a shipped one.
    if (!downloaded)
        UseShippedCopies(&buildingMaterialsLocation, &compositesLocation);

    BrandItems items;
    if (!EnsureClassificationItems(&items) || !EnsurePropertyDefinitions(items))
        return;
    API_Guid calculationGroup = APINULLGuid;
    if (!ImportCalculationDefinitions(&calculationGroup))
        return;

    Catalogue catalogue;
    GS::UniString text;
    if (!ReadDocument(buildingMaterialsLocation, "Building materials data file could not be found", &text))
        return;
    catalogue.buildingMaterials = ParseBuildingMaterials(text);
    ImportBuildingMaterials(catalogue.buildingMaterials, items, calculationGroup);

    if (!ReadDocument(compositesLocation, "Composites data file could not be found", &text))
        return;
    catalogue.composites = ParseComposites(text);
    for (const Composite* composite : catalogue.composites)
        CreateOrUpdateComposite(*composite, catalogue.buildingMaterials);

    ShowFinalAlert();
}

}  // namespace Porix
