#include "app/fontconfigurationpreload.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>


using namespace Qt::StringLiterals;

class TestFontConfigurationPreload : public QObject
{
    Q_OBJECT

private slots:
    void readOnlyWhereNothingChangesTheEnvironment_data()
    {
        QTest::addColumn<QString>("desktopStartupId");
        QTest::addColumn<QString>("activationToken");
        QTest::addColumn<bool>("themeNamed");
        QTest::addColumn<bool>("read");

        QTest::newRow("a start from a terminal") << QString() << QString() << false << true;
        QTest::newRow("an X11 launcher's startup notification")
            << u"xfce4-panel-1234-host-vorure_TIME567"_s << QString() << false << false;
        QTest::newRow("a Wayland compositor's activation token")
            << QString() << u"token-8a7b"_s << false << false;
        QTest::newRow("both identifiers") << u"id_TIME1"_s << u"token"_s << false << false;
        QTest::newRow("a platform theme the user names") << QString() << QString() << true
                                                         << false;
    }

    void readOnlyWhereNothingChangesTheEnvironment()
    {
        QFETCH(QString, desktopStartupId);
        QFETCH(QString, activationToken);
        QFETCH(bool, themeNamed);
        QFETCH(bool, read);
        QCOMPARE(CanReadFontsWhileQtStarts(desktopStartupId.toStdString(),
                                           activationToken.toStdString(), themeNamed),
                 read);
    }

    // The configuration read beside Qt's start is the one Qt's fonts come from: a configuration
    // that names one folder with one face leaves Qt that face alone.
    void qtUsesTheConfigurationReadBeforehand()
    {
        const QString face = u"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"_s;
        if (!QFile::exists(face))
            QSKIP("fonts-ipafont-gothic is not installed");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkpath(u"fonts"_s));
        QVERIFY(QFile::copy(face, folder.filePath(u"fonts/ipag.ttf"_s)));
        QFile configuration(folder.filePath(u"fonts.conf"_s));
        QVERIFY(configuration.open(QIODevice::WriteOnly));
        configuration.write(u"<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>%1</dir>\n"
                            "<cachedir>%2</cachedir>\n</fontconfig>\n"_s
                                .arg(folder.filePath(u"fonts"_s), folder.filePath(u"cache"_s))
                                .toUtf8());
        configuration.close();
        QVERIFY(qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration.fileName())));

        FontConfigurationPreload preload(true);
        preload.finish();
        // Without the reading beforehand, Qt would read the machine's own configuration now.
        QVERIFY(qunsetenv("FONTCONFIG_FILE"));
        int argc = 1;
        char name[] = "tst_fontconfigurationpreload";
        char *argv[] = {name, nullptr};
        QGuiApplication application(argc, argv);
        QStringList families = QFontDatabase::families();
        // The generic names Qt adds of its own.
        for (const QString &generic : {u"Monospace"_s, u"Sans Serif"_s, u"Serif"_s})
            families.removeAll(generic);
        QCOMPARE(families, QStringList{u"IPAGothic"_s});
    }
};

QTEST_APPLESS_MAIN(TestFontConfigurationPreload)
#include "tst_fontconfigurationpreload.moc"
