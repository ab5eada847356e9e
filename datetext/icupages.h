#pragma once

#include <cstddef>

// Gives back the pages of ICU's code and read-only data that this process has in memory, and
// returns how many bytes of ICU's libraries it went over. They are clean pages of the library
// files, which stay in the kernel's page cache: a later use of ICU maps them again, a minor page
// fault each. For a process that has read what it needs from ICU and then runs for hours on
// little of it, as the strip does once its era date formatter is built: writing the date needs
// nothing more of ICU where its era tables could be read, and only reading the settings file
// touches ICU again, through its character converters, a small part of what the formatter read
// (scripts/bench measures what the strip keeps). ICU's writable pages (its variables, relocated
// pointers) stay as they are.
std::size_t ReleaseIcuPages();
