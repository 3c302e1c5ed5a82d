// Writes versions of a level's working copy, as the editor's writer does,
// then syncs the newest one's name, and prints the copy's path. The fault
// tests trace what the versions ask of the system.
#include <cstdio>
#include <cstdlib>

#include "save/save_file.h"
#include "save/working_copy.h"
#include "test_levels.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: working_copy_loop LEVEL VERSIONS\n");
        return 2;
    }
    const unsigned long versions = std::strtoul(argv[2], nullptr, 10);
    WorkingCopy copy;
    prepareWorkingCopy(copy, identifyLevel(argv[1]));
    for (unsigned long version = 0; version < versions; ++version) {
        if (!updateWorkingCopy(copy, gridOfType(1 + static_cast<int>(version % 6)))) {
            std::fprintf(stderr, "working_copy_loop: a version failed\n");
            return 1;
        }
    }
    syncFileName(copy.path);
    std::printf("%s\n", copy.path.c_str());
    return 0;
}
