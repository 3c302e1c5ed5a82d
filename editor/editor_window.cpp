#include "editor/editor_window.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "editor/final_save.h"
#include "editor/hand_off_switch.h"
#include "editor/level_view.h"
#include "editor/session.h"
#include "editor/window_icon.h"
#include "editor/working_copy_updates.h"
#include "platform/display_density.h"
#include "platform/files.h"
#include "platform/program_path.h"
#include "platform/reserve.h"
#include "platform/window_hiding.h"
#include "process/error_message.h"
#include "process/outside_quit.h"
#include "process/quit_reserve.h"
#include "process/thread_room.h"
#include "rules/data_folder.h"
#include "rules/frame_beat.h"
#include "rules/frame_rules.h"
#include "rules/loop_beat.h"
#include "rules/pending_input.h"
#include "rules/picture_fit.h"

static_assert(event_code::keyDown == ALLEGRO_EVENT_KEY_DOWN);
static_assert(event_code::keyUp == ALLEGRO_EVENT_KEY_UP);
static_assert(event_code::timer == ALLEGRO_EVENT_TIMER);
static_assert(event_code::displayClose == ALLEGRO_EVENT_DISPLAY_CLOSE);
static_assert(event_code::displayExpose == ALLEGRO_EVENT_DISPLAY_EXPOSE);
static_assert(key_code::escape == ALLEGRO_KEY_ESCAPE);
static_assert(key_code::enter == ALLEGRO_KEY_ENTER);
static_assert(key_code::left == ALLEGRO_KEY_LEFT);
static_assert(key_code::right == ALLEGRO_KEY_RIGHT);
static_assert(key_code::up == ALLEGRO_KEY_UP);
static_assert(key_code::down == ALLEGRO_KEY_DOWN);

namespace {

constexpr double kFramePeriod = 1.0 / 60.0;
constexpr const char* kWindowTitle = "Gorvane Level Editor";

// What start-up makes, in this order: the window, the timer and the queue
// here, then the view's canvas and images in level_view. Null while not
// made. The add-ons and the keyboard are the library's own and go with its
// shutdown at exit.
ALLEGRO_DISPLAY* display;
ALLEGRO_TIMER* timer;
ALLEGRO_EVENT_QUEUE* queue;
PendingInput pendingInput;
ShownPicture shownPicture;

// Every failed step of start-up ends here, after saying what failed (unless
// the step has said it itself), and leaves nothing made.
bool failStart(const char* message)
{
    letGoOfAllThreadRoom();  // the message box may need it
    // The toolkit behind the box ends the process when it can't get what it
    // needs; the editor has not started.
    sys::endWithStatusOnAbort(kStatusNotStarted);
    if (message != nullptr) showErrorMessage(message);
    releaseEditor();
    return false;
}

// OpenGL where it can make the window, else the system's default driver.
// On Windows the library's Direct3D display thread wakes every millisecond,
// whatever the editor does, while its OpenGL one waits for window messages;
// on Linux OpenGL is the only driver. The window is as large as the system
// makes others on its display, at a whole multiple of the canvas: 768 x 672
// at 100 %.
ALLEGRO_DISPLAY* createWindow()
{
    const int scale = windowScaleFor(sys::displayDotsPerInch());
    const int width = kPlayfieldWidth * scale;
    const int height = kPlayfieldHeight * scale;
    const int flags = al_get_new_display_flags();
    al_set_new_display_flags(flags | ALLEGRO_OPENGL);
    ALLEGRO_DISPLAY* made = al_create_display(width, height);
    al_set_new_display_flags(flags);
    return made != nullptr ? made : al_create_display(width, height);
}

bool isFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(sys::streamPathOf(path), error);
}

// The working folder's sprites when it has them; else those the program
// brought: beside it, above its build folder, or in its installed data
// (GORVANE_INSTALLED_DATA, from the program's folder).
std::string spritesFolder()
{
    const std::string programFolder = folderOfProgram(sys::programPath(), sys::kFolderSeparators);
    return chooseSpritesFolder(dataFolderCandidates(programFolder, GORVANE_INSTALLED_DATA),
                               isFolder);
}

}  // namespace

bool startEditor()
{
    const int driver = driverThreads(std::thread::hardware_concurrency());
    if (!holdThreadRoom(kLibraryThreads + driver)) return failStart("Failed to create a thread!");
    letGoOfThreadRoom();  // for the library's own, for its display connection
    if (!al_install_system(ALLEGRO_VERSION_INT, atexit)) return failStart("Error!");
    // Frames that change nothing draw nothing, so the window must say when it
    // has lost its picture and needs it drawn again.
    al_set_new_display_flags(al_get_new_display_flags() | ALLEGRO_GENERATE_EXPOSE_EVENTS);
    letGoOfThreadRoom(driver);  // for the drawing driver's, made as the window opens
    display = createWindow();
    if (display == nullptr) return failStart("Failed to create display!");
    timer = al_create_timer(kFramePeriod);
    if (timer == nullptr) return failStart("Failed to create timer!");
    queue = al_create_event_queue();
    if (queue == nullptr) return failStart("Failed to create event queue!");
    if (!al_init_image_addon()) return failStart("Failed to initialise the image add-on!");
    if (!al_init_primitives_addon()) {
        return failStart("Failed to initialise the primitives add-on!");
    }
    const std::string sprites = spritesFolder();
    if (!loadAssets(sprites)) return failStart(nullptr);  // loadAssets has said what failed
    al_set_window_title(display, kWindowTitle);
    setWindowIcon(display, sprites);
    if (!al_install_keyboard()) return failStart("Failed to install keyboard!");
    al_register_event_source(queue, al_get_keyboard_event_source());
    al_register_event_source(queue, al_get_display_event_source(display));
    al_register_event_source(queue, al_get_timer_event_source(timer));
    letGoOfThreadRoom();  // for the timer's, made as it first starts
    al_start_timer(timer);
    return true;
}

