// A save of a level that stops half-way: it takes the level's lock and makes
// its temporary file, says "holding" on its standard output, and waits
// there until it is killed or its standard input ends. The fault tests of
// the Windows build kill it while another save waits for the lock.
#include <cstdio>

#include "save/save_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lock_holder LEVEL\n");
        return 2;
    }
    SaveFile save;
    if (save.begin(argv[1]) != FileResult::done) {
        std::fprintf(stderr, "lock_holder: the save could not begin\n");
        return 1;
    }
    std::fputs("holding\n", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
