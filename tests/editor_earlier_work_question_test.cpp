// What the question at the start says about the unsaved work of an earlier
// run: the level's name, when the work was last changed as the user's clock
// read then, and what each answer does with it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "editor/earlier_work_question.h"
#include "environment_setting.h"

namespace {

// The moment the user's clock, in UTC, read as the given date and time.
std::chrono::system_clock::time_point utcMoment(int year, int month, int day, int hour, int minute)
{
    std::tm clock{};
    clock.tm_year = year - 1900;
    clock.tm_mon = month - 1;
    clock.tm_mday = day;
    clock.tm_hour = hour;
    clock.tm_min = minute;
    return std::chrono::system_clock::from_time_t(timegm(&clock));
}

}  // namespace

// Month and minute, an hour past noon, one-digit fields: each told apart.
TEST(EarlierWorkQuestion, NamesTheLevelWhenItsWorkChangedAndWhatEachAnswerDoes)
{
    struct Case {
        std::chrono::system_clock::time_point changed;
        const char* shown;
    };
    const Case cases[] = {
        {utcMoment(2026, 3, 4, 17, 45), "2026-03-04 at 17:45"},
        {utcMoment(2025, 11, 28, 6, 7), "2025-11-28 at 06:07"},
    };
    const EnvironmentSetting utc("TZ", "UTC");
    tzset();
    for (const Case& question : cases) {
        SCOPED_TRACE(question.shown);
        const EarlierWorkQuestion asked =
            earlierWorkQuestion("levels/castle.lvl", question.changed);
        EXPECT_EQ(asked.heading, "Open the unsaved work on \"castle.lvl\"?");
        EXPECT_EQ(asked.text,
                  std::string("An earlier session of the editor ended without saving "
                              "\"castle.lvl\". Its work, last changed on ") +
                      question.shown +
                      ", was kept.\n\nYes opens that work; when you quit, it is saved and the "
                      "level as it is now is kept as \"castle.lvl~\".\nNo opens the level as it "
                      "is now and keeps the work in a recovery copy.");
    }
}
