// What a frame does before it draws: applies the pending keys, then decides
// whether the window's picture must be drawn again. A frame whose picture
// would be the one already on screen draws nothing, so an editor left alone
// costs little more than its timer, and once such a frame has run, the timer
// itself sleeps until an event comes. Free of the graphics library.
#pragma once

#include <cstdint>

#include "level/level_grid.h"
#include "rules/editor_state.h"
#include "rules/pending_input.h"

// What the last frame left: the picture on screen and what it was drawn
// from (everything the view shows that can change: the cursor's cell, the
// mode and the cells' types), and the cells' types as that frame left them,
// which the picture shows once drawn.
struct ShownPicture {
    bool drawn = false;  // false until the first frame is drawn
    EditorState state;
    std::int32_t types[kGridColumns][kGridRows];
};

// What the frames start from: nothing drawn yet, the cells' types as `grid`
// holds them before the first frame.
ShownPicture nothingShownYet(const LevelGrid& grid);

// True when any cell's type differs from those the last frame left: decided
// once a frame, for both the redraw and the working copy's writer.
bool gridChanged(const ShownPicture& last, const LevelGrid& grid);

// True when nothing has been drawn yet, when the window asked to be drawn
// again, when the state differs from the one shown, or when `typesChanged`
// (gridChanged's answer for this frame).
bool frameMustDraw(const ShownPicture& shown, const EditorState& state, bool typesChanged,
                   bool exposePending);

struct FrameOutcome {
    bool appliedKeys = false;  // the frame applied a key press (or a held Enter)
    bool gridChanged = false;  // those keys changed a cell's type
    bool draws = false;
};

// One frame's rules, in order: applies the pending keys, so that their effect
// shows in this very frame, then decides whether the grid changed and
// whether to draw. When it says draw, it takes the picture as shown and
// clears the pending expose; either way `shown` then holds the grid's types.
FrameOutcome runFrameRules(PendingInput& input, EditorState& state, LevelGrid& grid,
                           ShownPicture& shown);

// True when a key press (or a held Enter) waits for the next frame.
bool keysPending(const PendingInput& input);

// After a frame: the frame timer may sleep when the frame applied no key and
// drew nothing, and nothing waits for the next one (no key, no expose). Any
// event wakes it again, so a frame that would have run while it slept would
// have found nothing to do.
bool timerMaySleep(bool appliedKeys, bool drew, const PendingInput& after);
