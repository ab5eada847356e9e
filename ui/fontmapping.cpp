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

// The IPA faces have no bold weight: for a bold font the renderer thickens the regular strokes,
// which at the designed 9 points on a 96 dpi screen runs the strokes of a kanji such as 曜 into
// each other. Noto Sans and Serif CJK JP (fonts-noto-cjk, which the package recommends) are drawn
// from bold outlines of their own and stay crisp, so a bold Windows face goes to them first where
// they are installed; the IPA face stays the substitute of the regular weight, whose proportional
// kana match the Windows faces, and of the bold one where Noto is not installed.
constexpr std::array<std::pair<const char *, const char *>, 4> FacesWithRealBold = {{
    {"IPAPGothic", "Noto Sans CJK JP"},
    {"IPAGothic", "Noto Sans CJK JP"},
    {"IPAPMincho", "Noto Serif CJK JP"},
    {"IPAMincho", "Noto Serif CJK JP"},
}};

QStringList Substitutes(const QString &face, bool bold)
{
    QStringList substitutes = QFont::substitutes(face);
    if (!bold || substitutes.isEmpty())
        return substitutes;
    for (const auto &[ipaFace, boldFace] : FacesWithRealBold) {
        // Qt keeps substitutes in lower case.
        if (substitutes.constFirst().compare(QLatin1String(ipaFace), Qt::CaseInsensitive) == 0)
            substitutes.prepend(QString::fromLatin1(boldFace));
    }
    return substitutes;
}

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
        families = Substitutes(stored, settings.bold) + families;
    QFont font;
    font.setFamilies(families);
    font.setPointSizeF(settings.size);
    font.setBold(settings.bold);
    font.setItalic(settings.italic);
    return font;
}
