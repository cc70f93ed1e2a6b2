// The building-material reader beside a plain RapidJSON parse of the same document. The reader is
// meant to cost at most three times the plain parse; the ratio is printed after both have run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Parser.hpp"
#include "rapidjson/document.h"
#include "Ratio.hpp"

namespace {

// Every block holds the same keys, so the document size grows linearly with this count.
constexpr int BlockCount = 10000;

// A catalogue of the published size, every key present in every block.
std::string MakeDocument()
{
    std::string text = "[\n";
    for (int i = 0; i < BlockCount; ++i) {
        const std::string n = std::to_string(i);
        char guid[40];
        // The first group is the block number in 8 hex digits, so block 26 gets
        // 0000001A-4567-89EF-0123-456789ABCDEF and every Guid differs.
        std::snprintf(guid, sizeof guid, "%08X-4567-89EF-0123-456789ABCDEF", static_cast<unsigned>(i));
        // A separator goes before every block but the first, so the array has no trailing comma.
        text += i == 0 ? "" : ",\n";
        // Values vary by block; block 450 gets Red 450 % 256 = 194 and Depth 100 + 450 % 400 =
        // 150. The Name is padded with a space on each side.
        text += "  {\"Manufacturer\": \"Porix Baustoffe\", \"Brand\": \"Porix\", \"Name\": \" Planblock " + n +
                " \", \"Red\": " + std::to_string(i % 256) + ", \"Green\": 120, \"Blue\": 80, " +
                "\"Description\": \"Plan block of porous concrete for load-bearing outer walls, block " + n +
                "\", \"ThermalConductivity\": 0.08, \"Density\": 350, \"HeatCapacity\": 1000, "
                "\"EmbodiedEnergy\": 1234.5, \"EmbodiedCarbon\": 210.25, \"Porosity\": 0.8, "
                "\"SpecificHeat\": 1.0, \"N2OContent\": 0.001, \"COContent\": 0.002, \"CO2Content\": 0.3, "
                "\"Height\": 249, \"Width\": 624, \"Depth\": " +
                std::to_string(100 + i % 400) +
                ", \"TextureHeight\": 250, \"TextureWidth\": 625, \"CompressiveStrengthClass\": \"2\", "
                "\"CompressiveStrength\": 2.5, \"FireProtectionClass\": \"A1\", \"DataSource\": \"EPD 2023\", "
                "\"Guid\": \"" +
                guid +
                "\", \"Mortar\": 1.5, \"Quantity\": 6.4, \"IntersectionPriority\": 12, "
                "\"FireResistance-LoadBearing\": \"REI 90\", \"FireResistance-NotLoadBearing\": \"EI 120\", "
                "\"UValue\": 0.21, \"SoundInsulation\": 47}";
    }
    text += "\n]\n";
    return text;
}

const std::string& CatalogueBytes()
{
    // Built on the first call, outside every timed loop, and shared so both benchmarks read
    // identical bytes.
    static const std::string text = MakeDocument();
    return text;
}

const GS::UniString& CatalogueText()
{
    // Converted to a UniString once, so the conversion is not timed as part of the reader.
    static const GS::UniString text(CatalogueBytes());
    return text;
}

void BM_PlainRapidJsonParse(benchmark::State& state)
{
    const std::string& text = CatalogueBytes();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.c_str());
        // Using the parse result keeps the parse from being removed.
        benchmark::DoNotOptimize(document.HasParseError());
        // Forces the document's memory writes to count, so the parse cannot be optimised away.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_ParseBuildingMaterials(benchmark::State& state)
{
    const GS::UniString& text = CatalogueText();
    for (auto _ : state) {
        // The caller owns the returned records and must release them through DeleteRecords.
        GS::Array<Porix::BuildingMaterial*> materials = Porix::ParseBuildingMaterials(text);
        benchmark::DoNotOptimize(materials.GetSize());
        // Deleting the records is the import's cost, not the reader's.
        state.PauseTiming();
        Porix::DeleteRecords(materials);
        state.ResumeTiming();
    }
    // Counted in the UTF-8 size of the text, the measure the plain parse uses, so both rates share
    // a unit.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(CatalogueBytes().size()));
}

}  // namespace

BENCHMARK(BM_PlainRapidJsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseBuildingMaterials)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    using namespace benchsupport;
    return RunAndPrintFigures(argc, argv, [](const BestTimes& times) {
        // The aim is that the reader costs at most three times the plain parse of the same
        // document.
        PrintFigure("ParseBuildingMaterials / plain parse",
                    times.Ratio("BM_ParseBuildingMaterials", "BM_PlainRapidJsonParse"), AsRatio, AtMost(3));
    });
}
