// The names the editor gives its own files: temporary files that fit beside
// the longest level name, NAME~ copies, and recovery copies named after the
// level with the date and time.
#include "save/file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 127 times "é" (two bytes each) and one more byte: 255 bytes.
std::string longAccentedName()
{
    std::string text;
    for (int i = 0; i < 127; ++i) text += "\xC3\xA9";
    return text + "x";
}

// True if every character of `text` is whole, well-formed UTF-8.
bool isValidUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80         ? 1
                                   : lead >> 5 == 0x6  ? 2
                                   : lead >> 4 == 0xE  ? 3
                                   : lead >> 3 == 0x1E ? 4
                                                       : 0;
        if (length == 0 || at + length > text.size()) return false;
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
        }
        at += length;
    }
    return true;
}

}  // namespace

TEST(FileNames, TemporaryFilesFitBesideEveryLegalName)
{
    for (const std::size_t length :
         {std::size_t{1}, std::size_t{236}, std::size_t{237}, std::size_t{242}, std::size_t{255}}) {
        const std::string name(length, 'n');
        const std::string prefix = temporaryFilePrefix(name);
        EXPECT_LE(prefix.size() + kTemporarySuffixLength, kMaxFileName) << length;
        EXPECT_EQ(prefix.front(), '.') << "hidden, like any scratch file";
    }
    EXPECT_EQ(temporaryFilePrefix("level.lvl"), ".level.lvl.save-") << "short names as before";
    // Two long names alike up to where they are cut still get their own.
    const std::string a = std::string(250, 'n') + "aaaaa";
    const std::string b = std::string(250, 'n') + "bbbbb";
    EXPECT_NE(temporaryFilePrefix(a), temporaryFilePrefix(b));
    EXPECT_EQ(temporaryFilePrefix(a), temporaryFilePrefix(a)) << "stable, so leftovers are found";
}

TEST(FileNames, ShortenedNamesNeverSplitACharacter)
{
    EXPECT_EQ(shortenedName("abc", 10), "abc");
    EXPECT_EQ(shortenedName("abcdef", 4), "abcd");
    EXPECT_EQ(shortenedName("a\xC3\xA9", 2), "a") << "the two-byte é is dropped whole";
    EXPECT_EQ(shortenedName(longAccentedName(), 201).size(), 200u);
}

// The names the editor makes from a long name of two-byte characters: each
// is whole UTF-8 (no character cut in half), fits in a folder, and differs
// from the one made from a name alike up to the last character.
TEST(FileNames, NamesMadeFromALongNameAreWholeFittingAndTheirOwn)
{
    const std::string name = longAccentedName();
    std::string other = name;
    other.back() = 'y';
    const struct {
        const char* what;
        std::string (*make)(const std::string&);
        std::size_t room;  // bytes the name must leave free
    } makers[] = {
        {"temporary file", temporaryFilePrefix, kTemporarySuffixLength},
        {"NAME~", backupName, 0},
    };
    for (const auto& maker : makers) {
        const std::string made = maker.make(name);
        EXPECT_TRUE(isValidUtf8(made)) << maker.what;
        EXPECT_LE(made.size() + maker.room, kMaxFileName) << maker.what;
        EXPECT_NE(made, maker.make(other)) << maker.what;
    }
}

TEST(FileNames, TheBackupIsTheNameWithATilde)
{
    EXPECT_EQ(backupName("level.lvl"), "level.lvl~");
    EXPECT_EQ(backupName(std::string(254, 'n')), std::string(254, 'n') + "~");
    // Two longest names alike but for their last byte get copies of their own.
    const std::string a = std::string(254, 'n') + "a";
    const std::string b = std::string(254, 'n') + "b";
    for (const std::string& name : {a, b}) {
        EXPECT_LE(backupName(name).size(), kMaxFileName);
        EXPECT_EQ(backupName(name).back(), '~');
    }
    EXPECT_NE(backupName(a), backupName(b));
}

TEST(FileNames, RecoveryCopiesCarryTheDateAndTimeBeforeTheExtension)
{
    std::tm time = {};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 11;
    time.tm_mday = 18;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    const struct {
        std::string level;
        int attempt;
        std::string copy;
    } cases[] = {
        {"castle.lvl", 1, "castle.2026-12-18-090507.lvl"},
        {"castle.lvl", 2, "castle.2026-12-18-090507-2.lvl"},
        {"castle", 1, "castle.2026-12-18-090507"},
        {".hidden", 1, ".hidden.2026-12-18-090507"},
        {"two.dots.lvl", 1, "two.dots.2026-12-18-090507.lvl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recoveryFileName(c.level, time, c.attempt), c.copy) << c.level;
    }
    const std::string longest = std::string(251, 'n') + ".lvl";
    const std::string copy = recoveryFileName(longest, time, 12);
    EXPECT_LE(copy.size(), kMaxFileName);
    const std::string ending = ".2026-12-18-090507-12.lvl";
    EXPECT_EQ(copy.substr(copy.size() - ending.size()), ending);
}

TEST(FileNames, APathSplitsIntoItsFolderAndName)
{
    const struct {
        const char* path;
        const char* folder;
        const char* name;
    } cases[] = {
        {"levels/castle.lvl", "levels", "castle.lvl"},
        {"castle.lvl", ".", "castle.lvl"},
        {"/castle.lvl", "/", "castle.lvl"},  // a level in the root folder
        {"/home/user/castle.lvl", "/home/user", "castle.lvl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folderOf(c.path), c.folder) << c.path;
        EXPECT_EQ(fileNameOf(c.path), c.name) << c.path;
    }
}
