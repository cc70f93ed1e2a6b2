/*
 * Holds one icon size with its rendered image, and reads the size from JSON. The JSON constructor
 * starts from the 0-by-0 default and then calls Deserialize. Deserialize stops at the first field
 * it cannot read. Comparisons look only at the two sides, never at the image.
 */
#include "attributes/AttributeIconSize.hpp"

#include "ACAPI.hpp"
#include "utils/RapidJsonParsers.hpp"

namespace ulbar::Attribute {

AttributeIconSize::AttributeIconSize() : width(0), height(0) {}

AttributeIconSize::AttributeIconSize(short newWidth, short newHeight) : width(newWidth), height(newHeight) {}

AttributeIconSize::AttributeIconSize(const JsonValue& value) : AttributeIconSize()
{
    // What a failed read leaves is kept; the failure has been reported.
    static_cast<void>(Deserialize(value));
}

bool AttributeIconSize::Deserialize(const JsonValue& value)
{
    // Failures go to the report window without an alert.
    if (!value.IsObject()) {
        ACAPI_WriteReport("Error: AttributeIconSize must be object", false);
        return false;
    }
    // Width is read before height, so a failing "height" returns false with width already changed.
    // For example {"width": 32} leaves 32 by 0.
    if (!RapidJsonParsers::ReadShortFromJsonObj(value, "width", width)) {
        ACAPI_WriteReport("Failed to read: \"width\" in AttributeIconSize", false);
        return false;
    }
    if (!RapidJsonParsers::ReadShortFromJsonObj(value, "height", height)) {
        ACAPI_WriteReport("Failed to read: \"height\" in AttributeIconSize", false);
        return false;
    }
    return true;
}

bool AttributeIconSize::IsValidSize() const
{
    // A side of 0, such as a failed read leaves, makes the size invalid, and so does a negative
    // side.
    return width >= 1 && height >= 1;
}

bool AttributeIconSize::ImageIsEmpty() const
{
    return image.IsEmpty();
}

bool AttributeIconSize::operator==(const AttributeIconSize& other) const
{
    return width == other.width && height == other.height;
}

bool AttributeIconSize::operator!=(const AttributeIconSize& other) const
{
    return !(*this == other);
}

bool AttributeIconSize::operator<(const AttributeIconSize& other) const
{
    // Width decides first: 16×32 sorts before 32×16. Two sizes equal under these operators may
    // still hold different images.
    return width < other.width || (width == other.width && height < other.height);
}

}  // namespace ulbar::Attribute
