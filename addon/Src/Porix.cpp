#include "Porix.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <string>

#include "BM/Memory.hpp"
#include "BrowserUtils.hpp"
#include "DG/Alert.hpp"
#include "Importer.hpp"
#include "RS/Resources.hpp"
#include "Updater.hpp"
#include "generic/Interface.hpp"
#include "utils/IOUtils.hpp"

namespace {

constexpr short AddOnInfoListId = 32000;
constexpr short AddOnNameItem = 1;
constexpr short AddOnDescriptionItem = 2;
constexpr short CommandMenuListId = 32700;
constexpr short SecondMenuListId = 32710;
constexpr short SecondMenuPromptListId = 32710;
constexpr short NoPromptList = 0;
constexpr APIMenuCodeID CommandMenuPosition = 0;
constexpr APIMenuCodeID SecondMenuPosition = 12;
constexpr GSFlags NoMenuFlags = 0;
constexpr Int32 ImportItem = 1;
constexpr Int32 ManualItem = 2;
constexpr short ResourceStringType = 0;
constexpr const char* ManualFileName = "PorixManual.pdf";

void ReportUnexpected(const char* what) noexcept
{
    try {
        ACAPI_WriteReport("Unexpected error in Porix: %s", true, what);
    } catch (...) {
        // Not even the report could be written; the host must still not see the exception.
    }
}

// Nothing the add-on throws may reach the host: it becomes one report, and the caller answers
// what it answers for a failure.
template <typename Body, typename Result>
Result Guarded(Body body, Result onException) noexcept
{
    try {
        return body();
    } catch (const std::exception& exception) {
        ReportUnexpected(exception.what());
    } catch (...) {
        ReportUnexpected("unknown exception");
    }
    return onException;
}

// ASCII characters that the shell reads as themselves in a word.
bool IsPlainForTheShell(GS::UniChar unit)
{
    if ((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9'))
        return true;
    for (const char16_t* plain = u"_./,:@%+=-"; *plain != 0; ++plain)
        if (unit == *plain)
            return true;
    return false;
}

void RunMenuItem(const API_MenuParams& menuParams)
{
    switch (menuParams.menuItemRef.itemIndex) {
        case ManualItem: Do_ShowManual(); break;
        case ImportItem: Porix::Import(); break;
        default: break;
    }
}

}  // namespace

API_AddonType CheckEnvironment(API_EnvirParams* envir)
{
    return Guarded(
        [&] {
            // A missing text leaves the field as it was; the add-on loads all the same.
            const GSResModule module = ACAPI_GetOwnResModule();
            RSGetIndString_ParamAdapter(&envir->addOnInfo.name, AddOnInfoListId, AddOnNameItem, module,
                                        ResourceStringType);
            RSGetIndString_ParamAdapter(&envir->addOnInfo.description, AddOnInfoListId, AddOnDescriptionItem, module,
                                        ResourceStringType);
            return APIAddon_Preload;
        },
        APIAddon_Preload);
}

GSErrCode RegisterInterface(void)
{
    return Guarded(
        [] {
            // The first menu carries the commands; only the second registration's answer goes
            // back to the host.
            ulbar::Interface::RegisterMenu(CommandMenuListId, NoPromptList, CommandMenuPosition, NoMenuFlags);
            return ulbar::Interface::RegisterMenu(SecondMenuListId, SecondMenuPromptListId, SecondMenuPosition,
                                                  NoMenuFlags);
        },
        APIERR_GENERAL);
}

GSErrCode Initialize(void)
{
    return Guarded([] { return ulbar::Interface::InstallMenuHandler(CommandMenuListId, PorixCommandHandler); },
                   APIERR_GENERAL);
}

GSErrCode FreeData(void)
{
    return NoError;
}

GSErrCode PorixCommandHandler(const API_MenuParams* menuParams)
{
    return Guarded(
        [&] {
            Do_SearchUpdate();
            const GS::UniString undoName("Porix");
            const std::function<int()> body = [&menuParams]() -> int {
                // Whatever the item did, it reported itself; the command always succeeds so that
                // what it changed stays as one undo step.
                return Guarded(
                    [&] {
                        RunMenuItem(*menuParams);
                        return 0;
                    },
                    0);
            };
            return ACAPI_CallUndoableCommand(undoName, body);
        },
        APIERR_GENERAL);
}

void GetStringFromResource(GS::UniString* text, short listId, short itemIndex)
{
    if (text == nullptr)
        return;
    if (!RSGetIndString_ParamAdapter(text, listId, itemIndex, ACAPI_GetOwnResModule(), ResourceStringType))
        text->Clear();
}

namespace {

// The update check: the add-on's own version, the texts of its alert and what the alert answers
// for its first button.
constexpr unsigned VersionMajor = 1;
constexpr unsigned VersionMinor = 0;
constexpr unsigned VersionPatch = 2;
constexpr const char* UpdateServicePath = "/ulbar_update/ulbar_update.php?id=porix";
constexpr short UpdateAlertListId = 32600;
constexpr short UpdateAlertTitleItem = 43;
constexpr short UpdateAlertTextItem = 44;
constexpr short UpdateAlertOpenItem = 45;
constexpr short UpdateAlertLaterItem = 46;
constexpr short UpdateAlertKind = -2;
constexpr short OpenDownloadPageAnswer = 1;

// Set once the first command has asked the update service, whatever came of it.
bool UpdateChecked = false;

bool BeginsWithIgnoringCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t at = 0; at < prefix.size(); ++at)
        if (std::tolower(static_cast<unsigned char>(text[at])) != prefix[at])
            return false;
    return true;
}

// The download page that the alert's first button opens. Only a web address goes to the browser:
// the desktop would as readily open a file, a program or any other scheme that the answer named.
GS::UniString DownloadPage(const std::string& location)
{
    if (BeginsWithIgnoringCase(location, "https://") || BeginsWithIgnoringCase(location, "http://"))
        return GS::UniString(location.c_str(), GS::CC_Default);
    return GS::UniString();
}

void OfferUpdate(const std::string& location)
{
    GS::UniString title;
    GS::UniString text;
    GS::UniString openButton;
    GS::UniString laterButton;
    GetStringFromResource(&title, UpdateAlertListId, UpdateAlertTitleItem);
    GetStringFromResource(&text, UpdateAlertListId, UpdateAlertTextItem);
    GetStringFromResource(&openButton, UpdateAlertListId, UpdateAlertOpenItem);
    GetStringFromResource(&laterButton, UpdateAlertListId, UpdateAlertLaterItem);
    if (DGAlert(UpdateAlertKind, title, text, GS::UniString(), openButton, laterButton, GS::UniString()) ==
        OpenDownloadPageAnswer)
        ulbar::OpenBrowser(DownloadPage(location));
}

}  // namespace

