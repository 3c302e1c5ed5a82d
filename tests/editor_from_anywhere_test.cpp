// The editor started where a launcher, a file association or a shortcut
// starts it: in a folder that has no sprites. It shows the level with the
// sprites it came with (the source tree's above its build folder; under
// Wine the Windows build's, beside the same tree), and its window carries
// the program's icon.
#include <set>

#include "editor_session.h"

class FromAnywhere : public Editor {
public:
    // The window's first picture, the editor started in `folder`.
    WindowImage shownFrom(const std::string& folder, const std::vector<std::string>& arguments)
    {
        run = startEditorProcess(EDITOR_PATH, folder, arguments);
        waitForFirstFrame();
        if (HasFatalFailure()) return WindowImage{};
        return captureWindow(window);
    }
};

TEST_F(FromAnywhere, StartedInAFolderWithoutSpritesItShowsTheLevelWithItsOwn)
{
    writeFile(work.file("levels/castle.lvl"), levelWith(8, 8, '2'));
    const WindowImage inItsFolder = shownFrom(work.path, {"levels/castle.lvl"});
    ASSERT_FALSE(HasFatalFailure());
    tapKey("Escape");
    ASSERT_EQ(waitForExit(run, kPatience), 0);

    // An unrelated folder, the level named by its full path, as a launcher
    // names it. A file there called "sprites" is no sprites folder.
    const std::string elsewhere = work.file("elsewhere");
    makeFolder(elsewhere);
    writeFile(elsewhere + "/sprites", "not a folder");
    const WindowImage fromElsewhere = shownFrom(elsewhere, {work.file("levels/castle.lvl")});
    ASSERT_FALSE(HasFatalFailure());
    std::string first;
    EXPECT_EQ(differingPixels(fromElsewhere, inItsFolder, &first), 0) << "first at " << first;
    editFirstCell();
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
    EXPECT_EQ(readFile(work.file("levels/castle.lvl")), withFirstCellRaised(levelWith(8, 8, '2')));
    EXPECT_EQ(folderEntries(elsewhere), std::set<std::string>{"sprites"})
        << "nothing written there";
}

// The window's icons are the portal, the fixed marker's picture, each
// enlarged by a whole multiple: every icon pixel is the marker's pixel
// under it, as the window shows the marker on cell (8, 8).
TEST_F(FromAnywhere, TheWindowsIconIsThePortalEnlargedByWholeMultiples)
{
    writeFile(work.file("level.lvl"), blankLevel());
    const WindowImage shown = shownFrom(work.path, {"level.lvl"});
    ASSERT_FALSE(HasFatalFailure());
    std::vector<WindowIcon> icons;
    ASSERT_TRUE(waitUntil(
        [&] {
            icons = windowIcons(window);
            return !icons.empty();
        },
        kPatience))
        << "the window has no icon";
    std::set<int> sizes;
    for (const WindowIcon& icon : icons) {
        sizes.insert(icon.width);
        ASSERT_EQ(icon.width, icon.height);
        ASSERT_EQ(icon.width % 16, 0) << icon.width;
        const int scale = icon.width / 16;
        int differing = 0;
        for (int y = 0; y < icon.height; ++y) {
            for (int x = 0; x < icon.width; ++x) {
                const std::uint32_t pixel = icon.pixels[y * icon.width + x];
                const Rgb colour{static_cast<int>(pixel >> 16 & 0xFF),
                                 static_cast<int>(pixel >> 8 & 0xFF),
                                 static_cast<int>(pixel & 0xFF)};
                const Rgb marker = shown.at(3 * (128 + x / scale) + 1, 3 * (128 + y / scale) + 1);
                if (colour != marker || pixel >> 24 != 0xFF) ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "in the " << icon.width << "-pixel icon";
    }
    // Under Wine the window manager gets the two sizes Windows itself
    // shows (the title bar's and the task switcher's).
    if (!kUnderWine) {
        EXPECT_EQ(sizes, (std::set<int>{16, 32, 48, 64, 128}));
    }
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
}
