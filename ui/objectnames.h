#pragma once

#include <QLatin1String>

// The object names of the windows and the controls tests and scripts look for. The windows and
// their controls keep the names of the window design they follow (Form1, Label1, Command1, ...),
// whatever their classes are called; the end-to-end scripts find the windows by their titles.
namespace ObjectName {
// The date strip, its date text, its minute timer and the timer that fires just past midnight.
inline constexpr QLatin1String Form1("Form1");
inline constexpr QLatin1String Label1("Label1");
inline constexpr QLatin1String Timer1("Timer1");
inline constexpr QLatin1String MidnightTimer("MidnightTimer");
// The settings window, its preview and its buttons: フォントの変更, 文字色, 背景色, O K and
// アプリケーションの終了.
inline constexpr QLatin1String Form2("Form2");
inline constexpr QLatin1String Label3("Label3");
inline constexpr QLatin1String Command2("Command2");
inline constexpr QLatin1String Command4("Command4");
inline constexpr QLatin1String Command3("Command3");
inline constexpr QLatin1String Command1("Command1");
inline constexpr QLatin1String Command5("Command5");
// The font and colour choosers and the message that a save failed.
inline constexpr QLatin1String FontDialog("FontDialog");
inline constexpr QLatin1String ColorDialog("ColorDialog");
inline constexpr QLatin1String SaveFailureMessage("SaveFailureMessage");
// The font chooser's parts: the face, style and size fields with the list under each, the box
// that lists every face, the message on what is typed, the sample in its box, OK and キャンセル.
inline constexpr QLatin1String FaceEdit("FaceEdit");
inline constexpr QLatin1String FaceList("FaceList");
inline constexpr QLatin1String StyleEdit("StyleEdit");
inline constexpr QLatin1String StyleList("StyleList");
inline constexpr QLatin1String SizeEdit("SizeEdit");
inline constexpr QLatin1String SizeList("SizeList");
inline constexpr QLatin1String AllFaces("AllFaces");
inline constexpr QLatin1String ChoiceMessage("ChoiceMessage");
inline constexpr QLatin1String Sample("Sample");
inline constexpr QLatin1String SampleBox("SampleBox");
inline constexpr QLatin1String OkButton("OkButton");
inline constexpr QLatin1String CancelButton("CancelButton");
} // namespace ObjectName
