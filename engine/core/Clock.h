#pragma once
// Wall-clock time, injectable so that every rule that reads the date can be tested.
//
// Ticks are 100-nanosecond units since midnight, 1 January of year 1 (proleptic Gregorian),
// the unit in which the game stores its times. A DateTime is a tick count with calendar
// helpers; it carries no time zone: the clock says whether it gave local or universal time.

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

struct DateTime {
    int64_t ticks = 0;

    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;
    // Ticks at 1970-01-01 00:00:00.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    static DateTime FromTicks(int64_t ticks) { return DateTime{ticks}; }
    static DateTime FromDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime FromUnixSeconds(int64_t seconds) {
        return DateTime{UnixEpochTicks + seconds * TicksPerSecond};
    }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
    // 0 Sunday ... 6 Saturday (1 January of year 1 was a Monday).
    int DayOfWeek() const { return static_cast<int>((ticks / TicksPerDay + 1) % 7); }
    int DayOfYear() const;
    DateTime Date() const { return DateTime{ticks - ticks % TicksPerDay}; }
    int64_t ToUnixSeconds() const { return (ticks - UnixEpochTicks) / TicksPerSecond; }

    DateTime AddSeconds(double s) const { return DateTime{ticks + static_cast<int64_t>(s * TicksPerSecond)}; }
    DateTime AddDays(double d) const { return DateTime{ticks + static_cast<int64_t>(d * TicksPerDay)}; }
    double SecondsSince(DateTime earlier) const {
        return static_cast<double>(ticks - earlier.ticks) / TicksPerSecond;
    }
    // "yyyy-MM-dd HH:mm:ss"
    std::string ToString() const;

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    constexpr auto operator<=>(const DateTime&) const = default;
};

class IClock {
public:
    virtual ~IClock() = default;
    virtual DateTime Now() const = 0;    // local date and time
    virtual DateTime UtcNow() const = 0; // universal time
};

class SystemClock final : public IClock {
public:
    DateTime Now() const override;
    DateTime UtcNow() const override;
};

// A clock that moves only when told to; local time is universal time plus a fixed offset.
class ManualClock final : public IClock {
public:
    explicit ManualClock(DateTime utc = DateTime::FromDate(2026, 1, 1), int64_t localOffsetSeconds = 0)
        : _utc(utc), _offset(localOffsetSeconds) {}
    DateTime Now() const override { return _utc.AddSeconds(static_cast<double>(_offset)); }
    DateTime UtcNow() const override { return _utc; }
    void Set(DateTime utc) { _utc = utc; }
    void Advance(double seconds) { _utc = _utc.AddSeconds(seconds); }
    void SetLocalOffset(int64_t seconds) { _offset = seconds; }

private:
    DateTime _utc;
    int64_t _offset;
};

// The clock the game reads; a test installs a ManualClock and restores the system one.
struct Clock {
    static const IClock& Get();
    static void Set(std::shared_ptr<IClock> clock); // nullptr: back to the system clock
    static DateTime Now() { return Get().Now(); }
    static DateTime UtcNow() { return Get().UtcNow(); }
};

} // namespace eng
