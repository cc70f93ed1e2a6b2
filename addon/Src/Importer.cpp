#include "Importer.hpp"

#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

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
// Each answers whether the import goes on.

// The classification system and its four root items, by the fixed GUIDs they get when they are
// created, and the resource texts that name them.
const char* const ClassificationSystemGuid = "FBBE1A2E-64D2-412F-A61E-646CC66664FC";
constexpr short ClassificationSystemNameItem = 12;
const char* const ClassificationSystemSource = "https://www.porix.example";

struct RootItem {
    short idItem;
    const char* guid;
    const char* failureMessage;
    API_Guid BrandItems::*answer;
};

const RootItem RootItems[] = {
    {7, "1710E6E4-2982-429A-8538-36122F97B1D1", "Error creating Porix certification classes for Kelto!",
     &BrandItems::kelto},
    {8, "BD3A1EF5-11B5-4EF0-9211-AF2A835C122F", "Error creating Porix certification classes for Venthora!",
     &BrandItems::venthora},
    {9, "8F6733EB-CCA0-4F1F-A51B-43D89C1D7EC6", "Error creating Porix certification classes for Marlo!",
     &BrandItems::marlo},
    {10, "B2DD61AC-3C16-45C5-A1D1-53D7A09C275C", "Error creating Porix certification classes for Walls!",
     &BrandItems::walls},
};

// The first record of `records` whose text `member` equals `text` exactly, or null.
template <typename Records, typename Record = std::remove_reference_t<decltype(*std::declval<Records&>().begin())>>
Record* FirstWith(Records& records, const GS::UniString std::remove_const_t<Record>::*member, const GS::UniString& text)
{
    for (Record& record : records)
        if (record.*member == text)
            return &record;
    return nullptr;
}

GS::UniString ImportText(short item)
{
    GS::UniString text;
    GetStringFromResource(&text, ImportTextsListId, item);
    return text;
}

API_Guid GuidOf(const char* text)
{
    return GSGuid2APIGuid(GS::Guid(text));
}

// The four root items of the classification system, made sure of in order; the first that
// cannot be ends the import with its message.
bool EnsureClassificationItems(BrandItems* items)
{
    for (const RootItem& rootItem : RootItems) {
        API_Guid guid = GuidOf(rootItem.guid);
        if (FindOrCreateClassificationClass(ImportText(rootItem.idItem), guid) != NoError) {
            ACAPI_WriteReport("%s", true, rootItem.failureMessage);
            return false;
        }
        items->*rootItem.answer = guid;
    }
    return true;
}

// The property group that holds the add-on's definitions, found by name or created, then read
// back from the host.
const char* const PropertyGroupGuid = "3C7997A3-1D47-4B74-87FD-00BAFD60BE0B";
constexpr short PropertyGroupNameItem = 11;

bool EnsurePropertyGroup(API_PropertyGroup* group)
{
    const GS::UniString name = ImportText(PropertyGroupNameItem);
    API_Guid groupGuid = GuidOf(PropertyGroupGuid);
    GS::Array<API_PropertyGroup> groups;
    if (ACAPI_Property_GetPropertyGroups(groups) != NoError) {
        ACAPI_WriteReport("%s", true, "Error creating Porix-block property group!");
        return false;
    }
    if (const API_PropertyGroup* found = FirstWith(groups, &API_PropertyGroup::name, name)) {
        groupGuid = found->guid;
    } else {
        API_PropertyGroup created;
        created.groupType = API_PropertyCustomGroupType;
        created.guid = groupGuid;
        created.name = name;
        if (ACAPI_Property_CreatePropertyGroup(created) != NoError) {
            ACAPI_WriteReport("%s", true, "Error creating Porix-block property group!");
            return false;
        }
        groupGuid = created.guid;
    }
    API_PropertyGroup readBack;
    readBack.guid = groupGuid;
    if (ACAPI_Property_GetPropertyGroup(readBack) != NoError)
        return false;
    *group = readBack;
    return true;
}

API_PropertyDefinition CreatePropertyDefinition(API_PropertyGroup group, GS::UniString name)
{
    API_PropertyDefinition definition;
    definition.guid = APINULLGuid;
    definition.groupGuid = group.guid;
    definition.name = std::move(name);
    return definition;
}

