// The names the editor gives its own files: temporary files that fit beside
// the longest level name, NAME~ copies, and recovery copies named after the
// level with the date and time.
#include "level/file_names.h"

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

bool isWholeUtf8(const std::string& text)
{
    return text.empty() || (static_cast<unsigned char>(text.back()) & 0xC0) != 0xC0;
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
    // The names the editor cuts: what is left of the level's name before
    // the tag ends on a whole character.
    const std::string name = longAccentedName();
    const std::string prefix = temporaryFilePrefix(name);
    const std::string kept =
        prefix.substr(1, prefix.size() - 1 - std::string("~12345678.save-").size());
    EXPECT_EQ(name.rfind(kept, 0), 0u);
    EXPECT_TRUE(isWholeUtf8(kept)) << kept.size() << " bytes kept";
    const std::string copy = earlierContentsName(name);
    const std::string copyKept = copy.substr(0, copy.size() - std::string("~12345678~").size());
    EXPECT_TRUE(isWholeUtf8(copyKept)) << copyKept.size() << " bytes kept";
}

TEST(FileNames, EarlierContentsGoToNameWithATilde)
{
    EXPECT_EQ(earlierContentsName("level.lvl"), "level.lvl~");
    EXPECT_EQ(earlierContentsName(std::string(254, 'n')), std::string(254, 'n') + "~");
    // Two longest names alike but for their last byte get copies of their own.
    const std::string a = std::string(254, 'n') + "a";
    const std::string b = std::string(254, 'n') + "b";
    for (const std::string& name : {a, b}) {
        EXPECT_LE(earlierContentsName(name).size(), kMaxFileName);
        EXPECT_EQ(earlierContentsName(name).back(), '~');
    }
    EXPECT_NE(earlierContentsName(a), earlierContentsName(b));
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
