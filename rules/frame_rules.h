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

// What the picture on screen was drawn from: everything the view shows that
// can change, the cursor's cell, the mode and the cells' types.
struct ShownPicture {
    bool drawn = false;  // false until the first frame is drawn
    EditorState state;
    std::int32_t types[kGridColumns][kGridRows];
};

// True when nothing has been drawn yet, when the window asked to be drawn
// again, or when the state or any cell's type differs from those shown.
bool frameMustDraw(const ShownPicture& shown, const EditorState& state, const LevelGrid& grid,
                   bool exposePending);

// One frame's rules, in order: applies the pending keys, so that their effect
// shows in this very frame, then decides. When it says draw, it takes the
// picture as shown and clears the pending expose.
bool runFrameRules(PendingInput& input, EditorState& state, LevelGrid& grid, ShownPicture& shown);

// True when a key press (or a held Enter) waits for the next frame.
bool keysPending(const PendingInput& input);

// After a frame: the frame timer may sleep when the frame applied no key and
// drew nothing, and nothing waits for the next one (no key, no expose). Any
// event wakes it again, so a frame that would have run while it slept would
// have found nothing to do.
bool timerMaySleep(bool appliedKeys, bool drew, const PendingInput& after);
