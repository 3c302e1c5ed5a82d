// Where the Windows editor's standard streams go when it is started from a
// console, run under Wine. A shell hands a program of the Windows subsystem
// only the streams it sent to a file (or, as `cmd /k` does, the console's
// own handles); the editor takes the console it was started from for the
// others. Whichever the shell sent, the usage of --help goes where standard
// output goes and a message where standard error goes, names in any script
// as they are.
#include <signal.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "editor_session.h"
#include "started_process.h"
#include "windows_editor_processes.h"

namespace {

// How a console starts the editor: as a shell does for what a user typed,
// through the options of tests/support/windows_console.cpp.
struct ConsoleStart {
    const char* typed;
    std::vector<std::string> options;
    const char* outputFile;  // where standard output was sent, if anywhere
    const char* errorFile;   // where standard error was sent, if anywhere
};

const ConsoleStart kConsoleStarts[] = {
    {"no stream sent anywhere", {}, nullptr, nullptr},
    {"> out.txt", {"--output-to", "out.txt"}, "out.txt", nullptr},
    {"2> err.txt", {"--error-to", "err.txt"}, nullptr, "err.txt"},
    // A Ctrl+C on a file that never comes: only the handles are wanted.
    {"the console's own handles (cmd /k)", {"--handed-ctrl-c-on", "no-ctrl-c"}, nullptr, nullptr},
};

// The text as a Windows text stream writes it to a file.
std::string withWindowsLineEnds(const std::string& text)
{
    std::string written;
    for (const char c : text) {
        if (c == '\n') written += '\r';
        written += c;
    }
    return written;
}

}  // namespace

class EditorFromAConsole : public Editor {
protected:
    void TearDown() override
    {
        // An editor a failed test left waiting behind a box.
        for (const pid_t pid : windowsEditorProcesses(work.path)) kill(pid, SIGKILL);
        Editor::TearDown();
    }

    // Starts the editor with `arguments` from a console of its own as
    // `how` says; `run` is the console's, which writes what it shows to
    // console.txt once the editor has ended.
    void startFromAConsole(const ConsoleStart& how, const std::vector<std::string>& arguments)
    {
        for (const char* file : {"console.txt", "out.txt", "err.txt"}) {
            std::remove(work.file(file).c_str());
        }
        std::vector<std::string> command = {std::string(WINDOWS_TEST_TOOLS) +
                                            "/windows_console.exe"};
        command.insert(command.end(), how.options.begin(), how.options.end());
        command.push_back(EDITOR_EXE);
        command.insert(command.end(), arguments.begin(), arguments.end());
        run = startEditorProcess(WINE_RUN, work.path, command, DisplayUse::inherited, false,
                                 work.file("console.txt"));
    }

    // Answers the box the editor started from the console shows. (An
    // editor that has just ended may linger a moment, without one.)
    bool answerTheEditorsBox()
    {
        EditorRun editor;
        const bool shown = waitUntil(
            [&] {
                for (const pid_t pid : windowsEditorProcesses(work.path)) {
                    EditorRun candidate;
                    candidate.pid = pid;
                    if (waitForMessageBox(candidate, 0.1) != 0) editor = candidate;
                }
                return editor.pid > 0;
            },
            kPatience);
        return shown && answerMessageBox(editor, kPatience);
    }

    // What the Linux editor prints for --help: the same usage on every
    // system.
    std::string usage()
    {
        EditorRun linuxEditor;
        linuxEditor.pid = startProcess({LINUX_EDITOR_PATH, "--help"}, [&] {
            workIn(work.path);
            sendStreamToFile(1, work.file("usage.txt"));
        });
        EXPECT_EQ(waitForExit(linuxEditor, kPatience), 0) << "the Linux editor's --help";
        return readFile(work.file("usage.txt"));
    }

    // What the file the shell sent a stream to holds, if it sent one there.
    std::string sentToFile(const char* file) { return file ? readFile(work.file(file)) : ""; }
};

TEST_F(EditorFromAConsole, TheUsageGoesWhereStandardOutputGoes)
{
    const std::string usage = this->usage();
    ASSERT_NE(usage.find("Usage: gorvane-editor"), std::string::npos) << usage;
    for (const ConsoleStart& how : kConsoleStarts) {
        startFromAConsole(how, {"--help"});
        EXPECT_EQ(waitForExit(run, kPatience), 0)
            << how.typed << ": the editor ended, with no box for the usage";
        EXPECT_EQ(readFile(work.file("console.txt")), how.outputFile ? "" : usage) << how.typed;
        EXPECT_EQ(sentToFile(how.outputFile), how.outputFile ? withWindowsLineEnds(usage) : "")
            << how.typed;
        EXPECT_EQ(sentToFile(how.errorFile), "") << how.typed;
    }
}

// The message a level that can't be read (a folder of that name) brings,
// shown in a box as well.
TEST_F(EditorFromAConsole, AMessageGoesWhereStandardErrorGoes)
{
    const std::string folder = "levels/ünï cødé Ниво 😀";
    const std::string level = folder + "/rö.lvl";
    makeFolder(work.file(folder));
    makeFolder(work.file(level));
    const std::string message = "Failed to read level file \"" + level + "\"!";
    for (const ConsoleStart& how : kConsoleStarts) {
        startFromAConsole(how, {level});
        EXPECT_TRUE(answerTheEditorsBox()) << how.typed << ": no box for the message";
        EXPECT_EQ(waitForExit(run, kPatience), 255) << how.typed;
        EXPECT_EQ(readFile(work.file("console.txt")), how.errorFile ? "" : message + "\n")
            << how.typed;
        EXPECT_EQ(sentToFile(how.errorFile), how.errorFile ? message + kLineEnd : "") << how.typed;
        EXPECT_EQ(sentToFile(how.outputFile), "") << how.typed;
    }
}
