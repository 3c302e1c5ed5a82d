// The frame loop the editor is measured against: the same 768 x 672 window,
// 60 Hz timer and event loop (a frame only when a tick is pending and the
// queue is empty), quitting on Escape's release or the close button. Right
// switches the clear colour, so a key press shows on screen as in the editor.
// It draws every frame, or, like the editor, only the frames that change.
#pragma once

struct ALLEGRO_DISPLAY;

struct BaselineFrame {
    // Called once after the window exists; false stops the program.
    bool (*setUp)();
    // Draws one frame in the given colour (red, green, blue) and flips.
    void (*draw)(ALLEGRO_DISPLAY* display, int red, int green, int blue);
    // Called once before the window goes.
    void (*tearDown)();
};

enum class Redraw {
    everyFrame,        // every frame draws: the editor's frame cost
    onChangeOrExpose,  // the first frame, a colour switch, an exposed window
};

// Runs the loop; returns the process status. With Redraw::onChangeOrExpose
// the window is created with expose events, as the editor's is.
int runBaseline(const BaselineFrame& frame, Redraw redraw);
