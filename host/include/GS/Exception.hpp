#pragma once
// The class libraries' own exception. It is no std::exception: a handler that wants both catches
// both.
#include <string>

namespace GS {

class GSException {
public:
    explicit GSException(std::string message = std::string());
    // Defined in the class library, so that the host and every bundle share one type to catch.
    virtual ~GSException();

    GSException(const GSException&) = default;
    GSException& operator=(const GSException&) = default;

    const char* GetMessage() const { return message_.c_str(); }

private:
    std::string message_;
};

}  // namespace GS
