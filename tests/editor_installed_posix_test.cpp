// The editor installed as programs are (cmake --install, into a prefix of
// the test's own rather than the system), started as a desktop starts it:
// by the command its launcher names, from an unrelated folder, on a level.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "editor_session.h"

namespace {

bool installInto(const std::string& prefix)
{
    const std::string command = std::string("'") + CMAKE_COMMAND_PATH + "' --install '" +
                                BUILD_FOLDER + "' --prefix '" + prefix + "' >/dev/null";
    return std::system(command.c_str()) == 0;
}

// The words of the launcher's command (its Exec key), as a desktop splits
// them; none without one.
std::vector<std::string> launcherCommand(const std::string& desktopEntry)
{
    std::ifstream in(desktopEntry);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Exec=", 0) != 0) continue;
        std::istringstream words(line.substr(5));
        std::vector<std::string> command;
        for (std::string word; words >> word;) command.push_back(word);
        return command;
    }
    return {};
}

}  // namespace

class InstalledEditor : public Editor {
public:
    WindowImage shownBy(const std::string& program, const std::string& folder,
                        const std::vector<std::string>& arguments)
    {
        run = startEditorProcess(program, folder, arguments);
        waitForFirstFrame();
        if (HasFatalFailure()) return WindowImage{};
        return captureWindow(window);
    }
};

TEST_F(InstalledEditor, StartedByItsLauncherFromAnUnrelatedFolderItOpensAndSaves)
{
    writeFile(work.file("levels/castle.lvl"), levelWith(8, 8, '4'));
    // What the editor shows, started where its sprites are.
    const WindowImage expected = shownBy(EDITOR_PATH, work.path, {"levels/castle.lvl"});
    ASSERT_FALSE(HasFatalFailure());
    tapKey("Escape");
    ASSERT_EQ(waitForExit(run, kPatience), 0);

    const std::string prefix = work.file("prefix");
    ASSERT_TRUE(installInto(prefix));
    const std::vector<std::string> command =
        launcherCommand(prefix + "/share/applications/gorvane-editor.desktop");
    ASSERT_EQ(command, (std::vector<std::string>{"gorvane-editor", "%f"}));
    // The program as the search path finds it, with the prefix's bin/ first;
    // %f is the level's path, as a file manager gives it.
    const std::string program = prefix + "/bin/" + command[0];
    const std::string home = work.file("home");
    makeFolder(home);
    const WindowImage shown = shownBy(program, home, {work.file("levels/castle.lvl")});
    ASSERT_FALSE(HasFatalFailure());
    std::string first;
    EXPECT_EQ(differingPixels(shown, expected, &first), 0) << "first at " << first;
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), withFirstCellRaised(levelWith(8, 8, '4')));
    EXPECT_EQ(folderEntries(home), std::set<std::string>{});

    // The installation moved elsewhere as a whole still finds its data.
    const std::string moved = work.file("moved");
    ASSERT_EQ(std::rename(prefix.c_str(), moved.c_str()), 0);
    const WindowImage shownMoved =
        shownBy(moved + "/bin/gorvane-editor", home, {work.file("levels/castle.lvl")});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(cellCentre(shownMoved, 8, 8), cellCentre(expected, 8, 8));
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
}
