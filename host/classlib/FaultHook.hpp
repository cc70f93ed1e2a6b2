#pragma once
// Class-library operations ask the shared fault plan before they act.
#include "HostRuntime.hpp"

namespace host {

// The error code to fail `operation` with, or 0 to go on. A throwing fault throws.
inline GSErrCode InjectedFault(const char* operation)
{
    const std::optional<Fault> fault = TheFaultPlan().Check(operation);
    return fault ? fault->code : 0;
}

}  // namespace host
