#pragma once
// The maker's catalogue: the building-material and composite documents and their records.
#include <memory>

#include "ACAPI.hpp"
#include "GS/Array.hpp"

namespace Porix {

// Keys of the building-material document, in the order the reader takes them.
inline constexpr char ManufacturerField[] = "Manufacturer";
inline constexpr char BrandField[] = "Brand";
inline constexpr char NameField[] = "Name";
inline constexpr char RedField[] = "Red";
inline constexpr char GreenField[] = "Green";
inline constexpr char BlueField[] = "Blue";
inline constexpr char DescriptionField[] = "Description";
inline constexpr char ThermalConductivityField[] = "ThermalConductivity";
inline constexpr char DensityField[] = "Density";
inline constexpr char HeatCapacityField[] = "HeatCapacity";
inline constexpr char EmbodiedEnergyField[] = "EmbodiedEnergy";
inline constexpr char EmbodiedCarbonField[] = "EmbodiedCarbon";
inline constexpr char PorosityField[] = "Porosity";
inline constexpr char SpecificHeatField[] = "SpecificHeat";
inline constexpr char N2OContentField[] = "N2OContent";
inline constexpr char COContentField[] = "COContent";
inline constexpr char CO2ContentField[] = "CO2Content";
inline constexpr char HeightField[] = "Height";
inline constexpr char WidthField[] = "Width";
inline constexpr char DepthField[] = "Depth";
inline constexpr char TextureHeightField[] = "TextureHeight";
inline constexpr char TextureWidthField[] = "TextureWidth";
inline constexpr char CompressiveStrengthClassField[] = "CompressiveStrengthClass";
inline constexpr char CompressiveStrengthField[] = "CompressiveStrength";
inline constexpr char FireProtectionClass[] = "FireProtectionClass";
inline constexpr char DataSourceField[] = "DataSource";
inline constexpr char GuidField[] = "Guid";
inline constexpr char MortarField[] = "Mortar";
inline constexpr char QuantityField[] = "Quantity";
inline constexpr char IntersectionPriorityField[] = "IntersectionPriority";
inline constexpr char FireResistanceLoadBearingField[] = "FireResistance-LoadBearing";
inline constexpr char FireResistanceNotLoadBearingField[] = "FireResistance-NotLoadBearing";
inline constexpr char UValueField[] = "UValue";
inline constexpr char SoundInsulationField[] = "SoundInsulation";

// The composite document's own key; "Name" and "Manufacturer" are the ones above.
inline constexpr char MaterialGuidsField[] = "MaterialGuids";

// One block of the building-material document. Optional values are null when the document gave
// none of the accepted kind; the record owns them, so it cannot be copied.
class BuildingMaterial {
public:
    BuildingMaterial();

    // Each setter stores a trimmed copy of its text.
    void setManufacturer(const GS::UniString& value);
    void setBrand(const GS::UniString& value);
    void setName(const GS::UniString& value);
    void setDescription(const GS::UniString& value);
    void setCompressiveStrengthClass(GS::UniString value);
    void setFireProtectionClass(GS::UniString value);
    void setDataSource(const GS::UniString& value);
    void setGuid(const GS::UniString& value);
    void setFireResistanceLoadBearing(GS::UniString value);
    void setFireResistanceNotLoadBearing(GS::UniString value);

    std::unique_ptr<GS::UniString> manufacturer;
    std::unique_ptr<GS::UniString> brand;
    GS::UniString name;
    std::unique_ptr<Int16> red;
    std::unique_ptr<Int16> green;
    std::unique_ptr<Int16> blue;
    std::unique_ptr<GS::UniString> description;
    std::unique_ptr<double> thermalConductivity;
    std::unique_ptr<double> density;
    std::unique_ptr<double> heatCapacity;
    std::unique_ptr<double> embodiedEnergy;
    std::unique_ptr<double> embodiedCarbon;
    std::unique_ptr<double> porosity;
    std::unique_ptr<double> specificHeat;
    std::unique_ptr<double> n2oContent;
    std::unique_ptr<double> coContent;
    std::unique_ptr<double> co2Content;
    // Lengths in millimetres.
    std::unique_ptr<double> height;
    std::unique_ptr<double> width;
    std::unique_ptr<double> depth;
    std::unique_ptr<double> textureHeight;
    std::unique_ptr<double> textureWidth;
    std::unique_ptr<GS::UniString> compressiveStrengthClass;
    std::unique_ptr<double> compressiveStrength;
    std::unique_ptr<GS::UniString> fireProtectionClass;
    std::unique_ptr<GS::UniString> dataSource;
    std::unique_ptr<GS::UniString> guid;
    std::unique_ptr<double> mortar;
    std::unique_ptr<double> quantity;
    std::unique_ptr<double> intersectionPriority;
    std::unique_ptr<GS::UniString> fireResistanceLoadBearing;
    std::unique_ptr<GS::UniString> fireResistanceNotLoadBearing;
    std::unique_ptr<double> uValue;
    std::unique_ptr<double> soundInsulation;
};

// One composite wall structure: its skins' building materials by catalogue GUID, outside first.
class Composite {
public:
    Composite() = default;

    GS::UniString name;
    GS::UniString manufacturer;
    GS::Array<API_Guid> materialGuids;
};

// Each reader answers one new record per object element of the document's root array, in
// document order; a document that cannot be read gives none. The caller owns the records.
GS::Array<BuildingMaterial*> ParseBuildingMaterials(const GS::UniString& text);
GS::Array<Composite*> ParseComposites(const GS::UniString& text);

// Deletes every record and empties the array.
void DeleteRecords(GS::Array<BuildingMaterial*>& records);
void DeleteRecords(GS::Array<Composite*>& records);

}  // namespace Porix
