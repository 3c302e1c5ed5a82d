/*
 * Turns the pending key flags into changes of the cursor, the mode and the cell under the cursor.
 * Keys are taken in a fixed order, not the order they were pressed in, and each helper reads the
 * mode as it stands by then. So Enter and Left in one frame, from move mode, edit the cell instead
 * of moving.
 */
#include "rules/keyboard_editing.h"

#include "level/cell_type.h"

namespace {

constexpr int kLastColumn = kGridColumns - 1;

// Gives a reference into the grid, so writing through it changes the level itself.
Tile& cellUnderCursor(const EditorState& state, LevelGrid& grid)
{
    return cellAt(grid, state.cursorColumn, state.cursorRow);
}

void applyLeft(EditorState& state, LevelGrid& grid)
{
    if (state.editMode) {
        Tile& cell = cellUnderCursor(state, grid);
        cell.type = previousEditedType(cell.type);
    } else {
        state.cursorColumn = state.cursorColumn == 0 ? kLastColumn : state.cursorColumn - 1;
    }
}

void applyRight(EditorState& state, LevelGrid& grid)
{
    if (state.editMode) {
        Tile& cell = cellUnderCursor(state, grid);
        cell.type = nextEditedType(cell.type);
    } else {
        state.cursorColumn = state.cursorColumn == kLastColumn ? 0 : state.cursorColumn + 1;
    }
}

// Up and Down only move the cursor; in edit mode their presses are dropped.
void applyUp(EditorState& state)
{
    if (state.editMode) return;
    // Wraps within the editable rows: from row 2 Up goes to 13, never to the rows outside them.
    state.cursorRow = state.cursorRow == kFirstEditableRow ? kLastEditableRow : state.cursorRow - 1;
}

void applyDown(EditorState& state)
{
    if (state.editMode) return;
    state.cursorRow = state.cursorRow == kLastEditableRow ? kFirstEditableRow : state.cursorRow + 1;
}

}  // namespace

void applyPendingInput(PendingInput& input, EditorState& state, LevelGrid& grid)
{
    if (input.enterPending) {
        input.enterPending = false;
        state.editMode = !state.editMode;
    }
    if (input.leftPending) {
        applyLeft(state, grid);
        input.leftPending = false;
    }
    if (input.rightPending) {
        applyRight(state, grid);
        input.rightPending = false;
    }
    if (input.upPending) {
        applyUp(state);
        // Cleared even when edit mode dropped the press, or it would move the cursor after a later
        // switch to move mode.
        input.upPending = false;
    }
    if (input.downPending) {
        applyDown(state);
        input.downPending = false;
    }
}
