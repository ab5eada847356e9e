#include "settings/settingkeys.h"
#include "settings/settingtext.h"

#include <QtTest>

#include <limits>

class TestSettingText : public QObject
{
    Q_OBJECT

private slots:
    void parsesColor_data();
    void parsesColor();
    void writesColor_data();
    void writesColor();
    void parsesPointSize_data();
    void parsesPointSize();
    void writesPointSize_data();
    void writesPointSize();
    void parsesFlag_data();
    void parsesFlag();
    void writesFlag_data();
    void writesFlag();
};

void TestSettingText::parsesColor_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint32>("expected");

    QTest::newRow("system colour 1") << QByteArray("-2147483647") << true << -2147483647;
    QTest::newRow("zero") << QByteArray("0") << true << 0;
    QTest::newRow("white") << QByteArray("16777215") << true << 16777215;
    QTest::newRow("smallest") << QByteArray("-2147483648") << true
                              << std::numeric_limits<qint32>::min();
    QTest::newRow("largest") << QByteArray("2147483647") << true
                             << std::numeric_limits<qint32>::max();
    QTest::newRow("surrounding blanks") << QByteArray(" \t5\t ") << true << 5;
    QTest::newRow("hex with closing &") << QByteArray("&H80000001&") << true << -2147483647;
    QTest::newRow("hex without closing &") << QByteArray("&H80000001") << true << -2147483647;
    QTest::newRow("hex lower case") << QByteArray("&h8000000f&") << true << -2147483633;
    QTest::newRow("hex one digit") << QByteArray("&HF&") << true << 15;
    QTest::newRow("last system colour") << QByteArray("&H8000001E&") << true << -2147483618;
    QTest::newRow("system colour that does not exist") << QByteArray("&H800000FF&") << false << 0;
    QTest::newRow("unassigned system colour") << QByteArray("&H80000019&") << false << 0;
    QTest::newRow("system colour, other bits set") << QByteArray("&H80010001&") << false << 0;
    QTest::newRow("hex all ones") << QByteArray("&HFFFFFFFF&") << false << 0;
    QTest::newRow("minus one") << QByteArray("-1") << false << 0;
    QTest::newRow("hex with blanks") << QByteArray("  &H00FF00&  ") << true << 0xFF00;
    QTest::newRow("one above largest") << QByteArray("2147483648") << false << 0;
    QTest::newRow("one below smallest") << QByteArray("-2147483649") << false << 0;
    QTest::newRow("hex nine digits") << QByteArray("&H100000000&") << false << 0;
    QTest::newRow("hex nine digits, leading zero") << QByteArray("&H0000000FF&") << false << 0;
    QTest::newRow("hex no digits") << QByteArray("&H&") << false << 0;
    QTest::newRow("hex prefix alone") << QByteArray("&H") << false << 0;
    QTest::newRow("hex bad digit") << QByteArray("&HFG&") << false << 0;
    QTest::newRow("hex negative") << QByteArray("&H-1&") << false << 0;
    QTest::newRow("C hex") << QByteArray("0x10") << false << 0;
    QTest::newRow("trailing garbage") << QByteArray("12abc") << false << 0;
    QTest::newRow("inner blank") << QByteArray("1 2") << false << 0;
    QTest::newRow("fraction") << QByteArray("1.5") << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("blanks only") << QByteArray("   ") << false << 0;
    QTest::newRow("word") << QByteArray("red") << false << 0;
}

void TestSettingText::parsesColor()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(qint32, expected);

    const std::optional<std::int32_t> color = ParseOleColorText(text.toStdString());
    QCOMPARE(color.has_value(), valid);
    if (valid)
        QCOMPARE(*color, expected);
}

void TestSettingText::writesColor_data()
{
    QTest::addColumn<qint32>("color");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("designed background") << DesignedSetting::BackColor
                                         << QByteArray("-2147483647");
    QTest::newRow("designed text") << DesignedSetting::ForeColor << QByteArray("-2147483630");
    QTest::newRow("zero") << 0 << QByteArray("0");
    QTest::newRow("blue") << 0xFF0000 << QByteArray("16711680");
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min()
                              << QByteArray("-2147483648");
    QTest::newRow("largest") << std::numeric_limits<qint32>::max() << QByteArray("2147483647");
}

void TestSettingText::writesColor()
{
    QFETCH(qint32, color);
    QFETCH(QByteArray, expected);

    const std::string text = OleColorText(color);
    QCOMPARE(QByteArray::fromStdString(text), expected);
    QCOMPARE(ParseOleColorText(text), std::optional<std::int32_t>(color));
}

