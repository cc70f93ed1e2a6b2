/*
 * Hands each environment service to the host and answers the host's error code, choosing at
 * compile time between the grouped functions of newer hosts and the single function-code entry of
 * older ones. The wrappers keep no state of their own, so calls can come in any order the host
 * allows. Only two wrappers add work of their own: the type-only SetToolBoxMode builds a zeroed
 * toolbox record, and the rendering calls carry their enumeration as a pointer-sized value.
 */
#include "generic/Environment.hpp"

#include <cstdint>
#include <cstring>

#include "HostUtils.hpp"

namespace ulbar::Environment {

namespace {

// The function-code call of hosts 23 to 26 with its leading parameters, the rest null.
#if !HOST_HAS_GROUPED_FUNCTIONS
GSErrCode Call(API_EnvironmentID code, void* par1 = nullptr, void* par2 = nullptr, void* par3 = nullptr)
{
    // The host's answer comes back untouched; no wrapper here inspects or translates it.
    return ACAPI_Environment(code, par1, par2, par3);
}

// An identifier whose value the host takes in a parameter place.
void* AsParameter(API_RendSetTypeID type)
{
    // The number is widened to a pointer-sized integer before the cast, so the host reads the
    // value from the pointer itself; nothing is pointed to.
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(type));
}
#endif

}  // namespace

// In both branches the folder identifier and the location go to the host as pointers, unchanged.
GSErrCode GetSpecialFolder(API_SpecFolderID* specFolderID, IO::Location* location)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_ProjectSettings_GetSpecFolder(specFolderID, location);
#else
    return Call(APIEnv_GetSpecFolderID, specFolderID, location);
#endif
}

// The host writes the current tool into the caller's record through its address.
GSErrCode GetToolBoxMode(API_ToolBoxItem& toolBoxItem)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Toolbox_GetToolBoxMode(&toolBoxItem);
#else
    return Call(APIEnv_GetToolBoxModeID, &toolBoxItem);
#endif
}

// The host reads the tool from the record as the caller filled it; nothing is cleared here.
GSErrCode SetToolBoxMode(API_ToolBoxItem& toolBoxItem)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Toolbox_SetToolBoxMode(&toolBoxItem);
#else
    return Call(APIEnv_SetToolBoxModeID, &toolBoxItem);
#endif
}

// Builds a record of its own from the type alone, for callers that have no toolbox record to fill.
GSErrCode SetToolBoxMode(API_ElemTypeID typeID)
{
    API_ToolBoxItem own;
    // Clearing through a void pointer zeroes the whole record, padding included, so every field
    // other than the type reaches the host as zero.
    std::memset(static_cast<void*>(&own), 0, sizeof own);
    ToolboxHelpers::SetTypeId(own, typeID);
    // Resolves to the reference overload, which passes the record's address on to the host.
    return SetToolBoxMode(own);
}

GSErrCode Get3DWindowSets(API_3DWindowInfo* windowInfo)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_View_Get3DWindowSets(windowInfo);
#else
    return Call(APIEnv_Get3DWindowSetsID, windowInfo);
#endif
}

GSErrCode Change3DWindowSets(API_3DWindowInfo* windowInfo)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_View_Change3DWindowSets(windowInfo);
#else
    return Call(APIEnv_Change3DWindowSetsID, windowInfo);
#endif
}

GSErrCode Get3DStyle(API_3DStyle* style)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_View_Get3DStyle(style);
#else
    return Call(APIEnv_Get3DStyleID, style);
#endif
}

GSErrCode Change3DStyle(API_3DStyle* style)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_View_Change3DStyle(style);
#else
    return Call(APIEnv_Change3DStyleID, style);
#endif
}

GSErrCode Get3DProjectionSets(API_3DProjectionInfo* projectionInfo)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_View_Get3DProjectionSets(projectionInfo);
#else
    return Call(APIEnv_Get3DProjectionSetsID, projectionInfo);
#endif
}

GSErrCode Change3DProjectionSets(API_3DProjectionInfo* projectionInfo)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    // The grouped function takes a second argument, passed as null here.
    return ACAPI_View_Change3DProjectionSets(projectionInfo, nullptr);
#else
    return Call(APIEnv_Change3DProjectionSetsID, projectionInfo);
#endif
}

GSErrCode GetRenderingSets(void* rendSets, API_RendSetTypeID type, const GS::UniString* sceneName)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Rendering_GetRenderingSets(rendSets, type, sceneName);
#else
    // The type goes in the second slot and the scene name in the third; const is dropped because
    // the slots are non-const void pointers.
    return Call(APIEnv_GetRenderingSetsID, rendSets, AsParameter(type), const_cast<GS::UniString*>(sceneName));
#endif
}

GSErrCode ChangeRenderingSets(void* rendSets, API_RendSetTypeID type)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Rendering_ChangeRenderingSets(rendSets, type);
#else
    // The same pointer-sized form of the type as in GetRenderingSets, with the third slot left
    // null.
    return Call(APIEnv_ChangeRenderingSetsID, rendSets, AsParameter(type));
#endif
}

GSErrCode GetStructureDisplay(API_UIStructureDisplay* structureDisplay)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Navigator_GetStructureDisplay(structureDisplay);
#else
    return Call(APIEnv_GetStructureDisplayID, structureDisplay);
#endif
}

GSErrCode ChangeStructureDisplay(API_UIStructureDisplay* structureDisplay)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Navigator_ChangeStructureDisplay(structureDisplay);
#else
    return Call(APIEnv_ChangeStructureDisplayID, structureDisplay);
#endif
}

GSErrCode GetServerApplicationInfo(API_ServerApplicationInfo& serverInfo)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_AddOnIdentification_Application(&serverInfo);
#else
    // The host fills the server information record through its address.
    return Call(APIEnv_ApplicationID, &serverInfo);
#endif
}

GSErrCode GetPreferencesPlatform(Int32* version, Int32* nByte, void* data, UInt16* platformSign)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    // Both branches call a named function rather than a function code; only the name differs
    // between host generations.
    return ACAPI_Preferences_Platform(version, nByte, data, platformSign);
#else
    return ACAPI_GetPreferences_Platform(version, nByte, data, platformSign);
#endif
}

}  // namespace ulbar::Environment
