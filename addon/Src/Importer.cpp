#include "Importer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ACAPI.hpp"
#include "DG/Alert.hpp"
#include "Downloader.hpp"
#include "IO/File.hpp"
#include "IO/Folder.hpp"
#include "Parser.hpp"
#include "Porix.hpp"
#include "BM/Memory.hpp"
#include "attributes/AttributeSizeTable.hpp"
#include "generic/Attribute.hpp"
#include "generic/Element.hpp"
#include "generic/Environment.hpp"
#include "generic/LibraryManager.hpp"
#include "generic/LibraryPart.hpp"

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

// An import writes its first reports with an alert, as every report asks, and the later ones to
// the report alone: a catalogue of many bad records must not bury the user in dialogs to close
// one by one. Each import counts afresh.
constexpr int AlertedReports = 10;
int alertedReports = 0;  // of the import that runs

// The alert flag of the import's next report.
bool WithAlert()
{
    if (alertedReports >= AlertedReports)
        return false;
    ++alertedReports;
    return true;
}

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
        ACAPI_WriteReport("Could not create %s folder", WithAlert(), DataFolderNames[0]);
        return false;
    }
    bool everyLevelMade = true;
    for (const char* folderName : DataFolderNames) {
        buildingMaterialsLocation->AppendToLocal(IO::Name(folderName));
        compositesLocation->AppendToLocal(IO::Name(folderName));
        const IO::Folder folder(*buildingMaterialsLocation, IO::Folder::Create);
        if (folder.GetStatus() != NoError) {
            ACAPI_WriteReport("Could not create %s folder", WithAlert(),
                              DisplayText(*buildingMaterialsLocation).c_str());
            everyLevelMade = false;
        }
    }
    return everyLevelMade;
}

}  // namespace