void TestSettingText::parsesPointSize_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("expected");

    QTest::newRow("whole") << QByteArray("9") << true << 9.0;
    QTest::newRow("decimal point") << QByteArray("10.5") << true << 10.5;
    QTest::newRow("decimal comma") << QByteArray("10,5") << true << 10.5;
    QTest::newRow("trailing zeros") << QByteArray("12.000") << true << 12.0;
    QTest::newRow("surrounding blanks") << QByteArray(" \t9 ") << true << 9.0;
    QTest::newRow("rounded up to four digits") << QByteArray("10.12345") << true << 10.1235;
    QTest::newRow("rounded down to four digits") << QByteArray("10.123449") << true << 10.1234;
    QTest::newRow("smallest") << QByteArray("1") << true << 1.0;
    QTest::newRow("rounds to smallest") << QByteArray("0.99995") << true << 1.0;
    QTest::newRow("below smallest") << QByteArray("0.9999") << false << 0.0;
    QTest::newRow("largest") << QByteArray("1638") << true << 1638.0;
    QTest::newRow("rounds to largest") << QByteArray("1638.00004") << true << 1638.0;
    QTest::newRow("rounds to zero") << QByteArray("0.00004") << false << 0.0;
    QTest::newRow("above largest") << QByteArray("1638.0001") << false << 0.0;
    QTest::newRow("far above largest") << QByteArray("2048") << false << 0.0;
    QTest::newRow("zero") << QByteArray("0") << false << 0.0;
    QTest::newRow("negative") << QByteArray("-9") << false << 0.0;
    QTest::newRow("NaN") << QByteArray("nan") << false << 0.0;
    QTest::newRow("infinity") << QByteArray("inf") << false << 0.0;
    QTest::newRow("exponent") << QByteArray("1e1") << false << 0.0;
    QTest::newRow("thousands and decimal separator") << QByteArray("1.000,5") << false << 0.0;
    QTest::newRow("two separators") << QByteArray("10..5") << false << 0.0;
    QTest::newRow("unit") << QByteArray("9pt") << false << 0.0;
    QTest::newRow("empty") << QByteArray() << false << 0.0;
    QTest::newRow("word") << QByteArray("large") << false << 0.0;
}

void TestSettingText::parsesPointSize()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(double, expected);

    const std::optional<double> points = ParsePointSizeText(text.toStdString());
    QCOMPARE(points.has_value(), valid);
    if (valid)
        QCOMPARE(*points, expected);
}

void TestSettingText::writesPointSize_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("whole") << 9.0 << QByteArray("9");
    QTest::newRow("half") << 10.5 << QByteArray("10.5");
    QTest::newRow("half-way digit rounds up") << 10.12345 << QByteArray("10.1235");
    QTest::newRow("below half-way rounds down") << 10.123449 << QByteArray("10.1234");
    QTest::newRow("rounds to whole") << 9.99999 << QByteArray("10");
    QTest::newRow("tiny remainder dropped") << 12.0000001 << QByteArray("12");
    QTest::newRow("four digits") << 0.0001 << QByteArray("0.0001");
    QTest::newRow("no digit grouping") << 2048.0 << QByteArray("2048");
    QTest::newRow("two digits") << 1.25 << QByteArray("1.25");
    QTest::newRow("carry through the point") << 99.99995 << QByteArray("100");
    QTest::newRow("smallest half-way") << 0.00005 << QByteArray("0.0001");
    QTest::newRow("carry inside the fraction") << 10.10995 << QByteArray("10.11");
}

void TestSettingText::writesPointSize()
{
    QFETCH(double, points);
    QFETCH(QByteArray, expected);

    const std::string text = PointSizeText(points);
    QCOMPARE(QByteArray::fromStdString(text), expected);
    // What is written reads back as the size it stands for, if a font can have that size.
    const double written = expected.toDouble();
    QCOMPARE(ParsePointSizeText(text),
             written >= MinFontSize && written <= MaxFontSize ? std::optional<double>(written)
                                                               : std::nullopt);
}

void TestSettingText::parsesFlag_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("expected");

    QTest::newRow("True") << QByteArray("True") << true << true;
    QTest::newRow("False") << QByteArray("False") << true << false;
    QTest::newRow("upper case") << QByteArray("TRUE") << true << true;
    QTest::newRow("lower case") << QByteArray("false") << true << false;
    QTest::newRow("mixed case") << QByteArray("fAlSe") << true << false;
    QTest::newRow("surrounding blanks") << QByteArray(" \tTrue ") << true << true;
    QTest::newRow("one") << QByteArray("1") << false << false;
    QTest::newRow("zero") << QByteArray("0") << false << false;
    QTest::newRow("yes") << QByteArray("yes") << false << false;
    QTest::newRow("prefix") << QByteArray("Tru") << false << false;
    QTest::newRow("longer") << QByteArray("Truee") << false << false;
    QTest::newRow("inner blank") << QByteArray("Tr ue") << false << false;
    QTest::newRow("empty") << QByteArray() << false << false;
}

void TestSettingText::parsesFlag()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(bool, expected);

    const std::optional<bool> flag = ParseFlagText(text.toStdString());
    QCOMPARE(flag.has_value(), valid);
    if (valid)
        QCOMPARE(*flag, expected);
}

void TestSettingText::writesFlag_data()
{
    QTest::addColumn<bool>("flag");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("true") << true << QByteArray("True");
    QTest::newRow("false") << false << QByteArray("False");
}

void TestSettingText::writesFlag()
{
    QFETCH(bool, flag);
    QFETCH(QByteArray, expected);

    const std::string text = FlagText(flag);
    QCOMPARE(QByteArray::fromStdString(text), expected);
    QCOMPARE(ParseFlagText(text), std::optional<bool>(flag));
}

QTEST_GUILESS_MAIN(TestSettingText)
#include "tst_settingtext.moc"
