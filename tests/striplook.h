#pragma once

// What the strip shows of a look: the face, size and style of its text, and its two colours.
// Used as QCOMPARE is, followed by `if (QTest::currentTestFailed()) return;`.

#include "settings/appearance.h"
#include "settings/settingkeys.h"
#include "strip/stripwindow.h"
#include "ui/objectnames.h"
#include "ui/olecolor.h"

#include <QFontInfo>
#include <QLabel>
#include <QtTest>

inline void CompareStripLook(const Form1 &strip, const Appearance &look)
{
    const auto *label = strip.findChild<QLabel *>(ObjectName::Label1);
    QVERIFY(label);
    // The designed face reaches a font that is really there, not the default one.
    if (look.font.name == DesignedSetting::FontName)
        QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("IPAPGothic"));
    QVERIFY(label->font().families().contains(QString::fromStdString(look.font.name)));
    QCOMPARE(label->font().pointSizeF(), look.font.size);
    QCOMPARE(label->font().bold(), look.font.bold);
    QCOMPARE(label->font().italic(), look.font.italic);
    QCOMPARE(strip.palette().color(QPalette::Window),
             ColorFromOle(look.backColor, strip.palette()));
    QCOMPARE(label->palette().color(QPalette::WindowText),
             ColorFromOle(look.foreColor, label->palette()));
}
