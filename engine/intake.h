#pragma once

#include <string>
#include <string_view>

#include "name_list.h"

// Roster intake and the duplicate check. The roster and the duplicate list are
// program-wide; a generation empties them with Clear and feeds every input line,
// in order, to TakeLine.
namespace vandrel::intake {

inline constexpr char kHostMarker = '*';

void Clear();
// Clear, and gives the memory of the lists and indexes back.
void Release();

// Adds one input line, its UTF-8 text without the line break, to the roster: empty
// lines and a lone host marker are ignored; any other line becomes an entry, byte for
// byte, and its base name joins the duplicate list the first time it repeats an earlier
// entry's base name. Entries are compared byte by byte: no case, blank or Unicode
// normal form is folded.
void TakeLine(std::string_view line);

// A hint, for callers that know what is coming: room for `entries` more entries of
// `bytes` bytes in all, so that the roster and the duplicate index need not grow step
// by step. Changes nothing that can be observed; if the room cannot be had, the hint is
// ignored.
void Reserve(std::size_t entries, std::size_t bytes);

// A hint, for callers that take many lines: a line whose entry (its 8-bit text) will be
// `entry` is about to be taken. Starts loading the part of the duplicate index that
// TakeLine will look at, so that the memory access overlaps other work. Changes nothing
// that can be observed; calling it or not never changes a result.
void Prefetch(std::string_view entry);

// The entry without one trailing host marker, unless the entry is that marker alone.
std::string_view BaseName(std::string_view entry);

const NameList& Roster();
const NameList& DuplicateList();

// The message listing the duplicate players, one per line, each line ended by CR LF.
std::string DuplicateReport();

}  // namespace vandrel::intake
