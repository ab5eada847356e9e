#include "app/alreadyrunning.h"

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
    if (japanese) {
        std::string text = "vorure: この画面ではすでに動いています。";
        if (shown == ShownWindow::Strip)
            text += "日付の表示を前面に出しました。";
        else if (shown == ShownWindow::SettingsWindow)
            text += "設定画面を前面に出しました。";
        return text;
    }
    std::string text = "vorure: already running on this display";
    if (shown == ShownWindow::Strip)
        text += "; its date strip was brought to the front";
    else if (shown == ShownWindow::SettingsWindow)
        text += "; its settings window was brought to the front";
    return text + '.';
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
