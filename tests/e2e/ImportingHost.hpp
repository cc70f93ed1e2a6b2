#pragma once
// A simulated host of this version with the real bundle to load, its user data folder and project
// library in a scratch folder: the start of every test that runs the import from its menu.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "HostTestSupport.hpp"
#include "Simulator.hpp"

namespace testsupport {

class ImportingHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The import's downloads must not leave the machine.
        if (const char* why = std::getenv("PORIX_NAMESPACE_UNAVAILABLE"))
            GTEST_SKIP() << "needs a private network namespace: " << why;
        hostsim::HostOptions options;
        options.dataFolder = scratch / "user data";
        options.libraryFolder = libraryFolder;
        std::filesystem::create_directories(libraryFolder);
        host = std::make_unique<hostsim::Host>(options);
    }

    // Loads the bundle; answers why it did not load, or "" when it did.
    std::string Load()
    {
        const hostsim::LoadResult loaded = host->Load(Bundle().addOnFolder);
        return loaded.loaded ? "" : loaded.error;
    }

    GSErrCode Import() { return host->RunMenuCommand(32700, 1); }

    // Runs `body` as a command of its own, as a user's earlier work in the project.
    template <typename Body>
    static GSErrCode BeforeTheImport(Body body)
    {
        return hostsim::Host::FunctionTable().ACAPI_CallUndoableCommand("Earlier work",
                                                                        [&]() -> GSErrCode { return body(); });
    }

    TempFolder scratch;
    const std::string libraryFolder = scratch / "library";
    std::unique_ptr<hostsim::Host> host;
};

}  // namespace testsupport
