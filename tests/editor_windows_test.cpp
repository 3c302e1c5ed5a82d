// What only the Windows editor has to show, run under Wine: the same
// pictures as the Linux editor to the pixel, read-only attributes, bytes that
// end a file read in text mode, long names and backslashes.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "editor_session.h"

namespace {

// Every type the editor draws, 7 and above included, in rows 2 to 13.
std::string levelOfEveryType()
{
    std::string text = blankLevel();
    const char values[] = "0123456789A~\xC8\xCF";
    for (std::size_t row = 2; row < 14; ++row) {
        for (std::size_t column = 0; column < 16; ++column) {
            text[row * kLineLength + column * 2] = values[(row * 3 + column) % 14];
        }
    }
    return text;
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
};

int differingPixels(const WindowImage& a, const WindowImage& b, std::string& first)
{
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.at(x, y) == b.at(x, y)) continue;
            if (count++ == 0) {
                std::ostringstream where;
                where << "(" << x << ", " << y << "): " << a.at(x, y) << " and " << b.at(x, y);
                first = where.str();
            }
        }
    }
    return count;
}

}  // namespace

class WindowsEditor : public Editor {
public:
    // Runs `program` on the scene's level, acts the scene out, and returns
    // the window as it then shows.
    WindowImage sceneShownBy(const char* program, const Scene& scene)
    {
        writeFile(work.file("scene.lvl"), scene.level);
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

    // Enter held until the cursor on (column, row) shows the new mode.
    void switchModeAt(int column, int row, const Rgb& colour)
    {
        pressKey("Return");
        waitForScreen([&](const WindowImage& i) { return cursorEdge(i, column, row) == colour; },
                      "the cursor's new colour");
        releaseKey("Return");
    }

    using Editor::editFirstCell;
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
    };
    for (const Scene& scene : scenes) {
        const WindowImage onLinux = sceneShownBy(LINUX_EDITOR_PATH, scene);
        ASSERT_FALSE(HasFatalFailure()) << scene.name;
        const WindowImage onWindows = sceneShownBy(EDITOR_PATH, scene);
        ASSERT_FALSE(HasFatalFailure()) << scene.name;
        ASSERT_EQ(onWindows.width, onLinux.width);
        ASSERT_EQ(onWindows.height, onLinux.height);
        std::string first;
        EXPECT_EQ(differingPixels(onWindows, onLinux, first), 0)
            << scene.name << ", first at " << first;
    }
}

// Wine shows a file without write permission as one with the read-only
// attribute, which the editor must never replace.
TEST_F(WindowsEditor, AReadOnlyLevelIsNeverReplaced)
{
    writeFile(work.file("levels/locked.lvl"), levelWith(9, 9, '2'));
    chmod(work.file("levels/locked.lvl").c_str(), 0444);
    start({"levels/locked.lvl"});
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    EXPECT_TRUE(answerMessageBox(run, kPatience)) << "no message box";
    EXPECT_EQ(waitForExit(run, kPatience), 1);
    EXPECT_EQ(readFile(work.file("levels/locked.lvl")), levelWith(9, 9, '2'));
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

    start({windowsFolder + "\\new.lvl"});
    waitForFirstFrame();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file(folder + "/new.lvl")), blankLevel());
}
