#include "strip/midnight.h"

#include <algorithm>
#include <ctime>

namespace {
using std::chrono::milliseconds;

// Aiming a little past midnight makes sure the clock reads the new day when the timer fires.
constexpr milliseconds PastMidnight{100};
constexpr milliseconds ShortestAim{std::chrono::seconds(1)};
constexpr milliseconds LongestAim{std::chrono::hours(24)};
constexpr milliseconds NoMidnightAim{std::chrono::minutes(1)};
} // namespace

milliseconds TimeUntilNextMidnight(std::chrono::system_clock::time_point now)
{
    const std::time_t nowSeconds = std::chrono::system_clock::to_time_t(
        std::chrono::floor<std::chrono::seconds>(now));
    // POSIX does not promise that localtime_r reads TZ; tzset does.
    tzset();
    std::tm midnight{};
    if (localtime_r(&nowSeconds, &midnight) == nullptr)
        return NoMidnightAim;
    ++midnight.tm_mday;
    midnight.tm_hour = 0;
    midnight.tm_min = 0;
    midnight.tm_sec = 0;
    midnight.tm_isdst = -1; // whatever daylight saving time says on that day
    const std::time_t next = std::mktime(&midnight);
    if (next == std::time_t(-1))
        return NoMidnightAim;
    const auto aim = std::chrono::duration_cast<milliseconds>(
                         std::chrono::system_clock::from_time_t(next) - now)
        + PastMidnight;
    if (aim <= PastMidnight)
        return NoMidnightAim;
    return std::clamp(aim, ShortestAim, LongestAim);
}
