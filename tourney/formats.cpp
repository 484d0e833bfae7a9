/*
 * Writes a round of pairings, a playoff round or a table of standings as text, csv or json into a
 * ByteSink. The public functions choose by Format and hand over to a writer for that kind of data,
 * while playoff text and csv are written in the switch itself. Text and json end their lines with
 * the caller's line break, csv with CR LF whatever the caller passes. Standings columns come from
 * two functions, one for the names and one for the values, whose orders must agree because the
 * writers pair them by position. No state is kept between calls.
 */
#include "formats.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <vector>

#include "io/json_writer.h"
#include "io/playoff_setup.h"
#include "io/tourney_file.h"

namespace vandrel::tourney {
namespace {

std::string_view Bool(bool value) { return value ? "true" : "false"; }

// A field quoted when it holds a comma, a quote or a line break; quotes doubled.
void WriteCsvField(std::string_view field, ByteSink& out) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.Write(field);
        return;
    }
    out.Write("\"");
    // Each turn writes up to and including the next quote, adds a second one and drops the part
    // written. The field a"b goes out as "a""b", its last piece after the loop.
    for (std::size_t quote = field.find('"'); quote != std::string_view::npos;
         quote = field.find('"')) {
        out.Write(field.substr(0, quote + 1));
        out.Write("\"");
        field.remove_prefix(quote + 1);
    }
    out.Write(field);
    out.Write("\"");
}

// The columns must stay in step with kCsvHeader, which heads both the ordinary and the playoff
// csv. Only the names go through WriteCsvField, so the words from ResultWord must not need
// quoting.
void WriteCsvRecord(std::string_view host, std::string_view guest, bool needsHost, Result result,
                    ByteSink& out) {
    WriteCsvField(host, out);
    out.Write(",");
    WriteCsvField(guest, out);
    out.Write(",");
    out.Write(Bool(needsHost));
    out.Write(",");
    out.Write(ResultWord(result));
    out.Write("\r\n");
}

void WriteText(const Pairings& round, std::string_view lineBreak, ByteSink& out) {
    for (std::size_t k = 0; k < round.MatchCount(); ++k) {
        const Match match = round.MatchAt(k);
        WritePairingLine(match.host, match.guest, match.needsHost, out);
        out.Write(lineBreak);
    }
    // An empty name means that no player is free this round, and then no line is written.
    if (const std::string_view free = round.FreeRound(); !free.empty()) {
        WriteFreeRoundLine(free, out);
        out.Write(lineBreak);
    }
}

void WriteCsv(const Pairings& round, ByteSink& out) {
    out.Write(kCsvHeader);
    out.Write("\r\n");
    for (std::size_t k = 0; k < round.MatchCount(); ++k) {
        const Match match = round.MatchAt(k);
        WriteCsvRecord(match.host, match.guest, match.needsHost, round.ResultAt(k), out);
    }
    if (const std::string_view free = round.FreeRound(); !free.empty()) {
        // The free player takes the host column and the guest stays empty, so a row for Anna
        // begins Anna,,false and keeps the same number of columns as a match.
        WriteCsvRecord(free, "", false, Result::kNone, out);
    }
}

void WriteJson(const Pairings& round, std::string_view lineBreak, ByteSink& out) {
    // Ends a piece of output with the line break. What goes straight to out stays on the current
    // line, which is how each pair gets a line of its own.
    const auto line = [&](std::string_view text) {
        out.Write(text);
        out.Write(lineBreak);
    };
    line("{");
    line("  \"seed\": " + std::to_string(round.Seed()) + ",");
    line("  \"roster_size\": " + std::to_string(round.RosterSize()) + ",");
    const std::size_t matches = round.MatchCount();
    // With no matches the array opens and closes on one line, so the closing bracket belongs to
    // the other branch only.
    if (matches == 0) {
        line("  \"pairs\": [],");
    } else {
        line("  \"pairs\": [");
        for (std::size_t k = 0; k < matches; ++k) {
            const Match match = round.MatchAt(k);
            out.Write("    {\"host\": ");
            WriteJsonString(match.host, out);
            out.Write(", \"guest\": ");
            WriteJsonString(match.guest, out);
            out.Write(", \"needs_host\": ");
            out.Write(Bool(match.needsHost));
            // A match without a result has no "result" key at all; the csv row keeps its column in
            // that case.
            if (const Result result = round.ResultAt(k); result != Result::kNone) {
                out.Write(", \"result\": \"");
                out.Write(ResultWord(result));
                out.Write("\"");
            }
            // JSON allows no comma after the last element. Of three matches, k = 0 and 1 end in a
            // comma and k = 2 does not.
            line(k + 1 < matches ? "}," : "}");
        }
        line("  ],");
    }
    const std::string_view free = round.FreeRound();
    out.Write("  \"free_round\": ");
    // The key is present in either case, with null and not an empty string when nobody is free.
    if (free.empty()) {
        out.Write("null");
    } else {
        WriteJsonString(free, out);
    }
    out.Write(lineBreak);
    line("}");
}

