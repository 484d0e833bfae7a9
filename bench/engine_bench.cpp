// Intake and draw at tourney sizes and far beyond: 100; 5,000; 100,000; 1,000,000 players.
// Lines go in as the CLI gives them: UTF-16, through the UTF-8 codec.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "draw.h"
#include "intake.h"
#include "names.h"
#include "utf8.h"

namespace {

const std::vector<std::u16string>& Lines(std::size_t count) {
    static std::map<std::size_t, std::vector<std::u16string>> cache;
    auto& lines = cache[count];
    if (lines.empty()) {
        for (const std::string& name : vandrel::bench::MakeNames(count)) {
            lines.push_back(vandrel::cli::WidenUtf8(name));
        }
    }
    return lines;
}

void TakeAll(const std::vector<std::u16string>& lines) {
    vandrel::intake::Clear();
    vandrel::draw::Clear();
    const vandrel::TextCodec& codec = vandrel::cli::Utf8Codec();
    for (const std::u16string& line : lines) {
        vandrel::intake::TakeLine(line, codec);
    }
}

// Intake with the duplicate check.
void BM_Intake(benchmark::State& state) {
    const auto& lines = Lines(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        TakeAll(lines);
        benchmark::DoNotOptimize(vandrel::intake::DuplicateList().Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Split, shuffle, pair and the pairing text, on a roster that intake filled.
void BM_Draw(benchmark::State& state) {
    const auto& lines = Lines(static_cast<std::size_t>(state.range(0)));
    std::uint32_t seed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TakeAll(lines);
        state.ResumeTiming();
        vandrel::draw::DrawAndPair([&] { return seed++; });
        benchmark::DoNotOptimize(vandrel::draw::PairingText());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One whole generation: intake, duplicate check, draw and pairing text.
void BM_IntakeAndDraw(benchmark::State& state) {
    const auto& lines = Lines(static_cast<std::size_t>(state.range(0)));
    std::uint32_t seed = 0;
    for (auto _ : state) {
        TakeAll(lines);
        vandrel::draw::DrawAndPair([&] { return seed++; });
        benchmark::DoNotOptimize(vandrel::draw::PairingText());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(5'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Intake)->Apply(Sizes);
BENCHMARK(BM_Draw)->Apply(Sizes);
BENCHMARK(BM_IntakeAndDraw)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
