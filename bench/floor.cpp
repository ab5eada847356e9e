// The least a Qt Widgets program can do to show the strip: the line given as argv[1] in the
// strip's font, frameless in the bottom-right corner, and nothing else. No ICU, no settings file,
// no translations, no icon, no timers. The benchmarks hold the program against it.
// Usage: vorure_floor LINE

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QScreen>

#include <cstdio>

namespace {
// 400 twips at 96 DPI, as the strip keeps from the screen's bottom edge.
constexpr int CornerGapPixels = 27;
} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: vorure_floor LINE\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);

    QLabel strip(QString::fromUtf8(argv[1]), nullptr,
                 Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    // The same title as the strip, so one window matcher times both.
    strip.setWindowTitle(QStringLiteral("和暦の日付"));
    strip.setAttribute(Qt::WA_ShowWithoutActivating);
    // The face the strip's designed bold is drawn with: Noto Sans CJK JP's real bold where it is
    // installed, else the IPA face.
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic")});
    font.setPointSize(9);
    font.setBold(true);
    strip.setFont(font);
    strip.adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        strip.move(area.right() + 1 - strip.width(),
                   area.bottom() + 1 - CornerGapPixels - strip.height());
    }
    strip.show();
    return QApplication::exec();
}
