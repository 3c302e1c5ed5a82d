/*
 * Runs one window, a timer and a single event queue, and passes each event to a PendingInput until
 * its quitRequested is set. What a frame looks like is left to the BaselineFrame passed in, whose
 * draw gets one of two colours. A step that fails during set-up returns through fail, which
 * releases what exists so far and gives -1.
 */
#include "baseline_loop.h"

#include <allegro5/allegro.h>

#include <cstdio>
#include <cstdlib>

#include "rules/pending_input.h"

namespace {

constexpr int kWindowWidth = 768;
constexpr int kWindowHeight = 672;

// Releases in the reverse order of creation; null members are skipped.
struct Resources {
    ALLEGRO_DISPLAY* display = nullptr;
    ALLEGRO_TIMER* timer = nullptr;
    ALLEGRO_EVENT_QUEUE* queue = nullptr;
};

int fail(const char* what, Resources& made)
{
    std::fprintf(stderr, "baseline: failed to %s\n", what);
    if (made.queue != nullptr) al_destroy_event_queue(made.queue);
    if (made.timer != nullptr) al_destroy_timer(made.timer);
    if (made.display != nullptr) al_destroy_display(made.display);
    return -1;
}

}  // namespace

int runBaseline(const BaselineFrame& frame, Redraw redraw)
{
    Resources made;
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) return fail("start the library", made);
    // New-display flags apply only to displays created afterwards, so this must come before
    // al_create_display.
    if (redraw == Redraw::onChangeOrExpose)
        al_set_new_display_flags(ALLEGRO_GENERATE_EXPOSE_EVENTS);
    made.display = al_create_display(kWindowWidth, kWindowHeight);
    if (made.display == nullptr) return fail("create the display", made);
    made.timer = al_create_timer(1.0 / 60.0);
    if (made.timer == nullptr) return fail("create the timer", made);
    made.queue = al_create_event_queue();
    if (made.queue == nullptr) return fail("create the event queue", made);
    // Runs with the display already current, so bitmaps made here belong to it. If it returns
    // false, tearDown is not called.
    if (!frame.setUp()) return fail("set up the frame", made);
    if (!al_install_keyboard()) {
        frame.tearDown();
        return fail("install the keyboard", made);
    }
    al_register_event_source(made.queue, al_get_keyboard_event_source());
    al_register_event_source(made.queue, al_get_display_event_source(made.display));
    al_register_event_source(made.queue, al_get_timer_event_source(made.timer));
    al_start_timer(made.timer);

    PendingInput input{};
    bool switched = false;
    bool drawnOnce = false;
    bool switchedAsShown = false;
    while (!input.quitRequested) {
        ALLEGRO_EVENT event;
        al_wait_for_event(made.queue, &event);
        // The keyboard member of the event union holds a keycode only for keyboard events; others
        // pass 0.
        const bool isKey =
            event.type == ALLEGRO_EVENT_KEY_DOWN || event.type == ALLEGRO_EVENT_KEY_UP;
        recordEvent(input, static_cast<int>(event.type), isKey ? event.keyboard.keycode : 0);
        if (!takeDueFrame(input, al_is_event_queue_empty(made.queue))) continue;
        // Right or Left switches the colour, as either changes the editor's
        // cell in edit mode.
        if (input.rightPending || input.leftPending) switched = !switched;
        // On the first due frame without a key, switched and switchedAsShown are both false, so
        // only drawnOnce makes it draw.
        const bool draws = redraw == Redraw::everyFrame || !drawnOnce || input.exposePending ||
                           switched != switchedAsShown;
        // Kept across the reset below, which would otherwise wipe the quit and leave the loop
        // waiting. The reset comes before the draws test, so a skipped frame uses up its input
        // too.
        const bool quitting = input.quitRequested;
        input = PendingInput{};
        input.quitRequested = quitting;
        if (!draws) continue;
        if (switched) {
            frame.draw(made.display, 128, 64, 0);
        } else {
            frame.draw(made.display, 0, 64, 128);
        }
        drawnOnce = true;
        switchedAsShown = switched;
    }
    frame.tearDown();
    al_destroy_event_queue(made.queue);
    al_destroy_timer(made.timer);
    al_destroy_display(made.display);
    return 0;
}
