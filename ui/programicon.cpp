#include "ui/programicon.h"

#include <QImage>
#include <QPixmap>

#include <cstdint>
#include <iterator>
#include <numeric>

namespace {

// ProgramIconSizes and ProgramIconPixels, written by tools/iconrender.cpp. Painting the icon as
// the strip starts would bring Qt's path and antialiasing code into the process for good, pages
// of QtGui that nothing else the strip does needs (the benchmark page has the figure).
#include "programiconpixels.inc"

constexpr std::size_t PixelCount = std::transform_reduce(
    std::begin(ProgramIconSizes), std::end(ProgramIconSizes), std::size_t{0}, std::plus<>(),
    [](int size) { return static_cast<std::size_t>(size) * static_cast<std::size_t>(size); });
static_assert(std::size(ProgramIconPixels) == PixelCount);

} // namespace

QIcon ProgramIcon()
{
    QIcon icon;
    const std::uint32_t *pixels = ProgramIconPixels;
    for (const int size : ProgramIconSizes) {
        // The image only looks at the pixels; the pixmap keeps a copy of its own.
        const QImage image(reinterpret_cast<const uchar *>(pixels), size, size,
                           size * static_cast<qsizetype>(sizeof *pixels),
                           QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(image));
        pixels += static_cast<std::ptrdiff_t>(size) * size;
    }
    return icon;
}
