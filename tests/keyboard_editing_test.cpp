// The key rules as a table: state and cell before, the keys pending at one
// frame, and state and cell after.
#include "rules/keyboard_editing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The constants below fill this by position, so swapping two members would silently turn kLeft
// into another key.
struct Keys {
    bool enter, left, right, up, down;
};

// Both types belong to the cell at the position in before, even when the cursor leaves it. A move
// can so be shown not to edit: right from (3, 4) leaves the 1 there as it was.
struct KeyCase {
    const char* name;
    EditorState before;
    int typeBefore;  // of the cell under the cursor
    Keys keys;
    EditorState after;
    int typeAfter;  // of the cell the cursor started on
};

constexpr Keys kEnter{true, false, false, false, false};
constexpr Keys kLeft{false, true, false, false, false};
constexpr Keys kRight{false, false, true, false, false};
constexpr Keys kUp{false, false, false, true, false};
constexpr Keys kDown{false, false, false, false, true};
constexpr Keys kLeftRight{false, true, true, false, false};
constexpr Keys kUpDown{false, false, false, true, true};
constexpr Keys kEnterRight{true, false, true, false, false};
constexpr Keys kAll{true, true, true, true, true};

// Types above 6 can be on a cell although Right wraps at 6: Left steps 17 down to 16, while Right
// takes 17 straight to 0. Both together on 17 also fix their order: Left first gives 16 and then
// 0, whereas Right first would give 0 and then 6.
const std::vector<KeyCase> kCases = {
    {"move: left from column 0 wraps to 15", {0, 2, false}, 0, kLeft, {15, 2, false}, 0},
    {"move: left", {7, 5, false}, 0, kLeft, {6, 5, false}, 0},
    {"move: left from column 1 reaches 0", {1, 5, false}, 0, kLeft, {0, 5, false}, 0},
    {"move: right from column 15 wraps to 0", {15, 9, false}, 0, kRight, {0, 9, false}, 0},
    {"move: right", {3, 4, false}, 1, kRight, {4, 4, false}, 1},
    {"move: right from column 14 reaches 15", {14, 4, false}, 0, kRight, {15, 4, false}, 0},
    {"move: up from row 2 wraps to 13", {15, 2, false}, 0, kUp, {15, 13, false}, 0},
    {"move: up", {4, 8, false}, 0, kUp, {4, 7, false}, 0},
    {"move: down from row 13 wraps to 2", {4, 13, false}, 0, kDown, {4, 2, false}, 0},
    {"move: down", {4, 2, false}, 0, kDown, {4, 3, false}, 0},
    {"move: left and right cancel", {0, 2, false}, 0, kLeftRight, {0, 2, false}, 0},
    {"move: up and down cancel", {0, 2, false}, 0, kUpDown, {0, 2, false}, 0},
    {"enter switches to edit mode", {5, 5, false}, 3, kEnter, {5, 5, true}, 3},
    {"enter switches back to move mode", {5, 5, true}, 3, kEnter, {5, 5, false}, 3},
    {"edit: left from 0 wraps to 6", {2, 3, true}, 0, kLeft, {2, 3, true}, 6},
    {"edit: left", {2, 3, true}, 4, kLeft, {2, 3, true}, 3},
    {"edit: left from 1 reaches 0", {2, 3, true}, 1, kLeft, {2, 3, true}, 0},
    {"edit: right from 6 wraps to 0", {2, 3, true}, 6, kRight, {2, 3, true}, 0},
    {"edit: right", {2, 3, true}, 2, kRight, {2, 3, true}, 3},
    {"edit: right from 5 reaches 6", {2, 3, true}, 5, kRight, {2, 3, true}, 6},
    {"edit: left from 17 steps down", {2, 3, true}, 17, kLeft, {2, 3, true}, 16},
    {"edit: left from 7 steps down", {2, 3, true}, 7, kLeft, {2, 3, true}, 6},
    {"edit: right from 17 wraps to 0", {2, 3, true}, 17, kRight, {2, 3, true}, 0},
    {"edit: left and right keep 0", {2, 3, true}, 0, kLeftRight, {2, 3, true}, 0},
    {"edit: left and right take 17 to 0", {2, 3, true}, 17, kLeftRight, {2, 3, true}, 0},
    {"edit: up is dropped", {2, 3, true}, 1, kUp, {2, 3, true}, 1},
    {"edit: down is dropped", {2, 13, true}, 1, kDown, {2, 13, true}, 1},
    {"enter first, so right edits", {0, 2, false}, 0, kEnterRight, {0, 2, true}, 1},
    {"enter first, so right moves", {0, 2, true}, 0, kEnterRight, {1, 2, false}, 0},
    // Edit mode after Enter: Left and Right cancel on the cell, Up and Down dropped.
    {"every key at once", {9, 13, false}, 2, kAll, {9, 13, true}, 2},
};

}  // namespace

