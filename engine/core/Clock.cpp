/*
 * Turns 100-nanosecond tick counts into calendar dates and back, and holds the clock the program
 * reads. FromDate counts whole days through DaysFromCivil and adds the time of day; Year, Month
 * and Day undo that through CivilFromDays. Clock::Get and Clock::Set share the one pointer kept in
 * Installed.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace eng {

namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day) {
    // Leap days come from the full years before this one. For 1970-01-01, y is 1969: 718685 + 492
    // - 19 + 4 = 719162 days, which is UnixEpochTicks / TicksPerDay.
    int64_t y = year - 1;
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m) {
        days += DateTime::DaysInMonth(year, m);
    }
    return days + day - 1;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    // 400-year cycles of 146097 days, then centuries, 4-year cycles and years.
    int64_t n400 = days / 146097;
    days %= 146097;
    int64_t n100 = days / 36524;
    // The last day of a 400-year cycle divides to 4 and belongs to the fourth century, hence 3.
    if (n100 == 4) {
        n100 = 3;
    }
    days -= n100 * 36524;
    int64_t n4 = days / 1461;
    days %= 1461;
    int64_t n1 = days / 365;
    // Same for a leap year's last day: day 1460 gives n1 = 4, cut to 3, leaving 365, which is 31
    // December of year 4.
    if (n1 == 4) {
        n1 = 3;
    }
    days -= n1 * 365;
    year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
    month = 1;
    while (days >= DateTime::DaysInMonth(year, month)) {
        days -= DateTime::DaysInMonth(year, month);
        ++month;
    }
    day = static_cast<int>(days + 1);
}

std::shared_ptr<IClock>& Installed() {
    static std::shared_ptr<IClock> clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month outside 1 to 12 must not index the table.
    if (month < 1 || month > 12) {
        return 30;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::FromDate(int year, int month, int day, int hour, int minute, int second) {
    return DateTime{DaysFromCivil(year, month, day) * TicksPerDay + hour * TicksPerHour +
                    minute * TicksPerMinute + second * TicksPerSecond};
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay, y, m, d);
    return y;
}

int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay, y, m, d);
    return m;
}

int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(ticks / TicksPerDay, y, m, d);
    return d;
}

int DateTime::DayOfYear() const {
    int y = Year();
    return static_cast<int>(ticks / TicksPerDay - DaysFromCivil(y, 1, 1)) + 1;
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", Year(), Month(), Day(), Hour(), Minute(),
                  Second());
    return buf;
}

DateTime SystemClock::UtcNow() const {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // 100 nanoseconds make one tick.
    auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime{DateTime::UnixEpochTicks + ticks};
}

DateTime SystemClock::Now() const {
    DateTime utc = UtcNow();
    std::time_t t = static_cast<std::time_t>(utc.ToUnixSeconds());
    std::tm local{};
    localtime_r(&t, &local);
    // Shifting the UTC ticks keeps the fraction of a second. The offset is the one in force at
    // that moment, so daylight saving is included.
    return utc.AddSeconds(static_cast<double>(local.tm_gmtoff));
}

const IClock& Clock::Get() {
    return *Installed();
}

void Clock::Set(std::shared_ptr<IClock> clock) {
    // Replacing the pointer may free the old clock, so a reference from Get should not be kept
    // across Set.
    Installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

} // namespace eng
