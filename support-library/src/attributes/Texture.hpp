#pragma once
// The texture part of a surface as the library keeps it: status, sizes, rotation and name, without
// the picture's location.
#include "ACAPI.hpp"
#include "GS/UniString.hpp"

namespace ulbar::Attribute {

class Texture {
public:
    explicit Texture(const API_Texture& texture);

    Int16 status;
    UInt8 extraFlag;  // the host's state bits that follow the status, unchanged
    double xSize;
    double ySize;
    double rotation;
    GS::UniString name;
};

}  // namespace ulbar::Attribute
