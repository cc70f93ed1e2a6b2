#pragma once
// Host environment services under one name in every host version.
#include "ACAPI.hpp"

namespace ulbar::Environment {

// On success the host has written the folder into location; on failure location is as the host
// left it.
GSErrCode GetSpecialFolder(API_SpecFolderID* specFolderID, IO::Location* location);

// Switches the toolbox to the tool of `typeID` (its generic variation).
GSErrCode SetToolBoxMode(API_ElemTypeID typeID);

}  // namespace ulbar::Environment
