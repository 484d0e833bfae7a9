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

// Intake as vandrel-cli drives it: the room for all entries reserved up front (the CLI
// learns it from a regular file) and each line's index slot prefetched 16 lines ahead.
void TakeAllHinted(const std::vector<std::u16string>& lines,
                   const std::vector<std::string>& entries) {
    vandrel::intake::Clear();
    vandrel::draw::Clear();
    std::size_t bytes = 0;
    for (const std::string& entry : entries) {
        bytes += entry.size();
    }
    vandrel::intake::Reserve(entries.size(), bytes);
    const vandrel::TextCodec& codec = vandrel::cli::Utf8Codec();
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + kAhead < lines.size()) {
            vandrel::intake::Prefetch(entries[i + kAhead]);
        }
        vandrel::intake::TakeLine(lines[i], codec);
    }
}

const std::vector<std::string>& Entries(std::size_t count) {
    static std::map<std::size_t, std::vector<std::string>> cache;
    auto& entries = cache[count];
    if (entries.empty()) {
        entries = vandrel::bench::MakeNames(count);
    }
    return entries;
}

// Intake with the duplicate check.
void BM_Intake(benchmark::State& state) {
    const auto& lines = Lines(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        TakeAll(lines);
        benchmark::DoNotOptimize(vandrel::intake::DuplicateList().Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Split, shuffle, pair and the pairing text, on a roster that intake filled.
void BM_Draw(benchmark::State& state) {
    const auto& lines = Lines(static_cast<std::size_t>(state.range(0)));
    std::uint32_t seed = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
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
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        TakeAll(lines);
        vandrel::draw::DrawAndPair([&] { return seed++; });
        benchmark::DoNotOptimize(vandrel::draw::PairingText());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_IntakeHinted(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto& lines = Lines(count);
    const auto& entries = Entries(count);
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        TakeAllHinted(lines, entries);
        benchmark::DoNotOptimize(vandrel::intake::DuplicateList().Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_IntakeAndDrawHinted(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto& lines = Lines(count);
    const auto& entries = Entries(count);
    std::uint32_t seed = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        TakeAllHinted(lines, entries);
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
BENCHMARK(BM_IntakeHinted)->Apply(Sizes);
BENCHMARK(BM_IntakeAndDrawHinted)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