void WritePlayoffJson(const PlayoffRound& round, std::string_view lineBreak, ByteSink& out) {
    const auto line = [&](std::string_view text) {
        out.Write(text);
        out.Write(lineBreak);
    };
    // Seeds count from 1 and entrants from 0, so seed 1 is entrants[0]. A seed must lie between 1
    // and the number of entrants, as the index is not checked.
    const auto name = [&](playoffs::Seed seed) { return round.entrants[seed - 1].name; };
    line("{");
    line("  \"stage\": \"playoff\",");
    line("  \"playoffs\": " + PlayoffsObject(round.setup) + ",");
    line("  \"round\": " + std::to_string(round.round.number) + ",");
    const std::vector<playoffs::Game>& games = round.round.games;
    // Without games the array is already closed here, which is why the closing bracket further
    // down is written only when there are games.
    line(games.empty() ? "  \"pairs\": []," : "  \"pairs\": [");
    for (std::size_t k = 0; k < games.size(); ++k) {
        const playoffs::Game& game = games[k];
        out.Write("    {\"host\": ");
        WriteJsonString(name(game.host), out);
        out.Write(", \"guest\": ");
        WriteJsonString(name(game.guest), out);
        out.Write(", \"needs_host\": ");
        out.Write(Bool(game.needsHost));
        out.Write(", \"bracket\": \"" + playoffs::PositionLabel(game.position) + "\"");
        // The host's seed comes first, in the same order as the two names.
        out.Write(", \"seeds\": [" + std::to_string(game.host) + ", " + std::to_string(game.guest) +
                  "]");
        if (game.result != Result::kNone) {
            out.Write(", \"result\": \"");
            out.Write(ResultWord(game.result));
            out.Write("\"");
        }
        // Written only when true, so a reader has to take a missing key as false.
        if (game.walkover) {
            out.Write(", \"walkover\": true");
        }
        line(k + 1 < games.size() ? "}," : "}");
    }
    if (!games.empty()) {
        line("  ],");
    }
    out.Write("  \"byes\": [");
    for (std::size_t k = 0; k < round.round.byes.size(); ++k) {
        // The separator goes before each name but the first, so the list needs no look ahead and
        // an empty one comes out as [].
        out.Write(k == 0 ? "" : ", ");
        WriteJsonString(name(round.round.byes[k]), out);
    }
    line("],");
    // Keeps the key that an ordinary round has. Entrants who sit out a playoff round are listed
    // under "byes".
    line("  \"free_round\": null");
    line("}");
}

// The figures of a standing after its name, in the order of the csv header: points, the
// tie-breaks of `standings`, played and free rounds.
std::vector<std::string> Figures(const Standings& standings, const Standing& row) {
    // The loop below indexes the tie-breaks of the table and the values of the row with the same
    // k, so both need the same length and order.
    assert(row.tiebreaks.size() == standings.tiebreaks.size());
    const PlayerScore& score = row.score;
    // Two tie-breaks give 1 + 2 + 2 = 5 figures. FigureNames must return as many names in the same
    // order, so a figure added here needs its name there.
    std::vector<std::string> figures = {Decimal(score.points)};
    for (std::size_t k = 0; k < row.tiebreaks.size(); ++k) {
        // The kind of the tie-break decides how its value is printed.
        figures.push_back(FigureText(Describe(standings.tiebreaks[k]).kind, row.tiebreaks[k]));
    }
    figures.push_back(std::to_string(score.played));
    figures.push_back(std::to_string(score.freeRounds));
    return figures;
}

// The names of the figures' columns: each its text heading or its csv and json key.
std::vector<std::string_view> FigureNames(const Standings& standings, bool headings) {
    std::vector<std::string_view> names = {headings ? "Points" : "points"};
    for (const Tiebreak tiebreak : standings.tiebreaks) {
        names.push_back(headings ? Describe(tiebreak).heading : Describe(tiebreak).key);
    }
    names.push_back(headings ? "Played" : "played");
    names.push_back(headings ? "Free rounds" : "free_rounds");
    return names;
}

