#include "Importer.hpp"

namespace Porix {

void Import()
{
}

}  // namespace Porix
