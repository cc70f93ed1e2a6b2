/*
 * Wraps the host's library part search and library list services, adding one ownership rule: a
 * location the host places in a part record during a search or read is deleted unless the caller
 * keeps it. The search-by helpers rebuild the record from zero and copy a single identifying text
 * into it with its terminating NUL. Texts that do not fit are refused; the rest follow the same
 * Search path as a record the caller filled.
 */
#include "generic/LibraryManager.hpp"

#include <cstring>
#include <string>

namespace ulbar {

namespace {

// Deletes a location the host placed in the record during the call, unless the caller keeps it.
void DropPlacedLocation(API_LibPart& libPart, const IO::Location* before, bool keepLocation)
{
    // Three cases keep the pointer: the caller wants it, there is none, or it is the same one the
    // record held before the call.
    if (keepLocation || libPart.location == nullptr || libPart.location == before)
        return;
    // Example: with no location before the call and one placed by the host, the object is deleted
    // and the field nulled, so the record holds no dangling pointer.
    delete libPart.location;
    libPart.location = nullptr;
}

GSErrCode HostSearch(API_LibPart& libPart, bool createIfMissing, bool onlyPlaceable)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_Search(&libPart, createIfMissing, onlyPlaceable);
#else
    return ACAPI_LibPart_Search(&libPart, createIfMissing, onlyPlaceable);
#endif
}

// Copies a text with its terminating NUL into a field; false when it does not fit.
template <typename Unit, std::size_t Size, typename Text>
bool CopyTerminated(Unit (&field)[Size], const Text& text)
{
    // Example: a field of 8 units takes a text of at most 7 units plus the NUL; a text of 8 units
    // gives false and the field is left untouched.
    if (text.size() >= Size)
        return false;
    // The byte count uses the field's unit size times the text's length in units.
    std::memcpy(field, text.data(), text.size() * sizeof(Unit));
    field[text.size()] = Unit(0);
    return true;
}

API_LibPart ClearedRecord()
{
    API_LibPart cleared;
    // Every field starts at zero, the location pointer included, so Search sees no earlier
    // location to keep.
    std::memset(&cleared, 0, sizeof cleared);
    return cleared;
}

}  // namespace

GSErrCode LibraryManager::Search(API_LibPart& libPart, bool createIfMissing, bool onlyPlaceable, bool keepLocation)
{
    // Remembered so DropPlacedLocation can tell a location the caller supplied from one the host
    // placed.
    const IO::Location* const before = libPart.location;
    const GSErrCode err = HostSearch(libPart, createIfMissing, onlyPlaceable);
    // Runs whatever the host answered, so a placed location is dropped after a failed search too.
    DropPlacedLocation(libPart, before, keepLocation);
    return err;
}

GSErrCode LibraryManager::SearchByGuid(API_LibPart& libPart, const GS::UniString& uniqueId, bool createIfMissing,
                                       bool onlyPlaceable, bool keepLocation)
{
    // The record is cleared before the length check, so the caller gets a zeroed record back even
    // with APIERR_BADPARS.
    libPart = ClearedRecord();
    if (!CopyTerminated(libPart.uniqueId, uniqueId.ToUtf8()))
        return APIERR_BADPARS;
    return Search(libPart, createIfMissing, onlyPlaceable, keepLocation);
}

GSErrCode LibraryManager::SearchByLibraryPartName(API_LibPart& libPart, const GS::UniString& name, bool createIfMissing,
                                                  bool onlyPlaceable, bool keepLocation)
{
    libPart = ClearedRecord();
    // The name is copied from the string's own units; the GUID search above copies UTF-8 bytes
    // instead.
    if (!CopyTerminated(libPart.name, name.Units()))
        return APIERR_BADPARS;
    return Search(libPart, createIfMissing, onlyPlaceable, keepLocation);
}

GSErrCode LibraryManager::SearchByFileName(API_LibPart& libPart, const GS::UniString& fileName, bool createIfMissing,
                                           bool onlyPlaceable, bool keepLocation)
{
    libPart = ClearedRecord();
    if (!CopyTerminated(libPart.fileName, fileName.Units()))
        return APIERR_BADPARS;
    return Search(libPart, createIfMissing, onlyPlaceable, keepLocation);
}

GSErrCode LibraryManager::GetLibraryPart(API_LibPart& libPart, bool keepLocation)
{
    const IO::Location* const before = libPart.location;
#if HOST_HAS_GROUPED_FUNCTIONS
    const GSErrCode err = ACAPI_LibraryPart_Get(&libPart);
#else
    const GSErrCode err = ACAPI_LibPart_Get(&libPart);
#endif
    // Unlike Search, a failed read leaves whatever location the host placed in the record.
    if (err == NoError)
        DropPlacedLocation(libPart, before, keepLocation);
    return err;
}

GSErrCode LibraryManager::GetLibrariesNumber(int& count)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryPart_GetNum(&count);
#else
    return ACAPI_LibPart_GetNum(&count);
#endif
}

GSErrCode LibraryManager::GetLibraries(GS::Array<API_LibraryInfo>& libraries)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryManagement_GetLibraries(&libraries, nullptr);
#else
    // Older hosts reach the library list through the environment function code, with the embedded
    // index slot null when it is not asked for.
    return ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, nullptr, nullptr);
#endif
}

GSErrCode LibraryManager::GetLibraries(GS::Array<API_LibraryInfo>& libraries, int& embeddedLibraryIndex)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryManagement_GetLibraries(&libraries, &embeddedLibraryIndex);
#else
    return ACAPI_Environment(APIEnv_GetLibrariesID, &libraries, &embeddedLibraryIndex, nullptr);
#endif
}

GSErrCode LibraryManager::SetLibraries(GS::Array<API_LibraryInfo>& libraries)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryManagement_SetLibraries(&libraries);
#else
    return ACAPI_Environment(APIEnv_SetLibrariesID, &libraries, nullptr, nullptr);
#endif
}

GSErrCode LibraryManager::AddLibrary(const IO::Location& folder)
{
#if HOST_HAS_GROUPED_FUNCTIONS
    return ACAPI_LibraryManagement_AddLibraries(&folder);
#else
    // The folder is only passed on; const is dropped to fit the function-code slot.
    return ACAPI_Environment(APIEnv_AddLibrariesID, const_cast<IO::Location*>(&folder), nullptr, nullptr);
#endif
}

}  // namespace ulbar
