// What a save of a level expects to find, and where it kept what it
// didn't expect: shared by the save (level_save.h) and the copies it makes
// first (kept_copies.h).
#pragma once

#include <string>

// What a save expects to find where it writes: the editor's own form of the
// level it read or wrote there, or no file at all. Anything else (a file in
// another form, or one changed by someone else since) is kept as NAME~
// before the save replaces it.
struct ExpectedFile {
    bool exists = false;
    std::string contents;
};

// A save that looks before it replaces. Without one, whatever is at the
// path is replaced. The paths say where the save kept earlier contents: each
// is set only once that copy is complete on disk, and cleared when a save
// begins. Standard error should say where each went.
struct LevelSave {
    ExpectedFile expected;
    // NAME~, holding what the file held when it wasn't what was expected.
    std::string keptCopyPath;
    // A recovery copy of what NAME~ held before it was replaced by other
    // contents.
    std::string olderKeptCopyPath;
    // A recovery copy of the file's old contents, made because the level was
    // written in place (a failure part-way would have left nothing whole).
    std::string oldContentsCopyPath;
};
