#pragma once
// The maker's catalogue: the building-material and composite documents and their records.
#include <memory>

#include "ACAPI.hpp"
#include "GS/Array.hpp"

namespace Porix {

// One constant per key of both documents, holding the key's text.
#define CATALOGUE_KEY(constant, key) inline constexpr char constant[] = key;
#include "CatalogueKeys.def"
#undef CATALOGUE_KEY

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

    // One field per key, in the order of the keys.
#define BUILDING_MATERIAL_NAME(constant, key, field, setter) GS::UniString field;
#define BUILDING_MATERIAL_TEXT(constant, key, field, setter) std::unique_ptr<GS::UniString> field;
#define BUILDING_MATERIAL_NUMBER(constant, key, field) std::unique_ptr<double> field;
#define BUILDING_MATERIAL_COLOUR(constant, key, field) std::unique_ptr<Int16> field;
#include "CatalogueKeys.def"
#undef BUILDING_MATERIAL_NAME
#undef BUILDING_MATERIAL_TEXT
#undef BUILDING_MATERIAL_NUMBER
#undef BUILDING_MATERIAL_COLOUR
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
// document order; a document that cannot be read gives none, and says so in `isCatalogue` when
// given, as does one whose root array holds more than 100,000 elements (of any kind). The caller
// owns the records.
GS::Array<BuildingMaterial*> ParseBuildingMaterials(const GS::UniString& text, bool* isCatalogue = nullptr);
GS::Array<Composite*> ParseComposites(const GS::UniString& text, bool* isCatalogue = nullptr);

// Whether the text is a catalogue document: a JSON array (after an optional byte-order mark),
// nested no deeper than a catalogue is, of at most 100,000 elements. An empty array is one.
bool IsCatalogue(const GS::UniString& text);

// Deletes every record and empties the array.
void DeleteRecords(GS::Array<BuildingMaterial*>& records);
void DeleteRecords(GS::Array<Composite*>& records);

}  // namespace Porix
