#pragma once

#include <QIcon>

// The program's icon for its windows, in the sizes window managers ask for: the drawing of
// ui/programicondrawing.cpp as the build painted it.
QIcon ProgramIcon();
