/*
 * Asks Foundation's default file manager for standard folder URLs and turns the chosen URL into a
 * C path. Both methods release the Foundation objects they hold before answering, while the path
 * they hand out is tied by PooledPathOf to the current autorelease pool, so it outlives those
 * objects but not the pool's drain.
 */
#include "utils/FolderManager.hpp"

#include <cstring>

#include "Foundation/Foundation.hpp"

namespace fm {

namespace {

// The representation of the URL's path, which the current pool keeps alive after the URL is gone.
const char* PooledPathOf(const NSURL* url)
{
    // The string gets one retain balanced by an autorelease, so it stays alive until the current
    // pool drains, whatever the release of the URL does afterwards.
    NSString* path = url->path();
    path->retain();
    path->autorelease();
    return path->fileSystemRepresentation();
}

}  // namespace

const char* FolderManager::pathForDirectory(unsigned long directory, unsigned long domainMask)
{
    NSFileManager* fileManager = NSFileManager::defaultManager();
    NSArray* urls = fileManager->URLsForDirectory(directory, domainMask);
    const char* path = nullptr;
    // Only the first folder counts, whatever domains the mask holds.
    if (urls->count() > 0) {
        // With an empty array the path stays null.
        NSURL* first = urls->objectAtIndex(0);
        path = PooledPathOf(first);
        first->release();
    }
    urls->release();
    fileManager->release();
    return path;
}

const char* FolderManager::pathForDirectoryAppropriateForItemAtPath(unsigned long directory, unsigned long domainMask,
                                                                    const char* itemPath, bool create)
{
    NSFileManager* fileManager = NSFileManager::defaultManager();
    // strlen needs a non-null itemPath; a null string from the conversion is carried on below as a
    // null item URL.
    NSString* itemString = fileManager->stringWithFileSystemRepresentation(itemPath, std::strlen(itemPath));
    NSURL* itemURL = itemString != nullptr ? NSURL::fileURLWithPath(itemString) : nullptr;
    // No error pointer is passed: a failed lookup shows only as a null URL, which answers a null
    // path.
    NSURL* folder = fileManager->URLForDirectory(directory, domainMask, itemURL, create, nullptr);
    const char* path = folder != nullptr ? PooledPathOf(folder) : nullptr;
    if (folder != nullptr)
        folder->release();
    if (itemURL != nullptr)
        itemURL->release();
    if (itemString != nullptr)
        itemString->release();
    fileManager->release();
    return path;
}

}  // namespace fm
