// Events to flags, and when a frame may run. The events and keys the rules
// must pass over are the library's own, by the library's names (only its
// headers are used: the rules run without it).
#include "rules/pending_input.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Event {
    int type;
    int key;
};

constexpr Event keyDown(int key)
{
    return {event_code::keyDown, key};
}
constexpr Event keyUp(int key)
{
    return {event_code::keyUp, key};
}
constexpr Event kTick{event_code::timer, 0};
constexpr Event kClose{event_code::displayClose, 0};
constexpr int kKeypadEnter = ALLEGRO_KEY_PAD_ENTER;
constexpr int kSpace = ALLEGRO_KEY_SPACE;
constexpr int kCharEvent = ALLEGRO_EVENT_KEY_CHAR;  // repeats while a key is held
constexpr int kMouseMoved = ALLEGRO_EVENT_MOUSE_AXES;
constexpr int kWindowFocused = ALLEGRO_EVENT_DISPLAY_SWITCH_IN;

PendingInput after(const std::vector<Event>& events)
{
    PendingInput input{};
    for (const Event& event : events) recordEvent(input, event.type, event.key);
    return input;
}

}  // namespace

TEST(PendingInput, EventsSetTheirFlags)
{
    EXPECT_TRUE(after({keyDown(key_code::enter)}).enterPending);
    EXPECT_TRUE(after({keyDown(key_code::left)}).leftPending);
    EXPECT_TRUE(after({keyDown(key_code::right)}).rightPending);
    EXPECT_TRUE(after({keyDown(key_code::up)}).upPending);
    EXPECT_TRUE(after({keyDown(key_code::down)}).downPending);
    EXPECT_TRUE(after({kTick}).redrawPending);
    EXPECT_TRUE(after({Event{event_code::displayExpose, 0}}).exposePending);
    EXPECT_TRUE(after({keyUp(key_code::escape)}).quitRequested);
    EXPECT_TRUE(after({kClose}).quitRequested);
}

TEST(PendingInput, ReleasesAndOtherEvents)
{
    // Escape quits on release, not on press.
    EXPECT_FALSE(after({keyDown(key_code::escape)}).quitRequested);
    // Releasing Enter before a frame cancels it; releasing an arrow does not.
    EXPECT_FALSE(after({keyDown(key_code::enter), keyUp(key_code::enter)}).enterPending);
    EXPECT_TRUE(after({keyDown(key_code::right), keyUp(key_code::right)}).rightPending);
    // Only Enter's own release cancels it.
    for (const int other : {key_code::left, key_code::right, key_code::up, key_code::down,
                            key_code::escape, kKeypadEnter, kSpace}) {
        EXPECT_TRUE(after({keyDown(key_code::enter), keyUp(other)}).enterPending) << other;
    }
    // Three presses are one pending press.
    const PendingInput thrice =
        after({keyDown(key_code::right), keyUp(key_code::right), keyDown(key_code::right),
               keyUp(key_code::right), keyDown(key_code::right)});
    EXPECT_TRUE(thrice.rightPending);

    const PendingInput none{};
    for (const Event& ignored :
         {keyDown(kKeypadEnter), keyDown(kSpace), keyUp(key_code::left),
          Event{kCharEvent, key_code::right}, Event{kCharEvent, key_code::enter},
          Event{kMouseMoved, 0}, Event{kWindowFocused, 0}}) {
        const PendingInput input = after({ignored});
        EXPECT_EQ(0, std::memcmp(&input, &none, sizeof input))
            << ignored.type << "/" << ignored.key;
    }
}

// Replays events through the frame gate as the loop does: after every event,
// with the queue empty or not. Returns how many frames ran.
int framesFor(const std::vector<std::pair<Event, bool>>& eventsAndQueueEmpty)
{
    PendingInput input{};
    int frames = 0;
    for (const auto& [event, queueEmpty] : eventsAndQueueEmpty) {
        recordEvent(input, event.type, event.key);
        if (takeDueFrame(input, queueEmpty)) ++frames;
    }
    return frames;
}

TEST(PendingInput, AFrameRunsOnlyWithATickAndAnEmptyQueue)
{
    EXPECT_EQ(framesFor({{kTick, true}}), 1);
    EXPECT_EQ(framesFor({{kTick, false}}), 0);
    EXPECT_EQ(framesFor({{keyDown(key_code::left), true}}), 0);
    // Ticks that pile up behind a busy queue merge into one frame, run by the
    // first event handled with the queue empty, whatever that event is.
    EXPECT_EQ(framesFor({{kTick, false},
                         {kTick, false},
                         {keyDown(key_code::left), false},
                         {kTick, false},
                         {keyUp(key_code::left), true}}),
              1);
    EXPECT_EQ(framesFor({{kTick, true}, {kTick, true}, {kTick, false}, {kTick, true}}), 3);
    // The event that asks to quit still gets its frame.
    EXPECT_EQ(framesFor({{kTick, false}, {keyUp(key_code::escape), true}}), 1);

    PendingInput input{};
    input.redrawPending = true;
    EXPECT_TRUE(takeDueFrame(input, true));
    EXPECT_FALSE(input.redrawPending);
    EXPECT_FALSE(takeDueFrame(input, true));
}

TEST(PendingInput, OnlyEventsThatMayMatterWakeASleepingTimer)
{
    for (const int type : {event_code::keyDown, event_code::keyUp, event_code::displayExpose,
                           event_code::displayClose}) {
        EXPECT_TRUE(eventMayMatter(type)) << type;
    }
    constexpr int kSwitchOut = 46;  // the window lost the keyboard
    for (const int type : {kCharEvent, kSwitchOut, event_code::timer}) {
        EXPECT_FALSE(eventMayMatter(type)) << type;
    }
}
