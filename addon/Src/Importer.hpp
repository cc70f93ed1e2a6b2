#pragma once
// The catalogue import.

namespace Porix {

// Imports the maker's catalogue into the open project; reports its own failures.
void Import();

}  // namespace Porix
