// What only the Windows editor has to show, run under Wine: the same
// pictures as the Linux editor to the pixel, the console's and the session's
// requests to end, bytes that end a file read in text mode, long names and
// backslashes. (A read-only level is in editor_keeps_work_test.cpp.)
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "editor_session.h"
#include "environment_setting.h"
#include "fat_disk.h"
#include "png_writer.h"
#include "quit_from_outside.h"
#include "second_wine_session.h"
#include "windows_editor_processes.h"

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

}  // namespace

class WindowsEditor : public Editor {
public:
    void TearDown() override
    {
        // An editor that a failed test left running, started from a
        // console that has been killed: its window would take the keys
        // meant for the tests after it.
        for (const pid_t pid : editorProcesses()) kill(pid, SIGKILL);
        Editor::TearDown();
    }

    // Starts the editor from a console of its own (tests/windows_console.cpp),
    // which presses Ctrl+C there once `ctrlCOn` (a file) exists, as often as
    // `presses` says, and writes what the console shows to `consoleText`
    // once the editor has ended. `run` is the console's; the editor's window
    // is found by its own process, the one working in the test's folder.
    // With `handsHandles`, the console hands the editor its own handles as
    // its streams, as `cmd /k` does (one press). `sentToFile`, if given, is
    // the console's option that sends one stream to a file and hands it no
    // other (`> FILE`: {"--output-to", FILE}).
    void startInConsole(const std::vector<std::string>& arguments, int presses,
                        const std::string& consoleText, bool handsHandles = false,
                        const std::vector<std::string>& sentToFile = {})
    {
        const char* option = handsHandles   ? "--handed-ctrl-c-on"
                             : presses == 2 ? "--ctrl-c-twice-on"
                                            : "--ctrl-c-on";
        std::vector<std::string> command = {std::string(WINDOWS_TEST_TOOLS) +
                                            "/windows_console.exe"};
        command.insert(command.end(), sentToFile.begin(), sentToFile.end());
        command.insert(command.end(), {option, "ctrl-c", EDITOR_EXE});
        command.insert(command.end(), arguments.begin(), arguments.end());
        std::remove(work.file("ctrl-c").c_str());
        // An editor that has just ended may linger a moment: not this one.
        const std::set<pid_t> earlier = editorProcesses();
        run = startEditorProcess(WINE_RUN, work.path, command, DisplayUse::inherited, false,
                                 consoleText);
        const EditorRun console = run;
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const pid_t pid : editorProcesses()) {
                    if (pid != console.pid && earlier.count(pid) == 0) run.pid = pid;
                }
                return run.pid != console.pid;
            },
            kPatience))
            << "no editor started from the console";
        waitForFirstFrame();
        run = console;
    }

    void pressCtrlCInConsole() { writeFile(work.file("ctrl-c"), ""); }

    std::set<pid_t> editorProcesses() const { return windowsEditorProcesses(work.path); }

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

namespace {

// What Wine's GL driver was asked of the editor's drawing contexts, from
// its trace (channel wgl): the context made current last, whether nothing
// was current after the last call, and whether that context was deleted.
struct DrawingContextsAtEnd {
    std::string lastMadeCurrent;
    bool noneCurrent = false;
    bool lastDeleted = false;
};

DrawingContextsAtEnd drawingContextsIn(const std::string& trace)
{
    const std::string madeCurrent = ":trace:wgl:glxdrv_wglMakeCurrent (";
    const std::string deleted = ":trace:wgl:glxdrv_wglDeleteContext (";
    DrawingContextsAtEnd contexts;
    std::istringstream lines(trace);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t at = line.find(madeCurrent);
        if (at != std::string::npos) {
            // "(hdc,context)"; "((nil),(nil))" lets go of the current one
            const std::string call = line.substr(at + madeCurrent.size());
            const std::string context = call.substr(call.find(',') + 1);
            contexts.noneCurrent = context.rfind("(nil)", 0) == 0;
            if (!contexts.noneCurrent) {
                contexts.lastMadeCurrent = context.substr(0, context.find(')'));
                contexts.lastDeleted = false;
            }
            continue;
        }
        at = line.find(deleted);
        if (at != std::string::npos && !contexts.lastMadeCurrent.empty() &&
            line.compare(at + deleted.size(), contexts.lastMadeCurrent.size(),
                         contexts.lastMadeCurrent) == 0) {
            contexts.lastDeleted = true;
        }
    }
    return contexts;
}

}  // namespace

