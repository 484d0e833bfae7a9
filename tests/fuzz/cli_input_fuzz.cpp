// libFuzzer target over vandrel-cli's input: the input is the bytes of the text that the
// command line reads. Checks, on every input:
// - the line splitter against the plain line rules;
// - the strict UTF-8 check against the table of well-formed byte sequences;
// - the whole run (cli::Run, the text on a memory file as standard input) against the
//   outcome the plain rules give: the first bad line named, too few lines, the duplicate
//   report, too few players, or the pairs, with the exit code of each and nothing on
//   standard output unless the draw succeeded.
// A difference is reported and aborts.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/app.h"
#include "line_splitter.h"
#include "reference_engine.h"
#include "utf8.h"

namespace {

using vandrel::testing::Texts;
using vandrel::tourney::Utf8Check;
using vandrel::tourney::Utf8Fault;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// The plain line rules: a UTF-8 byte-order mark at the very start is skipped; lines end
// at LF; one CR before the LF, or at the very end of the text, is dropped.
Texts PlainLines(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    Texts lines(1);
    for (const char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    for (std::string& line : lines) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
    }
    return lines;
}

// The splitter's lines.
Texts Split(std::string_view text) {
    Texts lines;
    const vandrel::tourney::SplitResult result =
        vandrel::tourney::SplitLines(text, [&](std::string_view line) {
            lines.emplace_back(line);
            return true;
        });
    if (result.lines != lines.size()) {
        Fail("the splitter counts " + std::to_string(result.lines) + " lines, gave " +
             std::to_string(lines.size()));
    }
    return lines;
}

// The well-formed UTF-8 byte sequences, as a table: for the lead bytes first..last, how
// many continuation bytes follow, and the range low..high allowed for the first of them
// (the others take 80..BF), with the fault that a first continuation byte below or above
// that range makes.
struct Lead {
    std::size_t continuations;
    Utf8Fault belowLow;
    Utf8Fault aboveHigh;
    unsigned char first;
    unsigned char last;
    unsigned char low;
    unsigned char high;
};

constexpr Utf8Fault kNone = Utf8Fault::kNone;
constexpr Lead kLeads[] = {
    {1, kNone, kNone, 0xC2, 0xDF, 0x80, 0xBF},
    {2, Utf8Fault::kOverlong, kNone, 0xE0, 0xE0, 0xA0, 0xBF},
    {2, kNone, kNone, 0xE1, 0xEC, 0x80, 0xBF},
    {2, kNone, Utf8Fault::kSurrogate, 0xED, 0xED, 0x80, 0x9F},
    {2, kNone, kNone, 0xEE, 0xEF, 0x80, 0xBF},
    {3, Utf8Fault::kOverlong, kNone, 0xF0, 0xF0, 0x90, 0xBF},
    {3, kNone, kNone, 0xF1, 0xF3, 0x80, 0xBF},
    {3, kNone, Utf8Fault::kAboveMaximum, 0xF4, 0xF4, 0x80, 0x8F},
};

Utf8Fault LoneByteFault(unsigned char byte) {
    if (byte == 0) {
        return Utf8Fault::kNul;
    }
    if (byte < 0x80) {
        return Utf8Fault::kNone;
    }
    if (byte < 0xC0) {
        return Utf8Fault::kStrayContinuation;
    }
    if (byte < 0xC2) {
        return Utf8Fault::kOverlong;
    }
    if (byte >= 0xF8) {
        return Utf8Fault::kInvalidByte;
    }
    return Utf8Fault::kAboveMaximum;  // F5..F7; the other leads are in the table
}

Utf8Check PlainCheck(std::string_view line) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(line[i]); };
    std::size_t i = 0;
    while (i < line.size()) {
        const unsigned char byte = byteAt(i);
        const Lead* lead = nullptr;
        for (const Lead& candidate : kLeads) {
            if (byte >= candidate.first && byte <= candidate.last) {
                lead = &candidate;
            }
        }
        if (lead == nullptr) {
            const Utf8Fault fault = LoneByteFault(byte);
            if (fault != Utf8Fault::kNone) {
                return {fault, i};
            }
            ++i;
            continue;
        }
        for (std::size_t k = 1; k <= lead->continuations; ++k) {
            if (i + k >= line.size() || (byteAt(i + k) & 0xC0) != 0x80) {
                return {Utf8Fault::kTruncated, i};
            }
            if (k == 1 && byteAt(i + 1) < lead->low) {
                return {lead->belowLow, i};
            }
            if (k == 1 && byteAt(i + 1) > lead->high) {
                return {lead->aboveHigh, i};
            }
        }
        i += lead->continuations + 1;
    }
    return {};
}

void CheckUtf8Check(const std::string& line) {
    const Utf8Check expected = PlainCheck(line);
    const Utf8Check check = vandrel::tourney::CheckUtf8(line);
    if (check.fault != expected.fault || check.offset != expected.offset) {
        Fail("check: " + std::string(DescribeUtf8Fault(check.fault)) + " at " +
             std::to_string(check.offset) +
             ", table: " + std::string(DescribeUtf8Fault(expected.fault)) + " at " +
             std::to_string(expected.offset));
    }
}

struct Outcome {
    int exit = -1;
    std::string out;
    std::string err;

    bool operator==(const Outcome&) const = default;
};

std::string Join(const Texts& lines, std::string_view lineBreak) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += lineBreak;
    }
    return text;
}

bool MayBeTypo(const std::string& entry);

