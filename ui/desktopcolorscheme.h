#pragma once

#include <QByteArray>
#include <QPalette>
#include <QString>

#include <optional>

// The desktop's light or dark colour scheme, for the system colours a settings file names (the
// desktop colour, button text). The program keeps Qt from loading the desktop's theme plugin,
// which would cost the strip its lean start, so Qt's own palette is light on every desktop; the
// scheme is read instead from the files the desktops keep their choice in, which costs a file
// read when a window loads and nothing while it is up:
// - on KDE Plasma, the colours of kdeglobals, as KDE's own programs and Qt's KDE theme take them;
// - elsewhere, as GTK programs do: the GTK theme the desktop's settings daemon publishes over
//   XSETTINGS (GNOME's dark style makes it "Adwaita-dark"; Xfce, MATE and Cinnamon publish theirs
//   too), or without a daemon GTK's settings.ini (gtk-application-prefer-dark-theme, or a theme
//   named "-dark"), which LXQt, lxappearance and nwg-look write.
// The desktop's settings portal would say the same for GNOME and KDE, but asking it means a
// D-Bus connection and its thread in the strip all day, and a wait for the portal (started on
// demand, it can take a second) before the strip first shows.
// An empty configHome reads no file; xsettingsThemeName is none where no settings daemon runs.
std::optional<QPalette> DesktopSchemePalette(const QString &currentDesktop,
                                             const QString &configHome,
                                             const std::optional<QByteArray> &xsettingsThemeName);

// The palette system colours resolve against: the desktop's dark scheme when Qt was kept from the
// desktop's settings and the desktop says it is dark, qtPalette otherwise.
QPalette SystemColorPalette(const QPalette &qtPalette);
