#pragma once
// The catalogue import.
#include <map>
#include <unordered_map>
#include <vector>

#include "ACAPI.hpp"
#include "GS/Guid.hpp"
#include "IO/Location.hpp"
#include "GS/HashTable.hpp"
#include "Parser.hpp"

namespace Porix {

// Imports the maker's catalogue into the open project; reports its own failures.
void Import();

// Finds the root item `id` of the add-on's classification system, making the system and the item
// when they are missing (a new item gets the GUID in `guid`). Answers 0 with the item's GUID in
// `guid`, or the error of the host call that failed, leaving `guid` as it was.
GSErrCode FindOrCreateClassificationClass(const GS::UniString& id, API_Guid& guid);

// The GUID of each of the add-on's property definitions by its key ("manufacturer", "uValue", ...),
// as the last import found or made them. It lasts as long as the add-on stays loaded.
extern GS::HashTable<GS::UniString, API_Guid> propName2Guid;

// Adds the block to the material list of its kind (1: the second brand's list, 0: the other
// list) in the calculation group, or renames its value when the list already holds the block.
// Answers false when the group's definitions cannot be listed or the host refuses the changed
// list; a group without that list, or a block without a catalogue GUID, adds nothing.
bool AddBuildingMaterialToMaterialList(const BuildingMaterial& material, short kind, API_Guid calculationGroup);

// The material lists of a calculation group while an import adds its blocks. The group's
// definitions are listed once, each block's value goes into its list here, and each list that got
// values is stored once by Store: storing a list writes all its values, so a store per block would
// make an import cost the square of the catalogue.
class MaterialLists {
public:
    explicit MaterialLists(API_Guid calculationGroup);

    // As AddBuildingMaterialToMaterialList, without storing the list, with the block's catalogue
    // GUID already converted (null when it has none); false only when the group's definitions
    // cannot be listed.
    bool Add(const BuildingMaterial& material, const GS::Guid& key, short kind);

    // Stores each list that got values since the last Store; answers the names of the lists the
    // host refused.
    std::vector<GS::UniString> Store();

private:
    struct List {
        API_PropertyDefinition* definition = nullptr;    // in definitions_; null when the group has none
        std::unordered_map<GS::Guid, USize> positionOf;  // a key's first value
        bool changed = false;
    };
    // The list of `kind`; null when the group's definitions cannot be listed.
    List* ListOf(short kind);

    API_Guid group_;
    bool listed_ = false;
    GS::Array<API_PropertyDefinition> definitions_;
    std::map<short, List> lists_;
};

// Gives a host record's text field a new copy of `source` when there is one; otherwise the field
// keeps its value. The caller releases the copy once the host has read the record.
void SetIfSet(GS::UniString*& target, const GS::UniString* source);

#if HOST_HAS_ATTRIBUTE_FOLDERS
// The add-on's folder "Porix" at the top of the attribute type, or (with a name) the folder of
// that name in it; found or made. Answers the first host error, with `result` as far as it got.
GSErrCode CreateAttributeFolder(const GS::UniString& name, API_AttrTypeID type, API_AttributeFolder& result);
#endif

// Reads a whole document as the import reads the catalogue: its bytes, up to the first NUL, as
// UTF-8 text. False when it cannot be opened or read.
bool ReadWholeFile(const IO::Location& location, GS::UniString* text);

// The text a material list shows for a block: its name, then its figures.
GS::UniString MaterialListText(const BuildingMaterial& material);

}  // namespace Porix
