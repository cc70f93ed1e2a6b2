#pragma once
// The records of the project's attribute folders (hosts with attribute folders only).
#include "ACAPI.hpp"

#if HOST_HAS_ATTRIBUTE_FOLDERS

#include "GS/Array.hpp"
#include "GS/Guid.hpp"
#include "GS/UniString.hpp"

namespace ulbar::Attribute {

class AttributeFolder {
public:
    explicit AttributeFolder(const API_AttributeFolder& folder);

    API_AttrTypeID typeID;
    GS::Array<GS::UniString> path;  // from the top level down; empty for the root folder
    API_Guid guid;                  // all zero for the root folder
};

class AttributeFolderContent {
public:
    explicit AttributeFolderContent(const API_AttributeFolderContent& content);

    GS::Array<GS::Guid> subFolderGuids;  // the direct sub-folders, in the host's order
    GS::Array<GS::Guid> attributeGuids;  // the attributes filed directly here, in the host's order
};

class AttributeFolderWithContent : public AttributeFolder {
public:
    AttributeFolderWithContent(const AttributeFolder& folder, const AttributeFolderContent& folderContent);
    AttributeFolderWithContent(const API_AttributeFolder& folder, const API_AttributeFolderContent& folderContent);

    AttributeFolderContent content;
};

}  // namespace ulbar::Attribute

#endif
