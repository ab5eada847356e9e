#pragma once

#include <chrono>

// The days of the March and September equinoxes in Japan Standard Time, by the usual
// approximation: it gives every day announced since 1948 and the astronomical day to 2099 (the
// closest call, 2074-09-23, by minutes) and is good to 2150; later years go on by the mean
// tropical year and drift from the sky by some hours a millennium. Meant for 1900 onwards.
std::chrono::year_month_day MarchEquinox(std::chrono::year year);
std::chrono::year_month_day SeptemberEquinox(std::chrono::year year);
