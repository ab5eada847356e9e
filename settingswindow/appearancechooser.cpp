#include "settingswindow/appearancechooser.h"

AppearanceChooser::~AppearanceChooser() = default;
