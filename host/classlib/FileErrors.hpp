#pragma once
// The file classes' error code for a failed system call's errno, for all the class library's code
// that opens or writes files.
#include <cerrno>

#include "IO/Location.hpp"

namespace host {

inline GSErrCode FileErrorFromErrno(int error)
{
    switch (error) {
        case ENOENT: return IO::FileNotFound;
        case EACCES:
        case EPERM: return IO::AccessDenied;
        case EEXIST: return IO::AlreadyExists;
        case ENOTDIR: return IO::NotAFolder;
        default: return IO::Error;
    }
}

}  // namespace host
