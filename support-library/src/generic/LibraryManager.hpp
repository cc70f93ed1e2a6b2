#pragma once
// Finding library parts and managing the project's libraries under one name in every host version.
// Each answers the host's error code.
#include "ACAPI.hpp"

namespace ulbar {

class LibraryManager {
public:
    LibraryManager() = delete;

    // Searches for the part the record names. A location the host places in the record during the
    // call is deleted and the pointer nulled unless keepLocation is set (then the caller owns it);
    // a location that was there before the call is never deleted.
    static GSErrCode Search(API_LibPart& libPart, bool createIfMissing, bool onlyPlaceable, bool keepLocation);
    // Clear the record, put the text in the field the host searches by (APIERR_BADPARS, and no
    // search, when it does not fit) and search.
    static GSErrCode SearchByGuid(API_LibPart& libPart, const GS::UniString& uniqueId, bool createIfMissing,
                                  bool onlyPlaceable, bool keepLocation);
    static GSErrCode SearchByLibraryPartName(API_LibPart& libPart, const GS::UniString& name, bool createIfMissing,
                                             bool onlyPlaceable, bool keepLocation);
    static GSErrCode SearchByFileName(API_LibPart& libPart, const GS::UniString& fileName, bool createIfMissing,
                                      bool onlyPlaceable, bool keepLocation);
    // Reads the part of the record's index; the location is treated as by Search, on success only.
    static GSErrCode GetLibraryPart(API_LibPart& libPart, bool keepLocation);
    // The number of library parts loaded.
    static GSErrCode GetLibrariesNumber(int& count);

    static GSErrCode GetLibraries(GS::Array<API_LibraryInfo>& libraries);
    static GSErrCode GetLibraries(GS::Array<API_LibraryInfo>& libraries, int& embeddedLibraryIndex);
    static GSErrCode SetLibraries(GS::Array<API_LibraryInfo>& libraries);
    static GSErrCode AddLibrary(const IO::Location& folder);
};

}  // namespace ulbar
