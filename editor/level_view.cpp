#include "editor/level_view.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_primitives.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "process/error_message.h"
#include "level/cell_type.h"
#include "rules/picture_fit.h"
#include "rules/shown_path.h"

namespace {

AssetSet assets;
ALLEGRO_BITMAP* canvas;
// Once loaded, the seven images are copied side by side into this one image
// and become parts of it: a frame then draws every cell and overlay from one
// texture, which held drawing sends as a single batch, and start-up uploads
// one texture instead of seven. After them comes one white pixel, which,
// tinted and stretched, draws the cursor's edges in the same batch.
ALLEGRO_BITMAP* atlas;
int whitePixelX = -1;  // in the atlas; -1 while there is no atlas

struct ImageFile {
    ALLEGRO_BITMAP** image;
    const char* path;  // inside the sprites folder
};

// The order images are loaded in.
const ImageFile kLoadOrder[] = {
    {&assets.rareCardIcon, "items/rare_card.png"},
    {&assets.cardIcon, "items/cards.png"},
    {&assets.levelArt, "level_art.png"},
    {&assets.griffinSprite, "characters/griffin.png"},
    {&assets.goblinSprite, "characters/goblin.png"},
    {&assets.hydraSprite, "characters/hydra.png"},
    {&assets.dragonSprite, "characters/dragon.png"},
};

// The editor's fixed release order, after the canvas. The same order undoes
// a load that failed part-way: what was not made yet is null and skipped.
ALLEGRO_BITMAP** const kReleaseOrder[] = {
    &assets.griffinSprite, &assets.goblinSprite, &assets.hydraSprite,  &assets.dragonSprite,
    &assets.levelArt,      &assets.cardIcon,     &assets.rareCardIcon,
};

constexpr int kIconSize = 8;
constexpr int kIconInset = 4;  // centres an 8 x 8 icon in a 16 x 16 cell
// The level art holds one frame for each of the first types, frame n for
// type n; the card cells show the floor's frame under their icon.
constexpr int kLastFramedType = cell_type::spikeTrap;
// The fixed marker is the portal's picture.
constexpr int kMarkerFrame = cell_type::portal;
constexpr int kMarkerColumn = 8;
constexpr int kMarkerRow = 8;
constexpr int kCreatureRow = 6;
constexpr int kFirstCreatureColumn = 6;

void destroyImage(ALLEGRO_BITMAP*& image)
{
    if (image != nullptr) al_destroy_bitmap(image);
    image = nullptr;
}

// Copies the pixels of a loaded image, row by row, into the locked atlas at
// column x.
bool copyIntoAtlas(ALLEGRO_BITMAP* image, const ALLEGRO_LOCKED_REGION* atlasPixels, int x)
{
    const ALLEGRO_LOCKED_REGION* pixels =
        al_lock_bitmap(image, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_READONLY);
    if (pixels == nullptr) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(al_get_bitmap_width(image)) * 4;
    for (int row = 0; row < al_get_bitmap_height(image); ++row) {
        std::memcpy(static_cast<char*>(atlasPixels->data) + row * atlasPixels->pitch + x * 4,
                    static_cast<const char*>(pixels->data) + row * pixels->pitch, rowBytes);
    }
    al_unlock_bitmap(image);
    return true;
}

// Makes the atlas: one image holding the loaded images side by side, their
// pixels copied exactly, then the white pixel at the top of a last column,
// the rest transparent. Null if it can't be made.
ALLEGRO_BITMAP* createAtlas()
{
    int width = 0;
    int height = 0;
    for (const ImageFile& file : kLoadOrder) {
        width += al_get_bitmap_width(*file.image);
        height = std::max(height, al_get_bitmap_height(*file.image));
    }
    ALLEGRO_BITMAP* made = al_create_bitmap(width + 1, height);
    if (made == nullptr) return nullptr;
    const ALLEGRO_LOCKED_REGION* pixels =
        al_lock_bitmap(made, ALLEGRO_PIXEL_FORMAT_ABGR_8888, ALLEGRO_LOCK_WRITEONLY);
    bool copied = pixels != nullptr;
    if (copied) {
        for (int row = 0; row < height; ++row) {
            std::memset(static_cast<char*>(pixels->data) + row * pixels->pitch, 0,
                        static_cast<std::size_t>(width + 1) * 4);
        }
        std::memset(static_cast<char*>(pixels->data) + width * 4, 0xFF, 4);
        int x = 0;
        for (const ImageFile& file : kLoadOrder) {
            copied = copied && copyIntoAtlas(*file.image, pixels, x);
            x += al_get_bitmap_width(*file.image);
        }
        al_unlock_bitmap(made);
    }
    if (!copied) al_destroy_bitmap(made);
    return copied ? made : nullptr;
}

// Should the atlas fail, each image becomes a texture of its own: slower to
// draw, same picture.
void useSeparateImages()
{
    for (const ImageFile& file : kLoadOrder) al_convert_bitmap(*file.image);
}

// The images are loaded into memory and then copied side by side into the
// atlas, one texture, each image replaced by its part of it.
void packImagesIntoAtlas()
{
    atlas = createAtlas();
    if (atlas == nullptr) return useSeparateImages();
    ALLEGRO_BITMAP* parts[std::size(kLoadOrder)] = {};
    int x = 0;
    for (std::size_t i = 0; i < std::size(kLoadOrder); ++i) {
        ALLEGRO_BITMAP* const image = *kLoadOrder[i].image;
        parts[i] = al_create_sub_bitmap(atlas, x, 0, al_get_bitmap_width(image),
                                        al_get_bitmap_height(image));
        if (parts[i] == nullptr) {
            for (ALLEGRO_BITMAP*& part : parts) destroyImage(part);
            destroyImage(atlas);
            return useSeparateImages();
        }
        x += al_get_bitmap_width(image);
    }
    for (std::size_t i = 0; i < std::size(kLoadOrder); ++i) {
        destroyImage(*kLoadOrder[i].image);  // the copy in memory
        *kLoadOrder[i].image = parts[i];
    }
    whitePixelX = x;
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

// A type above the edited ones (only read from a file) stays black.
void drawCellBase(int type, int x, int y)
{
    if (type >= cell_type::floor && type <= kLastFramedType) {
        drawLevelArtFrame(type, x, y);
    } else if (type == cell_type::card || type == cell_type::rareCard) {
        drawLevelArtFrame(cell_type::floor, x, y);
        drawRegion(type == cell_type::card ? assets.cardIcon : assets.rareCardIcon, 0, kIconSize,
                   x + kIconInset, y + kIconInset);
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

// A solid rectangle of whole pixels: the white pixel of the atlas
// stretched over it and tinted, inside the held batch of the cells; without
// an atlas, a filled rectangle, the same pixels, which the batch must be
// sent before.
void drawSolid(int x, int y, int width, int height, ALLEGRO_COLOR colour)
{
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    if (whitePixelX < 0) {
        al_hold_bitmap_drawing(false);
        al_draw_filled_rectangle(left, top, left + width, top + height, colour);
        return;
    }
    al_draw_tinted_scaled_bitmap(atlas, colour, static_cast<float>(whitePixelX), 0.0f, 1.0f, 1.0f,
                                 left, top, static_cast<float>(width), static_cast<float>(height),
                                 0);
}

// The outline with corners (16c + 1, 16r + 1) and (16c + 16, 16r + 16) as
// the pixels a line of thickness 1 from corner to corner covers in OpenGL:
// columns 16c and 16c + 15, rows 16r + 1 and 16r + 16 (Direct3D settles a
// line between two rows of pixels the other way, so the edges are drawn as
// whole pixels, which every driver draws alike).
void drawCursor(const EditorState& state)
{
    const ALLEGRO_COLOR colour = state.editMode ? al_map_rgb(255, 0, 0) : al_map_rgb(255, 255, 255);
    const int left = kCellSize * state.cursorColumn;
    const int top = kCellSize * state.cursorRow + 1;
    drawSolid(left, top, kCellSize, 1, colour);
    drawSolid(left, top + kCellSize - 1, kCellSize, 1, colour);
    drawSolid(left, top + 1, 1, kCellSize - 2, colour);
    drawSolid(left + kCellSize - 1, top + 1, 1, kCellSize - 2, colour);
}

// The canvas is opaque everywhere (cleared to black, then drawn over), so
// its copy into the window replaces what is there: no blending needed. It
// is enlarged by the whole multiple that fits the window, so each of its
// pixels is a solid square; where that leaves a border, the border is black.
void drawCanvasScaled(ALLEGRO_BITMAP* backBuffer)
{
    const int width = al_get_bitmap_width(backBuffer);
    const int height = al_get_bitmap_height(backBuffer);
    const PictureFit fit = fitCanvas(width, height);
    if (kPlayfieldWidth * fit.scale != width || kPlayfieldHeight * fit.scale != height) {
        al_clear_to_color(al_map_rgb(0, 0, 0));
    }
    int operation = 0;
    int source = 0;
    int destination = 0;
    int alphaOperation = 0;
    int alphaSource = 0;
    int alphaDestination = 0;
    al_get_separate_blender(&operation, &source, &destination, &alphaOperation, &alphaSource,
                            &alphaDestination);
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_draw_scaled_bitmap(canvas, 0.0f, 0.0f, kPlayfieldWidth, kPlayfieldHeight,
                          static_cast<float>(fit.left), static_cast<float>(fit.top),
                          static_cast<float>(kPlayfieldWidth * fit.scale),
                          static_cast<float>(kPlayfieldHeight * fit.scale), 0);
    al_set_separate_blender(operation, source, destination, alphaOperation, alphaSource,
                            alphaDestination);
}

// Draws the level into the canvas and the canvas, enlarged, into the back
// buffer.
void composeFrame(const LevelGrid& grid, const EditorState& state)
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
    drawCursor(state);
    al_hold_bitmap_drawing(false);
    al_set_target_bitmap(backBuffer);
    drawCanvasScaled(backBuffer);
}

}  // namespace

bool loadAssets(const std::string& spritesFolder)
{
    // Redrawn whole every frame, the canvas needs no copy kept for when the
    // driver loses its textures; without one, no frame reads it back.
    const int textureFlags = al_get_new_bitmap_flags();
    al_set_new_bitmap_flags(textureFlags | ALLEGRO_NO_PRESERVE_TEXTURE);
    canvas = al_create_bitmap(kPlayfieldWidth, kPlayfieldHeight);
    al_set_new_bitmap_flags(textureFlags);
    if (canvas == nullptr) {
        showErrorMessage("Failed to create canvas!");
        return false;
    }
    // Loaded into memory first: only the atlas made from them is a texture.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    for (const ImageFile& file : kLoadOrder) {
        const std::string path = spritesFolder + "/" + file.path;
        *file.image = al_load_bitmap(path.c_str());
        if (*file.image == nullptr) {
            al_set_new_bitmap_flags(textureFlags);
            showErrorMessage("Failed to load image \"" + shownPath(path) + "\"!");
            releaseAssets();
            return false;
        }
    }
    al_set_new_bitmap_flags(textureFlags);
    packImagesIntoAtlas();
    return true;
}

// The canvas, then the images in the editor's fixed order, then the atlas
// they have become parts of (a part must go before what it is part of).
void releaseAssets()
{
    destroyImage(canvas);
    for (ALLEGRO_BITMAP** image : kReleaseOrder) destroyImage(*image);
    destroyImage(atlas);
    whitePixelX = -1;
}

void drawFrame(const LevelGrid& grid, const EditorState& state)
{
    composeFrame(grid, state);
    al_flip_display();
}

void prepareDrawing(const LevelGrid& grid, const EditorState& state)
{
    composeFrame(grid, state);
}
