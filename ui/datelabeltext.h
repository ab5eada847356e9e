#pragma once

#include <QString>

// Today's era date for a label (the strip, the settings preview, the font sample), or the notice
// shown in its place when the calendar cannot name today.
QString DateLabelText();
