#include "ui/datelabeltext.h"

#include "datetext/eradatetext.h"
#include "ui/texts.h"

QString DateLabelText()
{
    const std::optional<std::string> date = TryMakeEraDateText();
    return date ? QString::fromStdString(*date) : Texts::Strip::NoDate.toString();
}
