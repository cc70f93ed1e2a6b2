#include "Parser.hpp"

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "rapidjson/document.h"

namespace Porix {

namespace {

void StoreTrimmed(std::unique_ptr<GS::UniString>& field, GS::UniString text)
{
    text.Trim();
    if (field != nullptr)
        *field = std::move(text);
    else
        field = std::make_unique<GS::UniString>(std::move(text));
}

template <typename T>
void Store(std::unique_ptr<T>& field, T value)
{
    if (field != nullptr)
        *field = value;
    else
        field = std::make_unique<T>(value);
}

// Keys are compile-time arrays, so their lengths come for free; the lookup returns the first
// member of that name, which is the one that counts when a key repeats.
template <std::size_t N>
const rapidjson::Value* FindMember(const rapidjson::Value& object, const char (&key)[N])
{
    const rapidjson::Value name(rapidjson::StringRef(key));
    const auto member = object.FindMember(name);
    return member == object.MemberEnd() ? nullptr : &member->value;
}

// A string with an escaped NUL ends there, as the host's text conversion reads up to the first NUL.
GS::UniString ToUniString(const rapidjson::Value& value)
{
    return GS::UniString(value.GetString(), GS::CC_Default);
}

// The iterative parse keeps its nesting on the heap, so a deeply nested document cannot
// overflow the host's stack.
bool ParseRootArray(const GS::UniString& text, rapidjson::Document& document)
{
    const GS::UniString::CStr bytes = text.ToCStr(GS::CC_Default);
    document.Parse<rapidjson::kParseIterativeFlag>(bytes.Get());
    return !document.HasParseError() && document.IsArray();
}

// The building-material keys in the order the reader applies them; Keys and Key agree.
enum Key : std::size_t {
    Manufacturer, Brand, Name, Red, Green, Blue, Description, ThermalConductivity, Density, HeatCapacity,
    EmbodiedEnergy, EmbodiedCarbon, Porosity, SpecificHeat, N2OContent, COContent, CO2Content, Height, Width,
    Depth, TextureHeight, TextureWidth, CompressiveStrengthClass, CompressiveStrength, FireProtection,
    DataSource, Guid, Mortar, Quantity, IntersectionPriority, FireResistanceLoadBearing,
    FireResistanceNotLoadBearing, UValue, SoundInsulation, KeyCount
};

constexpr const char* Keys[KeyCount] = {
    ManufacturerField, BrandField, NameField, RedField, GreenField, BlueField, DescriptionField,
    ThermalConductivityField, DensityField, HeatCapacityField, EmbodiedEnergyField, EmbodiedCarbonField,
    PorosityField, SpecificHeatField, N2OContentField, COContentField, CO2ContentField, HeightField, WidthField,
    DepthField, TextureHeightField, TextureWidthField, CompressiveStrengthClassField, CompressiveStrengthField,
    FireProtectionClass, DataSourceField, GuidField, MortarField, QuantityField, IntersectionPriorityField,
    FireResistanceLoadBearingField, FireResistanceNotLoadBearingField, UValueField, SoundInsulationField,
};

// Keys grouped by length, so that a member name is compared with at most a few keys.
constexpr std::size_t LongestKey = 32;
constexpr std::size_t MostKeysOfOneLength = 6;

struct KeysByLength {
    std::size_t count[LongestKey + 1] = {};
    std::size_t keys[LongestKey + 1][MostKeysOfOneLength] = {};
};

constexpr KeysByLength GroupKeysByLength()
{
    KeysByLength groups;
    for (std::size_t key = 0; key < KeyCount; ++key) {
        const std::size_t length = std::char_traits<char>::length(Keys[key]);
        groups.keys[length][groups.count[length]++] = key;
    }
    return groups;
}

constexpr KeysByLength KeyGroups = GroupKeysByLength();

std::size_t KeyOf(const rapidjson::Value& name)
{
    const std::size_t length = name.GetStringLength();
    if (length > LongestKey)
        return KeyCount;
    const char* text = name.GetString();
    for (std::size_t i = 0; i < KeyGroups.count[length]; ++i) {
        const std::size_t key = KeyGroups.keys[length][i];
        if (std::memcmp(text, Keys[key], length) == 0)
            return key;
    }
    return KeyCount;
}

// One pass over the members instead of a search for each of the 34 keys, which took a tenth of the
// reader's time on a full catalogue. As with a search, the first member of a name is the one that counts.
using Members = std::array<const rapidjson::Value*, KeyCount>;

Members FindKnownMembers(const rapidjson::Value& object)
{
    Members members{};
    for (const auto& member : object.GetObject()) {
        const std::size_t key = KeyOf(member.name);
        if (key != KeyCount && members[key] == nullptr)
            members[key] = &member.value;
    }
    return members;
}

const rapidjson::Value* StringOf(const rapidjson::Value* value)
{
    return value != nullptr && value->IsString() ? value : nullptr;
}

// Texts go through the record's setters, which trim them.
template <auto Setter>
void ReadText(const rapidjson::Value* value, BuildingMaterial& record)
{
    if (const rapidjson::Value* text = StringOf(value))
        (record.*Setter)(ToUniString(*text));
}

void ReadNumber(const rapidjson::Value* value, std::unique_ptr<double>& field)
{
    if (value != nullptr && value->IsNumber())
        Store(field, value->GetDouble());
}

// Colours keep the low 16 bits of any 32-bit integer, read as a signed value.
void ReadInteger(const rapidjson::Value* value, std::unique_ptr<Int16>& field)
{
    if (value == nullptr || !value->IsInt())
        return;
    const Int32 lowBits = static_cast<Int32>(static_cast<UInt32>(value->GetInt()) & 0xFFFFu);
    Store(field, static_cast<Int16>(lowBits >= 0x8000 ? lowBits - 0x10000 : lowBits));
}

BuildingMaterial* ReadBuildingMaterial(const rapidjson::Value& object)
{
    const Members members = FindKnownMembers(object);
    auto material = std::make_unique<BuildingMaterial>();
    BuildingMaterial& record = *material;
    ReadText<&BuildingMaterial::setManufacturer>(members[Manufacturer], record);
    ReadText<&BuildingMaterial::setBrand>(members[Brand], record);
    ReadText<&BuildingMaterial::setName>(members[Name], record);
    ReadInteger(members[Red], record.red);
    ReadInteger(members[Green], record.green);
    ReadInteger(members[Blue], record.blue);
    ReadText<&BuildingMaterial::setDescription>(members[Description], record);
    ReadNumber(members[ThermalConductivity], record.thermalConductivity);
    ReadNumber(members[Density], record.density);
    ReadNumber(members[HeatCapacity], record.heatCapacity);
    ReadNumber(members[EmbodiedEnergy], record.embodiedEnergy);
    ReadNumber(members[EmbodiedCarbon], record.embodiedCarbon);
    ReadNumber(members[Porosity], record.porosity);
    ReadNumber(members[SpecificHeat], record.specificHeat);
    ReadNumber(members[N2OContent], record.n2oContent);
    ReadNumber(members[COContent], record.coContent);
    ReadNumber(members[CO2Content], record.co2Content);
    ReadNumber(members[Height], record.height);
    ReadNumber(members[Width], record.width);
    ReadNumber(members[Depth], record.depth);
    ReadNumber(members[TextureHeight], record.textureHeight);
    ReadNumber(members[TextureWidth], record.textureWidth);
    ReadText<&BuildingMaterial::setCompressiveStrengthClass>(members[CompressiveStrengthClass], record);
    ReadNumber(members[CompressiveStrength], record.compressiveStrength);
    ReadText<&BuildingMaterial::setFireProtectionClass>(members[FireProtection], record);
    ReadText<&BuildingMaterial::setDataSource>(members[DataSource], record);
    ReadText<&BuildingMaterial::setGuid>(members[Guid], record);
    ReadNumber(members[Mortar], record.mortar);
    ReadNumber(members[Quantity], record.quantity);
    ReadNumber(members[IntersectionPriority], record.intersectionPriority);
    ReadText<&BuildingMaterial::setFireResistanceLoadBearing>(members[FireResistanceLoadBearing], record);
    ReadText<&BuildingMaterial::setFireResistanceNotLoadBearing>(members[FireResistanceNotLoadBearing], record);
    ReadNumber(members[UValue], record.uValue);
    ReadNumber(members[SoundInsulation], record.soundInsulation);
    return material.release();
}

Composite* ReadComposite(const rapidjson::Value& object)
{
    auto composite = std::make_unique<Composite>();
    if (const rapidjson::Value* value = StringOf(FindMember(object, NameField)))
        composite->name = ToUniString(*value);
    if (const rapidjson::Value* value = StringOf(FindMember(object, ManufacturerField)))
        composite->manufacturer = ToUniString(*value);
    const rapidjson::Value* guids = FindMember(object, MaterialGuidsField);
    if (guids != nullptr && guids->IsArray()) {
        GS::Array<API_Guid> materialGuids;
        for (const rapidjson::Value& element : guids->GetArray())
            if (element.IsString())
                materialGuids.Push(GSGuid2APIGuid(GS::Guid(element.GetString())));
        composite->materialGuids = std::move(materialGuids);
    }
    return composite.release();
}

// Reads every object element of the root array; should that fail half-way, the records read so far
// are deleted rather than leaked.
template <typename Record, typename ReadRecord>
GS::Array<Record*> ParseDocument(const GS::UniString& text, ReadRecord readRecord)
{
    GS::Array<Record*> records;
    rapidjson::Document document;
    if (!ParseRootArray(text, document))
        return records;
    try {
        for (const rapidjson::Value& element : document.GetArray()) {
            if (!element.IsObject())
                continue;
            std::unique_ptr<Record> record(readRecord(element));
            records.Push(record.get());
            record.release();
        }
    } catch (...) {
        DeleteRecords(records);
        throw;
    }
    return records;
}

template <typename Record>
void DeleteAll(GS::Array<Record*>& records)
{
    for (Record* record : records)
        delete record;
    records.Clear();
}

}  // namespace

BuildingMaterial::BuildingMaterial() : name("- undefined -") {}

void BuildingMaterial::setManufacturer(const GS::UniString& value)
{
    StoreTrimmed(manufacturer, value);
}

void BuildingMaterial::setBrand(const GS::UniString& value)
{
    StoreTrimmed(brand, value);
}

void BuildingMaterial::setName(const GS::UniString& value)
{
    name = value;
    name.Trim();
}

void BuildingMaterial::setDescription(const GS::UniString& value)
{
    StoreTrimmed(description, value);
}

void BuildingMaterial::setCompressiveStrengthClass(GS::UniString value)
{
    StoreTrimmed(compressiveStrengthClass, std::move(value));
}

void BuildingMaterial::setFireProtectionClass(GS::UniString value)
{
    StoreTrimmed(fireProtectionClass, std::move(value));
}

void BuildingMaterial::setDataSource(const GS::UniString& value)
{
    StoreTrimmed(dataSource, value);
}

void BuildingMaterial::setGuid(const GS::UniString& value)
{
    StoreTrimmed(guid, value);
}

void BuildingMaterial::setFireResistanceLoadBearing(GS::UniString value)
{
    StoreTrimmed(fireResistanceLoadBearing, std::move(value));
}

void BuildingMaterial::setFireResistanceNotLoadBearing(GS::UniString value)
{
    StoreTrimmed(fireResistanceNotLoadBearing, std::move(value));
}

GS::Array<BuildingMaterial*> ParseBuildingMaterials(const GS::UniString& text)
{
    return ParseDocument<BuildingMaterial>(text, ReadBuildingMaterial);
}

GS::Array<Composite*> ParseComposites(const GS::UniString& text)
{
    return ParseDocument<Composite>(text, ReadComposite);
}

void DeleteRecords(GS::Array<BuildingMaterial*>& records)
{
    DeleteAll(records);
}

void DeleteRecords(GS::Array<Composite*>& records)
{
    DeleteAll(records);
}

}  // namespace Porix
