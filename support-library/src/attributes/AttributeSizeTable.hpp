#pragma once
// The names of the icon sizes. Each source file that includes this header holds its own copy of the
// table, built by that file's static initialiser when the bundle loads and destroyed at exit.
#include <string>
#include <unordered_map>

#include "attributes/AttributeIconSize.hpp"

namespace ulbar::Attribute {

[[maybe_unused]] static std::unordered_map<std::string, AttributeSize> AttributeSizeTable = {
    {"small", small}, {"normal", normal}, {"large", large}};

}  // namespace ulbar::Attribute
