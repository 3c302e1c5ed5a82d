// What only the Windows editor has to show, run under Wine: the same
// pictures as the Linux editor to the pixel, the console's and the session's
// requests to end, bytes that end a file read in text mode, long names and
// backslashes. (A read-only level is in editor_keeps_work_test.cpp.)
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "editor_session.h"
#include "png_writer.h"

namespace {

// Every type the editor draws, 7 and above included, in rows 2 to 13.
std::string levelOfEveryType()
{
    const char values[] = "0123456789A~\xC8\xCF";
    return levelTextOf(
        [&](int column, int row) { return row < 2 ? '0' : values[(row * 3 + column) % 14]; },
        kLineEnd);
}

std::string sampleLevel()
{
    std::ifstream in(std::string(SPRITES_PATH) + "/../levels/sample.lvl", std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

struct Scene {
    const char* name;
    std::string level;
    void (*act)(Editor&);
    bool blendedSprites = false;  // sprites of every alpha instead of the game's own
};

// Pixels of many colours whose alpha runs from clear to opaque, so that the
// two drivers' blending is compared too (the game's sprites are only ever
// clear or opaque).
std::vector<std::uint32_t> blendedImage(int width, int height, std::uint32_t seed)
{
    static const std::uint32_t kAlphas[] = {0, 1, 64, 128, 191, 254, 255};
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        std::uint32_t mixed = (seed + 1) * 2654435761u ^ static_cast<std::uint32_t>(i) * 40503u;
        mixed = (mixed ^ (mixed >> 13)) * 0x5BD1E995u;
        mixed ^= mixed >> 15;
        pixels.push_back((mixed & 0xFFFFFF00u) | kAlphas[(mixed >> 4) % 7]);
    }
    return pixels;
}

bool writeBlendedSprites(const std::string& sprites)
{
    const struct {
        const char* name;
        int width, height;
    } images[] = {
        {"level_art.png", 80, 16},         {"items/cards.png", 8, 8},
        {"items/rare_card.png", 8, 8},     {"characters/griffin.png", 16, 16},
        {"characters/goblin.png", 16, 16}, {"characters/hydra.png", 16, 16},
        {"characters/dragon.png", 16, 16},
    };
    std::uint32_t seed = 0;
    for (const auto& image : images) {
        if (!writePng(sprites + "/" + image.name, image.width, image.height,
                      blendedImage(image.width, image.height, seed++))) {
            return false;
        }
    }
    return true;
}

// Runs the Windows helper that sends the editor a request to end, as
// Windows does: "session" (log-off) or "break" (Ctrl+Break).
int sendWindowsEvent(const std::string& event)
{
    const std::string command = std::string("'") + WINE_RUN + "' '" + WINDOWS_TEST_TOOLS +
                                "/send_windows_event.exe' " + event + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

class WindowsEditor : public Editor {
public:
    // Runs `program` on the scene's level, acts the scene out, and returns
    // the window as it then shows.
    WindowImage sceneShownBy(const char* program, const Scene& scene)
    {
        writeFile(work.file("scene.lvl"), scene.level);
        if (scene.blendedSprites) {
            EXPECT_TRUE(writeBlendedSprites(work.file("sprites")));
        }
        run = startEditorProcess(program, work.path, {"scene.lvl"});
        waitForFirstFrame();
        if (HasFatalFailure()) return WindowImage{};
        scene.act(*this);
        const WindowImage shown = captureWindow(window);
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0) << scene.name;
        return shown;
    }

    void moveCursorTo(const char* key, int column, int row, const Rgb& colour)
    {
        tapKey(key);
        waitForScreen([&](const WindowImage& i) { return cursorEdge(i, column, row) == colour; },
                      "the cursor on its new cell");
    }

    using Editor::editFirstCell;
    using Editor::switchModeAt;
};

// Direct3D, Allegro's driver on Windows, and OpenGL, its driver on Linux,
// must draw the same window: cells, overlays, and the cursor's outline.
TEST_F(WindowsEditor, ShowsEveryPixelAsTheLinuxEditorDoes)
{
    const Scene scenes[] = {
        {"the sample level at start", sampleLevel(), [](Editor&) {}},
        {"an edit in edit mode", sampleLevel(),
         [](Editor& e) { static_cast<WindowsEditor&>(e).editFirstCell(); }},
        {"every type, the cursor in the far corner", levelOfEveryType(),
         [](Editor& e) {
             auto& editor = static_cast<WindowsEditor&>(e);
             editor.moveCursorTo("Left", 15, 2, kWhite);
             editor.moveCursorTo("Up", 15, 13, kWhite);
             editor.switchModeAt(15, 13, kRed);
         }},
        {"every type, drawn from sprites of every alpha", levelOfEveryType(),
         [](Editor& e) { static_cast<WindowsEditor&>(e).moveCursorTo("Right", 1, 2, kWhite); },
         true},
    };
    for (const Scene& scene : scenes) {
        const WindowImage onLinux = sceneShownBy(LINUX_EDITOR_PATH, scene);
        ASSERT_FALSE(HasFatalFailure()) << scene.name;
        const WindowImage onWindows = sceneShownBy(EDITOR_PATH, scene);
        ASSERT_FALSE(HasFatalFailure()) << scene.name;
        ASSERT_EQ(onWindows.width, onLinux.width);
        ASSERT_EQ(onWindows.height, onLinux.height);
        std::string first;
        EXPECT_EQ(differingPixels(onWindows, onLinux, &first), 0)
            << scene.name << ", first at " << first;
    }
}

// Ctrl+C (Wine hands a SIGINT to the program as CTRL_C_EVENT) and the end
// of the session are each a quit: the level is saved with the edit and the
// status says so. (Ctrl+Break and closing the console take the same path as
// Ctrl+C, but Wine gives no way to send them to a program started from
// outside a Wine console.)
TEST_F(WindowsEditor, ConsoleAndSessionRequestsToEndSaveTheLevel)
{
    const struct {
        const char* what;
        std::function<void(EditorRun&)> send;
    } cases[] = {
        {"Ctrl+C", [](EditorRun& r) { kill(r.pid, SIGINT); }},
        {"Ctrl+C twice",
         [](EditorRun& r) {
             kill(r.pid, SIGINT);
             kill(r.pid, SIGINT);
         }},
        {"log-off", [](EditorRun&) { EXPECT_EQ(sendWindowsEvent("session"), 0); }},
    };
    for (const auto& c : cases) {
        const std::string level = std::string("levels/") + c.what + ".lvl";
        writeFile(work.file(level), levelWith(7, 7, '3'));
        start({level});
        waitForFirstFrame();
        editFirstCell();
        c.send(run);
        EXPECT_EQ(waitForExit(run, kPatience), 0) << c.what;
        EXPECT_EQ(readFile(work.file(level)), withFirstCellRaised(levelWith(7, 7, '3'))) << c.what;
    }
}

// In text mode the C runtime ends a file at a byte 0x1A; the level is read
// in binary mode, so the cells after it are kept.
TEST_F(WindowsEditor, AByte0x1AEndsNothing)
{
    std::string level = levelWith(12, 11, '4');
    level.insert(5, "\x1A");
    writeFile(work.file("levels/stray.lvl"), level);
    start({"levels/stray.lvl"});
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/stray.lvl")), levelWith(12, 11, '4'));
}

// A path longer than Windows' old limit of 260 characters, given with
// backslashes, and a new level made there.
TEST_F(WindowsEditor, ALongPathWithBackslashes)
{
    std::string folder = "levels";
    std::string windowsFolder = "levels";
    for (int depth = 0; depth < 5; ++depth) {
        const std::string name(60, static_cast<char>('a' + depth));
        folder += "/" + name;
        windowsFolder += "\\" + name;
        makeFolder(work.file(folder));
    }
    writeFile(work.file(folder + "/deep.lvl"), levelWith(1, 12, '5'));
    ASSERT_GT((work.path + "/" + folder).size(), 300u);

    start({windowsFolder + "\\deep.lvl"});
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file(folder + "/deep.lvl")),
              withFirstCellRaised(levelWith(1, 12, '5')));

