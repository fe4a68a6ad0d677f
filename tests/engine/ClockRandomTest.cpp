/*
 * Pins down calendar arithmetic, the manual clock's offset and the seeded random stream. Dates are
 * compared with fixed tick counts and converted back, so an error in either direction shows.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"

namespace {

using eng::DateTime;

TEST(DateTime, TicksMatchTheStoredEpoch) {
    struct Case {
        int y, m, d, h, min, s;
        int64_t ticks;
    };
    // The first row fixes zero at the start of year 1. The last is 739975 days of 864,000,000,000
    // ticks each.
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0},
        {1970, 1, 1, 0, 0, 0, DateTime::UnixEpochTicks},
        {2000, 2, 29, 12, 30, 15, 630'874'242'150'000'000},
        {2026, 12, 26, 0, 0, 0, 639'338'400'000'000'000},
    };
    for (const auto& c : cases) {
        DateTime t = DateTime::FromDate(c.y, c.m, c.d, c.h, c.min, c.s);
        EXPECT_EQ(t.ticks, c.ticks) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.min);
        EXPECT_EQ(t.Second(), c.s);
    }
    EXPECT_EQ(DateTime::FromDate(2026, 12, 26).DayOfWeek(), 6); // a Saturday
    EXPECT_EQ(DateTime::FromDate(2024, 12, 31).DayOfYear(), 366);
}

TEST(DateTime, CalendarRoundTripsOverFourCenturies) {
    // 146097 days are one full 400-year cycle of leap years, so this covers 800 years from year 1,
    // sampled at 7898 days.
    for (int64_t day = 0; day < 146097 * 2; day += 37) {
        DateTime t{day * DateTime::TicksPerDay};
        EXPECT_EQ(DateTime::FromDate(t.Year(), t.Month(), t.Day()).ticks, t.ticks);
    }
}

TEST(ManualClock, LocalIsUniversalPlusOffset) {
    // 23:00 universal time plus two hours is 01:00 on the 2nd, locally. One hour later universal
    // time reaches midnight.
    eng::ManualClock clock(DateTime::FromDate(2026, 1, 1, 23, 0, 0), 2 * 3600);
    EXPECT_EQ(clock.Now().Day(), 2);
    clock.Advance(3600);
    EXPECT_EQ(clock.UtcNow().Hour(), 0);
}

TEST(Random, SeededStreamsRepeatAndStayInRange) {
    eng::Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        int x = a.Range(1, 5);
        EXPECT_EQ(x, b.Range(1, 5));
        // The integer range leaves out its upper bound, giving 1 to 4, while the float range may
        // reach its own.
        EXPECT_GE(x, 1);
        EXPECT_LT(x, 5);
        float f = a.Range(0.5f, 1.5f);
        // The value is dropped, but the draw is needed to keep b in step with a for the next
        // round.
        b.Range(0.5f, 1.5f);
        EXPECT_GE(f, 0.5f);
        EXPECT_LE(f, 1.5f);
    }
    EXPECT_EQ(a.Range(3, 3), 3);
}

} // namespace
