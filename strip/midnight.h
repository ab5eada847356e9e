#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <chrono>

// How long from now until just after the next local midnight, when the date text changes.
// Computed from the wall clock, so it holds across time-zone and daylight-saving changes.
std::chrono::milliseconds TimeUntilNextMidnight(const QDateTime &now);
