#pragma once

#include "settingswindow/appearancechooser.h"

// Qt's own font and colour dialogs. The desktop's native dialogs are not used: they ignore the
// program's Japanese translations.
class DialogChooser final : public AppearanceChooser
{
public:
    std::optional<FontSettings> chooseFont(const FontSettings &start, QWidget *parent) override;
    std::optional<QColor> chooseColor(const QColor &start, QWidget *parent) override;
};
