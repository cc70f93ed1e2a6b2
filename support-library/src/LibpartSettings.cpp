/*
 * Points the object tool's defaults at one library part and opens the host's object settings
 * dialog on it. The part is found by its GUID, and the object defaults and the part's parameters
 * are read. A mask limited to the part index and the two ratios, with the parameters in a memo,
 * writes them back as the new defaults, and the parameter handle is then released. Once the
 * toolbox is switched to the object tool the dialog runs, and its record becomes the returned
 * ObjectData; each failure ends in an exception.
 */
#include "LibpartSettings.hpp"

#include <cstring>
#include <exception>
#include <stdexcept>

#include "generic/Element.hpp"
#include "generic/Environment.hpp"
#include "generic/Interface.hpp"
#include "generic/LibraryManager.hpp"
#include "generic/LibraryPart.hpp"

namespace ulbar {

namespace {

// Clears every byte of the record, padding included, beyond what value-initialisation alone
// guarantees.
template <typename Record>
Record ZeroFilled()
{
    Record record{};
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    return record;
}

// Disposes of the parameter handle the dialog left in the record, if any, and throws.
[[noreturn]] void ThrowDroppingDialogParameters(API_ObjectSettingsPars& settings, const char* message)
{
    if (settings.addPars != nullptr)
        ACAPI_DisposeAddParHdl(&settings.addPars);
    throw std::logic_error(message);
}

}  // namespace

std::shared_ptr<ObjectData> OpenLibpartBrowser(const GS::UniString& guid, bool mustKeep)
{
    // Without the part's index and parameters there is nothing to make the tool's default.
    API_LibPart libPart;
    if (LibraryManager::SearchByGuid(libPart, guid, false, false, false) != NoError)
        throw std::exception();

    API_Element element = ZeroFilled<API_Element>();
    SetTypeId(element, API_ObjectID);
    if (ACAPI_Element_GetDefaults(&element, nullptr) != NoError)
        throw std::exception();

    double a = 0.0;
    double b = 0.0;
    int addParNum = 0;
    API_AddParType** addPars = nullptr;
    if (LibraryPart::GetParameters(libPart.index, a, b, addParNum, addPars) != NoError)
        throw std::exception();

    API_Element mask = ZeroFilled<API_Element>();
    ACAPI_ELEMENT_MASK_SET(mask, object, libInd);
    ACAPI_ELEMENT_MASK_SET(mask, object, xRatio);
    ACAPI_ELEMENT_MASK_SET(mask, object, yRatio);
    element.object.libInd = libPart.index;
    element.object.xRatio = a;
    element.object.yRatio = b;
    API_ElementMemo memo = ZeroFilled<API_ElementMemo>();
    memo.params = addPars;
    ACAPI_Element_ChangeDefaults(&element, &memo, &mask);
    // memo still points at the released handle but is not read again.
    ACAPI_DisposeAddParHdl(&addPars);

    Environment::SetToolBoxMode(API_ObjectID);

    API_ObjectSettingsPars settings{};
    if (Interface::ShowObjectSettings(settings, API_ObjectID) != NoError)
        ThrowDroppingDialogParameters(settings, "The process is interrupted!");
    // The dialog can end with another part chosen, so its index is compared with the one just made
    // the default.
    if (mustKeep && settings.element.object.libInd != libPart.index)
        ThrowDroppingDialogParameters(settings, "Please use the complex element!");
    return std::make_shared<ObjectData>(settings);
}

}  // namespace ulbar
