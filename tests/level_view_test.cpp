// The level view drawn by the real library into a real window, read back from
// the window system (the X server; on Windows, GDI). The test makes its own
// sprites in solid, distinct colours so that every pixel says which image and
// region it came from.
#include "editor/level_view.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "display_capture.h"
#include "temp_folder.h"

namespace {

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kRed{255, 0, 0};
const Rgb kFrame[6] = {{10, 200, 10},  {200, 10, 10},  {10, 10, 200},
                       {200, 200, 10}, {10, 200, 200}, {255, 0, 255}};
const Rgb kUnused{255, 0, 255};  // outside every region the view may draw from
const Rgb kCard{250, 120, 0};
const Rgb kRareCard{120, 0, 250};
const Rgb kCreature[4] = {{100, 50, 0}, {0, 100, 50}, {50, 0, 100}, {90, 90, 90}};

ALLEGRO_COLOR colourOf(Rgb rgb, int alpha = 255)
{
    return al_map_rgba(static_cast<unsigned char>(rgb.red), static_cast<unsigned char>(rgb.green),
                       static_cast<unsigned char>(rgb.blue), static_cast<unsigned char>(alpha));
}

// Saves an image of the given size, filled by `pixel(x, y, colour, alpha)`.
template <typename Fill>
void saveImage(const std::string& path, int width, int height, Fill pixel)
{
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* image = al_create_bitmap(width, height);
    al_set_target_bitmap(image);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb colour = kUnused;
            int alpha = 255;
            pixel(x, y, colour, alpha);
            al_put_pixel(x, y, colourOf(colour, alpha));
        }
    }
    ASSERT_TRUE(al_save_bitmap(path.c_str(), image)) << path;
    al_destroy_bitmap(image);
    al_set_new_bitmap_flags(0);
}

// Level art with six frames and a second row that must never be drawn.
void saveTestSprites(const TempFolder& folder)
{
    makeFolder(folder.file("sprites"));
    makeFolder(folder.file("sprites/items"));
    makeFolder(folder.file("sprites/characters"));
    saveImage(folder.file("sprites/level_art.png"), 96, 32, [](int x, int y, Rgb& c, int&) {
        if (y < 16) c = kFrame[x / 16];
    });
    const auto icon = [](Rgb colour) {
        return [colour](int x, int y, Rgb& c, int&) {
            if (x < 8 && y < 8) c = colour;
        };
    };
    saveImage(folder.file("sprites/items/cards.png"), 16, 16, icon(kCard));
    saveImage(folder.file("sprites/items/rare_card.png"), 16, 16, icon(kRareCard));
    // A creature: opaque on its left half, clear at the top right, half
    // transparent white at the bottom right.
    const char* names[4] = {"griffin", "goblin", "hydra", "dragon"};
    for (int i = 0; i < 4; ++i) {
        const Rgb colour = kCreature[i];
        saveImage(folder.file(std::string("sprites/characters/") + names[i] + ".png"), 24, 24,
                  [colour](int x, int y, Rgb& c, int& alpha) {
                      if (x >= 16 || y >= 16) return;
                      if (x < 8) {
                          c = colour;
                      } else if (y < 8) {
                          alpha = 0;
                          c = kBlack;
                      } else {
                          c = kWhite;
                          alpha = 128;
                      }
                  });
    }
}

class LevelView : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_STREQ(displayCaptureProblem(), "");
        ASSERT_TRUE(al_init());
        ASSERT_TRUE(al_init_image_addon());
        ASSERT_TRUE(al_init_primitives_addon());
        // GORVANE_VIEW_DRIVER=opengl asks for the OpenGL driver where the
        // system has another (Windows: the editor's own choice there).
        const char* driver = std::getenv("GORVANE_VIEW_DRIVER");
        if (driver != nullptr && std::string(driver) == "opengl") {
            al_set_new_display_flags(ALLEGRO_OPENGL);
        }
        display = al_create_display(kWindowWidth, kWindowHeight);
        al_set_new_display_flags(0);
        ASSERT_NE(display, nullptr);
        spriteFolder = new TempFolder;
        saveTestSprites(*spriteFolder);
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(std::filesystem::u8path(spriteFolder->path));
        const bool loaded = loadAssets("sprites");
        std::filesystem::current_path(previous);
        ASSERT_TRUE(loaded);
    }

    static void TearDownTestSuite()
    {
        releaseAssets();
        al_destroy_display(display);
        delete spriteFolder;
    }

    void SetUp() override { initialiseGeometry(grid); }

    // Draws a frame and reads the window back; canvas pixel (x, y) is the
    // 3 x 3 block at window pixel (3x, 3y).
    void draw(const EditorState& state)
    {
        drawFrame(grid, state);
        window = captureDisplay(display);
        ASSERT_EQ(window.width, kWindowWidth);
        ASSERT_EQ(window.height, kWindowHeight);
    }

    // The canvas pixel, checked to fill its whole 3 x 3 block in the window.
    Rgb canvasPixel(int x, int y) const
    {
        const Rgb centre = window.at(3 * x + 1, 3 * y + 1);
        for (int dy = 0; dy < 3; ++dy) {
            for (int dx = 0; dx < 3; ++dx) {
                EXPECT_EQ(window.at(3 * x + dx, 3 * y + dy), centre)
                    << "unscaled at " << x << "," << y;
            }
        }
        return centre;
    }

    // The pixel at (dx, dy) inside cell (column, row).
    Rgb cellPixel(int column, int row, int dx, int dy) const
    {
        return canvasPixel(16 * column + dx, 16 * row + dy);
    }

    static ALLEGRO_DISPLAY* display;
    static TempFolder* spriteFolder;
    LevelGrid grid{};
    WindowImage window;
};