// What vandrel-cli must do with `text` as standard input.
// A roster that reads as fewer than two names because a CR ends no line (a file saved with
// CR line ends) is refused with that cause: the first CR with a byte after it that is no LF,
// placed by its line (LFs before it) and its byte in that line (the byte-order mark aside).
std::string LoneCrCause(std::string_view text) {
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '\r' || text[at + 1] == '\n') {
            continue;
        }
        const std::string_view before = text.substr(0, at);
        const std::size_t lastLf = before.rfind('\n');
        const std::size_t lineStart = lastLf != std::string_view::npos     ? lastLf + 1
                                      : before.starts_with("\xEF\xBB\xBF") ? 3
                                                                           : 0;
        const auto line = std::count(before.begin(), before.end(), '\n') + 1;
        return "vandrel-cli: line " + std::to_string(line) + " of standard input at byte " +
               std::to_string(at - lineStart + 1) +
               ": a line end of CR alone (save the file with LF or CR LF line ends)\n";
    }
    return {};
}

Outcome Expected(std::string_view text, const Texts& lines, std::uint32_t seed, bool crlf) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Utf8Check check = PlainCheck(lines[i]);
        if (!check.Ok()) {
            const std::string what =
                check.fault == Utf8Fault::kNul
                    ? " holds a NUL byte"
                    : " is not valid UTF-8: " + std::string(DescribeUtf8Fault(check.fault));
            return {1, "",
                    "vandrel-cli: line " + std::to_string(i + 1) + " of standard input" + what +
                        " at byte " + std::to_string(check.offset + 1) + "\n"};
        }
    }
    const std::string crCause = LoneCrCause(text);
    const Outcome tooFew{1, "",
                         crCause.empty() ? "vandrel-cli: It looks like you forgot to enter at "
                                           "least two names! Please try again.\n"
                                         : crCause};
    if (lines.size() < 2) {
        return tooFew;
    }
    vandrel::testing::ReferenceIntake intake;
    for (const std::string& line : lines) {
        intake.TakeLine(line);
    }
    if (!intake.duplicates.empty()) {
        return {1, "",
                "vandrel-cli: Whoops! It seems like you have accidentally added some duplicate "
                "players:\n\n" +
                    Join(intake.duplicates, "\n")};
    }
    if (intake.roster.size() < 2) {
        return tooFew;
    }
    const std::string warning = std::any_of(intake.roster.begin(), intake.roster.end(), MayBeTypo)
                                    ? "vandrel-cli: warning: "
                                    : "";
    return {0, Join(vandrel::testing::ReferenceLines(intake.roster, seed), crlf ? "\r\n" : "\n"),
            warning + "seed: " + std::to_string(seed) + "\n"};
}

// Whether a name gets the warning about blanks and control characters: a blank (space or
// tab) at its start or end or before its host marker, or a C0, DEL or C1 control character.
bool MayBeTypo(const std::string& entry) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::string_view name = entry;
    if (name.size() > 1 && name.back() == '*') {
        name.remove_suffix(1);
    }
    if (blank(entry.front()) || blank(entry.back()) || blank(name.back())) {
        return true;
    }
    for (std::size_t i = 0; i < entry.size(); ++i) {
        const auto byte = static_cast<unsigned char>(entry[i]);
        const bool c1 = byte == 0xC2 && i + 1 < entry.size() &&
                        static_cast<unsigned char>(entry[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(entry[i + 1]) <= 0x9F;
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F || c1) {
            return true;
        }
    }
    return false;
}

int MemoryFile(std::string_view bytes) {
    const int fd = ::memfd_create("vandrel-fuzz", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::lseek(fd, 0, SEEK_SET) != 0) {
        Fail("cannot make a memory file");
    }
    return fd;
}

std::string ReadBack(int fd) {
    std::string text;
    char buffer[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (ssize_t got = 0; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

Outcome RunCli(std::string_view text, bool crlf) {
    std::vector<std::string_view> arguments{"--seed", "7"};
    if (crlf) {
        arguments.emplace_back("--crlf");
    }
    const vandrel::cli::Streams streams{MemoryFile(text), MemoryFile(""), MemoryFile("")};
    Outcome outcome;
    outcome.exit = vandrel::cli::Run(arguments, streams);
    ::close(streams.in);
    outcome.out = ReadBack(streams.out);
    outcome.err = ReadBack(streams.err);
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Texts lines = PlainLines(text);
    if (Split(text) != lines) {
        Fail("the splitter's lines differ from the plain line rules'");
    }
    for (const std::string& line : lines) {
        CheckUtf8Check(line);
    }
    const bool crlf = size % 2 == 1;
    const Outcome expected = Expected(text, lines, 7, crlf);
    Outcome outcome = RunCli(text, crlf);
    // The warning's own words are the native tests' concern: here, that it comes when it
    // should, on one line before the seed.
    if (const std::string_view start = "vandrel-cli: warning: "; outcome.err.starts_with(start)) {
        const std::size_t end = outcome.err.find('\n');
        if (end != std::string::npos) {
            outcome.err.erase(start.size(), end + 1 - start.size());
        }
    }
    if (!(outcome == expected)) {
        Fail("vandrel-cli exited " + std::to_string(outcome.exit) + " (expected " +
             std::to_string(expected.exit) + ")\n--- stdout:\n" + outcome.out +
             "\n--- expected:\n" + expected.out + "\n--- stderr:\n" + outcome.err +
             "\n--- expected:\n" + expected.err);
    }
    return 0;
}
