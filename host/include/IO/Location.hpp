#pragma once
// The host's file-system names and paths.
#include <string>

#include "GS/Types.hpp"
#include "GS/UniString.hpp"

namespace IO {

// Error codes of the file classes.
constexpr GSErrCode NoError = 0;
constexpr GSErrCode Error = static_cast<GSErrCode>(0x80020001);  // any other failure
constexpr GSErrCode FileNotFound = static_cast<GSErrCode>(0x80020002);
constexpr GSErrCode AccessDenied = static_cast<GSErrCode>(0x80020003);
constexpr GSErrCode AlreadyExists = static_cast<GSErrCode>(0x80020004);
constexpr GSErrCode NotAFolder = static_cast<GSErrCode>(0x80020005);
constexpr GSErrCode BadName = static_cast<GSErrCode>(0x80020006);
constexpr GSErrCode NotOpened = static_cast<GSErrCode>(0x80020007);
constexpr GSErrCode NoMoreLocalName = static_cast<GSErrCode>(0x80020008);

// One name inside a folder.
class Name {
public:
    Name() = default;
    Name(const GS::UniString& text) : text_(text) {}
    Name(const char* text) : text_(text) {}

    const GS::UniString& ToString() const { return text_; }
    bool IsEmpty() const { return text_.IsEmpty(); }
    // A legal name is not empty, not "." or "..", and holds neither "/" nor NUL.
    bool IsLegal() const;
    // Replaces what makes the name illegal: "/" and NUL become "_", an empty or dot name "_".
    void MakeLegal();

private:
    GS::UniString text_;
};

// An absolute path. An empty location names nothing.
class Location {
public:
    Location() = default;
    explicit Location(const GS::UniString& path);
    explicit Location(const char* path) : Location(GS::UniString(path)) {}

    bool IsEmpty() const { return path_.IsEmpty(); }
    GSErrCode AppendToLocal(const Name& name);
    GSErrCode DeleteLastLocalName();
    GSErrCode GetLastLocalName(Name* name) const;
    // The path as a user reads it.
    GS::UniString ToDisplayText() const { return path_; }
    GSErrCode ToPath(GS::UniString* path) const;
    // The path in the system's encoding, for calls into the system.
    std::string ToNativePath() const { return path_.ToUtf8(); }

    friend bool operator==(const Location& left, const Location& right) { return left.path_ == right.path_; }
    friend bool operator!=(const Location& left, const Location& right) { return !(left == right); }

private:
    // Counts the locations alive, so that the host can tell whether the ones it handed out were
    // deleted (IOLiveLocationCount in host/internal).
    struct LiveCount {
        LiveCount();
        LiveCount(const LiveCount&);
        LiveCount& operator=(const LiveCount&) = default;
        ~LiveCount();
    };

    GS::UniString path_;
    LiveCount liveCount_;
};

}  // namespace IO
