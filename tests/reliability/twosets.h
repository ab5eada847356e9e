#pragma once

// Two complete sets of the six settings that differ in every value, so that a file holding
// some keys of one and some of the other shows at once.

#include <string>
#include <utility>
#include <vector>

using SettingValues = std::vector<std::pair<std::string, std::string>>;

inline const SettingValues &FirstSet()
{
    static const SettingValues values = {
            {"NAME", "ＭＳ Ｐゴシック"}, {"Size", "9"},           {"Bold", "True"},
            {"Italic", "False"},         {"BKCOLOR", "-2147483647"}, {"FTCOLOR", "-2147483630"},
    };
    return values;
}

inline const SettingValues &SecondSet()
{
    static const SettingValues values = {
            {"NAME", "ＭＳ 明朝"}, {"Size", "10.5"},        {"Bold", "False"},
            {"Italic", "True"},     {"BKCOLOR", "12632319"}, {"FTCOLOR", "255"},
    };
    return values;
}
