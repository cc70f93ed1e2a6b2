#pragma once
// One layer of the project.
#include "attributes/AttributeItemHead.hpp"

namespace ulbar::Attribute {

class Layer : public AttributeHead {
public:
    explicit Layer(const API_LayerType& layer);

    bool visible;    // the header's hidden flag is clear
    bool locked;     // the header's locked flag
    bool wireframe;  // the header's force-to-wireframe flag
    Int32 intersectionGroup;
};

}  // namespace ulbar::Attribute
