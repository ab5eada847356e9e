// Writes the program's icon for the desktop's icon theme and for the windows, from its one
// drawing.
// Usage: vorure_iconrender SIZE OUTPUT.png [indexed]   ("indexed": a 256-colour palette image)
//        vorure_iconrender svg OUTPUT.svg
//        vorure_iconrender pixels OUTPUT.inc SIZE...   (C++ arrays of the pixels, for ui/)

#include "ui/programicondrawing.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool WriteFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(contents) == contents.size() && file.flush();
}

// ProgramIconSizes and ProgramIconPixels: the icon painted at each size, ARGB32 premultiplied,
// row by row, one size after the other.
QByteArray PixelArrays(const QList<int> &sizes)
{
    QByteArray text = "// Written by vorure_iconrender from ui/programicondrawing.cpp.\n"
                      "constexpr int ProgramIconSizes[] = {";
    for (qsizetype i = 0; i < sizes.size(); ++i)
        text += (i ? ", " : "") + QByteArray::number(sizes[i]);
    text += "};\nconstexpr std::uint32_t ProgramIconPixels[] = {";
    int column = 0;
    for (const int size : sizes) {
        const QImage image =
            ProgramIconImage(size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < size; ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < size; ++x) {
                text += column++ % 6 ? " " : "\n    ";
                text += "0x" + QByteArray::number(row[x], 16).rightJustified(8, '0') + "u,";
            }
        }
    }
    text += "\n};\n";
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SIZE|svg OUTPUT [indexed]\n", argv[0]);
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "pixels") == 0) {
        QList<int> sizes;
        for (int i = 3; i < argc; ++i) {
            const int size = std::atoi(argv[i]);
            if (size <= 0 || size > 256) {
                std::fprintf(stderr, "%s: bad size '%s'\n", argv[0], argv[i]);
                return 2;
            }
            sizes.append(size);
        }
        if (sizes.isEmpty() || !WriteFile(output, PixelArrays(sizes))) {
            std::fprintf(stderr, "%s: cannot write '%s'\n", argv[0], argv[2]);
            return 1;
        }
        return 0;
    }
    if (std::strcmp(argv[1], "svg") == 0) {
        if (!WriteFile(output, ProgramIconSvg())) {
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