// The end of the session (log-off, sent to the editor as Windows sends it)
// is a quit: the level is saved with the edit and the status says so, and
// the editor lets go of its window's drawing context before it ends, as on
// Escape (Wine's trace of its GL driver shows it). A process ended with the
// context still current on the thread that draws leaves it to the GL
// stack's clean-up at exit, which under Wine now and then failed an
// assertion or outlasted the half second the Wine server gives a process
// whose Windows side has ended: status 139 or 137 instead of the save's.
// (Ctrl+C comes from a console: see FromAConsole below.)
TEST_F(WindowsEditor, TheSessionsEndSavesTheLevel)
{
    const EnvironmentSetting trace("GORVANE_WINE_DEBUG", "+wgl");
    writeFile(work.file("levels/log-off.lvl"), levelWith(7, 7, '3'));
    start({"levels/log-off.lvl"}, false, work.file("wine.log"));
    waitForFirstFrame();
    editFirstCell();
    EXPECT_EQ(sendWindowsEvent("session"), 0);
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/log-off.lvl")), withFirstCellRaised(levelWith(7, 7, '3')));
    const DrawingContextsAtEnd contexts = drawingContextsIn(readFile(work.file("wine.log")));
    ASSERT_NE(contexts.lastMadeCurrent, "") << "no drawing context in Wine's trace";
    EXPECT_TRUE(contexts.noneCurrent) << contexts.lastMadeCurrent << " still current at the end";
    EXPECT_TRUE(contexts.lastDeleted) << contexts.lastMadeCurrent << " never deleted";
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

    // Started as a shortcut or a file association starts it, in another
    // folder: it takes the sprites beside it.
    const std::string elsewhere = work.file("elsewhere");
    makeFolder(elsewhere);
    run = startEditorProcess(wine, elsewhere,
                             {folder + "/gorvane-editor.exe", folder + "/levels/sample.lvl"});
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(folder + "/levels/sample.lvl"), withFirstCell(sample, '2'));
    EXPECT_EQ(folderEntries(elsewhere), std::set<std::string>{});
}

