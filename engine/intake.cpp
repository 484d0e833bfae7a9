#include "intake.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "position_index.h"
#include "roster_access.h"

namespace vandrel::intake {
namespace {

using vandrel::detail::HashText;
using vandrel::detail::PositionIndex;

// Intake's program-wide state. Besides the two lists it keeps two indexes: the base names
// of the roster's entries (by roster position, the first entry with each base name) and
// the names of the duplicate list (by list position). They answer the look-ups of the
// plain backward scan (every earlier entry, then every listed name) in expected constant
// time; the lists alone are the state, and the indexes always agree with them.
NameList roster;
NameList duplicateList;
PositionIndex rosterIndex;
PositionIndex duplicateIndex;
bool rosterIndexStale = false;  // set when the draw has begun: it rewrites the roster

auto RosterBaseNameAt() {
    return [](std::uint32_t position) { return BaseName(roster[position]); };
}

auto DuplicateAt() {
    return [](std::uint32_t position) { return duplicateList[position]; };
}

// Records `position` in `index` unless an equal key is there already.
template <class KeyAt>
void Index(PositionIndex& index, std::uint32_t position, const KeyAt& keyAt) {
    const std::string_view key = keyAt(position);
    const std::uint32_t hash = HashText(key);
    const auto probe = index.Find(key, hash, keyAt);
    if (probe.position == PositionIndex::kNone) {
        index.Insert(probe, hash, position);
    }
}

// Makes room in the roster's index for `count` base names in all and for `entries` more
// entries; an index that had to grow is filled again from the roster.
void ReserveRosterIndex(std::size_t count, std::size_t entries) {
    if (rosterIndex.ReserveFor(count, roster.Size() + entries)) {
        for (std::size_t position = 0; position < roster.Size(); ++position) {
            Index(rosterIndex, static_cast<std::uint32_t>(position), RosterBaseNameAt());
        }
    }
}

void ReserveDuplicateIndex() {
    if (duplicateIndex.ReserveFor(duplicateIndex.Size() + 1, duplicateList.Size() + 1)) {
        for (std::size_t position = 0; position < duplicateList.Size(); ++position) {
            Index(duplicateIndex, static_cast<std::uint32_t>(position), DuplicateAt());
        }
    }
}

void RebuildRosterIndex() {
    rosterIndex.Release();
    ReserveRosterIndex(roster.Size(), 0);
    rosterIndexStale = false;
}

}  // namespace

namespace detail {

void ReleaseRosterIndex() {
    rosterIndexStale = true;
    rosterIndex.Release();
}

NameList& RosterForRewrite() {
    ReleaseRosterIndex();
    return roster;
}

}  // namespace detail

void Clear() {
    draw::detail::SettlePairingLines();
    draw::detail::DropDrawOrder();
    roster.Clear();
    duplicateList.Clear();
    rosterIndex.Release();
    duplicateIndex.Release();
    rosterIndexStale = false;
}

void Release() {
    Clear();
    roster.Release();
    duplicateList.Release();
}

std::string_view BaseName(std::string_view entry) {
    if (entry.size() > 1 && entry.back() == kHostMarker) {
        entry.remove_suffix(1);
    }
    return entry;
}

void Reserve(std::size_t entries, std::size_t bytes) {
    try {
        roster.Reserve(entries, std::min(bytes, NameList::kMaxBytes - roster.ByteSize()));
        if (!rosterIndexStale) {
            ReserveRosterIndex(rosterIndex.Size() + entries, entries);
        }
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

void Prefetch(std::string_view entry) {
    if (!rosterIndexStale) {
        rosterIndex.Prefetch(HashText(BaseName(entry)));
    }
}

void TakeLine(std::string_view entry) {
    // Empty lines and a lone host marker are ignored.
    if (entry.empty() || (entry.size() == 1 && entry[0] == kHostMarker)) {
        return;
    }
    const std::string_view base = BaseName(entry);
    const std::uint32_t hash = HashText(base);

    // An earlier entry with the same base name lists the base name, once.
    if (rosterIndexStale) {
        draw::detail::Settle();
        RebuildRosterIndex();
    }
    ReserveRosterIndex(rosterIndex.Size() + 1, 1);
    const auto earlier = rosterIndex.Find(base, hash, RosterBaseNameAt());
    if (earlier.position != PositionIndex::kNone) {
        ReserveDuplicateIndex();
        const auto listed = duplicateIndex.Find(base, hash, DuplicateAt());
        if (listed.position == PositionIndex::kNone) {
            duplicateList.Append(base);
            duplicateIndex.Insert(listed, hash,
                                  static_cast<std::uint32_t>(duplicateList.Size() - 1));
        }
    }

    // The entry joins the roster unchanged.
    roster.Append(entry);
    if (earlier.position == PositionIndex::kNone) {
        rosterIndex.Insert(earlier, hash, static_cast<std::uint32_t>(roster.Size() - 1));
    }
}

const NameList& Roster() {
    draw::detail::SettleDrawOrder();
    return roster;
}

const NameList& DuplicateList() { return duplicateList; }

std::string DuplicateReport() {
    constexpr std::string_view kLineBreak = "\r\n";
    std::string report =
        "Whoops! It seems like you have accidentally added some duplicate players: ";
    report += kLineBreak;
    report += kLineBreak;
    for (std::size_t i = 0; i < duplicateList.Size(); ++i) {
        report += duplicateList[i];
        report += kLineBreak;
    }
    return report;
}

}  // namespace vandrel::intake
