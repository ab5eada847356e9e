#include "ui/desktopcolorscheme.h"

#include "platform/x11/xsettings.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>

namespace {

// Desktop settings files are a few kilobytes; a larger one is no settings file.
constexpr qint64 MaximumFileSize = 1024 * 1024;

using IniGroups = QHash<QByteArray, QHash<QByteArray, QByteArray>>;

// The "[group]" and "key=value" lines of a desktop settings file. KDE's "key[$e]" flags and
// comments are left out.
IniGroups ReadIni(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaximumFileSize)
        return {};
    IniGroups groups;
    QByteArray group;
    for (const QByteArray &rawLine : file.readAll().split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (line.startsWith('#') || line.startsWith(';') || equals <= 0)
            continue;
        QByteArray key = line.left(equals).trimmed();
        if (const qsizetype flags = key.indexOf("[$"); flags > 0)
            key.truncate(flags);
        groups[group].insert(key, line.mid(equals + 1).trimmed());
    }
    return groups;
}

// "r,g,b" as KDE writes a colour.
std::optional<QColor> KdeColor(const IniGroups &groups, const char *group, const char *key)
{
    const QByteArrayList parts = groups.value(group).value(key).split(',');
    if (parts.size() != 3)
        return std::nullopt;
    int rgb[3] = {};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || rgb[i] < 0 || rgb[i] > 255)
            return std::nullopt;
    }
    return QColor(rgb[0], rgb[1], rgb[2]);
}

// The palette of a KDE colour scheme, role by role as Qt's KDE theme builds it; none when
// kdeglobals names no window colours (KDE's default, light Breeze).
std::optional<QPalette> KdePalette(const QString &configHome)
{
    if (configHome.isEmpty())
        return std::nullopt;
    const IniGroups groups = ReadIni(QDir(configHome).filePath(QStringLiteral("kdeglobals")));
    const auto window = KdeColor(groups, "Colors:Window", "BackgroundNormal");
    const auto windowText = KdeColor(groups, "Colors:Window", "ForegroundNormal");
    if (!window || !windowText)
        return std::nullopt;
    const QColor button = KdeColor(groups, "Colors:Button", "BackgroundNormal").value_or(*window);
    QPalette palette(button, *window);
    const auto set = [&](QPalette::ColorRole role, const char *group, const char *key) {
        if (const auto color = KdeColor(groups, group, key))
            palette.setColor(role, *color);
    };
    palette.setColor(QPalette::WindowText, *windowText);
    set(QPalette::ButtonText, "Colors:Button", "ForegroundNormal");
    set(QPalette::Base, "Colors:View", "BackgroundNormal");
    set(QPalette::Text, "Colors:View", "ForegroundNormal");
    set(QPalette::Highlight, "Colors:Selection", "BackgroundNormal");
    set(QPalette::HighlightedText, "Colors:Selection", "ForegroundNormal");
    set(QPalette::ToolTipBase, "Colors:Tooltip", "BackgroundNormal");
    set(QPalette::ToolTipText, "Colors:Tooltip", "ForegroundNormal");
    set(QPalette::Link, "Colors:View", "ForegroundLink");
    return palette;
}

bool IsDarkThemeName(const QByteArray &themeName)
{
    return themeName.toLower().endsWith("-dark");
}

bool GtkPrefersDark(const QString &configHome)
{
    if (configHome.isEmpty())
        return false;
    for (const char *folder : {"gtk-4.0", "gtk-3.0"}) {
        const IniGroups groups = ReadIni(
            QDir(configHome).filePath(QString::fromLatin1(folder) + QStringLiteral("/settings.ini")));
        const auto settings = groups.value("Settings");
        const QByteArray preferDark = settings.value("gtk-application-prefer-dark-theme").toLower();
        if (preferDark == "1" || preferDark == "true")
            return true;
        if (IsDarkThemeName(settings.value("gtk-theme-name")))
            return true;
    }
    return false;
}

// A dark palette in the grey of GTK's dark Adwaita, with light text.
QPalette GtkDarkPalette()
{
    const QColor grey(53, 53, 53);
    QPalette palette(grey, grey);
    palette.setColor(QPalette::Base, QColor(45, 45, 45));
    palette.setColor(QPalette::Highlight, QColor(53, 132, 228));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(30, 30, 30));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Link, QColor(120, 174, 237));
    return palette;
}

bool IsKde(const QString &currentDesktop)
{
    return currentDesktop.split(QLatin1Char(':')).contains(QLatin1String("KDE"), Qt::CaseInsensitive);
}

bool IsDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

std::optional<QPalette> DesktopSchemePalette(const QString &currentDesktop,
                                             const QString &configHome,
                                             const std::optional<QByteArray> &xsettingsThemeName)
{
    if (IsKde(currentDesktop)) {
        // The colours of the scheme, light or dark, as KDE's own programs show them.
        if (auto palette = KdePalette(configHome); palette && IsDark(*palette))
            return palette;
        return std::nullopt;
    }
    // As GTK does: the settings daemon's theme, when one runs, over settings.ini.
    const bool dark = xsettingsThemeName ? IsDarkThemeName(*xsettingsThemeName)
                                         : GtkPrefersDark(configHome);
    return dark ? std::optional(GtkDarkPalette()) : std::nullopt;
}

QPalette SystemColorPalette(const QPalette &qtPalette)
{
    // A theme plugin that Qt loaded (one the user named) gives the desktop's colours itself.
    if (QGuiApplication::desktopSettingsAware())
        return qtPalette;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(configHome)) {
        const QString home = qEnvironmentVariable("HOME");
        configHome = QDir::isAbsolutePath(home) ? home + QStringLiteral("/.config") : QString();
    }
    const QString desktop = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    return DesktopSchemePalette(desktop, configHome,
                                IsKde(desktop) ? std::nullopt : XSettingsThemeName())
        .value_or(qtPalette);
}
