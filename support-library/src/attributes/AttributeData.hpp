#pragma once
// All attributes of one type as records, with the icon sizes asked for and, on hosts with
// attribute folders, the type's folder tree.
#include "GS/Array.hpp"
#include "attributes/AttributeFolder.hpp"
#include "attributes/AttributeIconSize.hpp"

namespace ulbar::Attribute {

template <typename Items>
struct AttributeData {
    Items items;
#if HOST_HAS_ATTRIBUTE_FOLDERS
    GS::Array<AttributeFolderWithContent> folders;  // in walk order
#endif
    GS::Array<AttributeIconProp> iconProps;
};

}  // namespace ulbar::Attribute