namespace {

// What Wine's own tool makes of a path: "-s" its short (8.3) form, "-w" its
// full Windows form.
std::string winePath(const char* form, const std::string& path)
{
    const std::string command = std::string("winepath ") + form + " '" + path + "' 2>/dev/null";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
        pclose(pipe);
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

// A drive letter of the test's own for a folder, as `subst` makes one: a
// link in the Wine prefix's dosdevices. Removed when it goes.
struct SubstDrive {
    std::string link;
    SubstDrive(const char* letter, const std::string& folder)
        : link(std::string(std::getenv("WINEPREFIX") ? std::getenv("WINEPREFIX") : "") +
               "/dosdevices/" + letter + ":")
    {
        std::remove(link.c_str());
        EXPECT_EQ(symlink(folder.c_str(), link.c_str()), 0) << link;
    }
    ~SubstDrive() { std::remove(link.c_str()); }
};

}  // namespace

// Two editors on one level under two spellings of its path, each with its
// own edit, ended together (by a log-off): the saves take turns whatever
// the spelling, so both exit 0 and both edits are on disk, the later save
// having kept the earlier one's level as NAME~. Before the lock was named
// from the file's identity, about half the rounds lost one edit.
class TwoSpellingsOfOneLevel : public WindowsEditor {
public:
    // `copyNames`: the names the NAME~ copy may have, after the spelling of
    // the editor that kept it.
    void endTogether(const std::string& first, const std::string& second,
                     const std::set<std::string>& copyNames = {"Long Level Name.lvl~"})
    {
        constexpr int kRounds = 12;
        const std::string level = work.file("levels/Long Level Name.lvl");
        const std::string original = levelWith(7, 7, '3');
        std::string edited[2] = {original, original};
        edited[0][2 * kLineLength] = '1';
        edited[1][2 * kLineLength] = '2';
        for (int round = 0; round < kRounds; ++round) {
            writeFile(level, original);
            for (const std::string& copy : copyNames)
                std::remove(work.file("levels/" + copy).c_str());
            EditorRun editors[2];
            startTwoEditors(editors, first, second);
            quitFromOutside(editors);
            EXPECT_EQ(waitForExit(editors[0], kPatience), 0) << "round " << round;
            EXPECT_EQ(waitForExit(editors[1], kPatience), 0) << "round " << round;
            const std::set<std::string> entries = folderEntries(work.file("levels"));
            std::string names;
            for (const std::string& name : entries) names += " \"" + name + "\"";
            ASSERT_EQ(entries.size(), 2u) << "round " << round << ":" << names;
            ASSERT_EQ(entries.count("Long Level Name.lvl"), 1u) << "round " << round;
            std::string copy;
            for (const std::string& name : copyNames) {
                if (entries.count(name) != 0) copy = name;
            }
            ASSERT_NE(copy, "") << "round " << round << ": no NAME~ copy";
            ASSERT_EQ(
                (std::set<std::string>{readFile(level), readFile(work.file("levels/" + copy))}),
                (std::set<std::string>{edited[0], edited[1]}))
                << "round " << round << ": " << first << " and " << second;
        }
    }
};

TEST_F(TwoSpellingsOfOneLevel, ItsShortNameAndItsLongNameTakeTurns)
{
    writeFile(work.file("levels/Long Level Name.lvl"), blankLevel());
    std::string shortName = winePath("-s", work.file("levels/Long Level Name.lvl"));
    shortName = shortName.substr(shortName.find_last_of("/\\") + 1);
    ASSERT_NE(shortName.find('~'), std::string::npos) << "no short name: " << shortName;
    endTogether("levels\\Long Level Name.lvl", "levels\\" + shortName,
                {"Long Level Name.lvl~", shortName + "~"});
}

// Another drive letter for the folder (as `subst` makes), the name in other
// case, against the path relative to the working folder.
TEST_F(TwoSpellingsOfOneLevel, ADrivePathAndARelativeOneTakeTurns)
{
    const SubstDrive drive("q", work.path);
    endTogether("Q:\\levels\\LONG LEVEL NAME.LVL", "levels/Long Level Name.lvl",
                {"Long Level Name.lvl~", "LONG LEVEL NAME.LVL~"});
}

// Two editors on one level in two Windows sessions (two Wine servers, as
// two log-on sessions or two machines on a share have), each with its own
// edit, logged off together: the saves take turns through the file
// system's lock, so both exit 0 and both edits are on disk, the later save
// having kept the earlier one's level as NAME~, and nothing else is left
// beside it. With a lock of one session's own, now and then both saves
// found the level as they had read it and one edit was lost.
TEST_F(WindowsEditor, TwoEditorsInTwoSessionsTakeTurns)
{
    const SecondWineSession other;
    ASSERT_TRUE(other.made) << "no copy of the Wine prefix in $WINEPREFIX";
    constexpr int kRounds = 12;
    const std::string level = work.file("levels/shared.lvl");
    const std::string original = levelWith(7, 7, '3');
    const std::string edited[2] = {withFirstCell(original, '1'), withFirstCell(original, '2')};
    for (int round = 0; round < kRounds; ++round) {
        writeFile(level, original);
        std::remove(work.file("levels/shared.lvl~").c_str());
        EditorRun editors[2];
        for (int which = 0; which < 2; ++which) {
            const EnvironmentSetting session(
                "WINEPREFIX", which == 0 ? std::getenv("WINEPREFIX") : other.prefix.c_str());
            start({"levels/shared.lvl"});
            editors[which] = run;
            waitForFirstFrame();
            switchMode(kRed);
            for (int press = 0; press <= which; ++press) raiseFirstCell();
        }
        int sent[2] = {-1, -1};
        std::thread otherLogOff([&] { sent[1] = sendWindowsEvent("session", other.prefix); });
        sent[0] = sendWindowsEvent("session");
        otherLogOff.join();
        EXPECT_EQ(sent[0], 0) << "round " << round << ": the log-off reached no editor";
        EXPECT_EQ(sent[1], 0) << "round " << round << ": the other log-off reached no editor";
        EXPECT_EQ(waitForExit(editors[0], kPatience), 0) << "round " << round;
        EXPECT_EQ(waitForExit(editors[1], kPatience), 0) << "round " << round;
        ASSERT_EQ(folderEntries(work.file("levels")),
                  (std::set<std::string>{"shared.lvl", "shared.lvl~"}))
            << "round " << round;
        ASSERT_EQ((std::set<std::string>{readFile(level), readFile(level + "~")}),
                  (std::set<std::string>{edited[0], edited[1]}))
            << "round " << round;
    }
}

// A level opened by its short (8.3) name is named by its long one: its
// working copy, its NAME~ and the messages about it; and every spelling of
// it (the short name, other letter case) finds the work a killed editor
// left of it: the next start asks about it.
TEST_F(WindowsEditor, ALevelOpenedByItsShortNameIsNamedByItsLongName)
{
    const std::string level = work.file("levels/Long Level Name.lvl");
    writeFile(level, levelOfType(0, "\n"));  // another form: the save keeps a NAME~
    std::string shortName = winePath("-s", level);
    shortName = shortName.substr(shortName.find_last_of("/\\") + 1);
    ASSERT_NE(shortName.find('~'), std::string::npos) << "no short name: " << shortName;
    const std::string shortStem = shortName.substr(0, shortName.find('.'));

    start({"levels\\" + shortName});
    waitForFirstFrame();
    editFirstCell();
    // The working copy under its own name: a version still in its hidden
    // temporary file is not it yet.
    const auto namedCopy = [&] {
        const std::vector<std::string> copies = recoveryCopies();
        return copies.size() == 1 && copies[0][copies[0].rfind('/') + 1] != '.';
    };
    ASSERT_TRUE(waitUntil(namedCopy, kPatience)) << "no working copy";
    const std::string copy = recoveryCopies()[0];
    EXPECT_EQ(copy.rfind(recoveryFolder() + "/Long Level Name.unsaved-", 0), 0u) << copy;
    kill(run.pid, SIGKILL);
    waitForExit(run, kPatience);

    // Each spelling is asked about the work, takes it (Yes) and is killed
    // again: its own working copy, under the long name, holds the work for
    // the next. The last one quits and saves it.
    const std::vector<std::string> spellings = {
        "levels\\" + shortName, "levels/LONG LEVEL NAME.LVL", "LEVELS\\long level name.lvl"};
    for (std::size_t index = 0; index < spellings.size(); ++index) {
        const std::string& spelling = spellings[index];
        start({spelling}, false, work.file("next.log"));
        ASSERT_TRUE(answerQuestion(run, "y", kPatience)) << spelling << " did not find the work";
        waitForFirstFrame();
        if (index + 1 < spellings.size()) {
            ASSERT_TRUE(waitUntil(
                [&] {
                    const std::vector<std::string> copies = recoveryCopies();
                    return copies.size() == 1 &&
                           copies[0].rfind(recoveryFolder() + "/Long Level Name.unsaved-", 0) == 0;
                },
                kPatience))
                << spelling << ": no working copy under the long name";
            kill(run.pid, SIGKILL);
            waitForExit(run, kPatience);
        } else {
            tapKey("Escape");
            EXPECT_EQ(waitForExit(run, kPatience), 0) << spelling;
        }
        const std::string said = readFile(work.file("next.log"));
        EXPECT_EQ(said.find(shortStem), std::string::npos) << spelling << ": " << said;
    }
    EXPECT_NE(readFile(work.file("next.log")).find("\\Long Level Name.lvl~\"."), std::string::npos)
        << readFile(work.file("next.log"));
    EXPECT_EQ(folderEntries(work.file("levels")),
              (std::set<std::string>{"Long Level Name.lvl", "Long Level Name.lvl~"}));
    EXPECT_EQ(readFile(level), withFirstCellRaised(blankLevel()));
    EXPECT_TRUE(recoveryCopies().empty());
}

// Started from a console (as from cmd or PowerShell), the editor takes the
// console's Ctrl+C as a quit, pressed once or twice, and saves; what it has
// to say goes to that console as the names are, in any script: here that a
// read-only level in a folder of such a name was kept in a recovery copy.
TEST_F(WindowsEditor, FromAConsole)
{
    for (const int presses : {1, 2}) {
        writeFile(work.file("levels/console.lvl"), levelWith(7, 7, '3'));
        startInConsole({"levels/console.lvl"}, presses, work.file("console.txt"));
        editFirstCell();
        pressCtrlCInConsole();
        EXPECT_EQ(waitForExit(run, kPatience), 0) << presses;
        EXPECT_EQ(readFile(work.file("levels/console.lvl")),
                  withFirstCellRaised(levelWith(7, 7, '3')))
            << presses;
        EXPECT_EQ(readFile(work.file("console.txt")), "") << presses;
    }

    const std::string folder = "levels/ünï cødé Ниво 😀";
    const std::string level = folder + "/rö.lvl";
    makeFolder(work.file(folder));
    writeFile(work.file(level), levelWith(9, 9, '2'));
    chmod(work.file(level).c_str(), 0444);
    startInConsole({level}, 1, work.file("console.txt"));
    editFirstCell();
    pressCtrlCInConsole();
    EXPECT_EQ(waitForExit(run, kPatience), 1) << "the save had failed";
    const std::vector<std::string> copies = recoveryCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readFile(copies[0]), withFirstCellRaised(levelWith(9, 9, '2')));
    EXPECT_EQ(readFile(work.file("console.txt")), "Failed to save level file \"" + level +
                                                      "\"! The level was kept in \"" +
                                                      copyAsTheEditorNamesIt(copies[0]) + "\".\n");
}

