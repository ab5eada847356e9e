#include "app/localetext.h"

#include <clocale>
#include <cstring>
#include <memory>

#include <langinfo.h>

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

namespace {

struct ConverterClose
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};

} // namespace

std::string InCharset(const std::string &utf8, const char *codeset)
{
    if (codeset == nullptr || *codeset == '\0')
        return utf8;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, ConverterClose> converter(ucnv_open(codeset, &status));
    if (U_FAILURE(status))
        return utf8;
    const char *name = ucnv_getName(converter.get(), &status);
    if (U_FAILURE(status) || std::strcmp(name, "UTF-8") == 0 || std::strcmp(name, "US-ASCII") == 0)
        return utf8;
    // One byte for '?' in every set this program meets, where the sets' own substitutes differ
    // (Shift_JIS has a two-byte one, ASCII a control character).
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    if (U_FAILURE(status))
        return utf8;

    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    const int32_t needed = text.extract(nullptr, 0, converter.get(), status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return utf8;
    std::string converted(static_cast<std::size_t>(needed), '\0');
    status = U_ZERO_ERROR;
    text.extract(converted.data(), needed, converter.get(), status);
    // U_STRING_NOT_TERMINATED_WARNING: the text filled the string exactly, as it should.
    if (U_FAILURE(status))
        return utf8;
    return converted;
}

std::string LocaleCharset()
{
    // A locale that is not installed leaves the C locale, whose ASCII keeps the text as it is.
    std::setlocale(LC_CTYPE, "");
    return nl_langinfo(CODESET);
}
