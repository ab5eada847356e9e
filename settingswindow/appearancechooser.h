#pragma once

#include "settings/appearance.h"

#include <QColor>

#include <optional>

class QWidget;

// The modal font and colour choosers of the settings window. Each hands back the user's choice,
// or nothing when the user cancelled or confirmed without changing anything.
class AppearanceChooser
{
public:
    virtual ~AppearanceChooser();

    virtual std::optional<FontSettings> chooseFont(const FontSettings &start, QWidget *parent) = 0;
    virtual std::optional<QColor> chooseColor(const QColor &start, QWidget *parent) = 0;
};