// Started from a console with one stream sent to a file (`editor > FILE`,
// `editor 2> FILE`), the editor's failure message goes where its standard
// error goes: to the console when only standard output was sent to the
// file, to the file when standard error was; on the console as the names
// are, in any script, in the file as UTF-8.
TEST_F(WindowsEditor, FromAConsoleWithOneStreamInAFile)
{
    const std::string folder = "levels/ünï cødé Ниво 😀";
    const std::string level = folder + "/rö.lvl";
    makeFolder(work.file(folder));
    const struct {
        const char* option;
        bool messageInFile;
    } cases[] = {{"--output-to", false}, {"--error-to", true}};
    for (const auto& c : cases) {
        writeFile(work.file(level), levelWith(9, 9, '2'));
        chmod(work.file(level).c_str(), 0444);
        startInConsole({level}, 1, work.file("console.txt"), false, {c.option, "sent.txt"});
        editFirstCell();
        pressCtrlCInConsole();
        EXPECT_EQ(waitForExit(run, kPatience), 1) << c.option << ": the save had failed";
        const std::vector<std::string> copies = recoveryCopies();
        ASSERT_EQ(copies.size(), 1u) << c.option;
        const std::string message = "Failed to save level file \"" + level +
                                    "\"! The level was kept in \"" +
                                    copyAsTheEditorNamesIt(copies[0]) + "\".";
        EXPECT_EQ(readFile(work.file("console.txt")), c.messageInFile ? "" : message + "\n")
            << c.option;
        EXPECT_EQ(readFile(work.file("sent.txt")), c.messageInFile ? message + kLineEnd : "")
            << c.option;
        std::remove(copies[0].c_str());
        chmod(work.file(level).c_str(), 0644);
    }
}

