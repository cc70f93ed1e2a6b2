/*
 * Converts the host's attribute-folder records into the library's own. A folder keeps its type,
 * path and host GUID. Its content turns the host GUIDs of sub-folders and filed attributes into
 * GS::Guid lists in the same order. AttributeFolderWithContent joins the two, either from parts
 * already converted or straight from the host's records.
 */
#include "attributes/AttributeFolder.hpp"

#if HOST_HAS_ATTRIBUTE_FOLDERS

namespace ulbar::Attribute {

namespace {

// Converts each host GUID with APIGuid2GSGuid and keeps the order; an empty list gives an empty
// list.
GS::Array<GS::Guid> GuidsOf(const GS::Array<API_Guid>& guids)
{
    GS::Array<GS::Guid> result;
    for (const API_Guid& guid : guids)
        result.Push(APIGuid2GSGuid(guid));
    return result;
}

// Only the sub-folders' GUIDs are kept; their paths and types are dropped here.
GS::Array<GS::Guid> SubFolderGuidsOf(const GS::Array<API_AttributeFolder>& folders)
{
    GS::Array<GS::Guid> result;
    for (const API_AttributeFolder& folder : folders)
        result.Push(APIGuid2GSGuid(folder.guid));
    return result;
}

}  // namespace

AttributeFolder::AttributeFolder(const API_AttributeFolder& folder)
    : typeID(folder.typeID), path(folder.path), guid(folder.guid)
{
}

AttributeFolderContent::AttributeFolderContent(const API_AttributeFolderContent& content)
    : subFolderGuids(SubFolderGuidsOf(content.subFolders)), attributeGuids(GuidsOf(content.attributeIds))
{
}

AttributeFolderWithContent::AttributeFolderWithContent(const AttributeFolder& folder,
                                                       const AttributeFolderContent& folderContent)
    : AttributeFolder(folder), content(folderContent)
{
}

// Converts both host records itself, so a caller holding only host records does not have to build
// the parts first.
AttributeFolderWithContent::AttributeFolderWithContent(const API_AttributeFolder& folder,
                                                       const API_AttributeFolderContent& folderContent)
    : AttributeFolder(folder), content(folderContent)
{
}

}  // namespace ulbar::Attribute

#endif
