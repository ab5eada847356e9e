#include "settingswindow/dialogchooser.h"

#include "ui/fontmapping.h"

#include <QColorDialog>
#include <QFontDialog>

namespace {

bool SameChoice(const QFont &a, const QFont &b)
{
    return a.family() == b.family() && qFuzzyCompare(a.pointSizeF(), b.pointSizeF())
        && a.bold() == b.bold() && a.italic() == b.italic();
}

} // namespace

std::optional<FontSettings> DialogChooser::chooseFont(const FontSettings &start, QWidget *parent)
{
    QFontDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(FontFromSettings(start));
    // The dialog shows a face it lacks through a substitute, and a style it cannot match as
    // regular: what it shows is not what was stored. Only a real change by the user counts.
    const QFont shown = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted || SameChoice(dialog.selectedFont(), shown))
        return std::nullopt;
    return SettingsFromFont(dialog.selectedFont());
}

std::optional<QColor> DialogChooser::chooseColor(const QColor &start, QWidget *parent)
{
    QColorDialog dialog(start, parent);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}
