#pragma once
// An icon request and its answer: the sizes a caller wants and, once rendered, their images.
#include <rapidjson/document.h>

#include "GS/Types.hpp"
#include "GS/UniString.hpp"

namespace ulbar::Attribute {

// One icon size and the image rendered for it.
class AttributeIconSize {
public:
    using JsonValue =
        rapidjson::GenericValue<rapidjson::UTF8<char>, rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>>;

    AttributeIconSize();
    AttributeIconSize(short newWidth, short newHeight);
    // Reads the size from a JSON object; what cannot be read stays 0 (the failure is reported).
    explicit AttributeIconSize(const JsonValue& value);

    // Reads "width" and "height" (integers, low 16 bits kept); reports the first failure to the
    // report window without an alert. The image is left alone.
    bool Deserialize(const JsonValue& value);

    // Both sides at least one pixel.
    bool IsValidSize() const;
    bool ImageIsEmpty() const;

    // Sizes compare by width and height only; the image plays no part.
    bool operator==(const AttributeIconSize& other) const;
    bool operator!=(const AttributeIconSize& other) const;
    // Width first, then height.
    bool operator<(const AttributeIconSize& other) const;

    Int16 width;
    Int16 height;
    GS::UniString image;  // "data:image/png;base64,..." or empty
};

// The three sizes of one icon request. `tag` belongs to the caller and travels with the record.
struct AttributeIconProp {
    UInt32 tag;
    AttributeIconSize sizes[3];
};

enum AttributeSize { small = 0, normal = 1, large = 2 };

}  // namespace ulbar::Attribute
