// Finding or creating attributes by name, as an import does for each block, at 1,000 and at
// 10,000 attributes. The host's lookups are indexed, so ten times the attributes should cost about
// ten times as much; the ratio is printed after both have run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "Ratio.hpp"
#include "Simulator.hpp"

namespace {

// Looks each name up and creates the attribute when it is missing, all in one undoable command.
GSErrCode FindOrCreate(int count)
{
    const HostFunctionTable& table = hostsim::Host::FunctionTable();
    return table.ACAPI_CallUndoableCommand("Import", [&]() -> GSErrCode {
        for (int i = 0; i < count; ++i) {
            API_Attribute record;
            record.header.typeID = API_BuildingMaterialID;
            std::snprintf(record.header.name, sizeof record.header.name, "Planblock %d", i);
            if (table.ACAPI_Attribute_Get(&record) == NoError)
                continue;
            record.header.guid = APINULLGuid;
            record.header.index = API_AttributeIndex(0);
            if (const GSErrCode created = table.ACAPI_Attribute_Create(&record, nullptr); created != NoError)
                return created;
        }
        return NoError;
    });
}

void BM_FindOrCreateByName(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            hostsim::Host host;
            host::TheJournal().Clear();
            state.ResumeTiming();
            if (FindOrCreate(count) != NoError)
                state.SkipWithError("the host refused an attribute");
            state.PauseTiming();
        }
        host::ResetRuntime();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

}  // namespace

BENCHMARK(BM_FindOrCreateByName)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    using namespace benchsupport;
    return RunAndPrintFigures(argc, argv, [](const BestTimes& times) {
        PrintFigure("10,000 / 1,000 attributes (linear: about 10)",
                    times.Ratio("BM_FindOrCreateByName/10000", "BM_FindOrCreateByName/1000"), AsRatio);
    });
}
