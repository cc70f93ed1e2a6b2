#pragma once
// Where the manual opener is watched at work: an add-on folder of a chosen name holding a copy of
// the built bundle (and of the manual, when asked), a fake `open` first on PATH that records how it
// was called, and an empty working folder, in which a command that slipped through the shell
// (such as `touch marker`) would leave a file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "HostTestSupport.hpp"

namespace testsupport {

// Spaces, quotes, a command substitution, a backquote, command separators, a tilde, a newline,
// patterns and letters beyond ASCII, in one folder name.
inline const std::string AwkwardFolderName =
    "Anna's \"Porix\" $(touch marker) `touch marker2`; touch marker3 & ~\nnext line Größe *?[x]\\";

class ManualOpenerScene {
public:
    ManualOpenerScene()
    {
        std::filesystem::create_directory(scratch.Path() / "bin");
        std::filesystem::create_directory(scratch.Path() / "work");
        WriteRecordingProgram(scratch.Path() / "bin", "open", scratch / "open-calls");
        const char* path = std::getenv("PATH");
        pathVariable.emplace("PATH", scratch / "bin" + (path != nullptr ? ":" + std::string(path) : std::string()));
        workingFolder.emplace(scratch.Path() / "work");
    }

    // Copies the bundle of this host version into a new add-on folder of the name; answers the
    // folder's path.
    std::string InstallAddOn(const std::string& folderName, bool withManual) const
    {
        const Bundle bundle;
        const std::filesystem::path folder = scratch.Path() / folderName;
        std::filesystem::create_directory(folder);
        std::filesystem::copy(bundle.folder, folder / (bundle.name + ".bundle"),
                              std::filesystem::copy_options::recursive);
        if (withManual)
            std::filesystem::copy(bundle.addOnFolder + "/PorixManual.pdf", folder / "PorixManual.pdf");
        return folder.string();
    }

    // How the fake `open` was called, each call as its arguments.
    std::vector<std::vector<std::string>> OpenCalls() const { return RecordedCalls(scratch / "open-calls"); }
    std::vector<std::string> LeftInTheWorkingFolder() const { return FolderEntries(scratch.Path() / "work"); }

    const TempFolder scratch;

private:
    std::optional<ScopedVariable> pathVariable;
    std::optional<ScopedWorkingFolder> workingFolder;
};

}  // namespace testsupport
