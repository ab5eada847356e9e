#include "app/alreadyrunning.h"

#include "ui/texts.h"

std::string AlreadyRunningText(std::optional<ShownWindow> shown, bool japanese)
{
    const Texts::Terminal::Language &texts =
            japanese ? Texts::Terminal::Japanese : Texts::Terminal::English;
    if (shown == ShownWindow::Strip)
        return texts.alreadyRunningStripShown;
    if (shown == ShownWindow::SettingsWindow)
        return texts.alreadyRunningSettingsShown;
    return texts.alreadyRunning;
}
