#include "ui/olecolor.h"

#include "ui/desktopcolorscheme.h"

#include <array>
#include <optional>

namespace {

struct SystemColorRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr auto Active = QPalette::Active;
constexpr auto Inactive = QPalette::Inactive;
constexpr auto Disabled = QPalette::Disabled;

// The desktop's counterpart of each system colour index, where it has one.
constexpr std::array<std::optional<SystemColorRole>, 31> SystemColorRoles = {{
    SystemColorRole{Active, QPalette::Button},            //  0 scroll bar
    std::nullopt,                                         //  1 desktop
    SystemColorRole{Active, QPalette::Highlight},         //  2 active title bar
    SystemColorRole{Inactive, QPalette::Mid},             //  3 inactive title bar
    SystemColorRole{Active, QPalette::Window},            //  4 menu
    SystemColorRole{Active, QPalette::Base},              //  5 window
    SystemColorRole{Active, QPalette::Shadow},            //  6 window frame
    SystemColorRole{Active, QPalette::WindowText},        //  7 menu text
    SystemColorRole{Active, QPalette::Text},              //  8 window text
    SystemColorRole{Active, QPalette::HighlightedText},   //  9 title bar text
    SystemColorRole{Active, QPalette::Button},            // 10 active border
    SystemColorRole{Inactive, QPalette::Button},          // 11 inactive border
    SystemColorRole{Active, QPalette::Dark},              // 12 application workspace
    SystemColorRole{Active, QPalette::Highlight},         // 13 highlight
    SystemColorRole{Active, QPalette::HighlightedText},   // 14 highlighted text
    SystemColorRole{Active, QPalette::Button},            // 15 button face
    SystemColorRole{Active, QPalette::Dark},              // 16 button shadow
    SystemColorRole{Disabled, QPalette::Text},            // 17 grey text
    SystemColorRole{Active, QPalette::ButtonText},        // 18 button text
    SystemColorRole{Inactive, QPalette::WindowText},      // 19 inactive title bar text
    SystemColorRole{Active, QPalette::Light},             // 20 button highlight
    SystemColorRole{Active, QPalette::Shadow},            // 21 3D dark shadow
    SystemColorRole{Active, QPalette::Midlight},          // 22 3D light
    SystemColorRole{Active, QPalette::ToolTipText},       // 23 tooltip text
    SystemColorRole{Active, QPalette::ToolTipBase},       // 24 tooltip background
    std::nullopt,                                         // 25 unassigned
    SystemColorRole{Active, QPalette::Link},              // 26 hot-tracked item
    SystemColorRole{Active, QPalette::Highlight},         // 27 active title gradient
    SystemColorRole{Inactive, QPalette::Mid},             // 28 inactive title gradient
    SystemColorRole{Active, QPalette::Highlight},         // 29 menu highlight
    SystemColorRole{Active, QPalette::Window},            // 30 menu bar
}};

// Linux desktops have no desktop colour to ask for. A calm desktop blue stands in, light under a
// light theme and dark under a dark one, so that button text (the designed text colour) reads
// clearly on it either way.
QColor DesktopColor(const QPalette &palette)
{
    const bool darkText = palette.color(QPalette::ButtonText).lightness() < 128;
    return darkText ? QColor(0xa6, 0xca, 0xf0) : QColor(0x1f, 0x3f, 0x66);
}

} // namespace

QColor ColorFromOle(std::int32_t oleColor, const QPalette &palette)
{
    const auto bits = static_cast<std::uint32_t>(oleColor);
    if (!IsSystemColor(oleColor))
        return QColor(int(bits & 0xff), int((bits >> 8) & 0xff), int((bits >> 16) & 0xff));

    const QPalette system = SystemColorPalette(palette);
    const std::uint32_t index = SystemColorIndex(oleColor) & 0xff;
    if (index < SystemColorRoles.size() && SystemColorRoles[index])
        return system.color(SystemColorRoles[index]->group, SystemColorRoles[index]->role);
    return DesktopColor(system);
}

std::int32_t OleFromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return RgbColor(std::uint8_t(rgb.red()), std::uint8_t(rgb.green()), std::uint8_t(rgb.blue()));
}
