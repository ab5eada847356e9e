#pragma once

#include <QByteArray>
#include <QImage>

// The program's icon, a tear-off calendar leaf: vermilion binding, paper page, the rising sun of
// a new era. One drawing, painted at any size for the icon theme's PNGs and for the windows'
// icon (both at build time, by tools/iconrender.cpp), and written as SVG for the icon theme's
// scalable icon.
QImage ProgramIconImage(int size);
QByteArray ProgramIconSvg();