// A console that handed the editor its own handles as its streams (as
// `cmd /k gorvane-editor.exe LEVEL` does): its Ctrl+C still quits and saves.
TEST_F(WindowsEditor, FromAConsoleThatHandedItsStreams)
{
    writeFile(work.file("levels/console.lvl"), levelWith(7, 7, '3'));
    startInConsole({"levels/console.lvl"}, 1, work.file("console.txt"), true);
    editFirstCell();
    pressCtrlCInConsole();
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/console.lvl")), withFirstCellRaised(levelWith(7, 7, '3')));
}

// Started as Explorer starts a program (no console, no standard streams),
// --help shows the usage in a box, and the editor ends with status 0 once
// it is answered.
TEST_F(WindowsEditor, HelpWithoutAConsoleShowsABox)
{
    run = startEditorProcess(WINE_RUN, work.path,
                             {std::string(WINDOWS_TEST_TOOLS) + "/windows_console.exe",
                              "--no-console", EDITOR_EXE, "--help"});
    EditorRun editor;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const pid_t pid : editorProcesses()) {
                EditorRun shown;
                shown.pid = pid;
                if (waitForMessageBox(shown, 0.1) != 0) editor = shown;
            }
            return editor.pid > 0;
        },
        kPatience))
        << "no box showed the usage";
    EXPECT_TRUE(answerMessageBox(editor, kPatience));
    EXPECT_EQ(waitForExit(run, kPatience), 0);
}

