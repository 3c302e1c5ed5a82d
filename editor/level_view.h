// The level view: draws the editable rows, the fixed creature and marker
// overlays and the cursor onto a 256 x 224 canvas, then shows it 3x in the
// window. Owns the canvas and the seven images it draws from.
#pragma once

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

constexpr int kWindowScale = 3;
constexpr int kWindowWidth = kPlayfieldWidth * kWindowScale;    // 768
constexpr int kWindowHeight = kPlayfieldHeight * kWindowScale;  // 672

// Creates the canvas and loads the images, in that order. On a failure it
// says what failed, releases what it made, and returns false. Needs the
// window and the image add-on.
bool loadAssets();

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
