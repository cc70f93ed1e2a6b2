#include "attributes/Pen.hpp"

#include <cstring>

#include "generic/Element.hpp"

namespace ulbar::Attribute {

Pen::Pen() : index(0), modificationStamp(0), color{0.0, 0.0, 0.0}, width(0.0), description{} {}

Pen::Pen(const HostPen& pen) : Pen()
{
    *this = pen;
}

Pen& Pen::operator=(const HostPen& pen)
{
#if HOST_HAS_PEN_ATTRIBUTE_TYPE
    index = static_cast<Int16>(GetAttributeIndex(pen.head.index));
    modificationStamp = pen.head.modiTime;
#else
    index = pen.index;
    modificationStamp = pen.modiTime;
#endif
    color = pen.rgb;
    width = pen.width;
    // The host's text up to its NUL, never beyond the field; the rest stays zero.
    std::memset(description, 0, sizeof description);
    const std::size_t length = strnlen(pen.description, sizeof pen.description - 1);
    std::memcpy(description, pen.description, length);
    return *this;
}

}  // namespace ulbar::Attribute
