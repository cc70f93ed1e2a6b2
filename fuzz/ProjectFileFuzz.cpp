// Feeds arbitrary bytes to the simulated host's project file reader. A file that opens must save to
// text that opens again and saves to the same bytes: the reader keeps nothing the writer cannot
// write (the writer then gives no JSON), and the writer gives nothing the reader reads differently.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Project.hpp"

namespace {

// What the texts hold around `at`, enough to see the difference without dumping whole projects.
std::string Around(const std::string& text, std::size_t at)
{
    const std::size_t from = at < 200 ? 0 : at - 200;
    return text.substr(from, 400);
}

[[noreturn]] void Violated(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "project_file_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    hostsim::Project opened;
    std::string error;
    if (!hostsim::ProjectFromJson(text, "input.json", &opened, &error))
        return 0;

    const std::string saved = hostsim::ProjectToJson(opened);
    hostsim::Project reopened;
    if (!hostsim::ProjectFromJson(saved, "saved.json", &reopened, &error))
        Violated("the saved project does not open", error + "\n--- saved:\n" + saved);

    const std::string savedAgain = hostsim::ProjectToJson(reopened);
    if (savedAgain != saved) {
        const std::size_t at = static_cast<std::size_t>(
            std::mismatch(saved.begin(), saved.end(), savedAgain.begin(), savedAgain.end()).first - saved.begin());
        Violated("saving the reopened project gives other text", "first difference at offset " + std::to_string(at) +
                                                                     "\n--- first save:\n" + Around(saved, at) +
                                                                     "\n--- second save:\n" + Around(savedAgain, at));
    }
    return 0;
}
