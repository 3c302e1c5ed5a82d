// When a frame draws: the pure rule as a table, then whole frames, keys
// applied first.
#include "rules/frame_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Column, row and edit mode of the picture that counts as already on screen. The draw table
// changes one of the three at a time, so {6, 7, false} differs from it by the column only.
constexpr EditorState kShownState{5, 7, false};

// One row for frameMustDraw. The state, a changed cell and a waiting expose are given apart, so
// that a row can show each of them to be enough for a draw on its own.
struct DrawCase {
    const char* name;
    bool anythingShown;
    EditorState state;
    int changedColumn;  // the cell whose type now differs from the shown one; -1 for none
    int changedRow;
    bool exposePending;
    bool draws;
};

// Only one case expects no draw: something is shown, state and grid are equal to it, and no expose
// waits. The cell cases take the cursor's own cell and both ends of the editable area, (0, 2) and
// (15, 13), so a comparison that skipped the first or the last cell would fail here.
const std::vector<DrawCase> kDrawCases = {
    {"nothing shown yet: the first frame draws", false, kShownState, -1, -1, false, true},
    {"the picture on screen draws nothing", true, kShownState, -1, -1, false, false},
    {"an expose draws the same picture again", true, kShownState, -1, -1, true, true},
    {"the cursor one column on", true, {6, 7, false}, -1, -1, false, true},
    {"the cursor one row on", true, {5, 8, false}, -1, -1, false, true},
    {"edit mode", true, {5, 7, true}, -1, -1, false, true},
    {"the cell under the cursor", true, kShownState, 5, 7, false, true},
    {"the first editable cell", true, kShownState, 0, 2, false, true},
    {"the last cell", true, kShownState, 15, 13, false, true},
    {"a change and an expose", true, kShownState, 15, 13, true, true},
};

LevelGrid blankGrid()
{
    // The cases count on every type starting at 0: Right on a fresh cell in edit mode is expected
    // to give 1.
    LevelGrid grid{};
    initialiseGeometry(grid);
    return grid;
}

// The picture of `state` over `grid`, as a frame that drew it leaves it.
ShownPicture shownAfterDrawing(EditorState state, LevelGrid grid)
{
    // The state and the grid come in by value, so the caller's own stay as they were. With no key
    // pending, the picture recorded is exactly the one asked for.
    ShownPicture shown{};
    PendingInput input{};
    // An empty ShownPicture makes the frame draw whatever the state is, and the call leaves in it
    // the picture that later frames are compared with.
    EXPECT_TRUE(runFrameRules(input, state, grid, shown).draws);
    return shown;
}

}  // namespace

TEST(FrameRules, WhenAFrameDraws)
{
    for (const DrawCase& c : kDrawCases) {
        LevelGrid grid = blankGrid();
        // The picture is taken before the cell is changed below, so it holds type 0 where the grid
        // then holds 4, the difference gridChanged has to find. The other way round both would
        // hold 4 and the cell cases would not draw.
        const ShownPicture shown =
            c.anythingShown ? shownAfterDrawing(kShownState, grid) : ShownPicture{};
        if (c.changedColumn >= 0) cellAt(grid, c.changedColumn, c.changedRow).type = 4;
        // No key is applied here: the cell comparison arrives as a plain flag, so the table tests
        // the decision apart from the key rules.
        EXPECT_EQ(frameMustDraw(shown, c.state, gridChanged(shown, grid), c.exposePending), c.draws)
            << c.name;
    }
}

TEST(FrameRules, AKeysEffectShowsInTheFrameThatAppliesIt)
{
    // Right from (0, 2) moves the cursor to column 1 in move mode and leaves the cell at 0; in
    // edit mode the cursor stays and the cell goes from 0 to 1. Either way the picture differs
    // from the shown one, and a frame that compared before applying its keys would draw it one
    // frame late.
    for (const bool editMode : {false, true}) {
        LevelGrid grid = blankGrid();
        EditorState state{0, 2, editMode};
        ShownPicture shown = shownAfterDrawing(state, grid);
        PendingInput input{};
        input.rightPending = true;
        EXPECT_TRUE(runFrameRules(input, state, grid, shown).draws) << "edit mode " << editMode;
        EXPECT_EQ(state.cursorColumn, editMode ? 0 : 1);
        EXPECT_EQ(cellAt(grid, 0, 2).type, editMode ? 1 : 0);
        EXPECT_FALSE(runFrameRules(input, state, grid, shown).draws) << "drawn once, then shown";
    }
}

