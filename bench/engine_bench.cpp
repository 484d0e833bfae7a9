// Intake and draw at tourney sizes and far beyond: 100; 5,000; 100,000; 1,000,000 players.
// Lines go in as the CLI gives them: the UTF-8 bytes of each line.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "draw.h"
#include "formats.h"
#include "generate.h"
#include "intake.h"
#include "names.h"

namespace {

// The pairing text as every front end writes it.
std::string PairingText() {
    vandrel::tourney::StringSink text;
    vandrel::tourney::WriteRound(vandrel::tourney::Format::kText,
                                 vandrel::tourney::Pairings::FromEngine(0, 0), "\r\n", text);
    return std::move(text.text);
}

// The players as a program reads them: all lines in one buffer, one after the other.
// Lines scattered over the heap would add cache misses that no caller of the engine has.
struct Input {
    std::string bytes;
    std::vector<std::size_t> byteStarts;  // count + 1 offsets

    [[nodiscard]] std::size_t Size() const { return byteStarts.size() - 1; }
    [[nodiscard]] std::string_view Line(std::size_t i) const {
        return std::string_view(bytes).substr(byteStarts[i], byteStarts[i + 1] - byteStarts[i]);
    }
};

const Input& Players(std::size_t count) {
    static std::map<std::size_t, Input> cache;
    Input& input = cache[count];
    if (input.byteStarts.empty()) {
        input.byteStarts.push_back(0);
        for (const std::string& name : vandrel::bench::MakeNames(count)) {
            input.bytes += name;
            input.byteStarts.push_back(input.bytes.size());
        }
    }
    return input;
}

void TakeAll(const Input& input) {
    vandrel::draw::ClearAll();
    for (std::size_t i = 0; i < input.Size(); ++i) {
        vandrel::intake::TakeLine(input.Line(i));
    }
}

// Intake as vandrel-cli drives it: the room for all entries reserved up front (the CLI
// learns it from a regular file) and each line's index slot prefetched 16 lines ahead.
void TakeAllHinted(const Input& input) {
    vandrel::draw::ClearAll();
    vandrel::intake::Reserve(input.Size(), input.bytes.size());
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < input.Size(); ++i) {
        if (i + kAhead < input.Size()) {
            vandrel::intake::Prefetch(input.Line(i + kAhead));
        }
        vandrel::intake::TakeLine(input.Line(i));
    }
}

// Intake with the duplicate check.
void BM_Intake(benchmark::State& state) {
    const Input& input = Players(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        TakeAll(input);
        benchmark::DoNotOptimize(vandrel::intake::DuplicateList().Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Split, shuffle, pair and the pairing text, on a roster that intake filled.
void BM_Draw(benchmark::State& state) {
    const Input& input = Players(static_cast<std::size_t>(state.range(0)));
    std::uint32_t seed = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        state.PauseTiming();
        TakeAll(input);
        state.ResumeTiming();
        vandrel::draw::DrawAndPair([&] { return seed++; });
        benchmark::DoNotOptimize(PairingText());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One whole generation: intake, duplicate check, draw and pairing text.
void BM_IntakeAndDraw(benchmark::State& state) {
    const Input& input = Players(static_cast<std::size_t>(state.range(0)));
    std::uint32_t seed = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        TakeAll(input);
        vandrel::draw::DrawAndPair([&] { return seed++; });
        benchmark::DoNotOptimize(PairingText());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_IntakeHinted(benchmark::State& state) {
    const Input& input = Players(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        TakeAllHinted(input);
        benchmark::DoNotOptimize(vandrel::intake::DuplicateList().Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_IntakeAndDrawHinted(benchmark::State& state) {
    const Input& input = Players(static_cast<std::size_t>(state.range(0)));
    std::uint32_t seed = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        TakeAllHinted(input);
        vandrel::draw::DrawAndPair([&] { return seed++; });
        benchmark::DoNotOptimize(PairingText());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The emptying at the start of a Generate that follows another whose draw was read only
// through its matches, as the page and the Windows program read it: the draw order of the
// one before is still unwritten. Generate empties the lists with ClearAll, which drops it
// (two_clears:0); the two Clears one after the other (two_clears:1) write it first, into
// the roster they then empty.
void BM_ClearAfterGenerate(benchmark::State& state) {
    const Input& input = Players(static_cast<std::size_t>(state.range(0)));
    const bool twoClears = state.range(1) != 0;
    std::string text;
    for (std::size_t i = 0; i < input.Size(); ++i) {
        text.append(input.Line(i)).append("\n");
    }
    const vandrel::tourney::TextLines roster(text);
    std::uint32_t seed = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the library's idiom
        state.PauseTiming();
        const vandrel::tourney::Generated generated =
            vandrel::tourney::Generate(roster, [&] { return seed++; });
        benchmark::DoNotOptimize(generated.pairings.MatchAt(0));
        state.ResumeTiming();
        if (twoClears) {
            vandrel::draw::Clear();
            vandrel::intake::Clear();
        } else {
            vandrel::draw::ClearAll();
        }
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
// A fixed count: each timed step is set up by a whole Generate, timed apart.
BENCHMARK(BM_ClearAfterGenerate)
    ->ArgsProduct({{100'000, 1'000'000}, {0, 1}})
    ->ArgNames({"players", "two_clears"})
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
