// Writes the program's icon for the desktop's icon theme, from the one drawing the windows use.
// Usage: vorure_iconrender SIZE OUTPUT.png [indexed]   ("indexed": a 256-colour palette image)
//        vorure_iconrender svg OUTPUT.svg

#include "ui/programicon.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SIZE|svg OUTPUT [indexed]\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "svg") == 0) {
        QFile file(output);
        const QByteArray svg = ProgramIconSvg();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(svg) != svg.size()
            || !file.flush()) {
            std::fprintf(stderr, "%s: cannot write '%s'\n", argv[0], argv[2]);
            return 1;
        }
        return 0;
    }
    const int size = std::atoi(argv[1]);
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "%s: bad size '%s'\n", argv[0], argv[1]);
        return 2;
    }
    QImage image = ProgramIconImage(size);
    if (argc > 3 && std::strcmp(argv[3], "indexed") == 0)
        image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "%s: cannot write '%s'\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
