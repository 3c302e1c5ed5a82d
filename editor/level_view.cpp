#include "editor/level_view.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <iterator>

#include "editor/error_message.h"

namespace {

AssetSet assets;
ALLEGRO_BITMAP* canvas;
// Once loaded, the seven images are copied side by side into this one image
// and become parts of it: a frame then draws every cell and overlay from one
// texture, which held drawing sends as a single batch.
ALLEGRO_BITMAP* atlas;

struct ImageFile {
    ALLEGRO_BITMAP** image;
    const char* path;
};

// The order images are loaded in; releaseAssetsInReverse walks it backwards.
const ImageFile kLoadOrder[] = {
    {&assets.rareCardIcon, "sprites/items/rare_card.png"},
    {&assets.cardIcon, "sprites/items/cards.png"},
    {&assets.levelArt, "sprites/level_art.png"},
    {&assets.griffinSprite, "sprites/characters/griffin.png"},
    {&assets.goblinSprite, "sprites/characters/goblin.png"},
    {&assets.hydraSprite, "sprites/characters/hydra.png"},
    {&assets.dragonSprite, "sprites/characters/dragon.png"},
};

// The editor's fixed release order, after the canvas.
ALLEGRO_BITMAP** const kReleaseOrder[] = {
    &assets.griffinSprite, &assets.goblinSprite, &assets.hydraSprite,  &assets.dragonSprite,
    &assets.levelArt,      &assets.cardIcon,     &assets.rareCardIcon,
};

constexpr int kIconSize = 8;
constexpr int kIconInset = 4;    // centres an 8 x 8 icon in a 16 x 16 cell
constexpr int kMarkerFrame = 3;  // the level art frame drawn as the fixed marker
constexpr int kMarkerColumn = 8;
constexpr int kMarkerRow = 8;
constexpr int kCreatureRow = 6;
constexpr int kFirstCreatureColumn = 6;

void destroyImage(ALLEGRO_BITMAP*& image)
{
    if (image != nullptr) al_destroy_bitmap(image);
    image = nullptr;
}

// Copies each loaded image into the atlas and replaces it by the matching
// part of the atlas. The atlas starts fully transparent, so drawing an image
// onto it with the default blending copies its pixels exactly. If the atlas
// can't be made the images stay as they are: slower to draw, same picture.
void packImagesIntoAtlas()
{
    int width = 0;
    int height = 0;
    for (const ImageFile& file : kLoadOrder) {
        width += al_get_bitmap_width(*file.image);
        height = std::max(height, al_get_bitmap_height(*file.image));
    }
    atlas = al_create_bitmap(width, height);
    if (atlas == nullptr) return;
    ALLEGRO_BITMAP* parts[std::size(kLoadOrder)] = {};
    ALLEGRO_BITMAP* const previousTarget = al_get_target_bitmap();
    al_set_target_bitmap(atlas);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    int x = 0;
    for (std::size_t i = 0; i < std::size(kLoadOrder); ++i) {
        ALLEGRO_BITMAP* const image = *kLoadOrder[i].image;
        al_draw_bitmap(image, static_cast<float>(x), 0.0f, 0);
        parts[i] = al_create_sub_bitmap(atlas, x, 0, al_get_bitmap_width(image),
                                        al_get_bitmap_height(image));
        x += al_get_bitmap_width(image);
    }
    al_set_target_bitmap(previousTarget);
    const bool allParts = std::find(std::begin(parts), std::end(parts), nullptr) == std::end(parts);
    for (std::size_t i = 0; i < std::size(kLoadOrder); ++i) {
        if (allParts) std::swap(*kLoadOrder[i].image, parts[i]);
        destroyImage(parts[i]);  // the loaded image, or the unused part
    }
    if (!allParts) destroyImage(atlas);
}

void drawRegion(ALLEGRO_BITMAP* image, int sourceX, int size, int x, int y)
{
    al_draw_bitmap_region(image, static_cast<float>(sourceX), 0.0f, static_cast<float>(size),
                          static_cast<float>(size), static_cast<float>(x), static_cast<float>(y),
                          0);
}

void drawLevelArtFrame(int frame, int x, int y)
{
    drawRegion(assets.levelArt, kCellSize * frame, kCellSize, x, y);
}

// Types 0 to 4 are level art frames; 5 and 6 are the floor with a card icon;
// anything else (only read from a file) stays black.
void drawCellBase(int type, int x, int y)
{
    if (type >= 0 && type <= 4) {
        drawLevelArtFrame(type, x, y);
    } else if (type == 5 || type == 6) {
        drawLevelArtFrame(0, x, y);
        drawRegion(type == 5 ? assets.cardIcon : assets.rareCardIcon, 0, kIconSize, x + kIconInset,
                   y + kIconInset);
    }
}

// The four creatures and the marker belong to the editor's view, not to the
// level: they are drawn over whatever the cell holds.
void drawCellOverlay(int column, int row, int x, int y)
{
    if (row == kCreatureRow && column >= kFirstCreatureColumn &&
        column < kFirstCreatureColumn + 4) {
        ALLEGRO_BITMAP* const creatures[] = {assets.griffinSprite, assets.goblinSprite,
                                             assets.hydraSprite, assets.dragonSprite};
        drawRegion(creatures[column - kFirstCreatureColumn], 0, kCellSize, x, y);
    } else if (column == kMarkerColumn && row == kMarkerRow) {
        drawLevelArtFrame(kMarkerFrame, x, y);
    }
}

void drawCursor(const EditorState& state)
{
    const ALLEGRO_COLOR colour = state.editMode ? al_map_rgb(255, 0, 0) : al_map_rgb(255, 255, 255);
    const float left = static_cast<float>(kCellSize * state.cursorColumn + 1);
    const float top = static_cast<float>(kCellSize * state.cursorRow + 1);
    al_draw_rectangle(left, top, left + kCellSize - 1, top + kCellSize - 1, colour, 1.0f);
}

}  // namespace

