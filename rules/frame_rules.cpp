/*
 * Runs a frame's rules on data the caller owns. Pending keys change the editor state and the grid,
 * and the result is compared with the ShownPicture left by the frame before. That record must
 * start from nothingShownYet and be passed to each later frame, as both the redraw and the grid's
 * change are judged against it.
 */
#include "rules/frame_rules.h"

#include "rules/keyboard_editing.h"

namespace {

bool sameState(const EditorState& a, const EditorState& b)
{
    return a.cursorColumn == b.cursorColumn && a.cursorRow == b.cursorRow &&
           a.editMode == b.editMode;
}

void takeTypes(ShownPicture& shown, const LevelGrid& grid)
{
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            shown.types[column][row] = cellAt(grid, column, row).type;
        }
    }
}

void takeAsShown(ShownPicture& shown, const EditorState& state, const LevelGrid& grid)
{
    shown.drawn = true;
    shown.state = state;
    takeTypes(shown, grid);
}

}  // namespace

ShownPicture nothingShownYet(const LevelGrid& grid)
{
    // `drawn` stays false, so the first frame draws whatever the keys do; the copied types keep
    // that frame from reporting an untouched grid as changed.
    ShownPicture shown{};
    takeTypes(shown, grid);
    return shown;
}

bool gridChanged(const ShownPicture& last, const LevelGrid& grid)
{
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            if (last.types[column][row] != cellAt(grid, column, row).type) return true;
        }
    }
    return false;
}

bool frameMustDraw(const ShownPicture& shown, const EditorState& state, bool typesChanged,
                   bool exposePending)
{
    return !shown.drawn || exposePending || !sameState(shown.state, state) || typesChanged;
}

// A frame that draws nothing leaves `shown` as it was, which holds the
// grid's types still: had they changed, the frame would draw.
FrameOutcome runFrameRules(PendingInput& input, EditorState& state, LevelGrid& grid,
                           ShownPicture& shown)
{
    FrameOutcome frame;
    // Read before applyPendingInput, which clears these flags.
    frame.appliedKeys = keysPending(input);
    applyPendingInput(input, state, grid);
    frame.gridChanged = gridChanged(shown, grid);
    // Only the net result counts: in move mode, Left and Right together take column 5 to 4 and
    // back to 5, so nothing is drawn, though appliedKeys is true and keeps the timer awake.
    frame.draws = frameMustDraw(shown, state, frame.gridChanged, input.exposePending);
    if (!frame.draws) return frame;
    takeAsShown(shown, state, grid);
    // A pending expose forces a draw by itself, so the early return above can't leave one behind.
    input.exposePending = false;
    return frame;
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
