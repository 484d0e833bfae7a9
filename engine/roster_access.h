#pragma once

#include "name_list.h"

// Engine-internal: how draw and pairing reaches the roster that intake owns, and how
// intake tells the draw that the roster is about to change.
namespace vandrel::draw::detail {

// Writes the draw order that the last Pair left unwritten into the roster. Called before
// the roster or the draw lists change, since the order is made from them, and before the
// roster is read.
void SettleDrawOrder();
// The roster is about to be emptied: the draw order need not be written into it.
void DropDrawOrder();

}  // namespace vandrel::draw::detail

namespace vandrel::intake::detail {

// The draw has begun: gives back the memory of the roster's duplicate index, which no
// step of the draw needs. Intake rebuilds the index before it takes another line.
void ReleaseRosterIndex();

// The roster, to be rewritten as the draw order. The duplicate index no longer matches
// it then, so intake rebuilds the index before it takes another line.
NameList& RosterForRewrite();

}  // namespace vandrel::intake::detail
