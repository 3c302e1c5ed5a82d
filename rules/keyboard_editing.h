// The key rules: what the pending arrow and Enter presses do to the cursor,
// the mode and the cell under the cursor, applied once per frame.
#pragma once

#include "level/level_grid.h"
#include "rules/editor_state.h"
#include "rules/pending_input.h"

// Applies Enter, Left, Right, Up and Down in that order, each seeing the
// effect of the ones before, and clears their flags.
void applyPendingInput(PendingInput& input, EditorState& state, LevelGrid& grid);
