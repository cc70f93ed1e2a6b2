#pragma once
// An icon request as the attribute queries and records take it: one property whose slots ask for
// square icons of the given sides, in order; the slots not named stay 0 by 0 (no icon).
#include <initializer_list>

#include "GS/Array.hpp"
#include "attributes/AttributeIconSize.hpp"

namespace testsupport {

inline GS::Array<ulbar::Attribute::AttributeIconProp> IconRequest(std::initializer_list<short> sides)
{
    ulbar::Attribute::AttributeIconProp prop{};
    int slot = 0;
    for (const short side : sides)
        prop.sizes[slot++] = ulbar::Attribute::AttributeIconSize(side, side);
    GS::Array<ulbar::Attribute::AttributeIconProp> props;
    props.Push(prop);
    return props;
}

}  // namespace testsupport
