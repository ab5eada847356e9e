#pragma once

#include <QStringView>

// Every text the program says to its user, in its windows and on the terminal, by where it
// appears: the one place to read them all or to put them into another language. "%1" and "%2"
// are filled in with QString::arg().
//
// The date texts are not here: era names, weekdays and holiday names are data, written as the
// calendar and the law write them (datetext/). Nor are Qt's own dialogs, which speak Japanese
// through Qt's translations (ui/translations.h).
namespace Texts {

// The date strip. It has no title bar; where a window manager still lists it, the title names
// what it shows, and scripts find the strip by it.
namespace Strip {
inline constexpr QStringView Title = u"和暦の日付";
// Shown in place of the date (on the strip, the preview and the font sample) when the calendar
// cannot name today.
inline constexpr QStringView NoDate = u"日付を表示できません";
} // namespace Strip

// The strip's right-click menu. The window titles are for tools watching the display.
namespace DateMenu {
inline constexpr QStringView Title = u"日付メニュー";
inline constexpr QStringView CopyItem = u"日付をコピー(&C)";
inline constexpr QStringView CopyTitle = u"日付をコピー";
inline constexpr QStringView CalendarItem = u"カレンダー(&K)…";
inline constexpr QStringView SettingsItem = u"設定(&S)…";
inline constexpr QStringView AutostartItem = u"ログイン時に起動(&L)";
// The same item, greyed out, where the autostart entry is one the user wrote.
inline constexpr QStringView AutostartUsersItem = u"ログイン時に起動（利用者の設定）(&L)";
inline constexpr QStringView AutostartUsersTip =
        u"自動起動の設定ファイル vorure.desktop は利用者が書いたものなので変更しません";
inline constexpr QStringView ExitItem = u"終了(&X)";
} // namespace DateMenu

// Starting at login: the message when the entry cannot be changed, and the entry's own texts.
namespace Autostart {
inline constexpr QStringView FailureTitle = u"ログイン時に起動";
// %1: the entry's file; the system's reason follows on a line of its own.
inline constexpr QStringView NotWritten = u"%1 を書けませんでした。";
inline constexpr QStringView NotRemoved = u"%1 を削除できませんでした。";
// Name and Comment of the entry, which a session manager lists among the programs it starts at
// login (UTF-8, for the file); the name is the menu entry's. The program knows its own entry by
// the whole text, so the names entries were written with before stay known here: without them
// those entries would look like the user's, which the program leaves alone.
inline constexpr const char *EntryName = "Japanese Era Date";
inline constexpr const char *EntryNameJapanese = "和暦の日付";
inline constexpr const char *EarlierEntryName = "Japanese Era Date Strip";
inline constexpr const char *EarlierEntryNameJapanese = "和暦日付ストリップ";
inline constexpr const char *EntryComment =
        "Shows today's date in the Japanese era calendar at the bottom right of the screen";
inline constexpr const char *EntryCommentJapanese = "今日の日付を和暦で画面の右下に表示します";
} // namespace Autostart

// The month calendar the date menu opens.
namespace Calendar {
inline constexpr QStringView Title = u"カレンダー";
inline constexpr QStringView PreviousButton = u"◀";
inline constexpr QStringView PreviousTip = u"前の月 (PageUp)";
inline constexpr QStringView TodayButton = u"今日";
inline constexpr QStringView TodayTip = u"今月に戻る (Home)";
inline constexpr QStringView NextButton = u"▶";
inline constexpr QStringView NextTip = u"次の月 (PageDown)";
// %1: the year in the western calendar, beside the era year and month.
inline constexpr QStringView WesternYear = u"%1年";
// In place of the month's list of holidays.
inline constexpr QStringView NoHolidays = u"祝日なし";
} // namespace Calendar

// The settings window. The captions are the window design's, spaces included.
namespace Settings {
inline constexpr QStringView Title = u"設定画面";
inline constexpr QStringView FontButton = u"フォントの変更";
inline constexpr QStringView ForeColorButton = u"文字色";
inline constexpr QStringView BackColorButton = u"背景色";
inline constexpr QStringView OkButton = u"O K";
inline constexpr QStringView ExitButton = u"アプリケーションの終了";
} // namespace Settings

// The font chooser the settings window opens.
namespace FontDialog {
inline constexpr QStringView Title = u"フォント";
inline constexpr QStringView FaceCaption = u"フォント名(&F):";
inline constexpr QStringView StyleCaption = u"スタイル(&Y):";
inline constexpr QStringView SizeCaption = u"サイズ(&S):";
inline constexpr QStringView AllFacesBox = u"すべてのフォントを表示(&A)";
inline constexpr QStringView SampleBox = u"サンプル";
inline constexpr QStringView OkButton = u"OK";
inline constexpr QStringView CancelButton = u"キャンセル";
// The four entries of the style list, as Windows names them.
inline constexpr QStringView Regular = u"標準";
inline constexpr QStringView Italic = u"斜体";
inline constexpr QStringView Bold = u"太字";
inline constexpr QStringView BoldItalic = u"太字 斜体";
// A stored face this system lacks, listed with the one that draws it: %1 the stored face, %2 the
// face drawn with.
inline constexpr QStringView StoredFaceDrawnWith = u"%1（%2で表示）";
// Below the fields, for what cannot be chosen.
inline constexpr QStringView UnlistedFace = u"一覧にないフォント名です。";
inline constexpr QStringView SizeNotANumber = u"サイズは数字で入力してください。";
inline constexpr QStringView SizeTooManyDecimals = u"サイズの小数点以下は 4 桁までです。";
inline constexpr QStringView SizeOutOfRange = u"サイズは 1 から 1638 までです。";
} // namespace FontDialog

// The message that the settings could not be saved, with the reason.
namespace SaveFailure {
inline constexpr QStringView Title = u"設定の保存";
// %1: the settings file, %2: the reason.
inline constexpr QStringView Message = u"設定を保存できませんでした。\n%1\n%2";
// Where there is no place for the settings, there is no file to name. %1: the reason.
inline constexpr QStringView MessageWithoutFile = u"設定を保存できませんでした。\n%1";

// The reasons the program's own checks give.
inline constexpr QStringView NoPlaceForSettings =
        u"設定を置く場所がありません（ホームフォルダーが分からず、"
        u"プログラムのフォルダーは自分のものではありません）。";
inline constexpr QStringView NotARegularFile =
        u"通常のファイルではありません（FIFO、ソケット、デバイスなど）。";
inline constexpr QStringView UnstorableText = u"保存できない文字が含まれています。";
inline constexpr QStringView GroupWouldBeLost =
        u"ファイルのグループを引き継げません。置き換えるとグループの"
        u"メンバーが今の権限を失います。";
inline constexpr QStringView UntrustedLink =
        u"保存先へのシンボリックリンクは、ほかのユーザーが作ったか"
        u"向きを変えられるものなので、たどりません。";
inline constexpr QStringView OthersFolder =
        u"保存先のフォルダーはほかのユーザーのものか、ほかのユーザーも"
        u"書き込めるので、root では保存しません。";
inline constexpr QStringView SeveralNamesInOpenFolder =
        u"このファイルには別の名前（ハードリンク）があり、ほかのユーザーも"
        u"書き込めるフォルダーにあるので、保存しません。";
inline constexpr QStringView AccessListWouldBeLost =
        u"ファイルのアクセス制御リスト（ACL）を引き継げません。置き換えると"
        u"ほかのユーザーの権限が変わります。";

// The system's errors, in the user's words.
inline constexpr QStringView NoPermission = u"書き込みの権限がありません。";
inline constexpr QStringView ReadOnlyFileSystem = u"読み取り専用のファイルシステムです。";
inline constexpr QStringView DiskFull = u"ディスクの空き容量が足りません。";
inline constexpr QStringView QuotaReached = u"ディスクの使用量の上限（クォータ）に達しています。";
inline constexpr QStringView FileTooLarge = u"ファイルが大きすぎます。";
inline constexpr QStringView FolderOfThatName = u"同じ名前のフォルダーがあります。";
inline constexpr QStringView NoFolder = u"保存先のフォルダーがありません。";
inline constexpr QStringView FileOnTheWay =
        u"保存先のフォルダーの途中にフォルダーでないファイルがあります。";
inline constexpr QStringView LinkLoop = u"シンボリックリンクが循環しています。";
inline constexpr QStringView NameTooLong = u"ファイルの名前が長すぎます。";
inline constexpr QStringView FileBusy = u"ファイルが使用中です。";
inline constexpr QStringView DiskError = u"ディスクの読み書きに失敗しました。";
inline constexpr QStringView TooManyOpenFiles = u"開いているファイルが多すぎます。";
inline constexpr QStringView OutOfMemory = u"メモリーが足りません。";
inline constexpr QStringView NameTaken =
        u"同じ名前のものがすでにあります（行き先のないリンクなど）。";
inline constexpr QStringView NotSupported = u"ファイルシステムがこの操作に対応していません。";
inline constexpr QStringView AcrossFileSystems =
        u"別のファイルシステムをまたいでは置き換えられません。";
// An error no table knows. %1: the system's own message, %2: the error number.
inline constexpr QStringView Unexpected = u"予期しないエラーです。詳細: %1（エラー番号 %2）";
} // namespace SaveFailure

// What the program writes on the terminal, in UTF-8: plain C++ writes it, in the character set
// of the user's locale. English, or Japanese where the locale asks for it.
namespace Terminal {
// The options of --help's usage line, the same in every language.
inline constexpr const char *Synopsis =
        "[--print [--date DATE] | --holidays YEAR | --help | --version]";

struct Language
{
    const char *usage; // followed by the program's name and the synopsis
    const char *help;  // the lines of --help after the usage line
    // A second start, on standard error: the running strip did not answer, or it brought its
    // strip or its settings window to the front.
    const char *alreadyRunning;
    const char *alreadyRunningStripShown;
    const char *alreadyRunningSettingsShown;
};

inline constexpr Language English {
    .usage = "Usage: ",
    .help = "Show today's date in the Japanese era calendar.\n"
            "\n"
            "With no option, the date strip is shown on the desktop.\n"
            "      --print     print today's date line and exit\n"
            "      --date DATE\n"
            "                  with --print: print the line of DATE, written as 1989-01-08,\n"
            "                  instead of today's\n"
            "      --holidays YEAR\n"
            "                  print Japan's public holidays of YEAR, one a line,\n"
            "                  as '2027-01-01 元日'\n"
            "  -h, --help      show this help and exit\n"
            "  -V, --version   show the version and exit\n"
            "\n"
            "The strip also takes Qt's -platform NAME, -platformtheme NAME and -display NAME.\n"
            "A malformed date or year, or one before 646 or after 9999 that no era names,\n"
            "ends the program with status 2.\n",
    .alreadyRunning = "vorure: already running on this display.",
    .alreadyRunningStripShown =
            "vorure: already running on this display; its date strip was brought to the front.",
    .alreadyRunningSettingsShown = "vorure: already running on this display; its settings "
                                   "window was brought to the front.",
};

inline constexpr Language Japanese {
    .usage = "使い方: ",
    .help = "今日の日付を和暦で表示します。\n"
            "\n"
            "オプションがなければ、デスクトップに日付の帯を表示します。\n"
            "      --print     今日の日付の行を書き出して終了します\n"
            "      --date DATE\n"
            "                  --print と共に: 今日ではなく DATE の日の行を書き出します\n"
            "                  （DATE は 1989-01-08 のように年-月-日で書きます）\n"
            "      --holidays YEAR\n"
            "                  YEAR 年の祝日と休日を一日一行で書き出します\n"
            "                  （「2027-01-01 元日」の形）\n"
            "  -h, --help      この説明を表示して終了します\n"
            "  -V, --version   バージョンを表示して終了します\n"
            "\n"
            "日付の帯の表示には Qt のオプション -platform NAME、-platformtheme NAME、\n"
            "-display NAME も使えます。\n"
            "年月日が不正な場合や元号で表せない場合（646年より前、9999年より後）は、\n"
            "終了コード 2 で終了します。\n",
    .alreadyRunning = "vorure: この画面ではすでに動いています。",
    .alreadyRunningStripShown =
            "vorure: この画面ではすでに動いています。日付の表示を前面に出しました。",
    .alreadyRunningSettingsShown =
            "vorure: この画面ではすでに動いています。設定画面を前面に出しました。",
};
} // namespace Terminal

} // namespace Texts
