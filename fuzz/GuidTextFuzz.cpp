// Feeds arbitrary bytes to the support library's GUID text parsing, bound to a simulated host that
// takes its reports.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "HostBinding.hpp"
#include "HostRuntime.hpp"
#include "Simulator.hpp"
#include "utils/GuidUtils.hpp"

extern "C" GSErrCode HostGlue_Bind(const HostFunctionTable* table, const HostLoadData* loadData);

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static hostsim::Host host;
    host.BindInProcess(&HostGlue_Bind, "/nonexistent/Fuzz.bundle", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);  // ends at its first NUL for the parser
    API_Guid guid;
    ulbar::GuidUtils::ToGuid(text.c_str(), guid);
    ulbar::GuidUtils::ToGuid(text.c_str());
    ulbar::GuidUtils::UnIdToGuid(text.c_str());
    // The reports of one input are not kept for the next.
    host::TheJournal().Clear();
    return 0;
}