bool loadAssets()
{
    canvas = al_create_bitmap(kPlayfieldWidth, kPlayfieldHeight);
    if (canvas == nullptr) {
        showErrorMessage("Failed to create canvas!");
        return false;
    }
    for (const ImageFile& file : kLoadOrder) {
        *file.image = al_load_bitmap(file.path);
        if (*file.image == nullptr) {
            showErrorMessage(std::string("Failed to load image \"") + file.path + "\"!");
            releaseAssetsInReverse();
            return false;
        }
    }
    packImagesIntoAtlas();
    return true;
}

void releaseAssets()
{
    destroyImage(canvas);
    for (ALLEGRO_BITMAP** image : kReleaseOrder) destroyImage(*image);
    destroyImage(atlas);  // after its parts
}

void releaseAssetsInReverse()
{
    for (auto file = std::rbegin(kLoadOrder); file != std::rend(kLoadOrder); ++file) {
        destroyImage(*file->image);
    }
    destroyImage(atlas);
    destroyImage(canvas);
}

void drawFrame(const LevelGrid& grid, const EditorState& state)
{
    ALLEGRO_BITMAP* const backBuffer = al_get_backbuffer(al_get_current_display());
    al_set_target_bitmap(canvas);
    al_clear_to_color(al_map_rgb(0, 0, 0));
    // Held drawing sends consecutive draws from one texture as one batch.
    al_hold_bitmap_drawing(true);
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = kFirstEditableRow; row <= kLastEditableRow; ++row) {
            const Tile& cell = cellAt(grid, column, row);
            drawCellBase(cell.type, cell.x, cell.y);
            drawCellOverlay(column, row, cell.x, cell.y);
        }
    }
    al_hold_bitmap_drawing(false);
    drawCursor(state);
    al_set_target_bitmap(backBuffer);
    al_draw_scaled_bitmap(canvas, 0.0f, 0.0f, kPlayfieldWidth, kPlayfieldHeight, 0.0f, 0.0f,
                          kWindowWidth, kWindowHeight, 0);
    al_flip_display();
}
