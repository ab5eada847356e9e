#include "settingswindow/fontchoice.h"

#include "ui/texts.h"

#include <QFontDatabase>
#include <QRegularExpression>

#include <algorithm>

SizeFieldReading ReadSizeField(const QString &text)
{
    using Problem = SizeFieldReading::Problem;
    // Typed with the input method on, "１２．５" means 12.5; compatibility normalisation turns
    // full-width digits and the full-width point into ASCII ones.
    const QString typed = text.normalized(QString::NormalizationForm_KC).trimmed();
    static const QRegularExpression number(QStringLiteral("^([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = number.match(typed);
    const QString whole = match.captured(1);
    QString decimals = match.captured(2);
    if (!match.hasMatch() || (whole.isEmpty() && decimals.isEmpty()))
        return {Problem::NotANumber};
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (decimals.size() > 4)
        return {Problem::TooManyDecimals};

    QString canonical = whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!decimals.isEmpty())
        canonical += QLatin1Char('.') + decimals;
    bool converted = false;
    const double points = canonical.toDouble(&converted);
    // Only digits are left, so a failed conversion means too many of them.
    if (!converted || points < MinFontSize || points > MaxFontSize)
        return {Problem::OutOfRange};
    return {Problem::None, points};
}

QString SizeProblemText(SizeFieldReading::Problem problem)
{
    switch (problem) {
    case SizeFieldReading::Problem::None:
        return {};
    case SizeFieldReading::Problem::NotANumber:
        return Texts::FontDialog::SizeNotANumber.toString();
    case SizeFieldReading::Problem::TooManyDecimals:
        return Texts::FontDialog::SizeTooManyDecimals.toString();
    case SizeFieldReading::Problem::OutOfRange:
        return Texts::FontDialog::SizeOutOfRange.toString();
    }
    return {};
}

QList<double> UsualPointSizes()
{
    return {8, 9, 10, 10.5, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
}

QStringList StyleNames()
{
    using namespace Texts::FontDialog;
    return {Regular.toString(), Italic.toString(), Bold.toString(), BoldItalic.toString()};
}

int StyleIndex(bool bold, bool italic)
{
    return (bold ? 2 : 0) + (italic ? 1 : 0);
}

bool IsBoldStyle(int index)
{
    return index >= 2;
}

bool IsItalicStyle(int index)
{
    return index % 2 == 1;
}

QString StoredFaceEntryText(const QString &storedFace, const QString &drawnWith)
{
    if (drawnWith.isEmpty() || drawnWith.compare(storedFace, Qt::CaseInsensitive) == 0)
        return storedFace;
    return Texts::FontDialog::StoredFaceDrawnWith.arg(storedFace, drawnWith);
}

qsizetype MatchingFaceIndex(const QStringList &faces, const QString &typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return -1;
    const auto named = std::ranges::find_if(faces, [&name](const QString &face) {
        return face.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (named != faces.end())
        return named - faces.begin();
    const auto begun = std::ranges::find_if(faces, [&name](const QString &face) {
        return face.startsWith(name, Qt::CaseInsensitive);
    });
    return begun != faces.end() ? begun - faces.begin() : -1;
}

QStringList ChooserFaces(bool allFaces, const QStringList &alsoListed)
{
    // Qt names a family "Name [Foundry]" when more than one foundry makes it; to the user it is
    // one face, and Qt finds it by its name alone.
    static const QRegularExpression withFoundry(QStringLiteral("^(.+) \\[[^\\]]*\\]$"));
    QStringList faces;
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family) || !QFontDatabase::isSmoothlyScalable(family))
            continue;
        QString face = family;
        const QRegularExpressionMatch match = withFoundry.match(family);
        if (match.hasMatch() && QFontDatabase::hasFamily(match.captured(1)))
            face = match.captured(1);
        // Fontconfig's generic names ("Sans Serif") are listed as families but stand for none.
        if (!QFontDatabase::hasFamily(face) || faces.contains(face, Qt::CaseInsensitive))
            continue;
        if (allFaces || QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)
            || alsoListed.contains(face, Qt::CaseInsensitive))
            faces << face;
    }
    std::ranges::sort(faces, [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return faces;
}
