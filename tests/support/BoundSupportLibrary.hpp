#pragma once
// The support library bound in this process to a fresh simulated host of the build's version, as
// the host binds a bundle; no bundle and no resources are needed.
#include <gtest/gtest.h>

#include "HostBinding.hpp"
#include "Simulator.hpp"

extern "C" GSErrCode HostGlue_Bind(const HostFunctionTable* table, const HostLoadData* loadData);

class BoundSupportLibrary : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.BindInProcess(&HostGlue_Bind, "/nonexistent/Support.bundle", 0), NoError); }

    hostsim::Host host;
};
