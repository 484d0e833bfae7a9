#pragma once

#include <span>
#include <string>
#include <string_view>

#include "pairings.h"

// The formats of a round and of a whole tourney, as bytes: the front ends write them to a
// file, the clipboard or the page.
namespace vandrel::tourney {

enum class Format { kText, kCsv, kJson };

inline constexpr std::string_view kCsvHeader = "host,guest,needs_host";

// Where a writer's bytes go.
class ByteSink {
public:
    virtual void Write(std::string_view bytes) = 0;

protected:
    ~ByteSink() = default;
};

class StringSink final : public ByteSink {
public:
    void Write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// Writes a round:
// - text: the pairing lines ("A vs. B", "C vs. D (need a host)", "E gets a free round."),
//   each ended by `lineBreak`;
// - csv: RFC 4180, records ended by CR LF: the header host,guest,needs_host, a record per
//   pair, and the free round as a record with an empty guest;
// - json: one object: seed, roster_size, pairs (host, guest, needs_host), free_round (a
//   name or null), its lines ended by `lineBreak`.
void WriteRound(Format format, const Pairings& round, std::string_view lineBreak, ByteSink& out);

// The tourney file: {"format": "vandrel-tourney", "version": 1, "roster": [...],
// "rounds": [...]}, with each round exactly as WriteRound's json writes it (`rounds` holds
// those texts, LF-ended).
void WriteTourney(std::span<const std::string> roster, std::span<const std::string> rounds,
                  ByteSink& out);

}  // namespace vandrel::tourney
