#include "app/alreadyrunning.h"

#include "ui/texts.h"

#include <cctype>
#include <cstdlib>

namespace {

std::string_view Environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::string_view(value) : std::string_view();
}

bool IsUtf8CodeSet(std::string_view codeSet)
{
    std::string lower;
    for (const char c : codeSet) {
        if (c != '-')
            lower += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == "utf8";
}

} // namespace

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

bool JapaneseMessages(std::string_view lcAll, std::string_view lcMessages, std::string_view lang)
{
    const std::string_view locale =
            !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    // language[_territory][.codeset][@modifier]
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    const std::size_t dot = locale.find('.');
    if (language != "ja" || dot == std::string_view::npos)
        return false;
    const std::string_view codeSet = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
    return IsUtf8CodeSet(codeSet);
}

bool JapaneseMessages()
{
    return JapaneseMessages(Environment("LC_ALL"), Environment("LC_MESSAGES"),
                            Environment("LANG"));
}
