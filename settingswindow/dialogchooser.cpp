#include "settingswindow/dialogchooser.h"

#include "ui/fontmapping.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>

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
    // The dialog lists only installed faces: it starts from the one the stored face is drawn
    // with. Still, what it shows is not what was stored (a style the face lacks shows as
    // regular), so only a real change by the user counts.
    QFont startFont = FontFromSettings(start);
    startFont.setFamilies(QStringList{QFontInfo(startFont).family()});
    dialog.setCurrentFont(startFont);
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
