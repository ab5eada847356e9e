#pragma once

#include <string>

// Text for a terminal or a pipe in the character set of the user's locale.

// utf8 in the character set named as nl_langinfo(CODESET) names it ("EUC-JP", "SHIFT_JIS"); a
// character the set lacks becomes '?'. UTF-8 comes back unchanged, and so does any text for the
// C locale's ASCII (a script run by cron or a service has no locale, and '?' in place of every
// Japanese character would serve nobody) or for a set ICU does not know.
std::string InCharset(const std::string &utf8, const char *codeset);

// The character set of the user's locale for characters (LC_ALL, LC_CTYPE, LANG), as
// nl_langinfo(CODESET) names it. Sets the process's LC_CTYPE from the environment.
std::string LocaleCharset();
