// The level view: draws the editable rows, the fixed creature and marker
// overlays and the cursor onto a 256 x 224 canvas, then shows it in the
// window, enlarged by the whole multiple that fits (3x in the window at
// 100 %). Owns the canvas and the seven images it draws from.
#pragma once

#include <string>

#include "level/level_grid.h"
#include "rules/editor_state.h"

struct ALLEGRO_BITMAP;

struct AssetSet {
    ALLEGRO_BITMAP* levelArt;      // 16 x 16 frames along the top edge
    ALLEGRO_BITMAP* cardIcon;      // 8 x 8, on card cells
    ALLEGRO_BITMAP* rareCardIcon;  // 8 x 8, on rare card cells
    ALLEGRO_BITMAP* griffinSprite;
    ALLEGRO_BITMAP* goblinSprite;
    ALLEGRO_BITMAP* hydraSprite;
    ALLEGRO_BITMAP* dragonSprite;
};

// The window at 100 %; on a denser display it is made at the whole multiple
// that rules/picture_fit.h gives.
constexpr int kWindowScale = 3;
constexpr int kWindowWidth = kPlayfieldWidth * kWindowScale;    // 768
constexpr int kWindowHeight = kPlayfieldHeight * kWindowScale;  // 672

// Creates the canvas and loads the images from `spritesFolder` (such as
// "sprites"), in that order. On a failure it says what failed, releases what
// it made, and returns false. Needs the window and the image add-on.
bool loadAssets(const std::string& spritesFolder);

// Destroys what loadAssets made, in the reverse order of its making. Called
// before the window goes: destroying the window first would copy every
// texture back into memory, only for it to be freed.
void releaseAssets();

// Draws one frame from scratch and shows it.
void drawFrame(const LevelGrid& grid, const EditorState& state);

// Draws a frame without showing it. The graphics driver prepares its drawing
// programs on first use, which takes longer than a frame; done while the
// editor waits for its first tick, the first frame is shown that much sooner.
void prepareDrawing(const LevelGrid& grid, const EditorState& state);
