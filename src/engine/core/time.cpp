#include "engine/core/time.hpp"

namespace engine {

void Time::setTimeScale(double s) {
    if (s < 0) s = 0;
    if (s == timeScale_) return;
    timeScale_ = s;
    if (onTimeScaleChanged) onTimeScaleChanged(s);
}

void Time::setTargetFrameRate(int fps) {
    if (fps == targetFrameRate_) return;
    targetFrameRate_ = fps;
    if (onFrameRateChanged) onFrameRateChanged(targetFrameRate_, vSync_);
}

void Time::setVSyncCount(int n) {
    if (n < 0) n = 0;
    if (n == vSync_) return;
    vSync_ = n;
    if (onFrameRateChanged) onFrameRateChanged(targetFrameRate_, vSync_);
}

// Civil-from-days (proleptic Gregorian), so headless runs need no time zone data.
DateTime toDateTime(std::int64_t unixSeconds) {
    std::int64_t days = unixSeconds >= 0 ? unixSeconds / 86400 : -((-unixSeconds + 86399) / 86400);
    std::int64_t secs = unixSeconds - days * 86400;
    DateTime d;
    d.hour = static_cast<int>(secs / 3600);
    d.minute = static_cast<int>(secs % 3600 / 60);
    d.second = static_cast<int>(secs % 60);
    d.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    std::int64_t z = days + 719468;
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(d.month <= 2 ? y + 1 : y);
    static const int cum[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    d.dayOfYear = cum[d.month - 1] + d.day + (leap && d.month > 2 ? 1 : 0);
    return d;
}

}  // namespace engine
