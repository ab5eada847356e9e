#pragma once

#include "settings/settingkeys.h"

#include <QList>
#include <QString>
#include <QStringList>

// The decisions behind the font chooser's fields, apart from the dialog that shows them.

// The sizes the chooser takes, in points, are those the settings file takes: from MinFontSize to
// MaxFontSize, as Windows' font dialog offers.

// What the size field holds: a size, or why it holds none.
struct SizeFieldReading
{
    enum class Problem { None, NotANumber, TooManyDecimals, OutOfRange };

    Problem problem = Problem::NotANumber;
    double points = 0.0;

    bool operator==(const SizeFieldReading &) const = default;
};

// A size as typed: digits, half- or full-width, with an optional decimal point and at most four
// decimals besides trailing zeros, blanks around it ignored, from 1 to 1638. A decimal comma is
// refused: under the Japanese locale it separates thousands.
SizeFieldReading ReadSizeField(const QString &text);
// What the user is told about a size field's problem; empty when there is none.
QString SizeProblemText(SizeFieldReading::Problem problem);

// The sizes the size list offers.
QList<double> UsualPointSizes();

// The four styles in the list's order: 標準, 斜体, 太字, 太字 斜体. Every face offers all four;
// Qt synthesises the bold or slanted form a face lacks.
QStringList StyleNames();
int StyleIndex(bool bold, bool italic);
bool IsBoldStyle(int index);
bool IsItalicStyle(int index);

// The face list's entry for a stored face that is not installed: its name, and the face it is
// drawn with when that is another one.
QString StoredFaceEntryText(const QString &storedFace, const QString &drawnWith);

// The entry that typed text selects among the faces in list order: the face of that name, else the
// first one it begins, letter case aside; -1 for none.
qsizetype MatchingFaceIndex(const QStringList &faces, const QString &typed);

// The installed faces the chooser lists, sorted: the scalable ones that can write Japanese, or
// all scalable ones; those in alsoListed (installed names) are listed in any case.
QStringList ChooserFaces(bool allFaces, const QStringList &alsoListed);
