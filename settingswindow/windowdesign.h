#pragma once

#include "settings/appearance.h"
#include "settings/settingkeys.h"

#include <QSize>

// What the settings window and its font chooser are both designed with.

// The face and size the windows' own captions are written in. A function, not a constant: a
// constant holding a std::string is built by every process at start, the strip's included.
inline FontSettings CaptionFont()
{
    return {std::string(DesignedSetting::FontName), 9.0, false, false};
}

// The preview's size in twips. The font chooser's sample is as large, so that it cuts the text
// off where the preview will.
inline constexpr QSize PreviewSizeTwips{4815, 855};
