/*
 * Divides a flat list of readings into records: one begins at each reading whose sameRecord is
 * false.
 */
#include "history.h"

#include <algorithm>
#include <cassert>

namespace vandrel::tourney {

std::size_t RecordList::size() const {
    return static_cast<std::size_t>(std::count_if(readings_.begin(), readings_.end(),
                                                  [](const Reading& r) { return !r.sameRecord; }));
}

void EarlierRound::AddRecord(std::span<const Reading> record) {
    assert(!record.empty());
    for (std::size_t k = 0; k < record.size(); ++k) {
        readings.push_back(record[k]);
        // Overwrites the mark the caller passed, so a record of three readings gets false, true,
        // true.
        readings.back().sameRecord = k > 0;
    }
}

}  // namespace vandrel::tourney
