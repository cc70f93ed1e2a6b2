/*
 * Builds a composite record from the host's composite and, when given, its definition handles. The
 * record-only constructor fills the header, flag bits, skin count and total thickness. The fuller
 * constructor delegates to it, then turns each held skin into a CompositeLayer and each held line
 * into a CompositeLine. It also sums the thickness of kind 1 skins and renders icons if properties
 * are given. GenerateIcons does nothing for a record built without definitions.
 */
#include "attributes/Composite.hpp"

#include <algorithm>

#include "BM/Memory.hpp"
#include "attributes/AttributeSizeTable.hpp"
#include "utils/AttributeIconUtils.hpp"

namespace ulbar::Attribute {

namespace {

// How many records a host handle holds; 0 for a missing handle.
template <typename Item>
GSSize HeldItems(Item** handle)
{
    if (handle == nullptr || *handle == nullptr)
        return 0;
    // The handle's byte size is divided by the record size; integer division drops a partial
    // trailing record.
    return BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / static_cast<GSSize>(sizeof(Item));
}

}  // namespace

Composite::Composite(const API_CompWallType& composite)
    : AttributeHead(composite.head),
      hasDefinitions(false),
      flagBits{(composite.head.flags & 0x01) != 0, (composite.head.flags & 0x02) != 0,
               (composite.head.flags & 0x04) != 0, (composite.head.flags & 0x08) != 0},
      skinCount(composite.skinCount),
      totalThickness(composite.totalThickness),
      kindOneThickness(0.0)
{
}

Composite::Composite(const API_CompWallType& composite, const API_AttributeDefExt& defs,
                     const GS::Array<AttributeIconProp>* iconProperties)
    : Composite(composite)
{
    hasDefinitions = true;
    // A record may claim more skins and lines than its handles hold: only those held are read.
    const GSSize skins = std::min<GSSize>(skinCount, HeldItems(defs.compositeSkins));
    for (GSSize i = 0; i < skins; ++i) {
        layers.Push(CompositeLayer((*defs.compositeSkins)[i]));
        // The kind is decided by CompositeLayer's constructor from the skin's flag word, so the
        // sum reads the pushed copy.
        if (layers[layers.GetSize() - 1].kind == 1)
            kindOneThickness += layers[layers.GetSize() - 1].thickness;
    }
    // The number of lines read is capped at skinCount + 1 and by what the handle holds: 3 skins
    // read at most 4 lines.
    const GSSize contourLines = std::min<GSSize>(skinCount + 1, HeldItems(defs.compositeLines));
    for (GSSize i = 0; i < contourLines; ++i)
        lines.Push(CompositeLine((*defs.compositeLines)[i]));
    if (iconProperties != nullptr)
        GenerateIcons(*iconProperties);
}

void Composite::GenerateIcons(const GS::Array<AttributeIconProp>& properties)
{
    // New icons replace all earlier ones; without definitions iconProps is left as it was.
    if (hasDefinitions)
        iconProps = AttributeIconUtils::GeneratePatterns(properties, *this);
}

void Composite::ClearIcons()
{
    iconProps.Clear();
}

}  // namespace ulbar::Attribute
