#pragma once

#include <QPalette>
#include <QString>

#include <optional>

// The desktop's light or dark colour scheme, for the system colours a settings file names (the
// desktop colour, button text). The program keeps Qt from loading the desktop's theme plugin,
// which would cost the strip its lean start, so Qt's own palette is light on every desktop; the
// scheme is read instead from the files the desktops keep their choice in, which costs a file
// read when a window loads and nothing while it is up:
// - on KDE Plasma, the colours of kdeglobals, as KDE's own programs and Qt's KDE theme take them;
// - elsewhere, GTK's settings.ini (gtk-application-prefer-dark-theme, or a theme named "-dark"),
//   which KDE, LXQt, lxappearance and nwg-look write for GTK programs.
// An empty configHome or desktop reads nothing.
std::optional<QPalette> DesktopSchemePalette(const QString &currentDesktop,
                                             const QString &configHome);

// The palette system colours resolve against: the desktop's dark scheme when Qt was kept from the
// desktop's settings and the desktop says it is dark, qtPalette otherwise.
QPalette SystemColorPalette(const QPalette &qtPalette);