ALLEGRO_DISPLAY* LevelView::display;
TempFolder* LevelView::spriteFolder;

bool near(Rgb a, Rgb b, int tolerance = 3)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

// A half-transparent white pixel over `base`, with alpha taken as 128/255.
Rgb halfWhiteOver(Rgb base)
{
    const auto mix = [](int channel) { return 128 + (channel * 127 + 127) / 255; };
    return {mix(base.red), mix(base.green), mix(base.blue)};
}

constexpr EditorState kMoveAtStart{0, 2, false};
constexpr EditorState kFarCorner{15, 13, true};  // the cursor out of the way of row 2

bool isOverlayCell(int column, int row)
{
    return (row == 6 && column >= 6 && column <= 9) || (column == 8 && row == 8);
}

}  // namespace

TEST_F(LevelView, BlankLevel)
{
    draw(kFarCorner);
    for (int y = 0; y < 32; y += 3) {
        for (int x = 0; x < 256; x += 5) ASSERT_EQ(canvasPixel(x, y), kBlack) << x << "," << y;
    }
    for (int column = 0; column < 16; ++column) {
        for (int row = 2; row < 14; ++row) {
            if (isOverlayCell(column, row) || (column == 15 && row == 13)) continue;
            for (const auto& [dx, dy] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}, {8, 8}}) {
                ASSERT_EQ(cellPixel(column, row, dx, dy), kFrame[0]) << column << "," << row;
            }
        }
    }
    // The marker: frame 3 over the cell's own base.
    EXPECT_EQ(cellPixel(8, 8, 0, 0), kFrame[3]);
    EXPECT_EQ(cellPixel(8, 8, 15, 15), kFrame[3]);
    // The last canvas pixel, drawn, fills the window's bottom-right corner.
    EXPECT_NE(canvasPixel(255, 223), kBlack);
}

// Every frame, not only the first: the copy of the canvas into the window,
// which replaces what is there, must leave the blending as it found it.
TEST_F(LevelView, CreaturesAreBlendedOverTheBaseByAlpha)
{
    cellAt(grid, 9, 6).type = 2;
    const Rgb bases[4] = {kFrame[0], kFrame[0], kFrame[0], kFrame[2]};
    for (int frame = 1; frame <= 3; ++frame) {
        draw(kFarCorner);
        for (int i = 0; i < 4; ++i) {
            const int column = 6 + i;
            EXPECT_EQ(cellPixel(column, 6, 0, 0), kCreature[i]) << column << ", frame " << frame;
            EXPECT_EQ(cellPixel(column, 6, 7, 15), kCreature[i]) << column << ", frame " << frame;
            EXPECT_EQ(cellPixel(column, 6, 8, 0), bases[i])
                << "clear part at " << column << ", frame " << frame;
            EXPECT_EQ(cellPixel(column, 6, 15, 7), bases[i])
                << "clear part at " << column << ", frame " << frame;
            const Rgb blended = cellPixel(column, 6, 12, 12);
            EXPECT_TRUE(near(blended, halfWhiteOver(bases[i])))
                << column << ", frame " << frame << ": " << blended;
        }
    }
}

