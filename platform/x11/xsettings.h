#pragma once

#include <QByteArray>

#include <optional>

// XSETTINGS, the way X11 desktops (GNOME's settings daemon, Xfce's, MATE's, Cinnamon's) tell
// programs their settings: the owner of the selection _XSETTINGS_S0 keeps them in a property.

// The value of the string setting `name` in the property's bytes, or none when the data holds
// no such string or is malformed.
std::optional<QByteArray> XSettingsString(const QByteArray &data, const QByteArray &name);

// The GTK theme the desktop names (Net/ThemeName: "Adwaita-dark" under GNOME's dark style), read
// from the X server the application runs on; none off X11 or without a settings daemon.
std::optional<QByteArray> XSettingsThemeName();