// A single value of `valueType`, measured as `measureType`, whose default is `defaultValue`.
API_PropertyDefinition CreateSingleValueDefinition(API_PropertyGroup group, GS::UniString name,
                                                   GS::Array<API_Guid> availability, API_VariantType valueType,
                                                   API_PropertyMeasureType measureType, API_Variant defaultValue)
{
    API_PropertyDefinition definition = CreatePropertyDefinition(std::move(group), std::move(name));
    definition.collectionType = API_PropertySingleCollectionType;
    definition.valueType = valueType;
    definition.measureType = measureType;
    definition.defaultValue.basicValue.singleVariant.variant = std::move(defaultValue);
    definition.availability = std::move(availability);
    return definition;
}

API_Variant TextVariant(GS::UniString text)
{
    API_Variant variant;
    variant.type = API_PropertyStringValueType;
    variant.uniStringValue = std::move(text);
    return variant;
}

API_Variant RealVariant(double value)
{
    API_Variant variant;
    variant.type = API_PropertyRealValueType;
    variant.doubleValue = value;
    return variant;
}

API_PropertyDefinition CreateStringPropertyDefinition(API_PropertyGroup group, GS::UniString name,
                                                      GS::Array<API_Guid> availability)
{
    return CreateSingleValueDefinition(std::move(group), std::move(name), std::move(availability),
                                       API_PropertyStringValueType, API_PropertyDefaultMeasureType,
                                       TextVariant(GS::UniString()));
}

API_PropertyDefinition CreateDoublePropertyDefinition(API_PropertyGroup group, GS::UniString name,
                                                      GS::Array<API_Guid> availability)
{
    return CreateSingleValueDefinition(std::move(group), std::move(name), std::move(availability),
                                       API_PropertyRealValueType, API_PropertyDefaultMeasureType, RealVariant(0.0));
}

API_PropertyDefinition CreateLengthPropertyDefinition(API_PropertyGroup group, GS::UniString name,
                                                      GS::Array<API_Guid> availability)
{
    return CreateSingleValueDefinition(std::move(group), std::move(name), std::move(availability),
                                       API_PropertyRealValueType, API_PropertyLengthMeasureType, RealVariant(0.0));
}

using DefinitionCreator = API_PropertyDefinition (*)(API_PropertyGroup, GS::UniString, GS::Array<API_Guid>);

// The brands whose building materials offer a definition.
enum class Offered { ToAllBrands, ToKeltoAndMarlo };

struct DefinitionRow {
    const char* key;
    short nameItem;
    DefinitionCreator create;
    Offered offered;
};

// The add-on's definitions, in the order they are created.
const DefinitionRow DefinitionRows[] = {
    {"manufacturer", 14, CreateStringPropertyDefinition, Offered::ToAllBrands},
    {"brand", 15, CreateStringPropertyDefinition, Offered::ToAllBrands},
    {"name", 16, CreateStringPropertyDefinition, Offered::ToAllBrands},
    {"description", 17, CreateStringPropertyDefinition, Offered::ToAllBrands},
    {"thermalConductivity", 18, CreateDoublePropertyDefinition, Offered::ToAllBrands},
    {"density", 19, CreateDoublePropertyDefinition, Offered::ToAllBrands},
    {"heatCapacity", 20, CreateDoublePropertyDefinition, Offered::ToAllBrands},
    {"embodiedEnergy", 21, CreateDoublePropertyDefinition, Offered::ToAllBrands},
    {"embodiedCarbon", 22, CreateDoublePropertyDefinition, Offered::ToAllBrands},
    {"porosity", 23, CreateDoublePropertyDefinition, Offered::ToAllBrands},
    {"specificHeat", 24, CreateDoublePropertyDefinition, Offered::ToAllBrands},
    {"N2OContent", 25, CreateDoublePropertyDefinition, Offered::ToAllBrands},
    {"COContent", 26, CreateDoublePropertyDefinition, Offered::ToAllBrands},
    {"CO2Content", 27, CreateDoublePropertyDefinition, Offered::ToAllBrands},
    {"height", 28, CreateLengthPropertyDefinition, Offered::ToAllBrands},
    {"width", 29, CreateLengthPropertyDefinition, Offered::ToAllBrands},
    {"depth", 30, CreateLengthPropertyDefinition, Offered::ToAllBrands},
    {"compressiveStrengthClass", 31, CreateStringPropertyDefinition, Offered::ToKeltoAndMarlo},
    {"compressiveStrength", 32, CreateDoublePropertyDefinition, Offered::ToKeltoAndMarlo},
    {"fireResistanceLB", 33, CreateStringPropertyDefinition, Offered::ToKeltoAndMarlo},
    {"fireResistanceNLB", 34, CreateStringPropertyDefinition, Offered::ToKeltoAndMarlo},
    {"url", 35, CreateStringPropertyDefinition, Offered::ToAllBrands},
    {"fireProtectionClass", 40, CreateStringPropertyDefinition, Offered::ToAllBrands},
    {"uValue", 41, CreateDoublePropertyDefinition, Offered::ToAllBrands},
    {"soundInsulation", 42, CreateDoublePropertyDefinition, Offered::ToAllBrands},
};

