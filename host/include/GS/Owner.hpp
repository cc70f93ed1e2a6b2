#pragma once
// The host's sole owner of an object it made: deletes it when the owner goes.
#include <memory>

namespace GS {

template <typename Type>
using Owner = std::unique_ptr<Type>;

}  // namespace GS
