#pragma once
// The library-part settings dialog: the user edits one library part's settings in the host's object
// settings dialog, and what was confirmed is kept as an ObjectData.
#include <memory>

#include "ACAPI.hpp"
#include "libpart/ObjectData.hpp"

namespace ulbar {

// Makes the library part whose unique identifier is `guid` the object tool's default, switches the
// toolbox to the object tool and opens the object settings dialog on it. Answers what the user
// confirmed. Throws std::exception when the part is not found, its parameters or the tool's defaults
// cannot be read (nothing is changed then); std::logic_error when the dialog ends in an error
// ("The process is interrupted!") or, with `mustKeep`, the user chose another library part ("Please
// use the complex element!"); the tool's defaults and the toolbox then stay changed.
std::shared_ptr<ObjectData> OpenLibpartBrowser(const GS::UniString& guid, bool mustKeep);

}  // namespace ulbar
