#include "ui/programicon.h"
#include "ui/programicondrawing.h"

#include <QtTest>

// The windows' icon comes from pixels the build painted; it must be the drawing, pixel for pixel,
// in each size window managers ask for.
class TestProgramIcon : public QObject
{
    Q_OBJECT

private slots:
    void showsTheDrawing_data()
    {
        QTest::addColumn<int>("size");
        for (const int size : {16, 24, 32, 48})
            QTest::addRow("%d px", size) << size;
    }
    void showsTheDrawing()
    {
        QFETCH(int, size);
        const QIcon icon = ProgramIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage shown = icon.pixmap(size).toImage();
        QCOMPARE(shown.size(), QSize(size, size));
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                 ProgramIconImage(size).convertToFormat(QImage::Format_ARGB32));
    }

    void carriesOnlyTheSizesWindowManagersAskFor()
    {
        const QList<QSize> sizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}};
        QCOMPARE(ProgramIcon().availableSizes(), sizes);
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
