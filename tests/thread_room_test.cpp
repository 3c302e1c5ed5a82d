// Room held for the library's threads: each let go of exactly when asked,
// and as many held for the drawing driver as it takes, as tables.
#include "process/thread_room.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

namespace {

// The threads the system counts for this process now.
long threadsCounted()
{
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return std::distance(std::filesystem::begin(tasks), std::filesystem::end(tasks));
}

}  // namespace

// Every step is counted by the system as soon as it returns: the room a
// held thread gave back is there for the next thread made.
TEST(ThreadRoom, EachHeldThreadIsLetGoOfWhenAskedAndNoSooner)
{
    const long before = threadsCounted();
    ASSERT_TRUE(holdThreadRoom(3));
    EXPECT_EQ(threadsCounted(), before + 3);
    // A box's thread takes the room of one held thread, no more.
    EXPECT_TRUE(roomForThread());
    EXPECT_EQ(threadsCounted(), before + 2);
    letGoOfThreadRoom();
    EXPECT_EQ(threadsCounted(), before + 1);
    letGoOfThreadRoom(5);  // more than are held: the one left
    EXPECT_EQ(threadsCounted(), before);
    // With none held, a thread is made to see, and ended.
    EXPECT_TRUE(roomForThread());
    EXPECT_EQ(threadsCounted(), before);
    ASSERT_TRUE(holdThreadRoom(2));
    letGoOfAllThreadRoom();
    EXPECT_EQ(threadsCounted(), before);
}

TEST(ThreadRoom, TheDriverIsHeldAThreadForEachProcessorItCountsAndItsOwn)
{
    const struct {
        unsigned processors;
        int threads;
    } cases[] = {
        {1, 5},  {4, 8}, {32, 36}, {64, 36},  // it counts no more than 32
        {0, 20},                              // unknown: taken as many
    };
    for (const auto& c : cases) {
        EXPECT_EQ(driverThreads(c.processors), c.threads) << c.processors;
    }
}
