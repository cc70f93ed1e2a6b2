#pragma once
// Plain reads of the project's attributes and pens. Each answers the error of the first host call
// that failed, or 0; what it fills belongs to the caller.
#include "ACAPI.hpp"
#include "GS/Array.hpp"
#include "attributes/AttributeData.hpp"
#include "attributes/AttributeFolder.hpp"
#include "attributes/AttributeIconSize.hpp"
#include "attributes/BuildingMaterial.hpp"
#include "attributes/Composite.hpp"
#include "attributes/Filltype.hpp"
#include "attributes/Layer.hpp"
#include "attributes/Linetype.hpp"
#include "attributes/Material.hpp"
#include "attributes/Pen.hpp"
#include "attributes/Profile.hpp"

namespace ulbar::Attribute {

// Reads the record by what the caller set in its header.
GSErrCode GetAttribute(API_Attribute* attribute);
// Reads the attribute `index` of `type` into a zero-filled record.
GSErrCode GetAttribute(API_Attribute& attribute, const API_AttrTypeID& type, const API_AttributeIndex& index);
// Every attribute of `type` that loads, in index order; the list is emptied first.
GSErrCode GetAttributes(API_AttrTypeID type, GS::Array<API_Attribute>& attributes);

GSErrCode GetNumberOfPens(UInt32& count);
// Every pen that loads, in index order; the list is emptied first.
GSErrCode GetPens(GS::Array<Pen>& pens);
// Reads pen `index`; `pen` changes only when the read succeeds.
GSErrCode GetPen(Pen& pen, Int16 index);
// Reads pen `index` into a zero-filled host pen record, as the host gives it.
GSErrCode ReadHostPen(Int16 index, HostPen& pen);

// Deletes the texture location that a surface read hands its reader, whether the read succeeded or
// not, and clears the pointer. Other types carry none.
void ReleaseTextureLocation(API_Attribute& attribute);

// ---- The project's attributes as records ----
//
// Icon properties: null renders no icons; otherwise every record renders icons of those sizes.
//
// One attribute by its GUID. When it cannot be read, the record is left as it was and the read's
// error answered. A line type, composite or profile whose definition cannot be read comes as a
// head-only record, with the definition read's error.
GSErrCode GetLayer(const API_Guid& guid, Layer& layer);
GSErrCode GetLinetype(const API_Guid& guid, Linetype& linetype, const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetFilltype(const API_Guid& guid, Filltype& filltype, const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetComposite(const API_Guid& guid, Composite& composite, const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetMaterial(const API_Guid& guid, Material& material, const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetBuildingMaterial(const API_Guid& guid, BuildingMaterial& buildingMaterial,
                              const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetProfile(const API_Guid& guid, Profile& profile, const GS::Array<AttributeIconProp>* iconProps);

// Every attribute of a type, in the host's order. When the list cannot be read, the output is left
// as it was and that error answered; once it is read the answer is 0, and an attribute whose
// definition cannot be read comes as a head-only record.
GSErrCode GetLayers(GS::Array<Layer>& layers);
GSErrCode GetLinetypes(GS::Array<Linetype>& linetypes, const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetFilltypes(GS::Array<Filltype>& filltypes, const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetComposites(GS::Array<Composite>& composites, const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetMaterials(GS::Array<Material>& materials, const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetBuildingMaterials(GS::Array<BuildingMaterial>& buildingMaterials,
                               const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetProfiles(GS::Array<Profile>& profiles, const GS::Array<AttributeIconProp>* iconProps);

// Every attribute of a type and, where this host files that type in folders, the type's folder
// tree. Given icon properties are kept in `iconProps` (null leaves it as it was). A failed list
// answers its error and leaves `folders` as they were.
GSErrCode GetLayersWithFolders(AttributeData<GS::Array<Layer>>& data);
GSErrCode GetLinetypesWithFolders(AttributeData<GS::Array<Linetype>>& data,
                                  const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetFilltypesWithFolders(AttributeData<GS::Array<Filltype>>& data,
                                  const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetCompositesWithFolders(AttributeData<GS::Array<Composite>>& data,
                                   const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetMaterialsWithFolders(AttributeData<GS::Array<Material>>& data,
                                  const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetBuildingMaterialsWithFolders(AttributeData<GS::Array<BuildingMaterial>>& data,
                                          const GS::Array<AttributeIconProp>* iconProps);
GSErrCode GetProfilesWithFolders(AttributeData<GS::Array<Profile>>& data,
                                 const GS::Array<AttributeIconProp>* iconProps);

#if HOST_HAS_ATTRIBUTE_FOLDERS
// The folder tree of a type, depth first: the root folder (empty path, zero GUID) first, each
// folder before its sub-folders, a sub-folder's whole tree before its next sibling. The output is
// emptied first; the first folder whose content cannot be read stops the walk, and its error is
// answered with the folders listed before it.
GSErrCode GetAttributeFolders(API_AttrTypeID type, GS::Array<AttributeFolder>& folders);
GSErrCode GetAttributeFoldersWithContent(API_AttrTypeID type, GS::Array<AttributeFolderWithContent>& folders);
#endif

}  // namespace ulbar::Attribute
