#pragma once
// A surface that another record refers to by index: its index, name and surface colour.
#include "ACAPI.hpp"
#include "attributes/AttributeItemHead.hpp"

namespace ulbar::Attribute {

class MaterialItem : public AttributeItemHead {
public:
    // Reads the surface; one that cannot be read keeps the index, no name and black.
    explicit MaterialItem(const API_AttributeIndex& attributeIndex);

    API_RGBColor color;
};

}  // namespace ulbar::Attribute
