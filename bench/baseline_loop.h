// The frame loop the editor is measured against: the same 768 x 672 window,
// 60 Hz timer and event loop (a frame only when a tick is pending and the
// queue is empty), quitting on Escape's release or the close button. Right
// switches the clear colour, so a key press shows on screen as in the editor.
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

// Runs the loop; returns the process status.
int runBaseline(const BaselineFrame& frame);
