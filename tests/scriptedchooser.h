#pragma once

#include "settingswindow/appearancechooser.h"

#include <QColor>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Plays the user's part in the font and colour dialogs.
class ScriptedChooser final : public AppearanceChooser
{
public:
    std::optional<FontSettings> chooseFont(const FontSettings &start, QWidget *) override
    {
        fontStarts.push_back(start);
        if (whileOpen)
            whileOpen();
        return next(fontAnswers);
    }
    std::optional<QColor> chooseColor(const QColor &start, QWidget *) override
    {
        colorStarts.push_back(start);
        if (whileOpen)
            whileOpen();
        return next(colorAnswers);
    }

    std::deque<std::optional<FontSettings>> fontAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    std::vector<FontSettings> fontStarts;
    std::vector<QColor> colorStarts;
    // What happens elsewhere while a dialog is open: another program saves, say.
    std::function<void()> whileOpen;

private:
    template<typename T>
    static std::optional<T> next(std::deque<std::optional<T>> &answers)
    {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
