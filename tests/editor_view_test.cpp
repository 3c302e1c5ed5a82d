// The running editor's window drawn from sprites of the test's own, put in
// its working folder, where it looks for them first: solid colours, each
// creature and card icon with a clear half, so that every pixel the window
// shows says what it was drawn from. (The view's own tests draw it into a
// window of theirs; this is the editor's window, frame after frame.)
#include <cstdint>
#include <string>
#include <vector>

#include "editor_session.h"
#include "png_writer.h"

using EditorView = Editor;

namespace {

constexpr std::uint32_t kFrames[5] = {0x0AC80AFF, 0xC80A0AFF, 0x0A0AC8FF, 0xC8C80AFF, 0x0AC8C8FF};
constexpr std::uint32_t kCreature = 0x643200FF;
constexpr std::uint32_t kCard = 0xFA7800FF;
// What a clear pixel holds under its zero alpha: shown only if it is drawn
// without blending.
constexpr std::uint32_t kClear = 0xFF00FF00;

Rgb rgbOf(std::uint32_t pixel)
{
    return {static_cast<int>(pixel >> 24), static_cast<int>((pixel >> 16) & 0xFF),
            static_cast<int>((pixel >> 8) & 0xFF)};
}

// An image whose left half is `colour` and right half clear.
std::vector<std::uint32_t> halfClear(int size, std::uint32_t colour)
{
    std::vector<std::uint32_t> pixels;
    for (int i = 0; i < size * size; ++i) pixels.push_back(i % size < size / 2 ? colour : kClear);
    return pixels;
}

bool writeOwnSprites(const std::string& sprites)
{
    std::vector<std::uint32_t> art;
    for (int i = 0; i < 80 * 16; ++i) art.push_back(kFrames[i % 80 / 16]);
    bool written = writePng(sprites + "/level_art.png", 80, 16, art) &&
                   writePng(sprites + "/items/cards.png", 8, 8, halfClear(8, kCard)) &&
                   writePng(sprites + "/items/rare_card.png", 8, 8, halfClear(8, kCard));
    for (const char* name : {"griffin", "goblin", "hydra", "dragon"}) {
        written = written && writePng(sprites + "/characters/" + name + ".png", 16, 16,
                                      halfClear(16, kCreature));
    }
    return written;
}

// The window pixel of canvas pixel (x, y) inside cell (column, row).
Rgb shownAt(const WindowImage& image, int column, int row, int x, int y)
{
    return image.at(3 * (16 * column + x) + 1, 3 * (16 * row + y) + 1);
}

}  // namespace

// The creatures over the floor (row 6, columns 6 to 9), a card's and a rare
// card's icon over the floor's frame (cells (3, 4) and (4, 4)): their
// clear halves show the floor beneath, in the first frame and in the frames
// after it.
TEST_F(EditorView, ClearPartsOfSpritesShowTheCellBeneathInEveryFrame)
{
    ASSERT_TRUE(writeOwnSprites(work.file("sprites")));
    writeFile(work.file("levels/cards.lvl"), levelTextOf([](int column, int row) {
                  if (row == 4 && column == 3) return '5';
                  if (row == 4 && column == 4) return '6';
                  return '0';
              }));
    start({"levels/cards.lvl"});
    waitForFirstFrame();
    ASSERT_FALSE(HasFatalFailure());
    const Rgb floor = rgbOf(kFrames[0]);
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame > 1) {
            // The cursor one cell on: a frame drawn again.
            tapKey("Right");
            waitForScreen(
                [&](const WindowImage& image) { return cursorEdge(image, frame - 1, 2) == kWhite; },
                "the cursor moved");
        }
        const WindowImage shown = captureWindow(window);
        for (int column = 6; column <= 9; ++column) {
            EXPECT_EQ(shownAt(shown, column, 6, 3, 8), rgbOf(kCreature)) << column;
            EXPECT_EQ(shownAt(shown, column, 6, 12, 8), floor) << "clear half at " << column;
        }
        for (int column = 3; column <= 4; ++column) {
            EXPECT_EQ(shownAt(shown, column, 4, 5, 8), rgbOf(kCard)) << column;
            EXPECT_EQ(shownAt(shown, column, 4, 10, 8), floor) << "clear half at " << column;
            EXPECT_EQ(shownAt(shown, column, 4, 14, 8), floor) << "beside the icon at " << column;
        }
        EXPECT_EQ(shownAt(shown, 8, 8, 8, 8), rgbOf(kFrames[3])) << "the marker";
    }
    tapKey("Escape");
    EXPECT_EQ(waitForExit(run, kPatience), 0);
}
