#pragma once
// The host's registry of file types. A type is a number; an unknown type is negative.
#include "GS/Types.hpp"

namespace FTM {

using TypeID = Int32;

class FileTypeManager {
public:
    // The type of a MIME type ("image/png"); the second argument narrows by extension when given.
    // -1 when the host knows none.
    static TypeID SearchForMime(const char* mimeType, const char* extension);
};

}  // namespace FTM