GS::Array<API_Guid> Availability(Offered offered, const BrandItems& items)
{
    if (offered == Offered::ToKeltoAndMarlo)
        return {items.kelto, items.marlo};
    return {items.kelto, items.venthora, items.marlo};
}

// The GUID of the group's first definition called `name`, or the null GUID.
API_Guid DefinitionNamed(const API_PropertyGroup& group, const GS::UniString& name)
{
    GS::Array<API_PropertyDefinition> definitions;
    if (ACAPI_Property_GetPropertyDefinitions(group.guid, definitions) != NoError)
        return APINULLGuid;
    const API_PropertyDefinition* found = FirstWith(definitions, &API_PropertyDefinition::name, name);
    return found != nullptr ? found->guid : APINULLGuid;
}

// The add-on's definitions in the group. A name the group already holds counts as made, and
// the existing definition is left as it is. The key table then holds this import's GUIDs: a key
// keeps no GUID of an earlier import, which may have run in another project.
bool CreatePropertyDefinitions(const API_PropertyGroup& group, const BrandItems& items)
{
    propName2Guid.Clear();
    for (const DefinitionRow& row : DefinitionRows) {
        const GS::UniString name = ImportText(row.nameItem);
        API_PropertyDefinition definition = row.create(group, name, Availability(row.offered, items));
        const GSErrCode result = ACAPI_Property_CreatePropertyDefinition(definition);
        if (result != NoError && result != APIERR_NAMEALREADYUSED)
            return false;
        // The host need not say which definition holds the name: then it is looked up.
        if (result == APIERR_NAMEALREADYUSED && definition.guid == APINULLGuid)
            definition.guid = DefinitionNamed(group, name);
        if (definition.guid != APINULLGuid)
            propName2Guid.Put(GS::UniString(row.key), definition.guid);
    }
    return true;
}

// The calculation definitions shipped beside the add-on, imported into the project; answers the
// calculation group, or the null GUID when there is none.
const char* const CalculationFileName = "PorixCalc.xml";
constexpr short CalculationGroupNameItem = 38;
constexpr short MasonryListNameItem = 36;
constexpr short VenthoraListNameItem = 37;

bool ImportCalculationDefinitions(API_Guid* calculationGroup)
{
    *calculationGroup = APINULLGuid;
    IO::Location location;
    ACAPI_GetOwnLocation(&location);
    location.DeleteLastLocalName();
    if (location.AppendToLocal(IO::Name(CalculationFileName)) != NoError)
        return true;
    GS::UniString definitions;
    if (!ReadDocument(location, "Calculation definition file could not be found", &definitions))
        return false;
    if (ACAPI_Property_Import(definitions, API_SkipConflictingProperties) != NoError)
        return true;
    GS::Array<API_PropertyGroup> groups;
    if (ACAPI_Property_GetPropertyGroups(groups) != NoError)
        return true;
    if (const API_PropertyGroup* group =
            FirstWith(groups, &API_PropertyGroup::name, ImportText(CalculationGroupNameItem)))
        *calculationGroup = group->guid;
    return true;
}

// Placeholders of the steps still to come: each changes nothing and lets the import go on.

bool CreateOrUpdateBuildingMaterial(const BuildingMaterial& /*material*/, const API_Guid& /*item*/)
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

GS::HashTable<GS::UniString, API_Guid> propName2Guid;

