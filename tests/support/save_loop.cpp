// Saves two different levels to one path, alternately, until it is killed
// or, given a count, that many times. The fault tests kill it at random
// moments and look at what is left, or trace what one save asks of the
// system.
#include <cstdio>
#include <cstdlib>

#include "save/level_save.h"
#include "test_levels.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: save_loop LEVEL [SAVES]\n");
        return 2;
    }
    const unsigned long saves = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 0;
    static const LevelGrid levels[2] = {gridOfType(1), gridOfType(6)};
    // Says it is about to save, so that the kills can fall among the saves
    // however long the program took to start.
    std::fputs("saving\n", stdout);
    std::fflush(stdout);
    for (unsigned long round = 0; saves == 0 || round < saves; ++round) {
        if (!writeLevel(argv[1], levels[round % 2])) {
            std::fprintf(stderr, "save_loop: a save failed\n");
            return 1;
        }
    }
    return 0;
}
