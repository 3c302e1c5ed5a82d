// Where the cursor is and which mode the editor is in.
#pragma once

#include "level/level_grid.h"

struct EditorState {
    int cursorColumn;  // 0..15
    int cursorRow;     // 2..13
    bool editMode;     // false: arrows move the cursor; true: they change the cell
};

constexpr EditorState kStartState = {0, kFirstEditableRow, false};
