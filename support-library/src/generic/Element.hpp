#pragma once
// Element helpers: attribute indexes.
#include "ACAPI.hpp"

namespace ulbar {

// The build's attribute index holding `number`, and the number an index holds.
API_AttributeIndex CreateAttributeIndex(int number);
int GetAttributeIndex(const API_AttributeIndex& index);

}  // namespace ulbar
