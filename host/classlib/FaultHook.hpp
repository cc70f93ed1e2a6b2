#pragma once
// Class-library operations ask the shared fault plan before they act.
#include <cstddef>

#include "HostRuntime.hpp"

namespace host {

// The operations that can be made to fail, one per entry of ClassLibraryOperations.def.
enum class Operation {
#define CLASS_LIBRARY_OPERATION(identifier, name) identifier,
#include "ClassLibraryOperations.def"
#undef CLASS_LIBRARY_OPERATION
};

// The name a fault is planned for.
inline const char* OperationName(Operation operation)
{
    static const char* const names[] = {
#define CLASS_LIBRARY_OPERATION(identifier, name) name,
#include "ClassLibraryOperations.def"
#undef CLASS_LIBRARY_OPERATION
    };
    return names[static_cast<std::size_t>(operation)];
}

// The error code to fail `operation` with, or 0 to go on. A throwing fault throws.
inline GSErrCode InjectedFault(Operation operation)
{
    const std::optional<Fault> fault = TheFaultPlan().CheckLiteral(OperationName(operation));
    return fault ? fault->code : 0;
}

}  // namespace host