int Do_SearchUpdate()
{
    if (!UpdateChecked) {
        ulbar::Updater& updater = ulbar::Updater::instance();
        updater.Setup(std::string(PORIX_UPDATE_SERVICE) + UpdateServicePath, "...", VersionMajor, VersionMinor,
                      VersionPatch);
        const ulbar::Updater::UpdateInfo update = updater.CheckUpdate();
        if (update.updateAvailable)
            OfferUpdate(update.updateLocation);
        UpdateChecked = true;
    }
    // The update flag, the checker and the import's table of property keys must outlive the command.
    ACAPI_KeepInMemory(true);
    return 0;
}

void Do_ShowManual()
{
    // A location that could not be built is passed on as far as it got: the existence test decides.
    IO::Location manual;
    if (ACAPI_GetOwnLocation(&manual) == NoError && manual.DeleteLastLocalName() == NoError)
        manual.AppendToLocal(IO::Name(ManualFileName));
    OpenFileWithSystem(manual);
}

int OpenFileWithSystem(const IO::Location& location)
{
    if (!ulbar::IsFileExist(location))
        return 0;
    system_shell(GS::UniString("open ") + macintosh_filepath_update(location.ToDisplayText()));
    return 0;
}

GS::UniString macintosh_filepath_update(const GS::UniString& path)
{
    // Whatever the add-on's folder is called, the shell must see one word that is exactly the path:
    // a backslash keeps any other ASCII character literal, except the newline, which a backslash
    // would remove, so it goes into single quotes. Bytes of UTF-8 sequences mean nothing to the
    // shell.
    GS::UniString escaped;
    for (USize i = 0; i < path.GetLength(); ++i) {
        const GS::UniChar unit = path[i];
        if (unit == u'\n') {
            escaped.Append(GS::UniString("'\n'"));
            continue;
        }
        if (unit < 0x80 && !IsPlainForTheShell(unit))
            escaped.Append(u'\\');
        escaped.Append(unit);
    }
    return escaped;
}

void system_shell(const GS::UniString& commandLine)
{
    const GS::UniString::CStr bytes = commandLine.ToCStr(GS::CC_Default);
    const std::size_t size = std::strlen(bytes.Get()) + 1;
    char* buffer = static_cast<char*>(GS_malloc(size));
    if (buffer == nullptr)
        return;
    std::memcpy(buffer, bytes.Get(), size);
    // The shell's and the command's own failures are not learnt.
    const int ignored = std::system(buffer);
    static_cast<void>(ignored);
    GS_free(buffer);
}

void Do_ImportMaterials()
{
    Porix::Import();
}