GSErrCode FindOrCreateClassificationClass(const GS::UniString& id, API_Guid& guid)
{
    API_Guid systemGuid = GuidOf(ClassificationSystemGuid);
    const GS::UniString systemName = ImportText(ClassificationSystemNameItem);

    // A listing that fails counts as an empty list: the create call then decides.
    GS::Array<API_ClassificationSystem> systems;
    ACAPI_Classification_GetClassificationSystems(systems);
    if (const API_ClassificationSystem* found = FirstWith(systems, &API_ClassificationSystem::name, systemName)) {
        systemGuid = found->guid;
    } else {
        API_ClassificationSystem system;
        system.guid = systemGuid;
        system.name = systemName;
        system.source = ClassificationSystemSource;
        system.editionVersion = "v 1.0";
        system.editionDate = {2024, 4, 2};
        const GSErrCode result = ACAPI_Classification_CreateClassificationSystem(system);
        if (result != NoError)
            return result;
        systemGuid = system.guid;
    }

    GS::Array<API_ClassificationItem> rootItems;
    ACAPI_Classification_GetClassificationSystemRootItems(systemGuid, rootItems);
    if (const API_ClassificationItem* found = FirstWith(rootItems, &API_ClassificationItem::id, id)) {
        guid = found->guid;
        return NoError;
    }
    API_ClassificationItem item;
    item.guid = guid;
    item.id = id;
    const GSErrCode result = ACAPI_Classification_CreateClassificationItem(item, systemGuid, APINULLGuid, APINULLGuid);
    if (result == NoError)
        guid = item.guid;
    return result;
}

namespace {

// A number in fixed notation with six decimals, however long that is.
std::string FixedNotation(double value)
{
    const int length = std::snprintf(nullptr, 0, "%f", value);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, "%f", value);
    return text;
}

// A figure followed by `unit`; the empty text when the figure is absent.
std::string Figure(const std::unique_ptr<double>& value, const char* unit = "")
{
    return value == nullptr ? std::string() : FixedNotation(*value) + unit;
}

std::string Text(const std::unique_ptr<GS::UniString>& text)
{
    return text == nullptr ? std::string() : text->ToUtf8();
}

}  // namespace

GS::UniString MaterialListText(const BuildingMaterial& material)
{
    const std::string figures[] = {
        Figure(material.quantity, " db/m2"),      Figure(material.mortar, " kg/m2"),
        Figure(material.thermalConductivity),     Figure(material.uValue),
        Figure(material.soundInsulation),         Text(material.fireProtectionClass),
        Text(material.fireResistanceLoadBearing), Text(material.fireResistanceNotLoadBearing),
    };
    std::string joined;
    for (std::size_t i = 0; i < std::size(figures); ++i)
        joined += (i == 0 ? "" : " | ") + figures[i];
    GS::UniString text = material.name;
    text.Append(" - ");
    text.Append(GS::UniString(joined));
    return text;
}

bool AddBuildingMaterialToMaterialList(const BuildingMaterial& material, short kind, API_Guid calculationGroup)
{
    // The list is keyed by the block's catalogue GUID: a block without one has no place in it.
    const GS::Guid key = material.guid != nullptr ? GS::Guid(*material.guid) : GS::Guid();
    if (key.IsNull())
        return true;
    const GS::UniString listName = kind == 1   ? ImportText(VenthoraListNameItem)
                                   : kind == 0 ? ImportText(MasonryListNameItem)
                                               : GS::UniString();
    GS::Array<API_PropertyDefinition> definitions;
    if (ACAPI_Property_GetPropertyDefinitions(calculationGroup, definitions) != NoError)
        return false;
    API_PropertyDefinition* list = FirstWith(definitions, &API_PropertyDefinition::name, listName);
    if (list == nullptr)
        return true;

    API_SingleEnumerationVariant value;
    value.keyVariant.type = API_PropertyGuidValueType;
    value.keyVariant.guidValue = GSGuid2APIGuid(key);
    value.displayVariant.type = API_PropertyStringValueType;
    value.displayVariant.uniStringValue = MaterialListText(material);
    // A block imported again keeps its one value, under its new text.
    API_SingleEnumerationVariant* existing = nullptr;
    for (API_SingleEnumerationVariant& each : list->possibleEnumValues) {
        if (each.keyVariant.type == API_PropertyGuidValueType &&
            each.keyVariant.guidValue == value.keyVariant.guidValue) {
            existing = &each;
            break;
        }
    }
    if (existing != nullptr)
        existing->displayVariant = value.displayVariant;
    else
        list->possibleEnumValues.Push(value);
    return ACAPI_Property_ChangePropertyDefinition(*list) == NoError;
}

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
    API_PropertyGroup group;
    if (!EnsureClassificationItems(&items) || !EnsurePropertyGroup(&group) || !CreatePropertyDefinitions(group, items))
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