TEST(FrameRules, KeysThatChangeNothingDrawNothing)
{
    struct Case {
        const char* name;
        EditorState state;
        PendingInput keys;
    };
    PendingInput upDown{};
    upDown.upPending = upDown.downPending = true;
    PendingInput leftRight{};
    leftRight.leftPending = leftRight.rightPending = true;
    // Each pair undoes itself within one frame. In move mode the cursor goes from row 4 to 3 and
    // back, or from column 3 to 2 and back. In edit mode Left takes type 0 to 6 and Right takes 6
    // to 0, while Up and Down are dropped.
    for (const Case& c : {Case{"up and down in edit mode", {3, 4, true}, upDown},
                          Case{"up and down in move mode", {3, 4, false}, upDown},
                          Case{"left and right in move mode", {3, 4, false}, leftRight},
                          Case{"left and right on a type of 0", {3, 4, true}, leftRight}}) {
        LevelGrid grid = blankGrid();
        EditorState state = c.state;
        ShownPicture shown = shownAfterDrawing(state, grid);
        PendingInput input = c.keys;
        // Keys were pending, yet nothing is drawn: the decision goes by the state and grid they
        // leave, not by their having been pressed.
        EXPECT_FALSE(runFrameRules(input, state, grid, shown).draws) << c.name;
    }
}

TEST(FrameRules, TheFirstFrameDrawsAndABurstOfExposesIsOneRedraw)
{
    LevelGrid grid = blankGrid();
    EditorState state = kStartState;
    ShownPicture shown{};
    PendingInput input{};
    EXPECT_TRUE(runFrameRules(input, state, grid, shown).draws);
    EXPECT_FALSE(runFrameRules(input, state, grid, shown).draws);
    // Exposes set a flag and are not counted, so one redraw answers all three and the frame after
    // it has no reason to draw.
    for (int expose = 0; expose < 3; ++expose) recordEvent(input, event_code::displayExpose, 0);
    EXPECT_TRUE(runFrameRules(input, state, grid, shown).draws);
    EXPECT_FALSE(input.exposePending);
    EXPECT_FALSE(runFrameRules(input, state, grid, shown).draws);
}

// Whether a frame changed the grid, which both its redraw and the working
// copy's writer go by: only keys that leave a cell's type other than the
// last frame left it, whatever happened between; the first frame compares
// with the level as it was opened, not with a blank grid.
TEST(FrameRules, WhenAFrameChangedTheGrid)
{
    struct Case {
        const char* name;
        bool anythingShown;
        bool openedLevelHasTypes;  // cells of the grid before the first frame aren't blank
        EditorState state;
        PendingInput keys;
        bool changed;
    };
    PendingInput none{};
    PendingInput right{};
    right.rightPending = true;
    PendingInput leftRight{};
    leftRight.leftPending = leftRight.rightPending = true;
    PendingInput enter{};
    enter.enterPending = true;
    // The cursor is on (3, 4) in every case, and that cell starts at 0. Right in edit mode makes
    // it 1, which is a change; Left with Right takes it through 6 back to 0, which is none.
    for (const Case& c : {
             Case{"no keys", true, false, {3, 4, true}, none, false},
             Case{"Right in move mode moves the cursor only",
                  true,
                  false,
                  {3, 4, false},
                  right,
                  false},
             Case{"Right in edit mode raises the cell's type",
                  true,
                  false,
                  {3, 4, true},
                  right,
                  true},
             Case{"Left and Right in edit mode leave the type as it was",
                  true,
                  false,
                  {3, 4, true},
                  leftRight,
                  false},
             Case{"Enter switches the mode only", true, false, {3, 4, false}, enter, false},
             Case{"the first frame of an opened level, no keys",
                  false,
                  true,
                  {3, 4, true},
                  none,
                  false},
             Case{"the first frame of an opened level, Right in edit mode",
                  false,
                  true,
                  {3, 4, true},
                  right,
                  true},
         }) {
        LevelGrid grid = blankGrid();
        // Row 2 gets type 3 while the cursor's cell in row 4 stays 0. Were the first frame
        // compared with a blank grid, the whole of row 2 would count as changed without any key.
        if (c.openedLevelHasTypes) {
            for (int column = 0; column < kGridColumns; ++column) {
                cellAt(grid, column, 2).type = 3;
            }
        }
        EditorState state = c.state;
        // nothingShownYet is given the grid as it is now, so the types above have to be set before
        // this. It provides cells to compare with although no picture has been drawn.
        ShownPicture shown =
            c.anythingShown ? shownAfterDrawing(state, grid) : nothingShownYet(grid);
        PendingInput input = c.keys;
        const FrameOutcome frame = runFrameRules(input, state, grid, shown);
        EXPECT_EQ(frame.gridChanged, c.changed) << c.name;
        // This holds in one direction only: Right in move mode and Enter bring a redraw without
        // changing the grid, so a draw is not ruled out for the other cases.
        if (c.changed) {
            EXPECT_TRUE(frame.draws) << c.name;
        }
        // The reference has to move on with each frame. If it stayed at the grid before the key,
        // the same change would be reported again in every later frame.
        EXPECT_FALSE(runFrameRules(input, state, grid, shown).gridChanged)
            << c.name << ": the frame after changes nothing";
    }
}

