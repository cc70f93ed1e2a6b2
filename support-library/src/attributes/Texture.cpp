#include "attributes/Texture.hpp"

#include <iterator>
#include <string>

namespace ulbar::Attribute {

namespace {

// The host's 16-bit name up to its NUL, never past the field.
GS::UniString NameOf(const API_Texture& texture)
{
    std::u16string units;
    for (std::size_t at = 0; at < std::size(texture.name) && texture.name[at] != 0; ++at)
        units.push_back(static_cast<char16_t>(texture.name[at]));
    return GS::UniString(std::move(units));
}

}  // namespace

Texture::Texture(const API_Texture& texture)
    : status(texture.status),
      extraFlag(texture.statusFlags),
      xSize(texture.xSize),
      ySize(texture.ySize),
      rotation(texture.rotation),
      name(NameOf(texture))
{
}

}  // namespace ulbar::Attribute
