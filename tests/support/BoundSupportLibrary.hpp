#pragma once
// The support library bound in this process to a fresh simulated host of this build's version; no
// bundle and no resources are needed. The program links AddOnEntryPoints.cpp, which gives the glue
// the entry points of an add-on that registers nothing.
#include <gtest/gtest.h>

#include <utility>

#include "HostBinding.hpp"
#include "HostMemory.hpp"
#include "Simulator.hpp"

extern "C" GSErrCode HostGlue_Bind(const HostFunctionTable* table, const HostLoadData* loadData);

namespace testsupport {

class BoundSupportLibrary : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.BindInProcess(&HostGlue_Bind, "/nonexistent/Support.bundle", 0), NoError); }

    hostsim::Host host;
};

// The host blocks and texture locations alive: a read that leaks leaves them higher.
inline std::pair<Int32, Int32> LiveCounts()
{
    return {BMLiveBlockCount(), IOLiveLocationCount()};
}

}  // namespace testsupport
