#include "ui/fontmapping.h"

#include <QFontDatabase>
#include <QStringList>

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<const char *, const char *>, 13> WindowsFaceSubstitutes = {{
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"MS PGothic", "IPAPGothic"},
    {"MS UI Gothic", "IPAPGothic"},
    {"メイリオ", "IPAPGothic"},
    {"Meiryo", "IPAPGothic"},
    {"Meiryo UI", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"},
    {"MS Gothic", "IPAGothic"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
    {"MS PMincho", "IPAPMincho"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"MS Mincho", "IPAMincho"},
    {"MS Shell Dlg", "IPAPGothic"},
}};

} // namespace

void InstallJapaneseFontSubstitutes()
{
    for (const auto &[windowsFace, linuxFace] : WindowsFaceSubstitutes)
        QFont::insertSubstitution(QString::fromUtf8(windowsFace), QString::fromUtf8(linuxFace));
}

QFont FontFromSettings(const FontSettings &settings)
{
    const QString stored = QString::fromStdString(settings.name);
    QStringList families{stored};
    // A face that is not installed goes to its substitute first: asking fontconfig for the
    // missing face before falling back costs the strip some milliseconds of its start.
    if (!QFontDatabase::hasFamily(stored))
        families = QFont::substitutes(stored) + families;
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(settings.size);
    font.setBold(settings.bold);
    font.setItalic(settings.italic);
    return font;
}

FontSettings SettingsFromFont(const QFont &font)
{
    return {font.family().toStdString(), font.pointSizeF(), font.bold(), font.italic()};
}
