#pragma once
// The board actions behind the rules' special pieces: the flight of a special-making group to
// its swapped cell, and the single and triple line blasts of two swapped special pieces. The
// rules factory gives them to every rules object it builds.

#include "rules/MatchStrategy.h"

namespace rw::rules {

SpecialPieceActions MakeSpecialPieceActions();

} // namespace rw::rules
