#pragma once
// The support library bound in this process to a fresh simulated host of this build's version; no
// bundle and no resources are needed. The program links AddOnEntryPoints.cpp, which gives the glue
// the entry points of an add-on that registers nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "HostBinding.hpp"
#include "HostMemory.hpp"
#include "Simulator.hpp"

extern "C" GSErrCode HostGlue_Bind(const HostFunctionTable* table, const HostLoadData* loadData);

namespace testsupport {

// The host blocks and texture locations alive: a read that leaks leaves them higher.
inline std::pair<Int32, Int32> LiveCounts()
{
    return {BMLiveBlockCount(), IOLiveLocationCount()};
}

class BoundSupportLibrary : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(host.BindInProcess(&HostGlue_Bind, "/nonexistent/Support.bundle", 0), NoError); }

    // Adds an attribute with these fields after the last of its type ("lineTypes", "profiles", ...),
    // with a GUID of its own; answers the stored attribute, good until the next one of its type.
    hostsim::Attribute& Put(const std::string& type, const std::string& name, hostsim::AttributeFields fields = {})
    {
        std::vector<hostsim::Attribute>& list = host.GetProject().attributes[type];
        hostsim::Attribute attribute;
        attribute.index = 1;
        for (const hostsim::Attribute& each : list)
            attribute.index = std::max(attribute.index, each.index + 1);
        attribute.guid = hostsim::MakeHostGuid(0x7100u + ++put_);
        attribute.name = name;
        attribute.modiTime = 0x1234;
        attribute.fields = std::move(fields);
        list.push_back(std::move(attribute));
        return list.back();
    }

    // The host memory alive: blocks, texture locations and profile images. A call that leaks leaves
    // one of them higher.
    struct Live {
        std::pair<Int32, Int32> counts;
        Int32 images;
        bool operator==(const Live& other) const { return counts == other.counts && images == other.images; }
    };
    Live LiveNow() const { return {LiveCounts(), host.LiveProfileImageCount()}; }

    hostsim::Host host;

private:
    UInt32 put_ = 0;
};

}  // namespace testsupport