// Row 10 holds the types 0 to 9 in columns 0 to 9, then 17 and 207.
TEST_F(LevelView, EachTypeDrawsItsBase)
{
    for (int column = 0; column < 10; ++column) cellAt(grid, column, 10).type = column;
    cellAt(grid, 10, 10).type = 17;
    cellAt(grid, 11, 10).type = 207;
    cellAt(grid, 8, 8).type = 7;  // the marker still shows over a black cell
    draw(kFarCorner);
    for (int type = 0; type <= 4; ++type) {
        EXPECT_EQ(cellPixel(type, 10, 0, 0), kFrame[type]) << type;
        EXPECT_EQ(cellPixel(type, 10, 15, 15), kFrame[type]) << type;
        EXPECT_EQ(cellPixel(type, 10, 8, 8), kFrame[type]) << type;
    }
    // Cards: frame 0, then the icon's 8 x 8 corner at +4, +4.
    for (const auto& [column, icon] : {std::pair{5, kCard}, {6, kRareCard}}) {
        EXPECT_EQ(cellPixel(column, 10, 3, 3), kFrame[0]) << column;
        EXPECT_EQ(cellPixel(column, 10, 4, 4), icon) << column;
        EXPECT_EQ(cellPixel(column, 10, 11, 11), icon) << column;
        EXPECT_EQ(cellPixel(column, 10, 12, 12), kFrame[0]) << column;
        EXPECT_EQ(cellPixel(column, 10, 11, 3), kFrame[0]) << column;
        EXPECT_EQ(cellPixel(column, 10, 3, 11), kFrame[0]) << column;
    }
    for (int column : {7, 8, 9, 10, 11}) {
        for (int d = 0; d < 16; d += 5)
            EXPECT_EQ(cellPixel(column, 10, d, 15 - d), kBlack) << column;
    }
    EXPECT_EQ(cellPixel(8, 8, 0, 0), kFrame[3]);
    EXPECT_EQ(cellPixel(8, 8, 15, 15), kFrame[3]);
}

TEST_F(LevelView, OverlaysAreDrawnOverTheCellsType)
{
    cellAt(grid, 6, 6).type = 5;  // frame 0, the card, then the griffin
    cellAt(grid, 7, 6).type = 8;  // black, then the goblin
    cellAt(grid, 8, 8).type = 4;  // frame 4, then the marker over all of it
    draw(kFarCorner);
    EXPECT_EQ(cellPixel(6, 6, 5, 5), kCreature[0]);
    EXPECT_EQ(cellPixel(6, 6, 9, 5), kCard);  // in the griffin's clear part
    EXPECT_EQ(cellPixel(6, 6, 13, 2), kFrame[0]);
    EXPECT_TRUE(near(cellPixel(6, 6, 9, 9), halfWhiteOver(kCard)));
    EXPECT_EQ(cellPixel(7, 6, 3, 3), kCreature[1]);
    EXPECT_EQ(cellPixel(7, 6, 12, 3), kBlack);
    EXPECT_TRUE(near(cellPixel(7, 6, 12, 12), halfWhiteOver(kBlack)));
    for (int d = 0; d < 16; d += 3) EXPECT_EQ(cellPixel(8, 8, d, d), kFrame[3]);
}

// The cursor is an outline of thickness 1 with corners (16c + 1, 16r + 1) and
// (16c + 16, 16r + 16), white in move mode and red in edit mode, drawn as the
// pixels such a line covers in OpenGL: rows 16r + 1 and 16r + 16, columns 16c
// and 16c + 15, each running the cell's whole side. Every pixel around the
// cell is checked: the outline's pixels are in the mode's colour and no
// other pixel is (on the last row the bottom edge falls off the canvas).
TEST_F(LevelView, CursorOutlinesItsCellInTheModesColour)
{
    struct Case {
        EditorState state;
        Rgb colour;
    };
    for (const Case& c :
         {Case{kMoveAtStart, kWhite}, Case{{0, 2, true}, kRed}, Case{{15, 13, false}, kWhite},
          Case{{15, 13, true}, kRed}, Case{{7, 6, true}, kRed}, Case{{3, 9, false}, kWhite}}) {
        draw(c.state);
        const int left = 16 * c.state.cursorColumn;
        const int top = 16 * c.state.cursorRow + 1;
        const auto onOutline = [&](int x, int y) {
            const bool acrossTopOrBottom =
                (y == top || y == top + 15) && x >= left && x <= left + 15;
            const bool downLeftOrRight = (x == left || x == left + 15) && y >= top && y <= top + 15;
            return acrossTopOrBottom || downLeftOrRight;
        };
        for (int y = std::max(0, top - 3); y <= std::min(223, top + 18); ++y) {
            for (int x = std::max(0, left - 3); x <= std::min(255, left + 18); ++x) {
                ASSERT_EQ(canvasPixel(x, y) == c.colour, onOutline(x, y))
                    << "canvas pixel " << x << "," << y << ", cursor on " << c.state.cursorColumn
                    << "," << c.state.cursorRow;
            }
        }
    }
}