    // The longest name a Windows folder holds: 255 characters.
    const std::string longestName(251, 'n');
    start({windowsFolder + "\\" + longestName + ".lvl"});
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file(folder + "/" + longestName + ".lvl")), blankLevel());
}

// The zip as a user gets it: unpacked, the editor runs from its folder on
// the sample level, and its first save keeps the sample's form (no NAME~).
TEST_F(WindowsEditor, TheZipRunsWhereItIsUnpacked)
{
    const std::string unpack = "unzip -q '" + std::string(WINDOWS_ZIP) + "' -d '" + work.path + "'";
    ASSERT_EQ(std::system(unpack.c_str()), 0) << unpack;
    const std::string folder = work.file("gorvane-editor");
    EXPECT_EQ(folderEntries(folder),
              (std::set<std::string>{"README.txt", "gorvane-editor.exe", "levels", "sprites"}));
    const std::string sample = readFile(folder + "/levels/sample.lvl");
    const std::string wine = WINE_RUN;
    run = startEditorProcess(wine, folder, {folder + "/gorvane-editor.exe", "levels\\sample.lvl"});
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(folder + "/levels/sample.lvl"), sample);
    EXPECT_EQ(folderEntries(folder + "/levels"), std::set<std::string>{"sample.lvl"});
}
