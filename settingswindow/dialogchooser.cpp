#include "settingswindow/dialogchooser.h"

#include "settingswindow/fontchooser.h"
#include "ui/objectnames.h"

#include <QColorDialog>

std::optional<FontSettings> DialogChooser::chooseFont(const FontSettings &start, QWidget *parent)
{
    FontChooserDialog dialog(start, parent);
    if (dialog.exec() != QDialog::Accepted || dialog.chosenFont() == start)
        return std::nullopt;
    return dialog.chosenFont();
}

std::optional<QColor> DialogChooser::chooseColor(const QColor &start, QWidget *parent)
{
    QColorDialog dialog(start, parent);
    dialog.setObjectName(ObjectName::ColorDialog);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedColor();
}
