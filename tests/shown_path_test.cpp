// Paths as messages show them: nothing in a name reaches a terminal as a
// command, and every other name reads as it is.
#include "rules/shown_path.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace {

struct ShownCase {
    const char* what;
    std::string path;
    std::string shown;
};

const ShownCase kShownCases[] = {
    {"a plain name", "levels/castle.lvl", "levels/castle.lvl"},
    {"accented and other scripts", "Niveau \xc3\xa9.lvl \xe6\xb0\xb4 \xf0\x9f\x90\x89",
     "Niveau \xc3\xa9.lvl \xe6\xb0\xb4 \xf0\x9f\x90\x89"},
    {"quotes and spaces", "a \"b\" 'c'.lvl", "a \"b\" 'c'.lvl"},
    {"a title set and the screen cleared", "\x1b]0;X\x07\x1b[2J.lvl", "\\x1b]0;X\\x07\\x1b[2J.lvl"},
    {"a forged second line", "a.lvl\nUnsaved work", "a.lvl\\x0aUnsaved work"},
    {"carriage return and tab", "a\rb\tc", "a\\x0db\\x09c"},
    {"the other C0 bytes and DEL", std::string("\x01\x1f\x7f", 3) + std::string(1, '\0'),
     "\\x01\\x1f\\x7f\\x00"},
    {"a C1 control in UTF-8 (NEL, CSI)",
     "a\xc2\x85"
     "b\xc2\x9b",
     "a\\xc2\\x85b\\xc2\\x9b"},
    {"the last C1 control (APC)", "a\xc2\x9f", "a\\xc2\\x9f"},
    {"the first character past C1", "\xc2\xa0", "\xc2\xa0"},
    {"line and paragraph separators",
     "a\xe2\x80\xa8"
     "b\xe2\x80\xa9",
     "a\\xe2\\x80\\xa8b\\xe2\\x80\\xa9"},
    {"a bidirectional override",
     "a\xe2\x80\xae"
     "b",
     "a\\xe2\\x80\\xaeb"},
    {"the first embedding and the isolates",
     "a\xe2\x80\xaa"
     "b\xe2\x81\xa6"
     "c\xe2\x81\xa9",
     "a\\xe2\\x80\\xaab\\xe2\\x81\\xa6c\\xe2\\x81\\xa9"},
    {"the characters around them", "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa",
     "\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
    {"a stray C1 byte, as an 8-bit terminal reads CSI",
     "a\x9b"
     "2J",
     "a\\x9b2J"},
    {"a continuation byte alone", "\x80", "\\x80"},
    {"a sequence cut short", "a\xc3", "a\\xc3"},
    {"a lead byte before a plain one", "\xe6z", "\\xe6z"},
    {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
    {"an overlong three-byte form", "\xe0\x80\xaf", "\\xe0\\x80\\xaf"},
    {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    {"Windows folders", "C:\\users\\root\\new\\editor\\a.lvl",
     "C:\\users\\root\\new\\editor\\a.lvl"},
    {"a share's two backslashes", "\\\\server\\share", "\\\\server\\share"},
    {"a backslash before what reads as an escape", "C:\\x1b\\xAf\\xg1\\x1",
     "C:\\\\x1b\\\\xAf\\xg1\\x1"},
    {"a run of backslashes before it", "a\\\\x00", "a\\\\\\\\x00"},
    {"a backslash before an escaped byte", "a\\\x1b", "a\\\\\\x1b"},
    {"a backslash at the end", "a\\", "a\\"},
    {"nothing", "", ""},
};

TEST(ShownPath, WritesOutWhatWouldActOnATerminal)
{
    for (const ShownCase& shownCase : kShownCases) {
        EXPECT_EQ(shownPath(shownCase.path), shownCase.shown) << shownCase.what;
    }
}

// Every byte from 0 to 255, alone: none that acts on a terminal is left,
// and what is shown never holds more than the bytes set aside for it.
TEST(ShownPath, LeavesNoControlByte)
{
    for (int value = 0; value < 256; ++value) {
        const std::string path = "a" + std::string(1, static_cast<char>(value)) + "b";
        const std::string shown = shownPath(path);
        EXPECT_LE(shown.size(), path.size() * kShownBytesPerByte) << value;
        for (const char c : shown) {
            const auto byte = static_cast<unsigned char>(c);
            EXPECT_FALSE(byte < 0x20 || byte == 0x7F || byte >= 0x80) << value;
        }
    }
}

bool isHex(char c)
{
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Reads a shown path back by the documented rule: before x and two hex
// digits an odd run of backslashes ends in an escape, and every run there
// stands for half of it; anywhere else a backslash is itself.
std::string readBack(const std::string& shown)
{
    std::string path;
    std::size_t at = 0;
    while (at < shown.size()) {
        if (shown[at] != '\\') {
            path += shown[at++];
            continue;
        }
        std::size_t run = 0;
        while (at + run < shown.size() && shown[at + run] == '\\') ++run;
        at += run;
        const bool beforeHex = at + 2 < shown.size() && shown[at] == 'x' && isHex(shown[at + 1]) &&
                               isHex(shown[at + 2]);
        if (!beforeHex) {
            path.append(run, '\\');
            continue;
        }
        path.append(run / 2, '\\');
        if (run % 2 == 1) {
            path += static_cast<char>(std::stoi(shown.substr(at + 1, 2), nullptr, 16));
            at += 3;
        }
    }
    return path;
}

// Every name of up to five pieces from those that meet in escapes reads
// back as it was: no two names are shown alike.
TEST(ShownPath, ReadsBackAsItWas)
{
    const std::string pieces[] = {"\\", "x",    "1",    "b",    "g", "\x1b",
                                  "\n", "\xc3", "\xa9", "\x80", "/"};
    constexpr int kPieces = sizeof(pieces) / sizeof(pieces[0]);
    for (int length = 0; length <= 5; ++length) {
        long count = 1;
        for (int i = 0; i < length; ++i) count *= kPieces;
        for (long number = 0; number < count; ++number) {
            std::string path;
            for (long rest = number, i = 0; i < length; ++i, rest /= kPieces) {
                path += pieces[rest % kPieces];
            }
            ASSERT_EQ(readBack(shownPath(path)), path) << shownPath(path);
        }
    }
}

TEST(ShownPath, AppendsWithoutMoreRoomThanSetAside)
{
    const std::string path(100, '\x1b');
    std::string shown = "x";
    shown.reserve(1 + path.size() * kShownBytesPerByte);
    const char* const room = shown.data();
    appendShownPath(shown, path);
    EXPECT_EQ(shown.data(), room);
    EXPECT_EQ(shown.size(), 1 + 4 * path.size());
}

}  // namespace
