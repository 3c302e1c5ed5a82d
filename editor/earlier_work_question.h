// The question the editor asks at the start about the unsaved work of an
// earlier run, made apart from the box that shows it so that what it says
// can be checked word for word.
#pragma once

#include <chrono>
#include <string>

struct EarlierWorkQuestion {
    std::string heading;  // the box's first line
    std::string text;     // below it: when the work was changed, what each answer does
};

// The question about the work on the level at `levelPath`, last changed at
// `changed` (shown as the user's clock read then).
EarlierWorkQuestion earlierWorkQuestion(const std::string& levelPath,
                                        std::chrono::system_clock::time_point changed);
