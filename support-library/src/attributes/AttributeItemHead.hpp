#pragma once
// The heads every attribute record of the library starts with: index and name for an attribute that
// another record refers to, and the whole header for an attribute read in its own right.
#include "ACAPI.hpp"
#include "GS/UniString.hpp"

namespace ulbar::Attribute {

class AttributeItemHead {
public:
    // Index 0, no name.
    AttributeItemHead();
    // That index, no name; nothing is read.
    explicit AttributeItemHead(const API_AttributeIndex& attributeIndex);
    // Reads the attribute; when it cannot be read the name stays empty.
    AttributeItemHead(API_AttrTypeID type, const API_AttributeIndex& attributeIndex);
    explicit AttributeItemHead(const API_Attr_Head& head);

    // Index and name from the header, then the name rules of CheckSpecial.
    void SetHead(const API_Attr_Head& head);
    // The first layer is called "ArchiCAD"; a Unicode name the header points to wins over everything.
    void CheckSpecial(const API_Attr_Head& head);

    API_AttributeIndex index;
    GS::UniString name;
};

class AttributeHead : public AttributeItemHead {
public:
    explicit AttributeHead(const API_Attr_Head& head);
    // Only the GUID; nothing is read.
    explicit AttributeHead(const API_Guid& attributeGuid);

    API_AttrTypeID typeID;
    Int16 flags;  // the header's flags, low 16 bits
    API_Guid guid;
    UInt64 modificationStamp;
};

}  // namespace ulbar::Attribute
