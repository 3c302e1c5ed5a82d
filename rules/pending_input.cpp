/*
 * Gathers events into flags between frames and decides when a frame may run. Flags don't count, so
 * several presses of a key before one frame act once. applyPendingInput clears the keys and
 * takeDueFrame the tick, while quitRequested, once set, is not cleared here.
 */
#include "rules/pending_input.h"

namespace {

void recordKeyDown(PendingInput& input, int keyCode)
{
    switch (keyCode) {
    case key_code::enter: input.enterPending = true; break;
    case key_code::left: input.leftPending = true; break;
    case key_code::right: input.rightPending = true; break;
    // An arrow's flag outlives the key's release, so a tap shorter than a frame still acts.
    case key_code::up: input.upPending = true; break;
    case key_code::down: input.downPending = true; break;
    default: break;
    }
}

// Quitting waits for Escape's release; releasing Enter before a frame
// cancels the mode switch.
void recordKeyUp(PendingInput& input, int keyCode)
{
    if (keyCode == key_code::escape) input.quitRequested = true;
    if (keyCode == key_code::enter) input.enterPending = false;
}

}  // namespace

void recordEvent(PendingInput& input, int eventType, int keyCode)
{
    switch (eventType) {
    case event_code::keyDown: recordKeyDown(input, keyCode); break;
    case event_code::keyUp: recordKeyUp(input, keyCode); break;
    case event_code::displayClose: input.quitRequested = true; break;
    case event_code::timer: input.redrawPending = true; break;
    // Exposes come in bursts; the one flag makes them one redraw.
    case event_code::displayExpose: input.exposePending = true; break;
    default: break;
    }
}

bool eventMayMatter(int eventType)
{
    // Must match recordEvent's cases except the timer's: a kind added only there would not wake a
    // sleeping timer.
    return eventType == event_code::keyDown || eventType == event_code::keyUp ||
           eventType == event_code::displayExpose || eventType == event_code::displayClose;
}

bool takeDueFrame(PendingInput& input, bool queueEmpty)
{
    // A tick refused while events are queued keeps its flag for the next call.
    if (!input.redrawPending || !queueEmpty) return false;
    input.redrawPending = false;
    return true;
}