// When the frame timer may sleep after a frame: only after one that applied
// no key and drew nothing, with nothing left waiting for the next.
TEST(FrameRules, WhenTheTimerSleeps)
{
    struct Case {
        const char* name;
        bool appliedKeys;
        bool drew;
        bool keyLeftPending;
        bool exposeLeftPending;
        bool sleeps;
    };
    // Each of the four conditions is set alone in one case, so each is shown to keep the timer
    // running without help from the others.
    for (const Case& c : {
             Case{"nothing applied, nothing drawn, nothing waiting", false, false, false, false,
                  true},
             Case{"drew", false, true, false, false, false},
             Case{"applied keys that changed nothing", true, false, false, false, false},
             Case{"applied keys and drew", true, true, false, false, false},
             Case{"a key waits for the next frame", false, false, true, false, false},
             Case{"an expose waits for the next frame", false, false, false, true, false},
         }) {
        PendingInput after{};
        after.rightPending = c.keyLeftPending;
        after.exposePending = c.exposeLeftPending;
        EXPECT_EQ(timerMaySleep(c.appliedKeys, c.drew, after), c.sleeps) << c.name;
    }
}

// The same decision through whole frames, from what was pending before.
TEST(FrameRules, WhichFramesLetTheTimerSleep)
{
    struct Case {
        const char* name;
        EditorState state;
        int event;  // recorded before the frame; 0 for none
        int key;
        bool sleeps;
    };
    // Up in edit mode draws nothing, so the applied key alone keeps the timer running there. A
    // released Right and a pressed Escape leave no key pending, so those frames count like a tick
    // alone.
    for (const Case& c : {
             Case{"a tick alone", {3, 4, false}, 0, 0, true},
             Case{"Right in move mode, drawn",
                  {3, 4, false},
                  event_code::keyDown,
                  key_code::right,
                  false},
             Case{"Up in edit mode, which changes nothing",
                  {3, 4, true},
                  event_code::keyDown,
                  key_code::up,
                  false},
             Case{"Enter held, the mode switched",
                  {3, 4, false},
                  event_code::keyDown,
                  key_code::enter,
                  false},
             Case{"an expose, drawn again", {3, 4, false}, event_code::displayExpose, 0, false},
             Case{"Right released only", {3, 4, false}, event_code::keyUp, key_code::right, true},
             Case{
                 "Escape pressed only", {3, 4, false}, event_code::keyDown, key_code::escape, true},
         }) {
        LevelGrid grid = blankGrid();
        EditorState state = c.state;
        ShownPicture shown = shownAfterDrawing(state, grid);
        PendingInput input{};
        if (c.event != 0) recordEvent(input, c.event, c.key);
        // This has to be read before the frame runs, since the frame clears the key flags. Read
        // afterwards it would be false, and Up in edit mode would let the timer sleep.
        const bool applied = keysPending(input);
        const bool drew = runFrameRules(input, state, grid, shown).draws;
        EXPECT_EQ(timerMaySleep(applied, drew, input), c.sleeps) << c.name;
        // The first argument is false because the frame above consumed the keys; the picture it
        // left matches the state, so nothing is drawn either.
        EXPECT_TRUE(timerMaySleep(false, runFrameRules(input, state, grid, shown).draws, input))
            << c.name << ": the frame after sleeps";
    }
}
