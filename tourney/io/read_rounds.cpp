#include <string>
#include <string_view>
#include <utility>

#include "history.h"
#include "io/csv_round.h"
#include "io/json_reader.h"
#include "io/json_round.h"
#include "io/playoff_setup.h"
#include "io/round_checks.h"
#include "io/text_round.h"
#include "io/tourney_file.h"
#include "messages.h"
#include "utf8.h"

// ReadRounds: which format a text is in, told by its start, and the checks of a file of
// one round.
namespace vandrel::tourney {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The first text of the earlier rounds fits the store of their names whole.
static_assert(messages::kMostTextBytes < kMostNameBytes);

// A round read from a file of one round: checked, then added.
std::string AddRound(EarlierRound round, History& history, std::string_view source) {
    NameFlags named;
    if (std::string error = NamedTwice(round, history.names, named); !error.empty()) {
        return error;
    }
    round.place = Source(source);
    if (std::string error = SameRoundTwice(std::span(&round, 1), history.rounds); !error.empty()) {
        return error;
    }
    if (std::string error = KeepPlayoffs(round.setup, history); !error.empty()) {
        return error;
    }
    history.rounds.push_back(std::move(round));
    return {};
}

// A tourney file, or a file of one json round.
std::string ReadJson(std::string_view text, History& history, std::string_view source) {
    std::vector<JsonNode> nodes;
    if (std::string error = ParseJson(text, nodes); !error.empty()) {
        return error;
    }
    const Json root(text, nodes, 0);
    if (std::optional<std::string> error = ReadTourneyFile(root, history, source)) {
        return std::move(*error);
    }
    EarlierRound round;
    if (std::string error = ReadJsonRound(root, history.names, round); !error.empty()) {
        return error;
    }
    return AddRound(std::move(round), history, source);
}

}  // namespace

std::string ReadRounds(std::string_view text, History& history, std::string_view source) {
    // A front end reads at most messages::kMostTextBytes of a file, which fits the store
    // whole; several files may not.
    if (text.size() > kMostNameBytes - history.names.End()) {
        return "the earlier rounds together are too large (less than 4 GiB in all)";
    }
    if (const Utf8Check check = CheckUtf8(text); !check.Ok()) {
        return "byte " + std::to_string(check.offset + 1) + " is not UTF-8 text (" +
               std::string(DescribeUtf8Fault(check.fault)) + ")";
    }
    if (text.starts_with(kBom)) {
        text.remove_prefix(kBom.size());
    }
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start != std::string_view::npos && text[start] == '{') {
        // A text round whose first host starts with '{' is no JSON: read it as text when
        // it is not JSON and reads as text.
        std::string jsonError = ReadJson(text, history, source);
        if (jsonError.empty()) {
            return {};
        }
        EarlierRound round;
        if (ReadTextRound(text, history.names, round).empty()) {
            std::string error = AddRound(std::move(round), history, source);
            history.textRounds += error.empty() ? 1 : 0;
            return error;
        }
        return jsonError;
    }
    EarlierRound round;
    const bool csv = IsCsvRound(text);
    std::string error =
        csv ? ReadCsvRound(text, history.names, round) : ReadTextRound(text, history.names, round);
    if (!error.empty()) {
        return error;
    }
    error = AddRound(std::move(round), history, source);
    history.textRounds += error.empty() && !csv ? 1 : 0;
    return error;
}

std::string ReadEarlierFile(std::string_view text, History& history, std::string_view source) {
    const std::size_t before = history.rounds.size();
    if (std::string error = ReadRounds(text, history, source); !error.empty()) {
        return error;
    }
    const std::span<const EarlierRound> read = std::span(history.rounds).subspan(before);
    std::string error = NoPairsIn(read);
    if (error.empty()) {
        error = SamePairsTwice(read, std::span(history.rounds).first(before));
    }
    return error;
}

std::string RoundsOutOfOrder(const History& history) { return OutOfOrder(history.rounds); }

}  // namespace vandrel::tourney
