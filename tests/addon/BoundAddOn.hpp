#pragma once
// White box: the add-on's objects, linked with the glue into the test program and bound to a
// simulated host in this process, with the resources and location of the built bundle.
#include <gtest/gtest.h>

#include "HostBinding.hpp"
#include "HostTestSupport.hpp"
#include "Simulator.hpp"

extern "C" GSErrCode HostGlue_Bind(const HostFunctionTable* table, const HostLoadData* loadData);

namespace testsupport {

class BoundAddOn : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = RSOpenModule(bundle.resources.c_str());
        ASSERT_NE(module, 0);
        ASSERT_EQ(host.BindInProcess(&HostGlue_Bind, bundle.folder, module), NoError);
    }
    void TearDown() override { RSCloseModule(module); }

    const Bundle bundle;
    hostsim::Host host;
    GSResModule module = 0;
};

}  // namespace testsupport
