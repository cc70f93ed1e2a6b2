#include "generic/Element.hpp"

namespace ulbar {

API_AttributeIndex CreateAttributeIndex(int number)
{
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    return API_AttributeIndex(number);
#else
    return number;
#endif
}

int GetAttributeIndex(const API_AttributeIndex& index)
{
#if HOST_HAS_ATTRIBUTE_INDEX_CLASS
    return index.ToInt32();
#else
    return index;
#endif
}

}  // namespace ulbar
