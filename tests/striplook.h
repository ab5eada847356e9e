#pragma once

// What the strip shows of a look: the face, size and style of its text, and its two colours.
// Used as QCOMPARE is, followed by `if (QTest::currentTestFailed()) return;`.

#include "settings/appearance.h"
#include "settings/settingkeys.h"
#include "strip/stripwindow.h"
#include "ui/objectnames.h"
#include "ui/olecolor.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QtTest>

inline void CompareStripLook(const StripWindow &strip, const Appearance &look)
{
    const auto *label = strip.findChild<QLabel *>(ObjectName::Label1);
    QVERIFY(label);
    // The designed face reaches a font that is really there, not the default one: in bold, the
    // real bold of Noto Sans CJK JP where it is installed, else the IPA face.
    if (look.font.name == DesignedSetting::FontName) {
        const QString realBold = QStringLiteral("Noto Sans CJK JP");
        const bool noto = look.font.bold && QFontDatabase::hasFamily(realBold);
        QCOMPARE(QFontInfo(label->font()).family(), noto ? realBold : QStringLiteral("IPAPGothic"));
    }
    QVERIFY(label->font().families().contains(QString::fromStdString(look.font.name)));
    QCOMPARE(label->font().pointSizeF(), look.font.size);
    QCOMPARE(label->font().bold(), look.font.bold);
    QCOMPARE(label->font().italic(), look.font.italic);
    QCOMPARE(strip.palette().color(QPalette::Window),
             ColorFromOle(look.backColor, strip.palette()));
    QCOMPARE(label->palette().color(QPalette::WindowText),
             ColorFromOle(look.foreColor, label->palette()));
}
