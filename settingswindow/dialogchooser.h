#pragma once

#include "settingswindow/appearancechooser.h"

// The program's own font chooser and Qt's colour dialog. The desktop's native colour dialog is
// not used: it ignores the program's Japanese translations.
class DialogChooser final : public AppearanceChooser
{
public:
    std::optional<FontSettings> chooseFont(const FontSettings &start, QWidget *parent) override;
    std::optional<QColor> chooseColor(const QColor &start, QWidget *parent) override;
};
