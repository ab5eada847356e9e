#include "app/alreadyrunning.h"
#include "app/commandline.h"
#include "app/displaycheck.h"
#include "app/fontconfigurationpreload.h"
#include "app/localetext.h"
#include "app/singleinstance.h"
#include "app/windowflow.h"
#include "datetext/eradatetext.h"
#include "datetext/icupages.h"
#include "platform/x11/x11display.h"
#include "settings/programfolder.h"
#include "settings/userfolders.h"
#include "settingswindow/dialogchooser.h"
#include "ui/cornersurface.h"
#include "ui/fontmapping.h"

#include <QApplication>
#include <QPixmapCache>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Through stdio rather than iostreams: <iostream> sets up the standard streams and their locale
// in every process that includes it, which costs the strip memory for text it never prints.
// True when the whole text reached the stream's file (a full disk or a closed pipe says no).
bool WriteText(std::FILE *stream, const std::string &text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size()
        && std::fflush(stream) == 0;
}

// What scripts and people read, in the character set of their locale.
bool WriteForReader(std::FILE *stream, const std::string &utf8Text)
{
    return WriteText(stream, InCharset(utf8Text, LocaleCharset().c_str()));
}

// Whether what the program says on the terminal is in Japanese.
bool TerminalInJapanese()
{
    return MessagesInJapanese(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                              std::getenv("LANG"));
}

// Null where this build cannot keep its windows in their corner on Wayland.
auto LayerShellCheck()
{
    return NativeCornersBuilt() ? &NativeCornersAvailable : nullptr;
}

// The strip must sit in its corner. A Wayland client can only be put there as a layer surface,
// where the compositor offers that; elsewhere, where XWayland is there, the program runs as an
// X11 client. Returns the platform chosen, or nothing where the session's choice stands.
std::string ChooseSessionPlatform(const std::vector<std::string> &toolkitArguments)
{
    std::string platform = SessionPlatform(
        qgetenv("QT_QPA_PLATFORM").toStdString(),
        ToolkitOptionValue(toolkitArguments, "-platform").has_value(),
        qgetenv("WAYLAND_DISPLAY").toStdString(), qgetenv("DISPLAY").toStdString(),
        &WaylandPlatformPluginInstalled, LayerShellCheck());
    if (!platform.empty())
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platform));
    return platform;
}

// The strip is up all day, so what it needs once or not at all stays out of its process, settled
// before Qt starts:
// - the desktop's platform theme: a GNOME desktop's (Qt's GTK 3 theme) loads all of GTK, for a
//   label in colours of its own; Qt's own look serves the settings window and its dialogs
//   as on any other desktop. A theme the user names (QT_QPA_PLATFORMTHEME, -platformtheme) is
//   still loaded, as Qt loads it.
// - ICU: the date text needs it only to read the era tables, so they are read now and the pages
//   of ICU the reading touched go back before Qt's own pages come in, which keeps them out of
//   the peak as well.
void KeepTheStripLean(bool platformThemeNamed)
{
    if (!platformThemeNamed)
        QGuiApplication::setDesktopSettingsAware(false);
    try {
        // Any date builds the process's formatter; today's may be one the calendar cannot name.
        (void)MakeEraDateText(std::chrono::year(2019) / std::chrono::May / 1);
    } catch (...) {
        // Thrown again where the strip first writes the date, and dealt with there.
    }
    ReleaseIcuPages();
}

bool PlatformThemeNamed(const std::vector<std::string> &toolkitArguments)
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME")
        || ToolkitOptionValue(toolkitArguments, "-platformtheme");
}

