// The whole import in the simulated host, on generated catalogues of 100, 1,000 and 10,000 blocks
// (one composite of three skins per ten blocks), and beside it a plain parse of the same two
// documents. The import should grow linearly with the catalogue: the time per block is reported,
// and the ratio of the 10,000-block run to the 1,000-block run is printed after the runs, with the
// peak memory after the imports and after the whole run.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "HostBinding.hpp"
#include "HostResources.hpp"
#include "HostRuntime.hpp"
#include "IO/Location.hpp"
#include "Importer.hpp"
#include "Ratio.hpp"
#include "Simulator.hpp"
#include "rapidjson/document.h"

extern "C" GSErrCode HostGlue_Bind(const HostFunctionTable* table, const HostLoadData* loadData);

namespace {

namespace fs = std::filesystem;

const std::string BuildFolder = PORIX_BUILD_DIR;
const std::string BundleName = "Porix_AC" + std::to_string(HostVersion);

std::string Guid(int block)
{
    char text[40];
    std::snprintf(text, sizeof text, "%08X-0000-4000-8000-%012X", block + 1, block + 1);
    return text;
}

// A catalogue of `blocks` blocks of the three brands and one composite per ten blocks.
std::pair<std::string, std::string> Catalogue(int blocks)
{
    static const char* const brands[] = {"Kelto", "Venthora", "Marlo"};
    std::string materials = "[";
    for (int i = 0; i < blocks; ++i) {
        char block[1024];
        std::snprintf(
            block, sizeof block,
            R"(%s{"Manufacturer": "Porix", "Brand": "%s", "Name": "Block %d", "Red": %d, "Green": %d,)"
            R"( "Blue": %d, "Description": "A generated block", "ThermalConductivity": 0.1,)"
            R"( "Density": 650, "HeatCapacity": 650.0, "EmbodiedEnergy": 2.9, "EmbodiedCarbon": 0.24,)"
            R"( "Porosity": 0.4, "SpecificHeat": 1000, "Height": 249, "Width": 248, "Depth": %d,)"
            R"( "TextureHeight": 250, "TextureWidth": %d, "CompressiveStrengthClass": "8",)"
            R"( "CompressiveStrength": 10.0, "FireProtectionClass": "A1", "DataSource": "https://porix.example",)"
            R"( "Guid": "%s", "Mortar": 8.4, "Quantity": 16.0, "IntersectionPriority": 10,)"
            R"( "FireResistance-LoadBearing": "REI 120", "FireResistance-NotLoadBearing": "EI 180",)"
            R"( "UValue": 0.31, "SoundInsulation": 50})",
            i == 0 ? "" : ",", brands[i % 3], i, i % 256, (i * 7) % 256, (i * 13) % 256, 100 + i % 300,
            125 * (1 + i % 4), Guid(i).c_str());
        materials += block;
    }
    std::string composites = "[";
    for (int i = 0; i + 2 < blocks; i += 10)
        composites += (i == 0 ? "" : ",") + std::string(R"({"Name": "Wall )") + std::to_string(i) +
                      R"(", "Manufacturer": "Porix", "MaterialGuids": [")" + Guid(i) + R"(", ")" + Guid(i + 2) +
                      R"(", ")" + Guid(i) + R"("]})";
    return {materials + "]", composites + "]"};
}

// A folder laid out like the one that holds the bundle, with a generated catalogue beside it.
class AddOnFolder {
public:
    explicit AddOnFolder(int blocks)
        : path_(fs::temp_directory_path() / ("porix-import-bench-" + std::to_string(blocks)))
    {
        const fs::path shipped = BuildFolder + "/AddOns/AC" + std::to_string(HostVersion);
        fs::remove_all(path_);
        fs::create_directories(path_ / (BundleName + ".bundle"));
        fs::copy(shipped / "PorixCalc.xml", path_ / "PorixCalc.xml");
        fs::copy(shipped / "[TImg] Textures", path_ / "[TImg] Textures", fs::copy_options::recursive);
        const auto [materials, composites] = Catalogue(blocks);
        std::ofstream(path_ / "buildingmaterials.json") << materials;
        std::ofstream(path_ / "composites.json") << composites;
        bytes_ = materials.size() + composites.size();
    }
    ~AddOnFolder() { fs::remove_all(path_); }
    AddOnFolder(const AddOnFolder&) = delete;
    AddOnFolder& operator=(const AddOnFolder&) = delete;

    std::string Bundle() const { return (path_ / (BundleName + ".bundle")).string(); }
    std::string Document(const char* name) const { return (path_ / name).string(); }
    std::size_t Bytes() const { return bytes_; }

private:
    fs::path path_;
    std::size_t bytes_ = 0;
};

// The process's peak memory so far, in MB.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The peak after the imports, which run before the reading benchmarks: their 100,000-block
// documents raise the process's peak far above what an import needs.
double importPeak = 0.0;

// The share of an import's time that the simulated host spent serving the add-on's calls, by the
// number of blocks. (The command-line host leaves the project to the process's end: no teardown.)
std::map<int, double> hostShare;

