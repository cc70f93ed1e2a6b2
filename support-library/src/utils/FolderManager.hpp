#pragma once
// Paths of the desktop's standard folders, from Foundation's file manager.

namespace fm {

// A path answered here is the file system's NUL-terminated representation, owned by the current
// autorelease pool: it stays valid until that pool is drained, and the caller never frees it but
// copies it to keep it longer. Null means that no folder was found.
class FolderManager {
public:
    // The first folder of the directory kind in the domains of the mask (Foundation's numbers, for
    // example 1, the applications folder, and 2, the local domain).
    const char* pathForDirectory(unsigned long directory, unsigned long domainMask);
    // The folder of the directory kind in the domain that suits the item at `itemPath` (which must
    // not be null); with `create`, a missing folder is made.
    const char* pathForDirectoryAppropriateForItemAtPath(unsigned long directory, unsigned long domainMask,
                                                         const char* itemPath, bool create);
};

}  // namespace fm
