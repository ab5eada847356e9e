#pragma once

#include "app/singleinstance.h"

#include <optional>
#include <string>
#include <string_view>

// The line a second start prints on standard error, without its line end: the program is
// already running on this display, and which window it brought to the front (nothing when the
// running strip did not answer).
std::string AlreadyRunningText(std::optional<ShownWindow> shown, bool japanese);

// Whether messages are to be in Japanese: the messages locale, the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty (as POSIX orders them), is Japanese and in UTF-8. In a
// Japanese locale of another character set the message stays English, which every terminal shows.
bool JapaneseMessages(std::string_view lcAll, std::string_view lcMessages, std::string_view lang);

// The same for this process's environment.
bool JapaneseMessages();