// How many characters a UTF-8 text shows: its bytes that start a character.
std::size_t Characters(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // In UTF-8 the bytes after the first of a character have the form 10xxxxxx, which the mask
        // reduces to 0x80. Zoë takes four bytes, of which the last is such a byte, so the count is
        // 3. A combining mark counts as a character of its own.
        return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
    }));
}

void Padded(std::string_view text, std::size_t width, bool right, ByteSink& out) {
    // Taking the smaller of the two keeps the unsigned subtraction from wrapping: a text of 5
    // characters in a width of 3 gets no blanks and is written in full.
    const std::string blanks(width - std::min(width, Characters(text)), ' ');
    // With `right` set the blanks come first, which puts the text at the right edge of its column.
    out.Write(right ? blanks : "");
    out.Write(text);
    out.Write(right ? "" : blanks);
}

// Column widths depend on all rows, so the cells are collected and measured first and nothing
// reaches `out` before the last row is known.
void WriteStandingsText(const Standings& standings, std::string_view lineBreak, ByteSink& out) {
    constexpr std::string_view kWithdrawn = " (withdrawn)";
    // An empty list leaves the column out. Otherwise reached[r] belongs to rows[r], so the list
    // needs one entry for each row.
    const bool reached = !standings.reached.empty();
    std::vector<std::string_view> heading = {"Rank", "Name"};
    if (reached) {
        heading.push_back("Reached");
    }
    for (const std::string_view name : FigureNames(standings, true)) {
        heading.push_back(name);
    }
    std::vector<std::vector<std::string>> lines;
    // Widths start from the headings, so a column is never narrower than its own heading, even
    // with no rows.
    std::vector<std::size_t> widths(heading.size());
    for (std::size_t c = 0; c < heading.size(); ++c) {
        widths[c] = Characters(heading[c]);
    }
    for (std::size_t r = 0; r < standings.rows.size(); ++r) {
        const Standing& row = standings.rows[r];
        // The withdrawn mark is part of the name's cell and so counts towards the width of that
        // column.
        std::vector<std::string> line = {std::to_string(row.rank),
                                         row.name + std::string(row.withdrawn ? kWithdrawn : "")};
        if (reached) {
            line.push_back(standings.reached[r]);
        }
        for (std::string& figure : Figures(standings, row)) {
            line.push_back(std::move(figure));
        }
        // Has to happen before the line is moved into `lines`, as its cells are gone from here
        // afterwards.
        for (std::size_t c = 0; c < line.size(); ++c) {
            widths[c] = std::max(widths[c], Characters(line[c]));
        }
        lines.push_back(std::move(line));
    }
    // Generic because the heading holds views and the rows hold strings.
    const auto write = [&](const auto& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            out.Write(c == 0 ? "" : "  ");
            const bool last = c + 1 == cells.size();
            // The name and reached columns are left-aligned; the last column needs no
            // blanks after it.
            const bool words = c == 1 || (reached && c == 2);
            // Ranks and figures are right-aligned, words are not. With Anna and Maria as the
            // names, the first row begins with three blanks, 1, two blanks, Anna and one blank.
            Padded(cells[c], words && last ? 0 : widths[c], !words, out);
        }
        out.Write(lineBreak);
    };
    write(heading);
    for (const std::vector<std::string>& line : lines) {
        write(line);
    }
}

void WriteStandingsCsv(const Standings& standings, ByteSink& out) {
    const bool reached = !standings.reached.empty();
    out.Write("rank,name");
    if (reached) {
        out.Write(",reached");
    }
    // The order of the names here has to be that of the figures written for each row, between the
    // optional reached column and withdrawn.
    for (const std::string_view key : FigureNames(standings, false)) {
        out.Write(",");
        out.Write(key);
    }
    out.Write(",withdrawn\r\n");
    for (std::size_t r = 0; r < standings.rows.size(); ++r) {
        const Standing& row = standings.rows[r];
        out.Write(std::to_string(row.rank));
        out.Write(",");
        // The name stays as it is here, since withdrawal has its own column at the end of the row.
        WriteCsvField(row.name, out);
        if (reached) {
            out.Write(",");
            WriteCsvField(standings.reached[r], out);
        }
        for (const std::string& figure : Figures(standings, row)) {
            out.Write(",");
            // Written without quoting, so the formatted figures must contain no comma, quote or
            // line break.
            out.Write(figure);
        }
        out.Write(",");
        out.Write(Bool(row.withdrawn));
        out.Write("\r\n");
    }
}