// A program of the Windows subsystem, which brings no console window with it
// from Explorer: the subsystem field of the exe's optional header.
TEST_F(WindowsEditor, IsAProgramOfTheWindowsSubsystem)
{
    const std::string exe = readFile(EDITOR_EXE);
    ASSERT_GT(exe.size(), 0x40u);
    std::uint32_t header = 0;
    std::memcpy(&header, exe.data() + 0x3C, sizeof header);
    ASSERT_EQ(exe.compare(header, 4, std::string("PE\0\0", 4)), 0);
    constexpr std::size_t kSubsystem = 4 + 20 + 68;  // signature, file header, then in it
    std::uint16_t subsystem = 0;
    std::memcpy(&subsystem, exe.data() + header + kSubsystem, sizeof subsystem);
    EXPECT_EQ(subsystem, 2) << "IMAGE_SUBSYSTEM_WINDOWS_GUI";
}

// Left alone, the Windows editor sleeps: in a second its threads wake far
// fewer times than the Direct3D display thread alone would make them (it
// looks for messages every millisecond: about 2,000 wake-ups a second under
// Wine), as the OpenGL one, which waits for messages, lets them (about 25).
TEST_F(WindowsEditor, SleepsWhenLeftAlone)
{
    writeFile(work.file("levels/idle.lvl"), levelWith(7, 7, '3'));
    start({"levels/idle.lvl"});
    waitForFirstFrame();
    const auto switches = [&] { return contextSwitches(run.pid); };
    EXPECT_TRUE(waitUntil(
        [&] {
            const long before = switches();
            std::this_thread::sleep_for(std::chrono::seconds(1));
            return switches() - before < 400;
        },
        kPatience))
        << "the editor never slept";
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
}

// A FAT disk through FUSE refuses every change of a file's attributes: a
// level whose attributes need none (the archive attribute a new file has)
// saves there all the same.
TEST_F(WindowsEditor, ALevelOnADiskThatKeepsNoAttributesSaves)
{
    const FatDisk disk(work.file("fat"), work.file("fat.img"));
    if (!disk.mounted) GTEST_SKIP() << "SKIPPED: a FAT disk could not be mounted through FUSE";
    writeFile(disk.path + "/fat.lvl", levelWith(7, 7, '3'));
    start({"fat/fat.lvl"});
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(disk.path + "/fat.lvl"), withFirstCellRaised(levelWith(7, 7, '3')));
    EXPECT_EQ(recoveryCopies().size(), 0u);
}

namespace {

// What `command` prints, its status in `status`.
std::string outputOf(const std::string& command, int& status)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        status = -1;
        return output;
    }
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    status = pclose(pipe);
    return output;
}

