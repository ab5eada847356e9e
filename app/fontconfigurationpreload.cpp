#include "app/fontconfigurationpreload.h"

#include <fontconfig/fontconfig.h>

bool CanReadFontsWhileQtStarts(std::string_view desktopStartupId,
                               std::string_view activationToken, bool platformThemeNamed)
{
    return desktopStartupId.empty() && activationToken.empty() && !platformThemeNamed;
}

FontConfigurationPreload::FontConfigurationPreload(bool started)
{
    if (started) {
        // The configuration fontconfig keeps as its current one is the one Qt's font database
        // uses. Where it cannot be read, Qt tries again and deals with the failure as usual.
        m_reader = std::thread([] { FcInit(); });
    }
}

FontConfigurationPreload::~FontConfigurationPreload()
{
    finish();
}

void FontConfigurationPreload::finish()
{
    if (m_reader.joinable())
        m_reader.join();
}
