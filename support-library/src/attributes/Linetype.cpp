/*
 * Copies a line type record. The second constructor also copies its dash or symbol items from the
 * host's definition handles. That constructor delegates to the first and then sets hasDefinitions,
 * which GenerateIcons requires, so a Linetype built from the record alone never renders icons.
 */
#include "attributes/Linetype.hpp"

#include <algorithm>

#include "BM/Memory.hpp"
#include "attributes/AttributeSizeTable.hpp"
#include "utils/AttributeIconUtils.hpp"

namespace ulbar::Attribute {

namespace {

constexpr GSFlags ScaleWithPlanFlag = 0x0002;

// Appends the first `count` items of a host handle, but never more than the handle holds: a record
// may claim more items than its definition carries.
template <typename Item>
void AppendItems(GS::Array<Item>& items, Item** handle, Int32 count)
{
    if (handle == nullptr || *handle == nullptr || count <= 0)
        return;
    // The handle's byte size divided by the item size gives the number of items it holds. A record
    // claiming 10 items over a handle that holds 6 pushes only 6.
    const GSSize held = BMGetHandleSize(reinterpret_cast<GSConstHandle>(handle)) / static_cast<GSSize>(sizeof(Item));
    const GSSize take = std::min(static_cast<GSSize>(count), held);
    for (GSSize i = 0; i < take; ++i)
        items.Push((*handle)[i]);
}

}  // namespace

Linetype::Linetype(const API_LinetypeType& linetype)
    : AttributeHead(linetype.head),
      hasDefinitions(false),
      type(linetype.kind),
      scaleWithPlan((linetype.head.flags & ScaleWithPlanFlag) != 0),
      defineScale(linetype.defineScale),
      period(linetype.period),
      height(linetype.height),
      itemCount(linetype.itemCount)
{
}

Linetype::Linetype(const API_LinetypeType& linetype, const API_AttributeDef& defs,
                   const GS::Array<AttributeIconProp>* iconProperties)
    : Linetype(linetype)
{
    hasDefinitions = true;
    // Type 1 reads dash items and type 2 reads line items; any other type, solid included, keeps
    // both arrays empty.
    if (type == 1)
        AppendItems(dashItems, defs.lineTypeDashItems, itemCount);
    else if (type == 2)
        AppendItems(lineItems, defs.lineTypeLineItems, itemCount);
    if (iconProperties != nullptr)
        GenerateIcons(*iconProperties);
}

void Linetype::GenerateIcons(const GS::Array<AttributeIconProp>& properties)
{
    if (hasDefinitions)
        iconProps = AttributeIconUtils::GenerateLine(properties, *this);
}

void Linetype::ClearIcons()
{
    iconProps.Clear();
}

}  // namespace ulbar::Attribute
