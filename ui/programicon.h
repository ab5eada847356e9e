#pragma once

#include <QIcon>
#include <QImage>

// The program's icon, a tear-off calendar leaf, drawn at any size (the same drawing as
// ui/icons/vorure.svg, which the desktop's icon theme gets).
QImage ProgramIconImage(int size);
QIcon ProgramIcon();
