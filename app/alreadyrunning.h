#pragma once

#include "app/singleinstance.h"

#include <optional>
#include <string>

// The line a second start prints on standard error, without its line end: the program is
// already running on this display, and which window it brought to the front (nothing when the
// running strip did not answer).
std::string AlreadyRunningText(std::optional<ShownWindow> shown, bool japanese);
