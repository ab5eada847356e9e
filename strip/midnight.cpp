#include "strip/midnight.h"

namespace {
// Aiming a little past midnight makes sure the clock reads the new day when the timer fires.
constexpr std::chrono::milliseconds PastMidnight{100};
} // namespace

std::chrono::milliseconds TimeUntilNextMidnight(const QDateTime &now)
{
    const QDateTime nextMidnight = now.date().addDays(1).startOfDay(now.timeZone());
    return std::chrono::milliseconds(now.msecsTo(nextMidnight)) + PastMidnight;
}