bool ReadWholeFile(const IO::Location& location, GS::UniString* text)
{
    IO::File file(location, IO::File::Fail);
    UInt64 length = 0;
    if (file.GetStatus() != NoError || file.GetDataLength(&length) != NoError ||
        length >= std::numeric_limits<USize>::max())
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

namespace {

// The download of one document: it counts only when a catalogue document arrived, not an empty
// file or some other page; otherwise the failure is reported.
bool Download(const char* fileName, const char* failureMessage, IO::Location* location)
{
    location->AppendToLocal(IO::Name(fileName));
    GS::UniString path;
    location->ToPath(&path);
    const std::string address = std::string(PORIX_DATA_SERVER) + DataServerPath + fileName;
    if (Downloader::downloadFile(address, path.ToCStr().Get())) {
        const IO::File file(*location, IO::File::Fail);
        UInt64 length = 0;
        GS::UniString text;
        if (file.GetStatus() == NoError && file.GetDataLength(&length) == NoError && length != 0 &&
            ReadWholeFile(*location, &text) && IsCatalogue(text))
            return true;
    }
    ACAPI_WriteReport("%s", WithAlert(), failureMessage);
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
    if (IO::File(location, IO::File::Fail).GetStatus() != NoError) {
        ACAPI_WriteReport("%s", WithAlert(), missingMessage);
        return false;
    }
    return ReadWholeFile(location, text);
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
            ACAPI_WriteReport("%s", WithAlert(), rootItem.failureMessage);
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
        ACAPI_WriteReport("%s", WithAlert(), "Error creating Porix-block property group!");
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
            ACAPI_WriteReport("%s", WithAlert(), "Error creating Porix-block property group!");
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

API_PropertyDefinition CreatePropertyDefinition(const API_PropertyGroup& group, GS::UniString name)
{
    API_PropertyDefinition definition;
    definition.guid = APINULLGuid;
    definition.groupGuid = group.guid;
    definition.name = std::move(name);
    return definition;
}

// A single value of `valueType`, measured as `measureType`, whose default is `defaultValue`.
API_PropertyDefinition CreateSingleValueDefinition(const API_PropertyGroup& group, GS::UniString name,
                                                   GS::Array<API_Guid> availability, API_VariantType valueType,
                                                   API_PropertyMeasureType measureType, API_Variant defaultValue)
{
    API_PropertyDefinition definition = CreatePropertyDefinition(group, std::move(name));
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

API_PropertyDefinition CreateStringPropertyDefinition(const API_PropertyGroup& group, GS::UniString name,
                                                      GS::Array<API_Guid> availability)
{
    return CreateSingleValueDefinition(group, std::move(name), std::move(availability), API_PropertyStringValueType,
                                       API_PropertyDefaultMeasureType, TextVariant(GS::UniString()));
}

API_PropertyDefinition CreateDoublePropertyDefinition(const API_PropertyGroup& group, GS::UniString name,
                                                      GS::Array<API_Guid> availability)
{
    return CreateSingleValueDefinition(group, std::move(name), std::move(availability), API_PropertyRealValueType,
                                       API_PropertyDefaultMeasureType, RealVariant(0.0));
}

API_PropertyDefinition CreateLengthPropertyDefinition(const API_PropertyGroup& group, GS::UniString name,
                                                      GS::Array<API_Guid> availability)
{
    return CreateSingleValueDefinition(group, std::move(name), std::move(availability), API_PropertyRealValueType,
                                       API_PropertyLengthMeasureType, RealVariant(0.0));
}

using DefinitionCreator = API_PropertyDefinition (*)(const API_PropertyGroup&, GS::UniString, GS::Array<API_Guid>);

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

// ---- Building materials and their look ----

// `text` cut to at most `limit` bytes, at a character boundary of its UTF-8 form.
std::string CutUtf8(std::string text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// Writes a name of at most 255 bytes into a header's name field.
void SetHeaderName(API_Attr_Head& head, const std::string& name)
{
    std::memset(head.name, 0, sizeof head.name);
    std::memcpy(head.name, name.data(), std::min(name.size(), sizeof head.name - 1));
}

// The name an attribute of the block gets: its catalogue name, cut to fit a header.
std::string AttributeName(const BuildingMaterial& material)
{
    return CutUtf8(material.name.ToUtf8(), sizeof(API_Attr_Head::name) - 1);
}

#if HOST_HAS_ATTRIBUTE_FOLDERS
const char* const AddOnFolderName = "Porix";

// The first sub-folder whose last name is `name`, in the host's order.
const API_AttributeFolder* SubFolderNamed(const API_AttributeFolderContent& content, const GS::UniString& name)
{
    for (const API_AttributeFolder& folder : content.subFolders)
        if (!folder.path.IsEmpty() && folder.path.GetLast() == name)
            return &folder;
    return nullptr;
}
#endif

// A catalogue number as the host may be given it: a value that is not finite counts as absent, as
// the host would refuse the record that held it, or store it in a project no one can open.
const double* Finite(const std::unique_ptr<double>& value)
{
    return value != nullptr && std::isfinite(*value) ? value.get() : nullptr;
}

// The project's pens, read once per import: nothing the import does changes them.
using Pens = GS::Array<ulbar::Attribute::Pen>;

// The cut fill pen: the project's pen nearest to the block's colour. A component that is absent
// or no colour value counts as 255. Without pens the preset stays.
Int16 NearestPen(const BuildingMaterial& material, const Pens& pens, Int16 preset)
{
    const auto component = [](const std::unique_ptr<Int16>& value) {
        const int number = value != nullptr && *value >= 0 && *value <= 255 ? *value : 255;
        return number / 255.0;
    };
    const double red = component(material.red);
    const double green = component(material.green);
    const double blue = component(material.blue);
    if (pens.IsEmpty())
        return preset;
    double best = 3.0;
    Int16 chosen = pens[0].index;
    for (const ulbar::Attribute::Pen& pen : pens) {
        const double distance =
            std::fabs(pen.color.red - red) + std::fabs(pen.color.green - green) + std::fabs(pen.color.blue - blue);
        if (distance < best) {
            best = distance;
            chosen = pen.index;
        }
    }
    return chosen;
}

// The picture of the brick texture beside the add-on.
const char* const TextureFolderName = "[TImg] Textures";
const char* const TextureFileName = "PorixBrick.jpg";
const char* const LibraryTextureFolderName = "Porix Textures Library";
constexpr Int32 ProjectLibraryType = 4;
constexpr Int32 PictureLibraryPartType = 11;

GSErrCode CopyIntoLibrary(const IO::Location& folder, const GS::Array<IO::Location>& files)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryManagement_CopyFilesIntoLibrary(folder, files, false);
#else
    bool overwrite = false;
    return ACAPI_Environment(APIEnv_CopyFilesIntoLibraryID, const_cast<IO::Location*>(&folder),
                             const_cast<GS::Array<IO::Location>*>(&files), &overwrite);
#endif
}

// The texture picture in the project's own library, copied and registered there the first time;
// an empty location when there is no such library or the copy fails.
IO::Location TextureInLibrary()
{
    IO::Location source;
    ACAPI_GetOwnLocation(&source);
    source.DeleteLastLocalName();
    source.AppendToLocal(IO::Name(TextureFolderName));
    source.AppendToLocal(IO::Name(TextureFileName));

    GS::Array<API_LibraryInfo> libraries;
    if (ulbar::LibraryManager::GetLibraries(libraries) != NoError)
        return IO::Location();
    const API_LibraryInfo* library = nullptr;
    for (const API_LibraryInfo& each : libraries)
        if (each.libraryType == ProjectLibraryType)
            library = &each;
    if (library == nullptr)
        return IO::Location();

    IO::Location folder = library->location;
    folder.AppendToLocal(IO::Name(LibraryTextureFolderName));
    if (!IO::Folder(library->location).Contains(IO::Name(LibraryTextureFolderName)))
        IO::fileSystem.CreateFolder(folder, IO::File::AcceptReadOnly);
    IO::Location picture = folder;
    picture.AppendToLocal(IO::Name(TextureFileName));
    if (IO::Folder(folder).Contains(IO::Name(TextureFileName)))
        return picture;
    // A picture that did not arrive is not registered or referenced.
    if (CopyIntoLibrary(folder, GS::Array<IO::Location>{source}) != NoError)
        return IO::Location();
    API_LibPart part;
    std::memset(static_cast<void*>(&part), 0, sizeof part);
    part.typeID = PictureLibraryPartType;
    part.location = &picture;
    ulbar::LibraryPart::Register(&part);
    return picture;
}

constexpr std::size_t FillNameLimit = 127;

// The size of a block's texture picture, in millimetres as the catalogue gives it.
struct TextureSize {
    double width;
    double height;
};

// The texture size of a block, when it has one whose sizes in metres the host can store; without
// it the block gets no surface.
std::optional<TextureSize> TextureSizeOf(const BuildingMaterial& material)
{
    const double* width = Finite(material.textureWidth);
    const double* height = Finite(material.textureHeight);
    // A finite width stays finite in metres; twice a height may not.
    if (width == nullptr || height == nullptr || !std::isfinite(2.0 * *height / 1000.0))
        return std::nullopt;
    return TextureSize{*width, *height};
}

// "Kelto 599.0x199.0": the brand and the texture's size in millimetres.
std::string FillName(const GS::UniString& brand, double width, double height)
{
    const std::string brandText = brand.ToUtf8();
    const int length = std::snprintf(nullptr, 0, "%s %0.1fx%0.1f", brandText.c_str(), width, height);
    std::string name(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    std::snprintf(name.data(), name.size() + 1, "%s %0.1fx%0.1f", brandText.c_str(), width, height);
    return CutUtf8(name, FillNameLimit);
}

// The brick hatch of the block's brand and texture size, found by name or made; 0 when it can be
// neither.
API_AttributeIndex HatchFill(const GS::UniString& brand, double width, double height,
                             [[maybe_unused]] const API_AttributeFolder* folder)
{
    const std::string name = FillName(brand, width, height);
    GS::Array<API_Attribute> fills;
    ulbar::Attribute::GetAttributes(API_FilltypeID, fills);
    for (const API_Attribute& fill : fills)
        if (name == fill.header.name)
            return fill.header.index;

    API_Attribute fill;
    fill.header.typeID = API_FilltypeID;
    SetHeaderName(fill.header, name);
    GS::UniString uniName(name);
    fill.header.uniStringNamePtr = &uniName;
    fill.header.flags = 0x000F;
    fill.filltype.subType = 0;
    const UInt8 pattern[8] = {0x08, 0x08, 0x08, 0xFF, 0x80, 0x80, 0x80, 0xFF};
    std::memcpy(fill.filltype.bitPattern, pattern, sizeof pattern);
    fill.filltype.xSpacing = width / 1000.0 * 0.5;
    fill.filltype.ySpacing = height / 1000.0;
    fill.filltype.angle = 0.0;
    fill.filltype.lineItemCount = 4;

    // A running bond: horizontal joints every unit, vertical joints every second unit, shifted by
    // half a brick from course to course.
    struct Line {
        double direction;
        double offset;
        double partLengths[2];
    };
    const double upright = 1.5707963267948966;
    const Line lines[4] = {
        {upright, 0.0, {1.0, 1.0}}, {0.0, 0.0, {2.0, 0.0}}, {upright, 1.0, {1.0, 1.0}}, {0.0, 1.0, {2.0, 0.0}}};
    API_AttributeDef defs;
    std::memset(static_cast<void*>(&defs), 0, sizeof defs);
    defs.fillLineItems = reinterpret_cast<API_FillLine**>(BMAllocateHandle(4 * sizeof(API_FillLine), ALLCLEAR, 0));
    defs.fillLineLengths = reinterpret_cast<double**>(BMAllocateHandle(8 * sizeof(double), ALLCLEAR, 0));
    if (defs.fillLineItems == nullptr || defs.fillLineLengths == nullptr) {
        BMKillHandle(reinterpret_cast<GSHandle*>(&defs.fillLineItems));
        BMKillHandle(reinterpret_cast<GSHandle*>(&defs.fillLineLengths));
        return ulbar::CreateAttributeIndex(0);
    }
    for (int i = 0; i < 4; ++i) {
        API_FillLine& item = (*defs.fillLineItems)[i];
        item.spacing = 2.0;
        item.direction = lines[i].direction;
        item.offsetAlongLine = 0.0;
        item.offset = {lines[i].offset, lines[i].offset};
        item.partCount = 2;
        item.firstPart = 2 * i;
        (*defs.fillLineLengths)[2 * i] = lines[i].partLengths[0];
        (*defs.fillLineLengths)[2 * i + 1] = lines[i].partLengths[1];
    }
    ACAPI_Attribute_Create(&fill, &defs);
    fill.header.uniStringNamePtr = nullptr;
#if HOST_HAS_ATTRIBUTE_FOLDERS
    ACAPI_Attribute_Move(GS::Array<API_AttributeFolder>(), GS::Array<API_Guid>{fill.header.guid}, *folder);
#endif
    ACAPI_DisposeAttrDefsHdls(&defs);
    return fill.header.index;
}

// The index of the surface named `name`, 0 when there is none. A creation refused after a read that
// failed finds here the surface that the read missed, so the building material keeps it.
API_AttributeIndex ExistingSurface(const std::string& name)
{
    API_Attribute surface;
    surface.header.typeID = API_MaterialID;
    SetHeaderName(surface.header, name);
    const GSErrCode found = ACAPI_Attribute_Get(&surface);
    const std::unique_ptr<IO::Location> readLocation(surface.material.texture.fileLocation);
    return found == NoError ? surface.header.index : ulbar::CreateAttributeIndex(0);
}

// The surface of the block's name: its basic colour values reset when it exists; otherwise made
// with the brick hatch and the texture picture. Answers its index, 0 when it could not be made.
API_AttributeIndex Surface(const std::string& name, const GS::UniString& brand, TextureSize size)
{
    const double width = size.width;
    const double height = size.height;
#if HOST_HAS_ATTRIBUTE_FOLDERS
    API_AttributeFolder surfaceFolder;
    CreateAttributeFolder(brand, API_MaterialID, surfaceFolder);
#endif
    API_Attribute surface;
    surface.header.typeID = API_MaterialID;
    SetHeaderName(surface.header, name);
    const GSErrCode found = ACAPI_Attribute_Get(&surface);
    // The texture location a read attaches belongs to the reader.
    const std::unique_ptr<IO::Location> readLocation(surface.material.texture.fileLocation);

    surface.material.surfaceType = 0;
    surface.material.ambientPercent = 100;
    surface.material.diffusePercent = 100;
    surface.material.surfaceColor = {1.0, 1.0, 1.0};
    if (found == NoError) {
        ACAPI_Attribute_Modify(&surface, nullptr);
        return surface.header.index;
    }

#if HOST_HAS_ATTRIBUTE_FOLDERS
    API_AttributeIndex fill = ulbar::CreateAttributeIndex(0);
    API_AttributeFolder fillFolder;
    if (CreateAttributeFolder(brand, API_FilltypeID, fillFolder) == NoError)
        fill = HatchFill(brand, width, height, &fillFolder);
#else
    const API_AttributeIndex fill = HatchFill(brand, width, height, nullptr);
#endif
    surface.material.vectorialFill = fill;

    IO::Location picture = TextureInLibrary();
    API_Texture& texture = surface.material.texture;
    std::memset(static_cast<void*>(&texture), 0, sizeof texture);
    texture.status = 0x1000;
    texture.xSize = width / 1000.0;
    texture.ySize = 2.0 * height / 1000.0;
    texture.rotation = 0.0;
    const GS::UniString textureName(TextureFileName);
    std::copy(textureName.ToUStr(), textureName.ToUStr() + textureName.GetLength(), texture.name);
    texture.fileLocation = &picture;
    texture.fileLocationIsLibraryPart = false;
    const GSErrCode created = ACAPI_Attribute_Create(&surface, nullptr);
    texture.fileLocation = nullptr;
    if (created != NoError)
        return ExistingSurface(name);
#if HOST_HAS_ATTRIBUTE_FOLDERS
    ACAPI_Attribute_Move(GS::Array<API_AttributeFolder>(), GS::Array<API_Guid>{surface.header.guid}, surfaceFolder);
#endif
    return surface.header.index;
}

void ConvertPriority(Int32* uiPriority, Int32* elementPriority)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    ACAPI_Element_UI2ElemPriority(uiPriority, elementPriority);
#else
    ACAPI_Goodies(APIAny_UI2ElemPriorityID, uiPriority, elementPriority, nullptr, nullptr);
#endif
}

// A catalogue priority as a whole number, truncated toward zero and kept within 32 bits.
Int32 UiPriority(double priority)
{
    if (priority >= static_cast<double>(std::numeric_limits<Int32>::max()))
        return std::numeric_limits<Int32>::max();
    if (priority <= static_cast<double>(std::numeric_limits<Int32>::min()))
        return std::numeric_limits<Int32>::min();
    return static_cast<Int32>(priority);
}

// The property values of a new building material, in the order they are written.
struct PropertyValue {
    const char* key;
    std::unique_ptr<GS::UniString> BuildingMaterial::*text;
    std::unique_ptr<double> BuildingMaterial::*number;
    double scale;  // for numbers: millimetres become metres
};

const PropertyValue PropertyValues[] = {
    {"manufacturer", &BuildingMaterial::manufacturer, nullptr, 1.0},
    {"brand", &BuildingMaterial::brand, nullptr, 1.0},
    {"name", nullptr, nullptr, 1.0},  // the name itself, when it is not empty
    {"description", &BuildingMaterial::description, nullptr, 1.0},
    {"thermalConductivity", nullptr, &BuildingMaterial::thermalConductivity, 1.0},
    {"density", nullptr, &BuildingMaterial::density, 1.0},
    {"heatCapacity", nullptr, &BuildingMaterial::heatCapacity, 1.0},
    {"embodiedEnergy", nullptr, &BuildingMaterial::embodiedEnergy, 1.0},
    {"embodiedCarbon", nullptr, &BuildingMaterial::embodiedCarbon, 1.0},
    {"porosity", nullptr, &BuildingMaterial::porosity, 1.0},
    {"specificHeat", nullptr, &BuildingMaterial::specificHeat, 1.0},
    {"N2OContent", nullptr, &BuildingMaterial::n2oContent, 1.0},
    {"COContent", nullptr, &BuildingMaterial::coContent, 1.0},
    {"CO2Content", nullptr, &BuildingMaterial::co2Content, 1.0},
    {"height", nullptr, &BuildingMaterial::height, 0.001},
    {"width", nullptr, &BuildingMaterial::width, 0.001},
    {"depth", nullptr, &BuildingMaterial::depth, 0.001},
    {"compressiveStrength", nullptr, &BuildingMaterial::compressiveStrength, 1.0},
    {"compressiveStrengthClass", &BuildingMaterial::compressiveStrengthClass, nullptr, 1.0},
    {"fireProtectionClass", &BuildingMaterial::fireProtectionClass, nullptr, 1.0},
    {"url", &BuildingMaterial::dataSource, nullptr, 1.0},
    {"fireResistanceLB", &BuildingMaterial::fireResistanceLoadBearing, nullptr, 1.0},
    {"fireResistanceNLB", &BuildingMaterial::fireResistanceNotLoadBearing, nullptr, 1.0},
    {"uValue", nullptr, &BuildingMaterial::uValue, 1.0},
    {"soundInsulation", nullptr, &BuildingMaterial::soundInsulation, 1.0},
};

// The value of one row for the block, or nothing when the block has none.
std::optional<API_Variant> ValueOf(const PropertyValue& row, const BuildingMaterial& material)
{
    API_Variant variant;
    if (row.number != nullptr) {
        const double* number = Finite(material.*row.number);
        if (number == nullptr || !std::isfinite(*number * row.scale))
            return std::nullopt;
        variant.type = API_PropertyRealValueType;
        variant.doubleValue = *number * row.scale;
        return variant;
    }
    const GS::UniString* text = row.text != nullptr ? (material.*row.text).get() : &material.name;
    if (text == nullptr || (row.text == nullptr && text->IsEmpty()))
        return std::nullopt;
    variant.type = API_PropertyStringValueType;
    variant.uniStringValue = *text;
    return variant;
}

// The definition of each row of PropertyValues, in its order; the null GUID for a key the table
// does not hold (its definition was not found). The table does not change while the blocks are
// made, so it is read once per import rather than once per block and row.
using PropertyDefinitions = std::array<API_Guid, std::size(PropertyValues)>;

PropertyDefinitions PropertyDefinitionsOfKeys()
{
    PropertyDefinitions definitions;
    for (std::size_t row = 0; row < definitions.size(); ++row)
        if (!propName2Guid.Get(GS::UniString(PropertyValues[row].key), &definitions[row]))
            definitions[row] = APINULLGuid;
    return definitions;
}

// The block's property values on its new building material; a row without a definition is left out.
void WritePropertyValues(const API_Attr_Head& head, const BuildingMaterial& material,
                         const PropertyDefinitions& definitions)
{
    for (std::size_t row = 0; row < definitions.size(); ++row) {
        const API_Guid& definition = definitions[row];
        if (definition == APINULLGuid)
            continue;
        const std::optional<API_Variant> value = ValueOf(PropertyValues[row], material);
        if (!value)
            continue;
        API_Property property;
        ACAPI_Attribute_GetPropertyValue(head, definition, property);
        property.value.singleVariant.variant = *value;
        property.status = API_Property_HasValue;
        property.value.variantStatus = API_VariantStatusNormal;
        property.isDefault = false;
        ACAPI_Attribute_SetProperty(head, property);
    }
}

// Makes the block a building material of the project: updated in place when one of its name
// exists, otherwise created in its brand's folder with its classification and property values.
// Answers whether the building material was written; a failure is reported.
bool CreateOrUpdateBuildingMaterial(const BuildingMaterial& material, const API_Guid& item, const Pens& pens,
                                    const PropertyDefinitions& definitions)
{
    const std::string name = AttributeName(material);
    API_Attribute attribute;
    attribute.header.typeID = API_BuildingMaterialID;
    SetHeaderName(attribute.header, name);
    const bool exists = ACAPI_Attribute_Get(&attribute) == NoError;

    API_BuildingMaterialType& buildingMaterial = attribute.buildingMaterial;
    buildingMaterial.manufacturer = nullptr;
    buildingMaterial.description = nullptr;
    buildingMaterial.cutFill = ulbar::CreateAttributeIndex(1);
    buildingMaterial.cutFillPen = 4;
    buildingMaterial.cutFillBackgroundPen = 0;
    buildingMaterial.cutSurfaceSetting = 1;
    // An existing priority is converted again only when the catalogue gives a new one.
    const double* intersectionPriority = Finite(material.intersectionPriority);
    if (intersectionPriority != nullptr || !exists) {
        Int32 uiPriority =
            intersectionPriority != nullptr ? UiPriority(*intersectionPriority) : buildingMaterial.connectionPriority;
        ConvertPriority(&uiPriority, &buildingMaterial.connectionPriority);
    }
    if (const double* value = Finite(material.thermalConductivity))
        buildingMaterial.thermalConductivity = *value;
    if (const double* value = Finite(material.density))
        buildingMaterial.density = *value;
    if (const double* value = Finite(material.heatCapacity))
        buildingMaterial.heatCapacity = *value;
    SetIfSet(buildingMaterial.description, material.description.get());
    SetIfSet(buildingMaterial.manufacturer, material.manufacturer.get());
    const std::unique_ptr<GS::UniString> description(buildingMaterial.description);
    const std::unique_ptr<GS::UniString> manufacturer(buildingMaterial.manufacturer);
    if (const double* value = Finite(material.embodiedEnergy))
        buildingMaterial.embodiedEnergy = *value;
    if (const double* value = Finite(material.embodiedCarbon))
        buildingMaterial.embodiedCarbon = *value;
    buildingMaterial.physicalPropertiesSet = true;

    buildingMaterial.cutFillPen = NearestPen(material, pens, buildingMaterial.cutFillPen);
    // Without a brand and a texture size there is nothing to name or size a surface by.
    if (const std::optional<TextureSize> textureSize = TextureSizeOf(material);
        material.brand != nullptr && textureSize) {
        const API_AttributeIndex surface = Surface(name, *material.brand, *textureSize);
        // A host that could neither make nor find the surface detaches no existing building material
        // from the surface it has.
        if (!exists || ulbar::GetAttributeIndex(surface) != 0)
            buildingMaterial.cutSurface = surface;
    }

    GSErrCode error = NoError;
    if (exists) {
        error = ACAPI_Attribute_Modify(&attribute, nullptr);
    } else {
#if HOST_HAS_ATTRIBUTE_FOLDERS
        API_AttributeFolder folder;
        CreateAttributeFolder(material.brand != nullptr ? *material.brand : GS::UniString(), API_BuildingMaterialID,
                              folder);
#endif
        error = ACAPI_Attribute_Create(&attribute, nullptr);
        ACAPI_Attribute_AddClassificationItem(attribute.header, item);
        WritePropertyValues(attribute.header, material, definitions);
#if HOST_HAS_ATTRIBUTE_FOLDERS
        ACAPI_Attribute_Move(GS::Array<API_AttributeFolder>(), GS::Array<API_Guid>{attribute.header.guid}, folder);
#endif
    }
    buildingMaterial.manufacturer = nullptr;
    buildingMaterial.description = nullptr;
    if (error != NoError)
        ACAPI_WriteReport("Error while creating/updating Building Material: %s", WithAlert(), name.c_str());
    return error == NoError;
}

// ---- Composites ----

// The index of the building material named like the block, or nothing when the project has none.
std::optional<API_AttributeIndex> BuildingMaterialIndex(const BuildingMaterial& material)
{
    API_Attribute attribute;
    attribute.header.typeID = API_BuildingMaterialID;
    SetHeaderName(attribute.header, AttributeName(material));
    if (ACAPI_Attribute_Get(&attribute) != NoError)
        return std::nullopt;
    return attribute.header.index;
}

void ReportCompositeFailure(const std::string& name)
{
    ACAPI_WriteReport("Error while creating/updating Composite: %s", WithAlert(), name.c_str());
}

struct Skin {
    API_AttributeIndex buildingMaterial;
    double thickness;  // metres
};

// Makes the composite `name` of `skins` (outside first), or gives an existing one these skins;
// a new one is filed into the folder `folderName` of the add-on's composites. Reports a failure.
bool WriteComposite(const std::string& name, const std::vector<Skin>& skins,
                    [[maybe_unused]] const GS::UniString& folderName)
{
    API_Attribute composite;
    composite.header.typeID = API_CompWallID;
    SetHeaderName(composite.header, name);
    const bool exists = ACAPI_Attribute_Get(&composite) == NoError;
    double totalThickness = 0.0;
    for (const Skin& skin : skins)
        totalThickness += skin.thickness;
    // Skins each of a thickness the host can store may still add up to none it can.
    if (!std::isfinite(totalThickness)) {
        ReportCompositeFailure(name);
        return false;
    }
    composite.compWall.totalThickness = totalThickness;
    composite.compWall.skinCount = static_cast<Int16>(skins.size());

    API_AttributeDefExt defs;
    std::memset(static_cast<void*>(&defs), 0, sizeof defs);
    defs.compositeSkins = reinterpret_cast<API_CWallComponent**>(
        BMAllocateHandle(static_cast<GSSize>(skins.size() * sizeof(API_CWallComponent)), ALLCLEAR, 0));
    if (defs.compositeSkins == nullptr) {
        ACAPI_WriteReport("%s", WithAlert(), "Error creating composite fills!");
        return false;
    }
    for (std::size_t i = 0; i < skins.size(); ++i) {
        API_CWallComponent& entry = (*defs.compositeSkins)[i];
        entry.buildingMaterial = skins[i].buildingMaterial;
        entry.framePen = 1;
        entry.flagBits = 1;
        entry.thickness = skins[i].thickness;
    }
    defs.compositeLines = reinterpret_cast<API_CWallLineComponent**>(
        BMAllocateHandle(static_cast<GSSize>((skins.size() + 1) * sizeof(API_CWallLineComponent)), ALLCLEAR, 0));
    if (defs.compositeLines == nullptr) {
        ACAPI_WriteReport("%s", WithAlert(), "Error creating composite lines!");
        ACAPI_DisposeAttrDefsHdlsExt(&defs);
        return false;
    }
    for (std::size_t i = 0; i <= skins.size(); ++i) {
        API_CWallLineComponent& line = (*defs.compositeLines)[i];
        line.lineType = ulbar::CreateAttributeIndex(1);
        line.pen = 1;
    }

    GSErrCode error = NoError;
    if (exists) {
        error = ACAPI_Attribute_ModifyExt(&composite, &defs);
    } else {
#if HOST_HAS_ATTRIBUTE_FOLDERS
        API_AttributeFolder folder;
        CreateAttributeFolder(folderName, API_CompWallID, folder);
#endif
        error = ACAPI_Attribute_CreateExt(&composite, &defs);
#if HOST_HAS_ATTRIBUTE_FOLDERS
        ACAPI_Attribute_Move(GS::Array<API_AttributeFolder>(), GS::Array<API_Guid>{composite.header.guid}, folder);
#endif
    }
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
    if (error != NoError) {
        ReportCompositeFailure(name);
        return false;
    }
    return true;
}

void ReportMissingBuildingMaterial(const BuildingMaterial& material)
{
    ACAPI_WriteReport("Building material with the given name could not be found (%s)!", WithAlert(),
                      AttributeName(material).c_str());
}

// The block's wall of its own: one skin of its building material, as thick as the block is deep.
bool CreateOrUpdateSingleSkinComposite(const BuildingMaterial& material)
{
    const std::string name = AttributeName(material);
    const std::optional<API_AttributeIndex> buildingMaterial = BuildingMaterialIndex(material);
    if (!buildingMaterial) {
        ReportMissingBuildingMaterial(material);
        return false;
    }
    // Without a depth there is no thickness to give the skin.
    const double* depth = Finite(material.depth);
    if (depth == nullptr) {
        ReportCompositeFailure(name);
        return false;
    }
    const GS::UniString folder = material.brand != nullptr ? *material.brand : GS::UniString();
    return WriteComposite(name, {{*buildingMaterial, *depth / 1000.0}}, folder);
}

// The GUID that a block's catalogue "Guid" text names; the null GUID when it has none.
GS::Guid CatalogueGuidOf(const BuildingMaterial& material)
{
    return material.guid != nullptr ? GS::Guid(*material.guid) : GS::Guid();
}

// Each block's catalogue GUID, converted once for the material lists and the composites alike.
std::vector<GS::Guid> CatalogueGuidsOf(const GS::Array<BuildingMaterial*>& materials)
{
    std::vector<GS::Guid> guids;
    guids.reserve(materials.GetSize());
    for (const BuildingMaterial* material : materials)
        guids.push_back(CatalogueGuidOf(*material));
    return guids;
}

// The blocks of the catalogue by their GUID, in the order of the document. A block without a GUID,
// or with one that is no GUID text, is under no GUID.
using BlocksByGuid = std::unordered_map<GS::Guid, std::vector<const BuildingMaterial*>>;

BlocksByGuid BlocksByGuidOf(const GS::Array<BuildingMaterial*>& materials, const std::vector<GS::Guid>& guids)
{
    BlocksByGuid blocks;
    for (USize i = 0; i < materials.GetSize(); ++i)
        if (!guids[i].IsNull())
            blocks[guids[i]].push_back(materials[i]);
    return blocks;
}

// One wall structure of the catalogue: a skin per block its GUIDs name, in their order. A composite
// that names a block the catalogue does not hold is left as it is, so that no wall loses a layer.
void CreateOrUpdateComposite(const Composite& composite, const BlocksByGuid& blocks)
{
    const std::string name = CutUtf8(composite.name.ToUtf8(), sizeof(API_Attr_Head::name) - 1);
    std::vector<const BuildingMaterial*> layers;
    for (const API_Guid& wanted : composite.materialGuids) {
        const auto named = blocks.find(APIGuid2GSGuid(wanted));
        if (named == blocks.end()) {
            ReportCompositeFailure(name);
            return;
        }
        layers.insert(layers.end(), named->second.begin(), named->second.end());
    }
    if (layers.empty() || layers.size() > static_cast<std::size_t>(std::numeric_limits<Int16>::max())) {
        ReportCompositeFailure(name);
        return;
    }
    std::vector<Skin> skins;
    for (const BuildingMaterial* layer : layers) {
        const std::optional<API_AttributeIndex> buildingMaterial = BuildingMaterialIndex(*layer);
        if (!buildingMaterial) {
            ReportMissingBuildingMaterial(*layer);
            return;
        }
        const double* depth = Finite(layer->depth);
        if (depth == nullptr) {
            ReportCompositeFailure(name);
            return;
        }
        skins.push_back({*buildingMaterial, *depth / 1000.0});
    }
    WriteComposite(name, skins, GS::UniString());
}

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

void ReportListFailure(const GS::UniString& name)
{
    ACAPI_WriteReport("Error while adding Building Material to material list: %s", WithAlert(), name.ToUtf8().c_str());
}

// The building materials, block by block. After the first block that fails, the later blocks are
// left out. The material lists get their values as the blocks are made and are stored when the
// blocks are done; a list the host refuses to store is reported by its name.
void ImportBuildingMaterials(const GS::Array<BuildingMaterial*>& materials, const std::vector<GS::Guid>& guids,
                             const BrandItems& items, const API_Guid& calculationGroup)
{
    Pens pens;
    if (!materials.IsEmpty())
        ulbar::Attribute::GetPens(pens);
    const PropertyDefinitions definitions = PropertyDefinitionsOfKeys();
    MaterialLists lists(calculationGroup);
    for (USize i = 0; i < materials.GetSize(); ++i) {
        const BuildingMaterial* material = materials[i];
        const Brand brand = BrandOf(*material);
        const API_Guid item = ItemOf(brand, items);
        if (!CreateOrUpdateBuildingMaterial(*material, item, pens, definitions))
            break;
        if (calculationGroup != APINULLGuid && !lists.Add(*material, guids[i], brand == Brand::Venthora ? 1 : 0)) {
            ReportListFailure(material->name);
            break;
        }
        // Blocks of the second brand are not laid as walls of their own.
        if (brand != Brand::Venthora && !CreateOrUpdateSingleSkinComposite(*material))
            break;
    }
    // The blocks listed before a block failed keep their values.
    for (const GS::UniString& list : lists.Store())
        ReportListFailure(list);
}

void ShowFinalAlert()
{
    GS::UniString text;
    GetStringFromResource(&text, ImportTextsListId, FinalAlertTextItem);
    DGAlert(FinalAlertKind, "Porix", text, GS::UniString(), "OK", GS::UniString(), GS::UniString());
}

}  // namespace

GS::HashTable<GS::UniString, API_Guid> propName2Guid;

void SetIfSet(GS::UniString*& target, const GS::UniString* source)
{
    if (source != nullptr)
        target = new GS::UniString(*source);
}

#if HOST_HAS_ATTRIBUTE_FOLDERS
GSErrCode CreateAttributeFolder(const GS::UniString& name, API_AttrTypeID type, API_AttributeFolder& result)
{
    result = API_AttributeFolder();
    result.typeID = type;
    API_AttributeFolderContent root;
    if (const GSErrCode error = ACAPI_Attribute_GetFolderContent(result, root); error != NoError)
        return error;
    if (const API_AttributeFolder* addOnFolder = SubFolderNamed(root, AddOnFolderName)) {
        result = *addOnFolder;
    } else {
        result.path = {GS::UniString(AddOnFolderName)};
        if (const GSErrCode error = ACAPI_Attribute_CreateFolder(result); error != NoError)
            return error;
    }
    if (name.IsEmpty())
        return NoError;
    // A fresh record: what the host appends must be the add-on folder's sub-folders only.
    API_AttributeFolderContent addOnContent;
    if (const GSErrCode error = ACAPI_Attribute_GetFolderContent(result, addOnContent); error != NoError)
        return error;
    if (const API_AttributeFolder* folder = SubFolderNamed(addOnContent, name)) {
        result = *folder;
        return NoError;
    }
    result.path = {GS::UniString(AddOnFolderName), name};
    return ACAPI_Attribute_CreateFolder(result);
}
#endif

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

// The longest fixed notation of a finite double: a sign, 309 digits, the point and six decimals.
constexpr std::size_t LongestFixedNotation = 1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 6;

// Appends the figure in fixed notation with six decimals and then `unit`; nothing when it is absent.
void AppendFigure(std::string& figures, const std::unique_ptr<double>& value, const char* unit = "")
{
    const double* figure = Finite(value);
    if (figure == nullptr)
        return;
    char digits[LongestFixedNotation + 1];
    const int length = std::snprintf(digits, sizeof digits, "%f", *figure);
    figures.append(digits, std::min(static_cast<std::size_t>(std::max(length, 0)), LongestFixedNotation));
    figures += unit;
}

void AppendText(std::string& figures, const std::unique_ptr<GS::UniString>& text)
{
    if (text != nullptr)
        figures += text->ToUtf8();
}

// The slots of a material list text, in order: a figure with its unit, or a text.
struct FigureSlot {
    std::unique_ptr<double> BuildingMaterial::*number;
    const char* unit;
    std::unique_ptr<GS::UniString> BuildingMaterial::*text;
};

const FigureSlot FigureSlots[] = {
    {&BuildingMaterial::quantity, " db/m2", nullptr},
    {&BuildingMaterial::mortar, " kg/m2", nullptr},
    {&BuildingMaterial::thermalConductivity, "", nullptr},
    {&BuildingMaterial::uValue, "", nullptr},
    {&BuildingMaterial::soundInsulation, "", nullptr},
    {nullptr, "", &BuildingMaterial::fireProtectionClass},
    {nullptr, "", &BuildingMaterial::fireResistanceLoadBearing},
    {nullptr, "", &BuildingMaterial::fireResistanceNotLoadBearing},
};

}  // namespace

GS::UniString MaterialListText(const BuildingMaterial& material)
{
    std::string figures;
    for (const FigureSlot& slot : FigureSlots) {
        if (&slot != FigureSlots)
            figures += " | ";
        if (slot.number != nullptr)
            AppendFigure(figures, material.*slot.number, slot.unit);
        else
            AppendText(figures, material.*slot.text);
    }
    GS::UniString text = material.name;
    text.Append(" - ");
    text.Append(GS::UniString(figures));
    return text;
}

MaterialLists::MaterialLists(API_Guid calculationGroup) : group_(calculationGroup) {}

MaterialLists::List* MaterialLists::ListOf(short kind)
{
    if (!listed_) {
        if (ACAPI_Property_GetPropertyDefinitions(group_, definitions_) != NoError)
            return nullptr;
        listed_ = true;
    }
    const auto [place, isNew] = lists_.try_emplace(kind);
    List& list = place->second;
    if (isNew) {
        const GS::UniString name = kind == 1   ? ImportText(VenthoraListNameItem)
                                   : kind == 0 ? ImportText(MasonryListNameItem)
                                               : GS::UniString();
        list.definition = FirstWith(definitions_, &API_PropertyDefinition::name, name);
        if (list.definition != nullptr) {
            const GS::Array<API_SingleEnumerationVariant>& values = list.definition->possibleEnumValues;
            for (USize i = 0; i < values.GetSize(); ++i)
                if (values[i].keyVariant.type == API_PropertyGuidValueType)
                    list.positionOf.try_emplace(APIGuid2GSGuid(values[i].keyVariant.guidValue), i);
        }
    }
    return &list;
}

bool MaterialLists::Add(const BuildingMaterial& material, const GS::Guid& key, short kind)
{
    // The list is keyed by the block's catalogue GUID: a block without one has no place in it.
    if (key.IsNull())
        return true;
    List* list = ListOf(kind);
    if (list == nullptr)
        return false;
    if (list->definition == nullptr)
        return true;

    API_Variant text;
    text.type = API_PropertyStringValueType;
    text.uniStringValue = MaterialListText(material);
    GS::Array<API_SingleEnumerationVariant>& values = list->definition->possibleEnumValues;
    // A block imported again keeps its one value, under its new text.
    const auto [place, isNew] = list->positionOf.try_emplace(key, values.GetSize());
    if (isNew) {
        API_SingleEnumerationVariant value;
        value.keyVariant.type = API_PropertyGuidValueType;
        value.keyVariant.guidValue = GSGuid2APIGuid(key);
        value.displayVariant = std::move(text);
        values.Push(std::move(value));
    } else {
        values[place->second].displayVariant = std::move(text);
    }
    list->changed = true;
    return true;
}

std::vector<GS::UniString> MaterialLists::Store()
{
    std::vector<GS::UniString> refused;
    for (auto& [kind, list] : lists_) {
        if (list.changed && ACAPI_Property_ChangePropertyDefinition(*list.definition) != NoError)
            refused.push_back(list.definition->name);
        list.changed = false;
    }
    return refused;
}

bool AddBuildingMaterialToMaterialList(const BuildingMaterial& material, short kind, API_Guid calculationGroup)
{
    MaterialLists lists(calculationGroup);
    return lists.Add(material, CatalogueGuidOf(material), kind) && lists.Store().empty();
}

void Import()
{
    alertedReports = 0;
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
    bool isCatalogue = false;
    catalogue.buildingMaterials = ParseBuildingMaterials(text, &isCatalogue);
    if (!isCatalogue) {
        ACAPI_WriteReport("%s", WithAlert(), "The building material data file could not be read.");
        return;
    }
    const std::vector<GS::Guid> guids = CatalogueGuidsOf(catalogue.buildingMaterials);
    ImportBuildingMaterials(catalogue.buildingMaterials, guids, items, calculationGroup);

    if (!ReadDocument(compositesLocation, "Composites data file could not be found", &text))
        return;
    catalogue.composites = ParseComposites(text, &isCatalogue);
    if (!isCatalogue) {
        ACAPI_WriteReport("%s", WithAlert(), "The composite data file could not be read.");
        return;
    }
    const BlocksByGuid blocks = BlocksByGuidOf(catalogue.buildingMaterials, guids);
    for (const Composite* composite : catalogue.composites)
        CreateOrUpdateComposite(*composite, blocks);

    ShowFinalAlert();
}

}  // namespace Porix
