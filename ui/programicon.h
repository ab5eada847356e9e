#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>

// The program's icon, a tear-off calendar leaf: vermilion binding, paper page, the rising sun of
// a new era. One drawing, painted at any size for the windows and the icon theme's PNGs, and
// written as SVG for the icon theme's scalable icon.
QImage ProgramIconImage(int size);
QIcon ProgramIcon();
QByteArray ProgramIconSvg();
