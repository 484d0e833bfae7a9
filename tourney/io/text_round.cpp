#include "io/text_round.h"

#include <algorithm>
#include <vector>

#include "formats.h"
#include "line_splitter.h"
#include "messages.h"

namespace vandrel::tourney {

std::string ReadTextRound(std::string_view text, NameStore& names, EarlierRound& round) {
    std::string error;
    round.carriesResults = false;
    round.readings.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
                           1);
    names.Reserve(text.size());
    std::size_t records = 0;
    std::vector<Reading> readings;
    SplitLines(text, [&](std::string_view line) {
        if (line.empty()) {
            return true;
        }
        // A CR inside a line that an LF ends is a name's, as the roster gave it and this
        // program wrote it. One with no LF after it ends a line of a file saved with line
        // ends of CR alone, which would read as one line.
        if (const std::size_t cr = line.find('\r');
            cr != std::string_view::npos && cr + 1 < line.size() &&
            text.find('\n', static_cast<std::size_t>(line.data() - text.data())) ==
                std::string_view::npos) {
            error = "line " + std::to_string(records + 1) + ": " + std::string(messages::kLoneCr);
            return false;
        }
        readings.clear();
        if (line.ends_with(kFreeRound) && line.size() > kFreeRound.size()) {
            readings.push_back(
                {names.Add(line.substr(0, line.size() - kFreeRound.size())), kNoName, false});
        }
        for (const bool needHost : {false, true}) {
            std::string_view pair = line;
            if (needHost) {
                if (!pair.ends_with(kNeedHost)) {
                    continue;
                }
                pair.remove_suffix(kNeedHost.size());
            }
            for (std::size_t at = pair.find(kVersus); at != std::string_view::npos;
                 at = pair.find(kVersus, at + 1)) {
                const std::string_view host = pair.substr(0, at);
                const std::string_view guest = pair.substr(at + kVersus.size());
                if (!host.empty() && !guest.empty()) {
                    readings.push_back({names.Add(host), names.Add(guest), needHost});
                }
            }
        }
        if (readings.empty()) {
            error = "line " + std::to_string(records + 1) + " is not a pairing line ('" +
                    PairingLine("A", "B", false) + "', '" + PairingLine("A", "B", true) + "' or '" +
                    FreeRoundLine("A") + "')";
            return false;
        }
        round.AddRecord(readings);
        ++records;
        return true;
    });
    return error;
}

}  // namespace vandrel::tourney
