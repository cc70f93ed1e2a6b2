// The icon renderer: 32x32 icons of a pattern fill and of a composite of three skins per second,
// and the fill list of a project of 500 pattern fills read with icons in three sizes (16, 32 and
// 64) beside the same list read without icons. After the runs, the time of the list with icons is
// printed against its aim of under 0.5 s, and its ratio to the list without icons.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HostBinding.hpp"
#include "HostRuntime.hpp"
#include "IconRequest.hpp"
#include "Ratio.hpp"
#include "Simulator.hpp"
#include "attributes/Composite.hpp"
#include "attributes/FillDrawerBase.hpp"
#include "generic/Attribute.hpp"
#include "utils/AttributeIconUtils.hpp"

extern "C" GSErrCode HostGlue_Bind(const HostFunctionTable* table, const HostLoadData* loadData);

namespace {

using ulbar::Attribute::AttributeIconProp;
using ulbar::Attribute::AttributeIconSize;
using ulbar::Attribute::AttributeIconUtils;
using ulbar::Attribute::Composite;
using ulbar::Attribute::CompositeLayer;
using ulbar::Attribute::CompositeLine;
using ulbar::Attribute::FillDrawerBase;
using ulbar::Attribute::Filltype;

constexpr int FillCount = 500;
constexpr Int32 PatternFill = 2;  // neither of the gradients: the bit pattern

const Gfx::Color Fore(10, 20, 30, 255);
const Gfx::Color Back(200, 210, 220, 255);

// A diagonal hatch.
FillDrawerBase PatternFillDrawer()
{
    FillDrawerBase fill;
    fill.valid = true;
    fill.fillKind = PatternFill;
    for (std::size_t row = 0; row < 8; ++row)
        fill.bitPattern[row] = static_cast<UInt8>(1u << row);
    return fill;
}

CompositeLayer Skin(double thickness, API_RGBColor foreground)
{
    CompositeLayer layer;
    layer.thickness = thickness;
    layer.fill.valid = true;
    layer.fill.fillKind = PatternFill;
    for (std::size_t row = 0; row < 8; ++row)
        layer.fill.bitPattern[row] = static_cast<UInt8>(0x11u << (row % 4));
    layer.fill.foregroundPen.color = foreground;
    layer.framePen.color = {0.0, 0.0, 0.0};
    return layer;
}

// Three skins of 100, 250 and 50 and the four contour lines around and between them.
Composite ThreeSkins()
{
    Composite composite{API_CompWallType{}};
    composite.hasDefinitions = true;
    composite.totalThickness = 400.0;
    composite.layers.Push(Skin(100.0, {1.0, 0.0, 0.0}));
    composite.layers.Push(Skin(250.0, {0.0, 1.0, 0.0}));
    composite.layers.Push(Skin(50.0, {0.0, 0.0, 1.0}));
    for (double grey : {0.2, 0.4, 0.6, 0.8}) {
        CompositeLine line;
        line.pen.color = {grey, grey, grey};
        composite.lines.Push(line);
    }
    return composite;
}

void BM_FillIcon32(benchmark::State& state)
{
    const FillDrawerBase fill = PatternFillDrawer();
    const AttributeIconSize size(32, 32);
    for (auto _ : state) {
        GS::UniString icon = AttributeIconUtils::GenerateFillPattern(size, fill, Fore, Back, Fore);
        benchmark::DoNotOptimize(icon);
        if (icon.IsEmpty())
            state.SkipWithError("the fill gave no icon");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BM_CompositeIcon32(benchmark::State& state)
{
    const Composite composite = ThreeSkins();
    const AttributeIconSize size(32, 32);
    for (auto _ : state) {
        GS::UniString icon = AttributeIconUtils::GeneratePattern(size, composite, true);
        benchmark::DoNotOptimize(icon);
        if (icon.IsEmpty())
            state.SkipWithError("the composite gave no icon");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

// The support library bound to a simulated host whose project holds 500 pattern fills besides its
// solid fill, each with a pattern of its own.
class FillProject {
public:
    FillProject()
    {
        bound_ = host_.BindInProcess(&HostGlue_Bind, "/nonexistent/Support.bundle", 0) == NoError;
        std::vector<hostsim::Attribute>& fills = host_.GetProject().attributes["fills"];
        Int32 index = 1;
        for (const hostsim::Attribute& each : fills)
            index = std::max(index, each.index + 1);
        for (int i = 0; i < FillCount; ++i) {
            hostsim::Attribute attribute;
            attribute.index = index + i;
            attribute.guid = hostsim::MakeHostGuid(0x7100u + static_cast<UInt32>(i));
            attribute.name = "Pattern " + std::to_string(i);
            hostsim::FillFields pattern;
            pattern.subType = PatternFill;
            for (std::size_t row = 0; row < 8; ++row)
                pattern.bitPattern[row] = static_cast<UInt8>((i * 37 + static_cast<int>(row) * 11) & 0xFF);
            attribute.fields = pattern;
            fills.push_back(std::move(attribute));
        }
        host::TheJournal().Clear();
    }
    FillProject(const FillProject&) = delete;
    FillProject& operator=(const FillProject&) = delete;

    bool Bound() const { return bound_; }

private:
    // Empties the host's runtime once the host is gone, as every program that binds one in turn does.
    struct RuntimeReset {
        RuntimeReset() = default;
        RuntimeReset(const RuntimeReset&) = delete;
        RuntimeReset& operator=(const RuntimeReset&) = delete;
        ~RuntimeReset() { host::ResetRuntime(); }
    };

    RuntimeReset reset_;  // destroyed after the host
    hostsim::Host host_;
    bool bound_ = false;
};

// Whether the list holds every fill and, when icons were asked for, the last fill has all three.
bool Complete(const GS::Array<Filltype>& fills, bool withIcons)
{
    if (fills.GetSize() < static_cast<USize>(FillCount))
        return false;
    if (!withIcons)
        return true;
    const GS::Array<AttributeIconProp>& icons = fills[fills.GetSize() - 1].iconProps;
    return icons.GetSize() == 1 && !icons[0].sizes[0].image.IsEmpty() && !icons[0].sizes[1].image.IsEmpty() &&
           !icons[0].sizes[2].image.IsEmpty();
}

void FillList(benchmark::State& state, bool withIcons)
{
    const FillProject project;
    if (!project.Bound()) {
        state.SkipWithError("the support library could not be bound to the host");
        return;
    }
    const GS::Array<AttributeIconProp> props = testsupport::IconRequest({16, 32, 64});
    for (auto _ : state) {
        GS::Array<Filltype> fills;
        if (ulbar::Attribute::GetFilltypes(fills, withIcons ? &props : nullptr) != NoError)
            state.SkipWithError("the fill list could not be read");
        state.PauseTiming();
        if (!Complete(fills, withIcons))
            state.SkipWithError("the fill list is missing fills or icons");
        // The host journals every call; emptied so that it does not grow from one query to the next.
        host::TheJournal().Clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * FillCount);
}

void BM_FillListWithIcons(benchmark::State& state)
{
    FillList(state, true);
}

void BM_FillListWithoutIcons(benchmark::State& state)
{
    FillList(state, false);
}

}  // namespace

BENCHMARK(BM_FillIcon32);
BENCHMARK(BM_CompositeIcon32);
BENCHMARK(BM_FillListWithIcons)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillListWithoutIcons)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    using namespace benchsupport;
    return RunAndPrintFigures(argc, argv, [](const BestTimes& times) {
        PrintFigure("list of 500 fills with icons of 16, 32 and 64", times.Seconds("BM_FillListWithIcons"), InSeconds,
                    Under(0.5));
        PrintFigure("list of 500 fills with icons / without icons",
                    times.Ratio("BM_FillListWithIcons", "BM_FillListWithoutIcons"), AsRatio);
    });
}
