#pragma once

#include <span>
#include <string>

#include "history.h"

// Players renamed between rounds. ApplyRename and RenamePlayer (history.h) are the front
// ends' way in; this is the tourney file's.
namespace vandrel::tourney {

// Applies `renames` to `rounds` in their order, as a tourney file lists them; "" or why
// one cannot be applied (ApplyRename's reasons, or a name that an earlier one of them
// renamed away given back), and then `rounds` may hold the renames before it.
std::string ApplyRenames(std::span<const Rename> renames, NameStore& names,
                         std::span<EarlierRound> rounds);

}  // namespace vandrel::tourney
