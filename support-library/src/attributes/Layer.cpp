/*
 * Copies a layer record's header, its hidden, locked and force-to-wire flags as booleans, and its
 * intersection group.
 */
#include "attributes/Layer.hpp"

namespace ulbar::Attribute {

Layer::Layer(const API_LayerType& layer)
    : AttributeHead(layer.head),
      visible((layer.head.flags & APILay_Hidden) == 0),
      locked((layer.head.flags & APILay_Locked) != 0),
      wireframe((layer.head.flags & APILay_ForceToWire) != 0),
      intersectionGroup(layer.intersectionGroup)
{
}

}  // namespace ulbar::Attribute
