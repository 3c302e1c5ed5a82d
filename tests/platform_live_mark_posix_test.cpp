// The live mark of a working copy on the real system: what another user
// can do to the name part of the mark does not hide an orphaned copy of
// the user's from being taken as one.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/live_mark.h"
#include "temp_folder.h"
#include "unprivileged.h"

namespace {

// The abstract socket name Linux's live mark gives the copy `copyName` of
// the user `uid`: anyone may bind any name, so another user may bind this
// one before the copy's user looks.
int bindNameOfCopy(const std::string& copyName, unsigned uid)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : copyName) hash = (hash ^ byte) * 1099511628211ull;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const int written = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1,
                                      "gorvane-editor-working-%u-%016llx", uid,
                                      static_cast<unsigned long long>(hash));
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + written);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

// The name held by another user tells nothing of the copy's editor: the
// file's lock decides, and an unlocked copy of the user's own is an orphan.
TEST(PlatformLiveMark, ANameAnotherUserHoldsHidesNoOrphan)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to look as a user other than the name's";
    const TempFolder folder;
    ASSERT_EQ(chmod(folder.path.c_str(), 0755), 0);
    // The run's own name: the abstract namespace is the whole system's, and
    // other runs of this test may be looking at once.
    const std::string copyName = "castle.lvl.0123abcd.working-" + std::to_string(getpid());
    const std::string copy = folder.file(copyName);
    writeFile(copy, "a working copy\n");
    ASSERT_EQ(chmod(copy.c_str(), 0600), 0);
    ASSERT_EQ(chown(copy.c_str(), kNobody, kNobody), 0);
    const int planted = bindNameOfCopy(copyName, kNobody);
    ASSERT_GE(planted, 0);
    EXPECT_TRUE(runAsUnprivileged([&] { return sys::takeLiveName(copyName) == kNoHandle; }))
        << "the planted name is not the one the copy's mark takes";
    EXPECT_TRUE(runAsUnprivileged([&] {
        LiveMark mark = sys::holdOrphanedWorkingCopy(copy, copyName);
        const bool orphan = mark.file != kNoHandle;
        sys::releaseLiveMark(mark);
        return orphan;
    }));
    close(planted);
}
