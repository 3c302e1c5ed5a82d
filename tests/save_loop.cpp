// Saves two different levels to one path, alternately, until it is killed.
// The fault tests kill it at random moments and look at what is left.
#include <cstdio>

#include "level/level_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop LEVEL\n");
        return 2;
    }
    static LevelGrid levels[2];
    for (int which = 0; which < 2; ++which) {
        initialiseGeometry(levels[which]);
        for (auto& column : levels[which].tiles) {
            for (Tile& tile : column) tile.type = which == 0 ? 1 : 6;
        }
    }
    for (unsigned long round = 0;; ++round) {
        if (!writeLevel(argv[1], levels[round % 2])) {
            std::fprintf(stderr, "save_loop: a save failed\n");
            return 1;
        }
    }
}
