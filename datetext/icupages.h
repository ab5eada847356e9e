#pragma once

#include <cstddef>

// Gives back the pages of ICU's code and read-only data that this process has in memory, and
// returns how many bytes of ICU's libraries it went over. They are clean pages of the library
// files, which stay in the kernel's page cache: a later use of ICU maps them again, a minor page
// fault each. For a process that has read what it needs from ICU and then runs for hours without
// it, as the strip does once its era date formatter is built: otherwise it would keep some
// 1.4 MB of ICU that it never reads again. ICU's writable pages (its variables, relocated
// pointers) stay as they are.
std::size_t ReleaseIcuPages();
