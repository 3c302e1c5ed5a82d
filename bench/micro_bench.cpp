// Micro-benchmarks of one frame drawn into the canvas and shown, and of
// reading and writing a level. The frame needs an X server in $DISPLAY and is
// run from the repository root, where the sprites are.
#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <allegro5/allegro_primitives.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "editor/level_view.h"
#include "save/level_save.h"

namespace {

LevelGrid sampleGrid()
{
    LevelGrid grid{};
    initialiseGeometry(grid);
    for (int column = 0; column < kGridColumns; ++column) {
        for (int row = 0; row < kGridRows; ++row)
            cellAt(grid, column, row).type = (column + row) % 7;
    }
    return grid;
}

std::string scratchPath(const char* name)
{
    const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(folder) + "/gorvane-bench-" + std::to_string(getpid()) + "-" + name;
}

// The window and the editor's images, made once for every drawing benchmark.
ALLEGRO_DISPLAY* benchDisplay()
{
    static ALLEGRO_DISPLAY* display = [] {
        ALLEGRO_DISPLAY* made = nullptr;
        if (al_init() && al_init_image_addon() && al_init_primitives_addon()) {
            made = al_create_display(kWindowWidth, kWindowHeight);
        }
        if (made != nullptr && (chdir(PROJECT_ROOT) != 0 || !loadAssets("sprites"))) made = nullptr;
        return made;
    }();
    return display;
}

void drawOneFrame(benchmark::State& state)
{
    if (benchDisplay() == nullptr) {
        state.SkipWithError("no display or no sprites");
        return;
    }
    const LevelGrid grid = sampleGrid();
    const EditorState editor{5, 7, true};
    for (auto _ : state) drawFrame(grid, editor);
}
BENCHMARK(drawOneFrame)->Unit(benchmark::kMicrosecond);

// The floor under drawOneFrame: the same canvas cleared, scaled and shown.
void drawCanvasOnly(benchmark::State& state)
{
    ALLEGRO_DISPLAY* display = benchDisplay();
    if (display == nullptr) {
        state.SkipWithError("no display");
        return;
    }
    ALLEGRO_BITMAP* canvas = al_create_bitmap(kPlayfieldWidth, kPlayfieldHeight);
    for (auto _ : state) {
        al_set_target_bitmap(canvas);
        al_clear_to_color(al_map_rgb(0, 0, 0));
        al_set_target_bitmap(al_get_backbuffer(display));
        al_draw_scaled_bitmap(canvas, 0, 0, kPlayfieldWidth, kPlayfieldHeight, 0, 0, kWindowWidth,
                              kWindowHeight, 0);
        al_flip_display();
    }
    al_destroy_bitmap(canvas);
}
BENCHMARK(drawCanvasOnly)->Unit(benchmark::kMicrosecond);

void readOneLevel(benchmark::State& state)
{
    const std::string path = scratchPath("read.lvl");
    LevelGrid grid = sampleGrid();
    writeLevel(path, grid);
    for (auto _ : state) {
        readLevel(path, grid);
        benchmark::DoNotOptimize(grid);
    }
    std::remove(path.c_str());
}
BENCHMARK(readOneLevel)->Unit(benchmark::kMicrosecond);

void writeOneLevel(benchmark::State& state)
{
    const std::string path = scratchPath("write.lvl");
    const LevelGrid grid = sampleGrid();
    for (auto _ : state) writeLevel(path, grid);
    std::remove(path.c_str());
}
BENCHMARK(writeOneLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
