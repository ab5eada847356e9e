#pragma once

#include <chrono>

// How long from now until just after the next local midnight, when the date text changes.
// Local time is the C library's, as for the date text itself, whatever form TZ takes. The aim is
// at least a second and at most a day; when the time zone gives no usable midnight, a minute,
// as the minute renewal comes anyway.
std::chrono::milliseconds TimeUntilNextMidnight(std::chrono::system_clock::time_point now);
