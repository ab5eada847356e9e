// Writes the program's icon as a PNG for the desktop's icon theme.
// Usage: vorure_iconrender SIZE OUTPUT.png [indexed]   ("indexed": a 256-colour palette image)

#include "ui/programicon.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png [indexed]\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size <= 0 || size > 1024) {
        std::fprintf(stderr, "%s: bad size '%s'\n", argv[0], argv[1]);
        return 2;
    }
    QImage image = ProgramIconImage(size);
    if (argc > 3 && std::strcmp(argv[3], "indexed") == 0)
        image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write '%s'\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