// The display's scale as Windows' setting of it (dots per inch, 96 for
// 100 %) in the Wine prefix's registry, which every program started after
// it reads; set back as it was when it goes, also after a failure.
class DisplayScaleSetting {
public:
    explicit DisplayScaleSetting(int dotsPerInch)
    {
        int status = 0;
        const std::string shown = outputOf(reg("query") + " 2>/dev/null", status);
        const std::string::size_type at = shown.find("0x");
        hadOne = status == 0 && at != std::string::npos;
        if (hadOne) before = static_cast<int>(std::strtol(shown.c_str() + at, nullptr, 16));
        set(dotsPerInch);
    }
    ~DisplayScaleSetting()
    {
        if (hadOne) {
            set(before);
        } else {
            std::system((reg("delete") + " /f >/dev/null 2>&1").c_str());
        }
    }
    bool set(int dotsPerInch)
    {
        const std::string command =
            reg("add") + " /t REG_DWORD /d " + std::to_string(dotsPerInch) + " /f >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

private:
    static std::string reg(const char* verb)
    {
        return std::string("'") + WINE_RUN + "' reg " + verb +
               " 'HKCU\\Control Panel\\Desktop' /v LogPixels";
    }
    bool hadOne = false;
    int before = 96;
};

struct ScaleCase {
    int dotsPerInch;
    int scale;  // window pixels per canvas pixel
};

}  // namespace

// With the display's scale set above 100 %, the window is made at the whole
// multiple of the canvas that fits what Windows would make of 768 x 672, and
// every canvas pixel is a solid square of the Linux editor's colour there:
// nothing stretched by a fraction, nothing blurred.
TEST_F(WindowsEditor, AtEveryDisplayScaleEachCanvasPixelIsASolidSquare)
{
    const Scene scene{"the sample level at start", sampleLevel(), [](Editor&) {}};
    const WindowImage onLinux = sceneShownBy(LINUX_EDITOR_PATH, scene);
    ASSERT_FALSE(HasFatalFailure());
    const ScaleCase cases[] = {{120, 3}, {144, 4}, {192, 6}};
    for (const ScaleCase& c : cases) {
        DisplayScaleSetting setting(c.dotsPerInch);
        writeFile(work.file("scene.lvl"), scene.level);
        run = startEditorProcess(EDITOR_PATH, work.path, {"scene.lvl"});
        WindowImage shown;
        const int width = 256 * c.scale;
        const int height = 224 * c.scale;
        // The first frame: the white cursor's top edge on (0, 2).
        ASSERT_TRUE(waitUntil(
            [&] {
                for (XWindow found : windowsOfProcess(run.pid)) {
                    if (isEditorWindow(windowFacts(found))) window = found;
                }
                if (window == 0) return false;
                shown = captureWindow(window);
                return shown.width == width && shown.height == height &&
                       shown.at(c.scale * 8, c.scale * 33) == kWhite;
            },
            kPatience))
            << c.dotsPerInch << " dots per inch: no " << width << " x " << height
            << " window with its first frame (" << shown.width << " x " << shown.height << ")";
        // The whole frame: two captures alike (one taken while the frame is
        // being shown may hold part of it).
        ASSERT_TRUE(waitUntil(
            [&] {
                const WindowImage again = captureWindow(window);
                const bool settled = differingPixels(again, shown) == 0;
                shown = again;
                return settled;
            },
            kPatience));
        int differing = 0;
        std::string first;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgb expected = onLinux.at(3 * (x / c.scale) + 1, 3 * (y / c.scale) + 1);
                if (shown.at(x, y) != expected && differing++ == 0) {
                    first = std::to_string(x) + ", " + std::to_string(y);
                }
            }
        }
        EXPECT_EQ(differing, 0) << c.dotsPerInch << " dots per inch, first at " << first;
        focusWindow(window);
        tapKey("Escape");
        EXPECT_EQ(waitForExit(run, kPatience), 0);
        window = 0;
    }
}
