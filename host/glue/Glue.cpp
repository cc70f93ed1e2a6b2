// The glue every bundle links: the two binding functions the host looks for, and one stub per
// host function that forwards through the host's table.
#include "HostBinding.hpp"

#include <type_traits>

// C linkage and default visibility keep the two binding functions findable by their plain names in
// the bundle.
#define HOST_GLUE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Null until HostGlue_Bind succeeds; every forwarding stub answers APIERR_NOTINIT while it is
// null.
const HostFunctionTable* hostTable = nullptr;
// Holds a copy of the host's load data, while the table itself is kept only by pointer.
HostLoadData loadData;

}  // namespace

// Needs no binding first: it only hands over the add-on's four entry points and the version the
// bundle was built for.
HOST_GLUE_EXPORT GSErrCode HostGlue_Describe(HostAddOnDescription* description)
{
    if (description == nullptr)
        return APIERR_BADPARS;
    description->apiVersion = HostVersion;
    description->checkEnvironment = &CheckEnvironment;
    description->registerInterface = &RegisterInterface;
    description->initialize = &Initialize;
    description->freeData = &FreeData;
    return NoError;
}

HOST_GLUE_EXPORT GSErrCode HostGlue_Bind(const HostFunctionTable* table, const HostLoadData* data)
{
    if (table == nullptr || data == nullptr)
        return APIERR_BADPARS;
    // Refuses a table of another version or size, because the stubs call its members by name as
    // this build lays them out.
    if (table->apiVersion != HostVersion || table->size != sizeof(HostFunctionTable))
        return APIERR_GENERAL;
    hostTable = table;
    loadData = *data;
    return NoError;
}

GSErrCode ACAPI_GetOwnLocation(IO::Location* ownFileLoc)
{
    // An unbound glue is reported before a null parameter.
    if (hostTable == nullptr)
        return APIERR_NOTINIT;
    if (ownFileLoc == nullptr)
        return APIERR_BADPARS;
    *ownFileLoc = loadData.ownLocation;
    return NoError;
}

GSResModule ACAPI_GetOwnResModule()
{
    // Answers 0 before binding.
    return hostTable == nullptr ? 0 : loadData.resModule;
}

// The static_assert limits forwarded functions to GSErrCode results, so APIERR_NOTINIT is always a
// valid answer.
#define HOST_FUNCTION(result, name, parameters, arguments, first, last)               \
    HOST_IF_PRESENT(                                                                  \
        first, last, result name parameters {                                         \
            static_assert(std::is_same_v<result, GSErrCode>);                         \
            return hostTable == nullptr ? APIERR_NOTINIT : hostTable->name arguments; \
        })
// The extra arguments after lastFixed travel as one va_list, so the table's function takes a
// va_list, and va_end runs before the answer is returned.
#define HOST_VARIADIC_FUNCTION(result, name, parameters, arguments, lastFixed, first, last) \
    HOST_IF_PRESENT(                                                                        \
        first, last, result name(HOST_EXPAND parameters, ...) {                             \
            static_assert(std::is_same_v<result, GSErrCode>);                               \
            if (hostTable == nullptr)                                                       \
                return APIERR_NOTINIT;                                                      \
            va_list rest;                                                                   \
            va_start(rest, lastFixed);                                                      \
            const result answer = hostTable->name(HOST_EXPAND arguments, rest);             \
            va_end(rest);                                                                   \
            return answer;                                                                  \
        })
#include "HostFunctions.def"
#undef HOST_FUNCTION
#undef HOST_VARIADIC_FUNCTION
