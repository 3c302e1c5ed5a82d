// The built editor run as a user runs it: in a working folder of its own,
// with a copy of the sprites and a levels folder, under a real X server.
#pragma once

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "temp_folder.h"
#include "test_levels.h"
#include "wine_session_keeper.h"
#include "x_session.h"

inline constexpr double kPatience = 30.0;  // seconds; generous for a loaded machine
inline const Rgb kWhite{255, 255, 255};
inline const Rgb kRed{255, 0, 0};

// How the editor under test ends the lines it writes: as its system's text
// files do.
#ifndef EDITOR_LINE_END
#define EDITOR_LINE_END "\n"
#endif
inline const std::string kLineEnd = EDITOR_LINE_END;
// Whether the editor under test is the Windows one, run under Wine.
#ifndef EDITOR_UNDER_WINE
#define EDITOR_UNDER_WINE 0
#endif
inline constexpr bool kUnderWine = EDITOR_UNDER_WINE;
inline const std::size_t kLineLength = 31 + kLineEnd.size();
inline const std::size_t kLevelFileSize = 14 * kLineLength;

inline std::string blankLevel()
{
    return levelOfType(0, kLineEnd);
}

// The blank level with one cell changed.
inline std::string levelWith(int column, int row, char value)
{
    return levelTextOf([&](int c, int r) { return c == column && r == row ? value : '0'; },
                       kLineEnd);
}

// The level with cell (0, 2) set to `value`.
inline std::string withFirstCell(std::string level, char value)
{
    level[2 * kLineLength] = value;
    return level;
}

// A level after editFirstCell: cell (0, 2) is of type 1.
inline std::string withFirstCellRaised(std::string level)
{
    return withFirstCell(std::move(level), '1');
}

// Context switches of all the process's threads so far: how often they
// woke.
inline long contextSwitches(pid_t pid)
{
    long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                total += std::atol(line.substr(line.find(':') + 1).c_str());
            }
        }
    }
    return total;
}

// A window pixel inside the top edge of the cursor's outline on (column, row).
inline Rgb cursorEdge(const WindowImage& image, int column, int row)
{
    return image.at(3 * (16 * column + 8) + 1, 3 * (16 * row + 1) + 1);
}

inline Rgb cellCentre(const WindowImage& image, int column, int row)
{
    return image.at(3 * (16 * column + 8) + 1, 3 * (16 * row + 8) + 1);
}

