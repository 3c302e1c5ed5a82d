#include "editor/window_icon.h"

#include <allegro5/allegro.h>

#include <cstddef>
#include <iterator>

#include "process/standard_streams.h"
#include "level/cell_type.h"
#include "level/level_grid.h"

namespace {

// The icon's frame, and the sizes it is given at: the system picks the one
// it shows, and one it had to enlarge by a fraction would blur.
constexpr int kIconFrame = cell_type::portal;
constexpr int kIconScales[] = {1, 2, 3, 4, 8};

void destroyIcons(ALLEGRO_BITMAP* (&icons)[std::size(kIconScales)])
{
    for (ALLEGRO_BITMAP*& icon : icons) {
        if (icon != nullptr) al_destroy_bitmap(icon);
        icon = nullptr;
    }
}

// The frame enlarged `scale` times into a new image in memory; null if it
// can't be made.
ALLEGRO_BITMAP* enlargedFrame(ALLEGRO_BITMAP* levelArt, int scale)
{
    const int size = kCellSize * scale;
    ALLEGRO_BITMAP* icon = al_create_bitmap(size, size);
    if (icon == nullptr) return nullptr;
    // The blender too: set to copy here, it would otherwise stay so for
    // every frame after, which then draws the sprites' clear pixels as black.
    ALLEGRO_STATE before;
    al_store_state(&before, ALLEGRO_STATE_TARGET_BITMAP | ALLEGRO_STATE_BLENDER);
    al_set_target_bitmap(icon);
    al_clear_to_color(al_map_rgba(0, 0, 0, 0));
    al_set_blender(ALLEGRO_ADD, ALLEGRO_ONE, ALLEGRO_ZERO);
    al_draw_scaled_bitmap(levelArt, static_cast<float>(kCellSize * kIconFrame), 0.0f, kCellSize,
                          kCellSize, 0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size),
                          0);
    al_restore_state(&before);
    return icon;
}

bool setIcons(ALLEGRO_DISPLAY* display, ALLEGRO_BITMAP* levelArt)
{
    ALLEGRO_BITMAP* icons[std::size(kIconScales)] = {};
    for (std::size_t i = 0; i < std::size(kIconScales); ++i) {
        icons[i] = enlargedFrame(levelArt, kIconScales[i]);
        if (icons[i] == nullptr) {
            destroyIcons(icons);
            return false;
        }
    }
    // The system copies the icons' pixels: the images are not needed after.
    al_set_display_icons(display, static_cast<int>(std::size(icons)), icons);
    destroyIcons(icons);
    return true;
}

}  // namespace

void setWindowIcon(ALLEGRO_DISPLAY* display, const std::string& spritesFolder)
{
    const std::string path = spritesFolder + "/level_art.png";
    const int flags = al_get_new_bitmap_flags();
    // In memory, where enlarging copies pixels exactly, whatever the driver.
    al_set_new_bitmap_flags(ALLEGRO_MEMORY_BITMAP);
    ALLEGRO_BITMAP* levelArt = al_load_bitmap(path.c_str());
    const bool set = levelArt != nullptr && setIcons(display, levelArt);
    if (levelArt != nullptr) al_destroy_bitmap(levelArt);
    al_set_new_bitmap_flags(flags);
    if (!set) sayOnStandardError("Failed to make the window's icon from \"" + path + "\".");
}
