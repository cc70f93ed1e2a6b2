/*
 * Reads the project's attributes and pens through the host API and turns them into the library's
 * records, choosing each host call at compile time through the HOST_HAS_ macros. The plain reads
 * (GetAttribute, GetAttributes and the pen reads) feed the record layer. GetByGuid and GetAll read
 * host records, and a Build overload turns each one into a Layer, Linetype and so on; types that
 * have a definition read it through WithDefinition. The with-folders reads also walk the type's
 * folder tree, depth first from the root. Surface records carry a texture location that the host
 * allocates for the reader, and the record paths delete it through ReleaseTextureLocation.
 */
#include "generic/Attribute.hpp"

#include <cstring>
#include <optional>
#include <type_traits>

#include "attributes/AttributeSizeTable.hpp"
#include "generic/Element.hpp"

namespace ulbar::Attribute {

// Where pens are attributes, the pen is read as an attribute of type API_PenID, and its pen part
// is copied to `pen` before the result is answered. Otherwise the pen record is zero-filled, given
// its index and read in place.
GSErrCode ReadHostPen(Int16 index, HostPen& pen)
{
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    API_Attribute attribute;
    attribute.header.typeID = API_PenID;
    attribute.header.index = CreateAttributeIndex(index);
    const GSErrCode result = ACAPI_Attribute_Get(&attribute);
    pen = attribute.pen;
    return result;
#else
    std::memset(static_cast<void*>(&pen), 0, sizeof pen);
    pen.index = index;
    return ACAPI_Attribute_GetPen(pen);
#endif
}

GSErrCode GetAttribute(API_Attribute* attribute)
{
    return ACAPI_Attribute_Get(attribute);
}

GSErrCode GetAttribute(API_Attribute& attribute, const API_AttrTypeID& type, const API_AttributeIndex& index)
{
    // Value-initialising the record clears whatever an earlier read left in it, so only the type
    // and index set here go to the host.
    attribute = API_Attribute();
    attribute.header.typeID = type;
    attribute.header.index = index;
    return ACAPI_Attribute_Get(&attribute);
}

GSErrCode GetAttributes(API_AttrTypeID type, GS::Array<API_Attribute>& attributes)
{
    // The list is emptied before anything is read, so a failed count leaves it empty rather than
    // holding an earlier list.
    attributes = GS::Array<API_Attribute>();
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    return ACAPI_Attribute_GetAttributesByType(type, attributes);
#else
    // Hosts without the by-type call take this path. The count is read first, then each index from
    // 1 to that count is read one at a time. An index that fails to read is skipped without being
    // reported, so the answer is 0 once the count is read; for example, a count of 5 where index 3
    // fails to read gives four records.
    API_AttributeIndex count = 0;
    if (const GSErrCode result = ACAPI_Attribute_GetNum(type, &count); result != NoError)
        return result;
    for (int index = 1; index <= GetAttributeIndex(count); ++index) {
        API_Attribute attribute;
        if (GetAttribute(attribute, type, CreateAttributeIndex(index)) == NoError)
            attributes.Push(attribute);
    }
    return NoError;
#endif
}

GSErrCode GetNumberOfPens(UInt32& count)
{
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    API_AttributeIndex number = 0;
    const GSErrCode result = ACAPI_Attribute_GetNum(API_PenID, &number);
    // A failed count leaves `count` at 0 rather than unset, and the host's error is still
    // answered.
    count = result == NoError ? static_cast<UInt32>(GetAttributeIndex(number)) : 0;
    return result;
#else
    return ACAPI_Attribute_GetPenNum(count);
#endif
}

GSErrCode GetPens(GS::Array<Pen>& pens)
{
    pens = GS::Array<Pen>();
    UInt32 count = 0;
    if (const GSErrCode result = GetNumberOfPens(count); result != NoError)
        return result;
    // Pen indices start at 1. A pen that fails to read is left out of the list, and the answer
    // stays 0.
    for (UInt32 index = 1; index <= count; ++index) {
        HostPen pen;
        if (ReadHostPen(static_cast<Int16>(index), pen) == NoError)
            pens.Push(Pen(pen));
    }
    return NoError;
}

GSErrCode GetPen(Pen& pen, Int16 index)
{
    HostPen read;
    const GSErrCode result = ReadHostPen(index, read);
    if (result == NoError)
        pen = read;
    return result;
}

void ReleaseTextureLocation(API_Attribute& attribute)
{
    // Deleting a null pointer does nothing, and clearing the pointer afterwards makes a second
    // release of the same record harmless.
    delete attribute.material.texture.fileLocation;
    attribute.material.texture.fileLocation = nullptr;
}

// ---- The project's attributes as records ----

namespace {

using IconProps = GS::Array<AttributeIconProp>;

// The overloads on the definition type let WithDefinition pick, at compile time, either the plain
// or the extended definition read together with its matching disposal.
GSErrCode ReadDefinition(const API_Attr_Head& head, API_AttributeDef& defs)
{
    return ACAPI_Attribute_GetDef(head.typeID, head.index, &defs);
}

GSErrCode ReadDefinition(const API_Attr_Head& head, API_AttributeDefExt& defs)
{
    return ACAPI_Attribute_GetDefExt(head.typeID, head.index, &defs);
}

void Dispose(API_AttributeDef& defs)
{
    ACAPI_DisposeAttrDefsHdls(&defs);
}

void Dispose(API_AttributeDefExt& defs)
{
    ACAPI_DisposeAttrDefsHdlsExt(&defs);
}

// The record of a type with a definition: full when the definition reads, else head-only. The
// definition's handles are released either way; the answer is the definition read's.
template <typename Defs, typename Record, typename HostRecord>
GSErrCode WithDefinition(const API_Attr_Head& head, const HostRecord& hostRecord, const IconProps* iconProps,
                         std::optional<Record>& record)
{
    // The definition is value-initialised so its handles start empty; Dispose then runs on every
    // path, whether the read filled them or not.
    Defs defs{};
    const GSErrCode result = ReadDefinition(head, defs);
    if (result == NoError)
        record.emplace(hostRecord, defs, iconProps);
    else
        record.emplace(hostRecord);
    Dispose(defs);
    return result;
}

// Builds the record of a host record that was just read; what each type reads beyond the host
// record differs. Answers 0, or the error of a definition that could not be read.
GSErrCode Build(const API_Attribute& attribute, const IconProps*, std::optional<Layer>& record)
{
    record.emplace(attribute.layer);
    return NoError;
}

GSErrCode Build(const API_Attribute& attribute, const IconProps* iconProps, std::optional<Linetype>& record)
{
    // Line types read the plain definition; composites and profiles, below, read the extended one.
    return WithDefinition<API_AttributeDef>(attribute.header, attribute.linetype, iconProps, record);
}

GSErrCode Build(const API_Attribute& attribute, const IconProps* iconProps, std::optional<Filltype>& record)
{
    // Fill types and both kinds of material are built from the host record alone, so their answer
    // is always 0.
    record.emplace(attribute.filltype, iconProps);
    return NoError;
}

GSErrCode Build(const API_Attribute& attribute, const IconProps* iconProps, std::optional<Composite>& record)
{
    return WithDefinition<API_AttributeDefExt>(attribute.header, attribute.compWall, iconProps, record);
}

GSErrCode Build(const API_Attribute& attribute, const IconProps* iconProps, std::optional<Material>& record)
{
    record.emplace(attribute.material, iconProps);
    return NoError;
}

GSErrCode Build(const API_Attribute& attribute, const IconProps* iconProps, std::optional<BuildingMaterial>& record)
{
    record.emplace(attribute.buildingMaterial, iconProps);
    return NoError;
}

GSErrCode Build(const API_Attribute& attribute, const IconProps* iconProps, std::optional<Profile>& record)
{
    return WithDefinition<API_AttributeDefExt>(attribute.header, attribute.profile, iconProps, record);
}

template <typename Record>
GSErrCode GetByGuid(API_AttrTypeID type, const API_Guid& guid, Record& output, const IconProps* iconProps)
{
    // Only the type and GUID are set, so the read is keyed by them rather than by an index.
    API_Attribute attribute;
    attribute.header.typeID = type;
    attribute.header.guid = guid;
    const GSErrCode read = ACAPI_Attribute_Get(&attribute);
    // The texture location is released straight after the read, whether it succeeded or not. The
    // Material record below is therefore built from a record whose location is already null.
    if constexpr (std::is_same_v<Record, Material>)
        ReleaseTextureLocation(attribute);
    if (read != NoError)
        return read;
    std::optional<Record> record;
    const GSErrCode result = Build(attribute, iconProps, record);
    // Every Build overload emplaces the optional, so dereferencing it is always defined. The
    // output is assigned even when a definition read failed, which gives a head-only record
    // together with that error.
    output = std::move(*record);
    return result;
}

template <typename Record>
GSErrCode GetAll(API_AttrTypeID type, GS::Array<Record>& output, const IconProps* iconProps)
{
    GS::Array<API_Attribute> attributes;
    const GSErrCode listed = GetAttributes(type, attributes);
    // On a failed list the output is left untouched and only the list's error is answered.
    if (listed != NoError) {
        // Whatever the host handed out with a partial list goes back.
        if constexpr (std::is_same_v<Record, Material>)
            for (API_Attribute& attribute : attributes)
                ReleaseTextureLocation(attribute);
        return listed;
    }
    // The output is cleared only after the list has been read, so a failure keeps the caller's
    // earlier records.
    output.Clear();
    for (API_Attribute& attribute : attributes) {
        std::optional<Record> record;
        Build(attribute, iconProps, record);  // a definition that does not read gives a head-only record
        output.Push(std::move(*record));
        // Here each location is released after its record has been built, which differs from the
        // order in the by-GUID read.
        if constexpr (std::is_same_v<Record, Material>)
            ReleaseTextureLocation(attribute);
    }
    return NoError;
}

#if HOST_HAS_ATTRIBUTE_FOLDERS
// A type's root folder is requested with the null GUID.
API_AttributeFolder RootFolder(API_AttrTypeID type)
{
    API_AttributeFolder root;
    root.typeID = type;
    root.guid = APINULLGuid;
    return root;
}

// One folder and then, depth first, its sub-folders; the first error stops the whole walk.
template <typename Folder>
GSErrCode Walk(const API_AttributeFolder& folder, GS::Array<Folder>& folders)
{
    API_AttributeFolderContent content;
    // A folder whose content cannot be read ends the whole walk there; folders pushed before it
    // stay in the output.
    if (const GSErrCode result = ACAPI_Attribute_GetFolderContent(folder, content); result != NoError)
        return result;
    // Each folder is pushed before its sub-folders, which gives a pre-order: for a root with
    // sub-folders A (holding A1) and B, the output is root, A, A1, B.
    if constexpr (std::is_same_v<Folder, AttributeFolderWithContent>)
        folders.Push(AttributeFolderWithContent(folder, content));
    else
        folders.Push(AttributeFolder(folder));
    // The recursion goes as deep as the folder tree does.
    for (const API_AttributeFolder& subFolder : content.subFolders)
        if (const GSErrCode result = Walk(subFolder, folders); result != NoError)
            return result;
    return NoError;
}

template <typename Folder>
GSErrCode WalkFromRoot(API_AttrTypeID type, GS::Array<Folder>& folders)
{
    // The output is cleared here, so the recursive Walk only ever appends.
    folders.Clear();
    return Walk(RootFolder(type), folders);
}
#endif

// The list and, where `withFolders`, the type's folder tree.
template <typename Record>
GSErrCode GetAllWithFolders(API_AttrTypeID type, [[maybe_unused]] bool withFolders,
                            AttributeData<GS::Array<Record>>& data, const IconProps* iconProps)
{
    // The icon properties are stored before the list is read, so they are kept even when the list
    // read fails.
    if (iconProps != nullptr)
        data.iconProps = *iconProps;
    if (const GSErrCode result = GetAll(type, data.items, iconProps); result != NoError)
        return result;
#if HOST_HAS_ATTRIBUTE_FOLDERS
    // Folders are read after the items, so a failed walk answers its error with the items already
    // filled in.
    if (withFolders)
        return WalkFromRoot(type, data.folders);
#endif
    return NoError;
}

}  // namespace

GSErrCode GetLayer(const API_Guid& guid, Layer& layer)
{
    return GetByGuid(API_LayerID, guid, layer, nullptr);
}

GSErrCode GetLinetype(const API_Guid& guid, Linetype& linetype, const GS::Array<AttributeIconProp>* iconProps)
{
    return GetByGuid(API_LinetypeID, guid, linetype, iconProps);
}

GSErrCode GetFilltype(const API_Guid& guid, Filltype& filltype, const GS::Array<AttributeIconProp>* iconProps)
{
    return GetByGuid(API_FilltypeID, guid, filltype, iconProps);
}

GSErrCode GetComposite(const API_Guid& guid, Composite& composite, const GS::Array<AttributeIconProp>* iconProps)
{
    return GetByGuid(API_CompWallID, guid, composite, iconProps);
}

GSErrCode GetMaterial(const API_Guid& guid, Material& material, const GS::Array<AttributeIconProp>* iconProps)
{
    return GetByGuid(API_MaterialID, guid, material, iconProps);
}

GSErrCode GetBuildingMaterial(const API_Guid& guid, BuildingMaterial& buildingMaterial,
                              const GS::Array<AttributeIconProp>* iconProps)
{
    return GetByGuid(API_BuildingMaterialID, guid, buildingMaterial, iconProps);
}

GSErrCode GetProfile(const API_Guid& guid, Profile& profile, const GS::Array<AttributeIconProp>* iconProps)
{
    return GetByGuid(API_ProfileID, guid, profile, iconProps);
}

GSErrCode GetLayers(GS::Array<Layer>& layers)
{
    return GetAll(API_LayerID, layers, nullptr);
}

GSErrCode GetLinetypes(GS::Array<Linetype>& linetypes, const GS::Array<AttributeIconProp>* iconProps)
{
    return GetAll(API_LinetypeID, linetypes, iconProps);
}

GSErrCode GetFilltypes(GS::Array<Filltype>& filltypes, const GS::Array<AttributeIconProp>* iconProps)
{
    return GetAll(API_FilltypeID, filltypes, iconProps);
}

GSErrCode GetComposites(GS::Array<Composite>& composites, const GS::Array<AttributeIconProp>* iconProps)
{
    return GetAll(API_CompWallID, composites, iconProps);
}

GSErrCode GetMaterials(GS::Array<Material>& materials, const GS::Array<AttributeIconProp>* iconProps)
{
    return GetAll(API_MaterialID, materials, iconProps);
}

GSErrCode GetBuildingMaterials(GS::Array<BuildingMaterial>& buildingMaterials,
                               const GS::Array<AttributeIconProp>* iconProps)
{
    return GetAll(API_BuildingMaterialID, buildingMaterials, iconProps);
}

GSErrCode GetProfiles(GS::Array<Profile>& profiles, const GS::Array<AttributeIconProp>* iconProps)
{
    return GetAll(API_ProfileID, profiles, iconProps);
}

GSErrCode GetLayersWithFolders(AttributeData<GS::Array<Layer>>& data)
{
    return GetAllWithFolders(API_LayerID, HOST_HAS_ATTRIBUTE_FOLDERS, data, nullptr);
}

GSErrCode GetLinetypesWithFolders(AttributeData<GS::Array<Linetype>>& data,
                                  const GS::Array<AttributeIconProp>* iconProps)
{
    // Line types and fill types use their own switch. On a host that has attribute folders but not
    // this switch, they come without a folder tree.
    return GetAllWithFolders(API_LinetypeID, HOST_HAS_LINETYPE_AND_FILL_FOLDERS, data, iconProps);
}

GSErrCode GetFilltypesWithFolders(AttributeData<GS::Array<Filltype>>& data,
                                  const GS::Array<AttributeIconProp>* iconProps)
{
    return GetAllWithFolders(API_FilltypeID, HOST_HAS_LINETYPE_AND_FILL_FOLDERS, data, iconProps);
}

GSErrCode GetCompositesWithFolders(AttributeData<GS::Array<Composite>>& data,
                                   const GS::Array<AttributeIconProp>* iconProps)
{
    return GetAllWithFolders(API_CompWallID, HOST_HAS_ATTRIBUTE_FOLDERS, data, iconProps);
}

GSErrCode GetMaterialsWithFolders(AttributeData<GS::Array<Material>>& data,
                                  const GS::Array<AttributeIconProp>* iconProps)
{
    return GetAllWithFolders(API_MaterialID, HOST_HAS_ATTRIBUTE_FOLDERS, data, iconProps);
}

GSErrCode GetBuildingMaterialsWithFolders(AttributeData<GS::Array<BuildingMaterial>>& data,
                                          const GS::Array<AttributeIconProp>* iconProps)
{
    return GetAllWithFolders(API_BuildingMaterialID, HOST_HAS_ATTRIBUTE_FOLDERS, data, iconProps);
}

GSErrCode GetProfilesWithFolders(AttributeData<GS::Array<Profile>>& data, const GS::Array<AttributeIconProp>* iconProps)
{
    return GetAllWithFolders(API_ProfileID, HOST_HAS_ATTRIBUTE_FOLDERS, data, iconProps);
}

#if HOST_HAS_ATTRIBUTE_FOLDERS
// Both forms share WalkFromRoot; the element type of the output decides whether each entry also
// carries the folder's content.
GSErrCode GetAttributeFolders(API_AttrTypeID type, GS::Array<AttributeFolder>& folders)
{
    return WalkFromRoot(type, folders);
}

GSErrCode GetAttributeFoldersWithContent(API_AttrTypeID type, GS::Array<AttributeFolderWithContent>& folders)
{
    return WalkFromRoot(type, folders);
}
#endif

}  // namespace ulbar::Attribute
