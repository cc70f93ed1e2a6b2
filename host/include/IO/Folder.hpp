#pragma once
// The host's folder object and file system.
#include "IO/File.hpp"
#include "IO/Location.hpp"

namespace IO {

class Folder {
public:
    enum OnNotFound { Fail, Create };

    // With Create, a missing folder is made (its parent must exist).
    Folder(const Location& location, OnNotFound onNotFound = Fail);

    GSErrCode GetStatus() const { return status_; }
    // Whether the folder holds an entry of that name.
    bool Contains(const Name& name) const;

private:
    Location location_;
    GSErrCode status_ = NoError;
};

class FileSystem {
public:
    GSErrCode CreateFolder(const Location& location, File::AccessDeniedTreatment treatment = File::Default) const;
    GSErrCode CreateFile(const Location& location) const;
    GSErrCode Delete(const Location& location) const;
    bool Contains(const Location& location) const;
};

extern const FileSystem fileSystem;

}  // namespace IO