class Editor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(testDisplay(), nullptr) << "these tests need an X server in $DISPLAY";
        // Whatever a test before this one left held. (Not at the end of a
        // test: some end the X server itself.)
        releaseHeldKeys();
        std::filesystem::copy(SPRITES_PATH, work.file("sprites"),
                              std::filesystem::copy_options::recursive);
        mkdir(work.file("levels").c_str(), 0755);
        // Recovery copies go to a state folder of the test's own, which the
        // unprivileged user may write too.
        mkdir(work.file("state").c_str(), 0777);
        chmod(work.file("state").c_str(), 0777);
        setenv("XDG_STATE_HOME", work.file("state").c_str(), 1);
        // Under Wine they go to %LOCALAPPDATA%, which Wine itself sets to a
        // folder of its prefix: emptied for each test.
        if (kUnderWine) std::filesystem::remove_all(recoveryFolder());
        // And the session is kept going from start to start, as a user's is.
        if (kUnderWine) {
            static const WineSessionKeeper keeper;
        }
    }

    void TearDown() override
    {
        if (run.pid > 0 && isRunning(run)) waitForExit(run, 0);  // kills it
    }

    // With `errorLog`, what the editor writes to standard error goes there.
    void start(const std::vector<std::string>& arguments, bool asUnprivileged = false,
               const std::string& errorLog = "")
    {
        run = startEditorProcess(EDITOR_PATH, work.path, arguments, DisplayUse::inherited,
                                 asUnprivileged, errorLog);
    }

    // Where the editor keeps recovery copies: its state folder, or under
    // Wine %LOCALAPPDATA%\gorvane-editor in the Wine prefix.
    std::string recoveryFolder() const
    {
        if (!kUnderWine) return work.file("state/gorvane-editor");
        const char* prefix = std::getenv("WINEPREFIX");
        const passwd* user = getpwuid(getuid());
        return std::string(prefix ? prefix : "") + "/drive_c/users/" + (user ? user->pw_name : "") +
               "/AppData/Local/gorvane-editor";
    }

    // A read-only level in levels/locked.lvl, opened, edited and quit: the
    // save that follows fails. As root, the editor runs as nobody for that.
    void editALockedLevelAndQuit(bool asUnprivileged, const std::string& errorLog = "")
    {
        writeFile(work.file("levels/locked.lvl"), levelWith(9, 9, '2'));
        chmod(work.file("levels/locked.lvl").c_str(), 0444);
        start({"levels/locked.lvl"}, asUnprivileged, errorLog);
        waitForFirstFrame();
        editFirstCell();
        tapKey("Escape");
    }

    // The path of a recovery copy as the editor names it in its message:
    // under Wine a Windows path, C:\users\NAME\AppData\Local\...
    std::string copyAsTheEditorNamesIt(const std::string& copy) const
    {
        if (!kUnderWine) return copy;
        const passwd* user = getpwuid(getuid());
        return std::string("C:\\users\\") + (user ? user->pw_name : "") +
               "\\AppData\\Local\\gorvane-editor\\" + copy.substr(copy.rfind('/') + 1);
    }

    // The recovery copies the editor left in its recovery folder.
    std::vector<std::string> recoveryCopies()
    {
        std::vector<std::string> copies;
        for (const std::string& name : folderEntries(recoveryFolder())) {
            copies.push_back(recoveryFolder() + "/" + name);
        }
        return copies;
    }

    // The files in the recovery folder, by what they hold.
    std::multiset<std::string> copiesHeld()
    {
        std::multiset<std::string> held;
        for (const std::string& copy : recoveryCopies()) held.insert(readFile(copy));
        return held;
    }

    // Waits until the recovery folder holds exactly these contents, each
    // under its own name: none of them still the temporary file of a
    // version being written, which a kill would leave unnamed.
    bool waitForCopies(const std::multiset<std::string>& expected)
    {
        return waitUntil(
            [&] {
                for (const std::string& name : folderEntries(recoveryFolder())) {
                    if (name[0] == '.') return false;
                }
                return copiesHeld() == expected;
            },
            kPatience);
    }

    // Waits for the window and its first frame (the white cursor on (0, 2))
    // and gives it the keyboard.
    void waitForFirstFrame()
    {
        window = 0;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (XWindow shown : windowsOfProcess(run.pid)) {
                    if (isEditorWindow(windowFacts(shown))) window = shown;
                }
                return window != 0 && cursorEdge(captureWindow(window), 0, 2) == kWhite;
            },
            kPatience))
            << "no editor window with its first frame";
        focusWindow(window);
    }

    // Waits until the window shows what `seen` looks for.
    void waitForScreen(const std::function<bool(const WindowImage&)>& seen, const char* what)
    {
        ASSERT_TRUE(waitUntil([&] { return seen(captureWindow(window)); }, kPatience))
            << "the window never showed " << what;
    }

    // Enter held until the frame that switches the mode has been drawn, with
    // the cursor on (column, row).
    void switchModeAt(int column, int row, const Rgb& cursorColour)
    {
        pressKey("Return");
        waitForScreen(
            [&](const WindowImage& i) { return cursorEdge(i, column, row) == cursorColour; },
            "the cursor's new colour");
        releaseKey("Return");
    }
    void switchMode(const Rgb& cursorColour) { switchModeAt(0, 2, cursorColour); }

    // Right in edit mode on (0, 2), until the cell's new image is shown.
    void raiseFirstCell()
    {
        const Rgb before = cellCentre(captureWindow(window), 0, 2);
        tapKey("Right");
        waitForScreen([&](const WindowImage& i) { return cellCentre(i, 0, 2) != before; },
                      "the changed cell");
    }

    // Edit mode, then Right on cell (0, 2): its type goes up by one.
    void editFirstCell()
    {
        switchMode(kRed);
        raiseFirstCell();
    }

    // Two editors, the first on `first`, the second on `second`, each in
    // edit mode with cell (0, 2) raised: once by the first, twice by the
    // second.
    void startTwoEditors(EditorRun (&editors)[2], const std::string& first,
                         const std::string& second)
    {
        for (int which = 0; which < 2; ++which) {
            start({which == 0 ? first : second});
            editors[which] = run;
            waitForFirstFrame();
            switchMode(kRed);
            for (int press = 0; press <= which; ++press) raiseFirstCell();
        }
    }

    TempFolder work;
    EditorRun run;
    XWindow window = 0;
};
