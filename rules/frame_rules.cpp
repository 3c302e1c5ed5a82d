#include "rules/frame_rules.h"

#include "rules/keyboard_editing.h"

namespace {

bool sameState(const EditorState& a, const EditorState& b)
{
    return a.cursorColumn == b.cursorColumn && a.cursorRow == b.cursorRow &&
           a.editMode == b.editMode;
}

bool sameTypes(const ShownPicture& shown, const LevelGrid& grid)
{
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            if (shown.types[column][row] != cellAt(grid, column, row).type) return false;
        }
    }
    return true;
}

void takeAsShown(ShownPicture& shown, const EditorState& state, const LevelGrid& grid)
{
    shown.drawn = true;
    shown.state = state;
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            shown.types[column][row] = cellAt(grid, column, row).type;
        }
    }
}

}  // namespace

bool frameMustDraw(const ShownPicture& shown, const EditorState& state, const LevelGrid& grid,
                   bool exposePending)
{
    return !shown.drawn || exposePending || !sameState(shown.state, state) ||
           !sameTypes(shown, grid);
}

bool runFrameRules(PendingInput& input, EditorState& state, LevelGrid& grid, ShownPicture& shown)
{
    applyPendingInput(input, state, grid);
    if (!frameMustDraw(shown, state, grid, input.exposePending)) return false;
    takeAsShown(shown, state, grid);
    input.exposePending = false;
    return true;
}

bool keysPending(const PendingInput& input)
{
    return input.enterPending || input.leftPending || input.rightPending || input.upPending ||
           input.downPending;
}

bool timerMaySleep(bool appliedKeys, bool drew, const PendingInput& after)
{
    return !appliedKeys && !drew && !keysPending(after) && !after.exposePending;
}