TEST(KeyboardEditing, KeyRules)
{
    for (const KeyCase& c : kCases) {
        LevelGrid grid{};
        initialiseGeometry(grid);
        cellAt(grid, c.before.cursorColumn, c.before.cursorRow).type = c.typeBefore;
        EditorState state = c.before;
        // The flags are set directly rather than through recorded events, so any set of keys can
        // meet in one frame.
        PendingInput input{};
        input.enterPending = c.keys.enter;
        input.leftPending = c.keys.left;
        input.rightPending = c.keys.right;
        input.upPending = c.keys.up;
        input.downPending = c.keys.down;
        applyPendingInput(input, state, grid);
        EXPECT_EQ(state.cursorColumn, c.after.cursorColumn) << c.name;
        EXPECT_EQ(state.cursorRow, c.after.cursorRow) << c.name;
        EXPECT_EQ(state.editMode, c.after.editMode) << c.name;
        EXPECT_EQ(cellAt(grid, c.before.cursorColumn, c.before.cursorRow).type, c.typeAfter)
            << c.name;
        // Keys without effect have to be cleared too. If Up, dropped in edit mode, stayed pending,
        // it would move the cursor in a later frame, once Enter had switched back to move mode.
        EXPECT_FALSE(input.enterPending || input.leftPending || input.rightPending ||
                     input.upPending || input.downPending)
            << c.name << ": every key flag is consumed";
    }
}

TEST(KeyboardEditing, OnlyTheCellUnderTheCursorChanges)
{
    LevelGrid grid{};
    initialiseGeometry(grid);
    EditorState state{7, 11, true};
    PendingInput input{};
    input.rightPending = true;
    applyPendingInput(input, state, grid);
    // Every cell is read, rows 0 and 1 included, so a change that spilled onto a neighbour would
    // show. All start at 0, and the one Right makes (7, 11) 1.
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row) {
            EXPECT_EQ(cellAt(grid, column, row).type, column == 7 && row == 11 ? 1 : 0);
        }
    }
}

// Walking the cursor from the start with every arrow key, alone and
// together, never reaches rows 0 and 1 or leaves the grid, and it reaches
// every editable cell.
TEST(KeyboardEditing, CursorStaysOnTheEditableRows)
{
    LevelGrid grid{};
    // Enter is never pressed in this walk, so the mode stays that of the start state; the cells
    // can only all be reached if that is move mode.
    EditorState state = kStartState;
    bool visited[kGridColumns][kGridRows] = {};
    // A fixed seed makes every run take the same walk, so a step number in a failure message can
    // be reproduced. Unsigned arithmetic wraps on overflow, which the generator relies on.
    unsigned mixed = 20261218;
    for (int step = 0; step < 5000; ++step) {
        mixed = mixed * 1103515245u + 12345u;
        // The keys come from the upper half because the low bits of such a generator repeat
        // quickly: the lowest just alternates between 0 and 1, which would press Up on every
        // second step.
        const unsigned keys = mixed >> 16;
        PendingInput input{};
        // Each of the four low bits stands for one arrow, so a step can press none, one, or
        // several that cancel out.
        input.upPending = keys & 1;
        input.downPending = keys & 2;
        input.leftPending = keys & 4;
        input.rightPending = keys & 8;
        applyPendingInput(input, state, grid);
        // These four checks end the test at once on failure, which also keeps a cursor outside the
        // grid from being used as an index into visited below.
        ASSERT_GE(state.cursorRow, kFirstEditableRow) << "step " << step;
        ASSERT_LE(state.cursorRow, kLastEditableRow) << "step " << step;
        ASSERT_GE(state.cursorColumn, 0) << "step " << step;
        ASSERT_LT(state.cursorColumn, kGridColumns) << "step " << step;
        visited[state.cursorColumn][state.cursorRow] = true;
    }
    // Only rows 2 to 13 are looked at. A missed cell does not stop the loop, so one run names all
    // the cells the walk failed to reach.
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = kFirstEditableRow; row <= kLastEditableRow; ++row) {
            EXPECT_TRUE(visited[column][row]) << column << ", " << row;
        }
    }
}
