// What the editor's arguments ask for, end to end: --help and -h print the
// usage and touch no file; -- ends the options.
#include <unistd.h>

#include "editor_session.h"
#include "started_with_streams.h"

// The editor run as a user runs it (editor_session.h), for this file's tests.
using EditorArguments = Editor;

TEST_F(EditorArguments, AskedForHelpItPrintsTheUsageAndTouchesNoFile)
{
    const std::vector<std::vector<std::string>> commandLines = {
        {"--help"}, {"-h"}, {"-h", "levels/other.lvl"}};
    TempFolder logs;
    for (const std::vector<std::string>& arguments : commandLines) {
        const std::string what = arguments[0] + " (" + std::to_string(arguments.size()) + ")";
        run = startEditorArranged(EDITOR_PATH, work.path, arguments, [&] {
            sendStreamToFile(STDOUT_FILENO, logs.file("out"));
            sendStreamToFile(STDERR_FILENO, logs.file("errors"));
        });
        EXPECT_EQ(waitForExit(run, kPatience), 0) << what;
        const std::string usage = readFile(logs.file("out"));
        for (const char* part : {"Usage: gorvane-editor [LEVEL]", "-- LEVEL", "Escape", "255"}) {
            EXPECT_NE(usage.find(part), std::string::npos) << what << ": no " << part << " in\n"
                                                           << usage;
        }
        // Wine itself may say things on standard error; the editor says nothing.
        if (!kUnderWine) {
            EXPECT_EQ(readFile(logs.file("errors")), "") << what;
        }
        EXPECT_TRUE(folderEntries(work.file("levels")).empty()) << what;
        EXPECT_EQ(folderEntries(work.path), (std::set<std::string>{"levels", "sprites", "state"}))
            << what;
    }
}

TEST_F(EditorArguments, ADoubleDashEndsTheOptions)
{
    start({"--", "--help"});
    waitForFirstFrame();
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("--help")), withFirstCellRaised(blankLevel()));
}