// toolkitArguments are Qt's options among argv, which Qt reads from argv itself.
int ShowDesktopWindows(int argc, char *argv[], const std::vector<std::string> &toolkitArguments)
{
    // The display named on the command line is the one for everything that asks DISPLAY too:
    // the one-strip-per-display lock, and GTK under Qt's GTK theme, which opens its own.
    if (const auto display = ToolkitOptionValue(toolkitArguments, "-display"))
        qputenv("DISPLAY", QByteArray::fromStdString(*display));
    const std::string chosenPlatform = ChooseSessionPlatform(toolkitArguments);
    if (const auto problem = DisplayProblem(
            qgetenv("QT_QPA_PLATFORM").toStdString(),
            ToolkitOptionValue(toolkitArguments, "-platform").has_value(),
            qgetenv("WAYLAND_DISPLAY").toStdString(), qgetenv("DISPLAY").toStdString(),
            &CanOpenX11Display)) {
        WriteText(stderr, *problem + '\n');
        return 1;
    }
    // Wayland is chosen only where its plugin is installed and the compositor has just answered.
    if (const auto problem = chosenPlatform == "wayland" ? std::nullopt : WaylandProblem(
            qgetenv("QT_QPA_PLATFORM").toStdString(),
            ToolkitOptionValue(toolkitArguments, "-platform").has_value(),
            qgetenv("WAYLAND_DISPLAY").toStdString(), qgetenv("DISPLAY").toStdString(),
            &WaylandPlatformPluginInstalled, &CanConnectWaylandDisplay, LayerShellCheck())) {
        WriteText(stderr, *problem + '\n');
        return 1;
    }
    // Only folders of the user's own, for the program and for the libraries it loads alike.
    PointEnvironmentAt(CurrentUserFolders());
    const SingleInstance instance(SingleInstance::defaultLockFile());
    if (!instance.isFirst()) {
        // The strip is already up, and a second one would sit on the same spot: the running one
        // comes to the front instead, as a start from the menu would have the user expect.
        const auto shown = instance.askToShow(std::chrono::seconds(5));
        WriteForReader(stderr, AlreadyRunningText(shown, TerminalInJapanese()) + '\n');
        return 0;
    }

    const bool platformThemeNamed = PlatformThemeNamed(toolkitArguments);
    // Started only now: the environment it reads is final.
    FontConfigurationPreload fonts(CanReadFontsWhileQtStarts(
        qgetenv("DESKTOP_STARTUP_ID").toStdString(), qgetenv("XDG_ACTIVATION_TOKEN").toStdString(),
        platformThemeNamed));
    KeepTheStripLean(platformThemeNamed);
    QApplication application(argc, argv);
    fonts.finish();
    QApplication::setApplicationName(QStringLiteral("vorure"));
    QApplication::setDesktopFileName(QStringLiteral("vorure"));
    // The program ends when neither of its windows is loaded, not when Qt thinks the last
    // window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt's style keeps what it draws for the menu and the settings window in its pixmap cache,
    // whose timer then wakes the idle strip 30 s later to sweep it. Those windows are painted
    // seldom and cheaply, so nothing is cached and the strip wakes only for the date.
    QPixmapCache::setCacheLimit(0);
    InstallJapaneseFontSubstitutes();

    WindowFlow flow(SettingsFilePath(), std::make_unique<DialogChooser>());
    QObject::connect(&flow, &WindowFlow::finished, &application, &QCoreApplication::quit);
    flow.showStrip();
    flow.answerShowRequests(instance.listeningSocket());
    return QApplication::exec();
}


} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const CommandLine commandLine = ParseCommandLine(arguments);
    switch (commandLine.action) {
    case CommandLine::Action::Print:
        try {
            const std::string line = commandLine.date ? MakeEraDateText(*commandLine.date)
                                                      : MakeEraDateText();
            return WriteForReader(stdout, line + '\n') ? 0 : 1;
        } catch (const DateOutOfRange &error) {
            WriteText(stderr, std::string("vorure: ") + error.what() + '\n');
            // A date asked for is the caller's mistake; today's is the clock's.
            return commandLine.date ? 2 : 1;
        }
    case CommandLine::Action::Holidays:
        return WriteForReader(stdout, HolidayListText(commandLine.year)) ? 0 : 1;
    case CommandLine::Action::Help:
        return WriteForReader(stdout, UsageText("vorure", TerminalInJapanese())) ? 0 : 1;
    case CommandLine::Action::Version:
        return WriteText(stdout, VersionText() + '\n') ? 0 : 1;
    case CommandLine::Action::Error:
        WriteText(stderr, ErrorText(commandLine) + '\n');
        WriteForReader(stderr, UsageText("vorure", TerminalInJapanese()));
        return 2;
    case CommandLine::Action::BadValue:
        WriteText(stderr, ErrorText(commandLine) + '\n');
        return 2;
    case CommandLine::Action::ShowStrip:
        break;
    }
    return ShowDesktopWindows(argc, argv, commandLine.toolkitArguments);
}
