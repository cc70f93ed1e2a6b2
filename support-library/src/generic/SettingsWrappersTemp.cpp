// The object settings dialog and the toolbox switch by element type.
#include <cstring>

#include "CH.hpp"
#include "generic/Element.hpp"
#include "generic/Environment.hpp"
#include "generic/HostUtils.hpp"
#include "generic/Interface.hpp"

namespace ulbar::Interface {

namespace {

// The build picks the host call: the grouped dialog function when it has grouped functions, else
// the older interface call with its selector. Both get the record as it is and answer the host's
// error code.
GSErrCode OpenObjectSettings(API_ObjectSettingsPars& settings)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Dialog_ObjectSettings(&settings);
#else
    return ACAPI_Interface(APIIo_ObjectSettingsID, &settings, nullptr, nullptr, nullptr, nullptr);
#endif
}

void ClearAndType(API_ObjectSettingsPars& settings, API_ElemTypeID typeID)
{
    // Every byte of the record is zeroed before the type is set, so the dialog sees only the type,
    // and the text where given, whatever the record held before.
    std::memset(static_cast<void*>(&settings), 0, sizeof settings);
    SetTypeId(settings, typeID);
}

}  // namespace

GSErrCode ShowObjectSettings(API_ObjectSettingsPars& settings, API_ElemTypeID typeID)
{
    ClearAndType(settings, typeID);
    return OpenObjectSettings(settings);
}

GSErrCode ShowObjectSettings(API_ObjectSettingsPars& settings, API_ElemTypeID typeID, const char* text)
{
    ClearAndType(settings, typeID);
    // A null text is handled as the empty text, so the dialog opens with an empty text field.
    const char* const given = text == nullptr ? "" : text;
    // The text field takes at most 255 bytes and its NUL.
    if (strnlen(given, sizeof settings.text) >= sizeof settings.text)
        return APIERR_BADPARS;
    // This copy is reached only when the text and its NUL fit the field, so it stays in bounds.
    CHCopyC(given, settings.text);
    return OpenObjectSettings(settings);
}

GSErrCode ShowObjectSettings(API_ElemTypeID typeID, const char* text)
{
    API_ObjectSettingsPars settings{};
    const GSErrCode err = ShowObjectSettings(settings, typeID, text);
    // The dialog can leave a parameter handle in this local record, and nothing else holds it. It
    // is handed back here, whatever error code the dialog answered.
    if (settings.addPars != nullptr)
        ACAPI_DisposeAddParHdl(&settings.addPars);
    return err;
}

}  // namespace ulbar::Interface

namespace ulbar::Environment {

// The item carries only the element type; the build picks the grouped toolbox call or the older
// environment call.
GSErrCode SetToolBoxMode(API_ElemTypeID typeID)
{
    API_ToolBoxItem item{};
    std::memset(static_cast<void*>(&item), 0, sizeof item);
    ToolboxHelpers::SetTypeId(item, typeID);
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_Toolbox_SetToolBoxMode(&item);
#else
    return ACAPI_Environment(APIEnv_SetToolBoxModeID, &item, nullptr, nullptr);
#endif
}

}  // namespace ulbar::Environment