void BM_Import(benchmark::State& state)
{
    const int blocks = static_cast<int>(state.range(0));
    const AddOnFolder folder(blocks);
    const GSResModule resources = RSOpenModule((BuildFolder + "/AddOns/AC" + std::to_string(HostVersion) + "/" +
                                                BundleName + ".bundle/Resources/" + BundleName + ".rsrc")
                                                   .c_str());
    for (auto _ : state) {
        state.PauseTiming();
        {
            hostsim::Host host;
            host.BindInProcess(&HostGlue_Bind, folder.Bundle(), resources);
            // No data folder can be made, so the import reads the generated documents and stays
            // off the network.
            host.GetFaultPlan().Fail("IO::FileSystem::CreateFolder", APIERR_GENERAL);
            host::TimeSplit::Start();
            state.ResumeTiming();
            ACAPI_CallUndoableCommand("Porix", [] {
                Porix::Import();
                return NoError;
            });
            state.PauseTiming();
            host::TimeSplit::Stop();
            const auto made = host.CurrentProject().attributes.find("buildingMaterials");
            if (made == host.CurrentProject().attributes.end() ||
                made->second.size() != static_cast<std::size_t>(blocks))
                state.SkipWithError("the import did not make every building material");
        }
        if (const std::optional<double> share = host::TimeSplit::HostShare())
            hostShare[blocks] = *share;
        host::ResetRuntime();
        state.ResumeTiming();
    }
    RSCloseModule(resources);
    importPeak = PeakMegabytes();
    state.counters["per block"] = benchmark::Counter(
        static_cast<double>(blocks), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The reading part of the import: both documents read whole into text, read into records and the
// records released, as the import does.
void BM_ReadCatalogue(benchmark::State& state)
{
    const AddOnFolder folder(static_cast<int>(state.range(0)));
    const IO::Location materials(folder.Document("buildingmaterials.json").c_str());
    const IO::Location composites(folder.Document("composites.json").c_str());
    for (auto _ : state) {
        GS::UniString text;
        bool isCatalogue = Porix::ReadWholeFile(materials, &text);
        GS::Array<Porix::BuildingMaterial*> blocks = Porix::ParseBuildingMaterials(text, &isCatalogue);
        isCatalogue = isCatalogue && Porix::ReadWholeFile(composites, &text);
        GS::Array<Porix::Composite*> walls = Porix::ParseComposites(text, &isCatalogue);
        if (!isCatalogue)
            state.SkipWithError("the generated catalogue could not be read");
        Porix::DeleteRecords(blocks);
        Porix::DeleteRecords(walls);
    }
    host::ResetRuntime();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(folder.Bytes()));
}

// The same two documents, parsed as plain JSON and dropped.
void BM_PlainParse(benchmark::State& state)
{
    const AddOnFolder folder(static_cast<int>(state.range(0)));
    const auto read = [](const std::string& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    const std::string materials = read(folder.Document("buildingmaterials.json"));
    const std::string composites = read(folder.Document("composites.json"));
    for (auto _ : state) {
        rapidjson::Document first;
        first.Parse(materials.c_str());
        rapidjson::Document second;
        second.Parse(composites.c_str());
        benchmark::DoNotOptimize(first.IsArray() && second.IsArray());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(folder.Bytes()));
}

}  // namespace

BENCHMARK(BM_Import)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadCatalogue)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PlainParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char** argv)
{
    using namespace benchsupport;
    return RunAndPrintFigures(argc, argv, [](const BestTimes& times) {
        PrintFigure("import of 10,000 / 1,000 blocks (linear: about 10)",
                    times.Ratio("BM_Import/10000/iterations:1", "BM_Import/1000/iterations:1"), AsRatio, AtMost(12));
        PrintFigure("reading 10,000 blocks / their plain parse",
                    times.Ratio("BM_ReadCatalogue/10000/repeats:5", "BM_PlainParse/10000/repeats:5"), AsRatio,
                    AtMost(3));
        PrintFigure("reading 100,000 blocks / their plain parse",
                    times.Ratio("BM_ReadCatalogue/100000/repeats:5", "BM_PlainParse/100000/repeats:5"), AsRatio,
                    AtMost(3));
        const auto largest = hostShare.find(10000);
        PrintFigure("share of the 10,000-block import spent in the simulated host",
                    largest == hostShare.end() ? std::nullopt : std::optional<double>(largest->second), AsRatio,
                    Under(0.5));
        // The aim is the import of 10,000 blocks; the smaller imports run before it and need less.
        const bool largestImportRan = times.Seconds("BM_Import/10000/iterations:1").has_value();
        PrintFigure("peak memory after the imports, the largest of 10,000 blocks",
                    largestImportRan ? std::optional<double>(importPeak) : std::nullopt, InMegabytes, Under(200));
        const bool largestReadingRan = times.Seconds("BM_ReadCatalogue/100000/repeats:5").has_value();
        PrintFigure("peak memory of the whole run, with the 100,000-block reading",
                    largestReadingRan ? std::optional<double>(PeakMegabytes()) : std::nullopt, InMegabytes);
    });
}
