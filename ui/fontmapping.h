#pragma once

#include "settings/appearance.h"

#include <QFont>

// The Japanese faces of Windows that settings files name are not on Linux, and fontconfig does
// not alias them; they are drawn with faces Debian has instead (a bold one with Noto Sans CJK JP's
// real bold where installed, else the matching IPA face). The name itself is kept, so what is
// stored never changes.
void InstallJapaneseFontSubstitutes();

QFont FontFromSettings(const FontSettings &settings);