namespace {

// Waits for the next event, but no later than `until` on the library's
// clock. False when that time came first (or, on a system whose timed waits
// round to milliseconds, nearly came: the caller looks at the clock).
bool waitForEventUntil(double until, ALLEGRO_EVENT& event)
{
    constexpr double kLongestWait = 3600.0;  // as good as forever, and fits a timeout
    const double left = until - al_get_time();
    if (left > kLongestWait) {
        al_wait_for_event(queue, &event);
        return true;
    }
    if (left <= 0) return al_get_next_event(queue, &event);
    return al_wait_for_event_timed(queue, &event, static_cast<float>(left));
}

// When the event was sent, by its stamp where it has a believable one (every
// source here stamps its events; a stamp from the future or long past is
// none).
double whenSent(const ALLEGRO_EVENT& event)
{
    const double now = al_get_time();
    const double sent = event.any.timestamp;
    return sent <= now && sent > now - 1.0 ? sent : now;
}

// One event into the loop's rules (rules/loop_beat.h), which decide what
// it brings. A tick is placed where the timer counted it (sent late by the
// error it carries; the ticks a timer sends at once, catching up, are each
// placed on their own beat); any other event as of when it was sent, not
// when the loop got to it.
void recordLoopEvent(const ALLEGRO_EVENT& event, BeatAccount& beat)
{
    if (event.type == ALLEGRO_EVENT_TIMER) {
        const double counted = whenSent(event) - std::max(0.0, event.timer.error);
        return takeLoopTick(beat, pendingInput, counted, event.timer.count);
    }
    const bool isKey = event.type == ALLEGRO_EVENT_KEY_DOWN || event.type == ALLEGRO_EVENT_KEY_UP;
    takeLoopEvent(beat, pendingInput, static_cast<int>(event.type),
                  isKey ? event.keyboard.keycode : 0, event.type == kOutsideQuitEvent,
                  whenSent(event));
}

// One frame: the keys change the grid under the session's lock; the
// picture is drawn only if it changed or the window lost it. A changed grid
// goes to the working copy's writer only once the picture is shown, so that
// the writer's work, which may start at once, never shares the moment the
// frame is drawn. (Only this thread changes the grid, so it reads it
// without the lock; a save from another thread, which holds the lock, has
// taken the newest grid already.) True if the timer may sleep.
bool runFrame(EditorState& state, LevelGrid& grid)
{
    FrameOutcome frame;
    {
        const std::lock_guard<std::mutex> hold(session().lock);
        frame = runFrameRules(pendingInput, state, grid, shownPicture);
    }
    if (frame.draws) drawFrame(grid, state);
    if (frame.gridChanged && gridHandOffOn()) handOverChangedGrid(grid);
    return timerMaySleep(frame.appliedKeys, frame.draws, pendingInput);
}

}  // namespace

void runEventLoop(EditorState& state, LevelGrid& grid)
{
    pendingInput = PendingInput{};
    shownPicture = nothingShownYet(grid);  // the first frame draws
    // The timer was started a moment ago, as start-up's last step: its
    // ticks set the grid the beat keeps to.
    BeatAccount beat = startBeatAccount(al_get_time(), kFramePeriod);
    prepareDrawing(grid, state);
    // Without a way for a quit from outside to wake it, the loop keeps its
    // timer running: the next tick brings the request.
    letGoOfThreadRoom();  // for the one that turns quit requests into events
    const bool maySleep = startOutsideQuitEvents(queue);
    while (!pendingInput.quitRequested) {
        ALLEGRO_EVENT event;
        if (waitForEventUntil(nextOwnWakeUp(beat), event)) recordLoopEvent(event, beat);
        // The rules decide; starting the timer is the loop's to do.
        if (followLoopBeat(beat, pendingInput, al_get_time())) al_start_timer(timer);
        // A quit from outside ends the loop as Escape's release does.
        if (outsideQuitRequested()) pendingInput.quitRequested = true;
        // Checked after every event, so a frame held back by a busy queue
        // runs as soon as the queue drains, the quitting event included.
        if (!takeDueFrame(pendingInput, al_is_event_queue_empty(queue))) continue;
        if (loopTimerSleeps(beat, runFrame(state, grid), maySleep)) al_stop_timer(timer);
    }
    if (maySleep) stopOutsideQuitEvents(queue);
}

// The editor's fixed release order: the window, the timer, the queue, then
// the view's images. What was never made is null and skipped, so a start-up
// that failed part-way ends here too. The window leaves the screen first,
// however long the library then takes to tear it down.
void releaseEditor()
{
    if (display != nullptr) sys::hideWindow(display);
    if (display != nullptr) al_destroy_display(display);
    if (timer != nullptr) al_destroy_timer(timer);
    if (queue != nullptr) al_destroy_event_queue(queue);
    display = nullptr;
    timer = nullptr;
    queue = nullptr;
    releaseAssets();
}
