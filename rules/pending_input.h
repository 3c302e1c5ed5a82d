// What the event loop has seen since the last frame, as flags, and when the
// next frame may run. Free of the graphics library so it can be tested
// directly; the codes below are the library's and are checked against it
// where the events are read.
#pragma once

struct PendingInput {
    bool enterPending;
    bool leftPending;
    bool rightPending;
    bool upPending;
    bool downPending;
    bool redrawPending;
    bool quitRequested;
    // The window has lost part of its picture (uncovered, mapped again,
    // back from off screen): the next frame draws even if nothing changed.
    bool exposePending;
};

namespace event_code {
constexpr int keyDown = 10;
constexpr int keyUp = 12;
constexpr int timer = 30;
constexpr int displayExpose = 40;
constexpr int displayClose = 42;
}  // namespace event_code

namespace key_code {
constexpr int escape = 59;
constexpr int enter = 67;
constexpr int left = 82;
constexpr int right = 83;
constexpr int up = 84;
constexpr int down = 85;
}  // namespace key_code

// Sets or clears the flags one event stands for; other events change nothing.
void recordEvent(PendingInput& input, int eventType, int keyCode);

// True for the kinds of event recordEvent may act on, ticks aside: only they
// can give a frame something to do, so only they wake a sleeping timer (a
// held key's repeats, for one, do not).
bool eventMayMatter(int eventType);

// A frame runs only when a tick is pending and the queue has drained, so
// ticks that arrive while events pile up merge into one frame. Clears
// redrawPending when it says yes.
bool takeDueFrame(PendingInput& input, bool queueEmpty);