void WriteStandingsJson(const Standings& standings, std::string_view lineBreak, ByteSink& out) {
    // Fetched once for all rows; the key at k names the figure at k.
    const std::vector<std::string_view> keys = FigureNames(standings, false);
    const auto line = [&](std::string_view text) {
        out.Write(text);
        out.Write(lineBreak);
    };
    line("{");
    line("  \"points\": " + PointsObject(standings.points) + ",");
    // The points settings are written even for an empty table, which then needs no array to open
    // and close.
    if (standings.rows.empty()) {
        line("  \"standings\": []");
        line("}");
        return;
    }
    line("  \"standings\": [");
    for (std::size_t i = 0; i < standings.rows.size(); ++i) {
        const Standing& row = standings.rows[i];
        out.Write("    {\"rank\": " + std::to_string(row.rank) + ", \"name\": ");
        WriteJsonString(row.name, out);
        if (!standings.reached.empty()) {
            out.Write(", \"reached\": ");
            // A row without an entry gets null, while a table without the whole list has no such
            // key in any row.
            if (standings.reached[i].empty()) {
                out.Write("null");
            } else {
                WriteJsonString(standings.reached[i], out);
            }
        }
        const std::vector<std::string> figures = Figures(standings, row);
        for (std::size_t k = 0; k < figures.size(); ++k) {
            out.Write(", \"");
            out.Write(keys[k]);
            out.Write("\": ");
            // Not put in quotes, so these are JSON numbers and the figures have to be formatted as
            // such.
            out.Write(figures[k]);
        }
        out.Write(", \"withdrawn\": ");
        out.Write(Bool(row.withdrawn));
        line(i + 1 < standings.rows.size() ? "}," : "}");
    }
    line("  ]");
    line("}");
}

}  // namespace

void WriteStandings(Format format, const Standings& standings, std::string_view lineBreak,
                    ByteSink& out) {
    // There is no default branch: a value outside the three formats writes nothing. The csv writer
    // gets no line break, as its rows end in CR LF.
    switch (format) {
        case Format::kText:
            WriteStandingsText(standings, lineBreak, out);
            break;
        case Format::kCsv:
            WriteStandingsCsv(standings, out);
            break;
        case Format::kJson:
            WriteStandingsJson(standings, lineBreak, out);
            break;
    }
}

// Adds no line break, so the caller decides how the line ends. Names go out exactly as they are,
// without the quoting that csv and json apply.
void WritePairingLine(std::string_view host, std::string_view guest, bool needsHost,
                      ByteSink& out) {
    out.Write(host);
    out.Write(kVersus);
    out.Write(guest);
    if (needsHost) {
        out.Write(kNeedHost);
    }
}

void WriteFreeRoundLine(std::string_view player, ByteSink& out) {
    out.Write(player);
    out.Write(kFreeRound);
}

// Goes through the same writer as the round itself, so the returned text cannot differ from the
// line in the output.
std::string PairingLine(std::string_view host, std::string_view guest, bool needsHost) {
    StringSink line;
    WritePairingLine(host, guest, needsHost, line);
    // A member of a local is not moved automatically on return, so without std::move the text
    // would be copied.
    return std::move(line.text);
}

std::string FreeRoundLine(std::string_view player) {
    StringSink line;
    WriteFreeRoundLine(player, line);
    return std::move(line.text);
}

void WriteRound(Format format, const Pairings& round, std::string_view lineBreak, ByteSink& out) {
    switch (format) {
        case Format::kText:
            WriteText(round, lineBreak, out);
            break;
        case Format::kCsv:
            WriteCsv(round, out);
            break;
        case Format::kJson:
            WriteJson(round, lineBreak, out);
            break;
    }
}

// Text and csv hold the games alone. Byes, bracket positions, seeds and walkovers appear only in
// the json.
void WritePlayoffRound(Format format, const PlayoffRound& round, std::string_view lineBreak,
                       ByteSink& out) {
    // Turns a seed, counted from 1, into the entrant's name, as in WritePlayoffJson and with the
    // same limits on the seed.
    const auto name = [&](playoffs::Seed seed) { return round.entrants[seed - 1].name; };
    switch (format) {
        case Format::kText:
            for (const playoffs::Game& game : round.round.games) {
                WritePairingLine(name(game.host), name(game.guest), game.needsHost, out);
                out.Write(lineBreak);
            }
            break;
        case Format::kCsv:
            out.Write(kCsvHeader);
            out.Write("\r\n");
            for (const playoffs::Game& game : round.round.games) {
                WriteCsvRecord(name(game.host), name(game.guest), game.needsHost, game.result, out);
            }
            break;
        case Format::kJson:
            WritePlayoffJson(round, lineBreak, out);
            break;
    }
}

}  // namespace vandrel::tourney
