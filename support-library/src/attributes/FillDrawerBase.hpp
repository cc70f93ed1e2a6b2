#pragma once
// What the icon renderer needs to paint a fill: whether it was read, its index, its kind and its
// 8-byte bit pattern.
#include "ACAPI.hpp"

namespace ulbar::Attribute {

class FillDrawerBase {
public:
    // Not read: index 0, kind 2, pattern all zero.
    FillDrawerBase();
    explicit FillDrawerBase(const API_FilltypeType& filltype);
    // Reads the fill; a fill that cannot be read leaves the record not valid with this index.
    explicit FillDrawerBase(const API_AttributeIndex& index);

    // Reads the fill attribute `index`; on an error the record stays as it was and the host's error
    // comes back unchanged.
    GSErrCode SetFill(const API_AttributeIndex& index);
    void SetFill(const API_FilltypeType& filltype);
    // Copies the eight bytes into the pattern; answers the number of bytes copied.
    int CopyPattern(const UInt8 (&pattern)[8]);

    bool valid;
    API_AttributeIndex fillIndex;
    Int32 fillKind;  // 4 linear gradient, 5 radial gradient, otherwise the bit pattern
    UInt8 bitPattern[8];
};

}  // namespace ulbar::Attribute
