#pragma once
// Host environment services under one name in every host version: special folders, the toolbox,
// the 3D window, rendering, structure display, the host application and the platform's
// preferences. Each hands its arguments to the host and answers the host's error code unchanged.
#include "ACAPI.hpp"

namespace ulbar::Environment {

// On success the host has written the folder into location; on failure location is as the host
// left it.
GSErrCode GetSpecialFolder(API_SpecFolderID* specFolderID, IO::Location* location);

GSErrCode GetToolBoxMode(API_ToolBoxItem& toolBoxItem);
GSErrCode SetToolBoxMode(API_ToolBoxItem& toolBoxItem);
// Switches the toolbox to the tool of the type (its generic variation).
GSErrCode SetToolBoxMode(API_ElemTypeID typeID);

GSErrCode Get3DWindowSets(API_3DWindowInfo* windowInfo);
GSErrCode Change3DWindowSets(API_3DWindowInfo* windowInfo);
GSErrCode Get3DStyle(API_3DStyle* style);
GSErrCode Change3DStyle(API_3DStyle* style);
GSErrCode Get3DProjectionSets(API_3DProjectionInfo* projectionInfo);
GSErrCode Change3DProjectionSets(API_3DProjectionInfo* projectionInfo);
GSErrCode GetRenderingSets(void* rendSets, API_RendSetTypeID type, const GS::UniString* sceneName);
GSErrCode ChangeRenderingSets(void* rendSets, API_RendSetTypeID type);
GSErrCode GetStructureDisplay(API_UIStructureDisplay* structureDisplay);
GSErrCode ChangeStructureDisplay(API_UIStructureDisplay* structureDisplay);
GSErrCode GetServerApplicationInfo(API_ServerApplicationInfo& serverInfo);
GSErrCode GetPreferencesPlatform(Int32* version, Int32* nByte, void* data, UInt16* platformSign);

}  // namespace ulbar::Environment
