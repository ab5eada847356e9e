#include "platform/x11/xsettings.h"

#include "platform/x11/x11connection.h"

#include <QtEndian>

#include <cstdlib>
#include <memory>

namespace {

// Reads the XSETTINGS data, whose numbers are in the byte order its first byte names.
class XSettingsReader
{
public:
    explicit XSettingsReader(const QByteArray &data)
        : m_data(data)
    {
    }

    bool atEnd() const { return m_offset >= m_data.size(); }
    bool failed() const { return m_failed; }
    void setBigEndian(bool bigEndian) { m_bigEndian = bigEndian; }

    std::uint8_t card8() { return std::uint8_t(take(1).value_or(QByteArray(1, '\0')).at(0)); }
    std::uint16_t card16() { return number<std::uint16_t>(); }
    std::uint32_t card32() { return number<std::uint32_t>(); }
    void skip(qsizetype count) { take(count); }

    // Bytes padded to a multiple of four.
    QByteArray padded(qsizetype length)
    {
        const QByteArray bytes = take(length).value_or(QByteArray());
        skip((4 - length % 4) % 4);
        return bytes;
    }

private:
    template<typename T>
    T number()
    {
        const auto bytes = take(sizeof(T));
        if (!bytes)
            return 0;
        return m_bigEndian ? qFromBigEndian<T>(bytes->constData())
                           : qFromLittleEndian<T>(bytes->constData());
    }

    std::optional<QByteArray> take(qsizetype count)
    {
        if (m_failed || count < 0 || count > m_data.size() - m_offset) {
            m_failed = true;
            return std::nullopt;
        }
        const QByteArray bytes = m_data.mid(m_offset, count);
        m_offset += count;
        return bytes;
    }

    const QByteArray &m_data;
    qsizetype m_offset = 0;
    bool m_bigEndian = false;
    bool m_failed = false;
};

enum SettingType : std::uint8_t { IntegerSetting = 0, StringSetting = 1, ColorSetting = 2 };

} // namespace

std::optional<QByteArray> XSettingsString(const QByteArray &data, const QByteArray &name)
{
    XSettingsReader reader(data);
    reader.setBigEndian(reader.card8() == 1); // MSBFirst
    reader.skip(3);
    reader.card32(); // the serial
    const std::uint32_t count = reader.card32();
    for (std::uint32_t i = 0; i < count && !reader.failed(); ++i) {
        const std::uint8_t type = reader.card8();
        reader.skip(1);
        const QByteArray settingName = reader.padded(reader.card16());
        reader.card32(); // the serial of its last change
        switch (type) {
        case IntegerSetting:
            reader.skip(4);
            break;
        case StringSetting: {
            const QByteArray value = reader.padded(qsizetype(reader.card32()));
            if (!reader.failed() && settingName == name)
                return value;
            break;
        }
        case ColorSetting:
            reader.skip(8);
            break;
        default:
            return std::nullopt; // the sizes of what follows are unknown
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> XSettingsThemeName()
{
    xcb_connection_t *connection = X11Connection();
    if (!connection)
        return std::nullopt;
    // Asked together: one wait for the server instead of two.
    const auto selectionCookie = xcb_intern_atom(connection, 1, 13, "_XSETTINGS_S0");
    const auto propertyCookie = xcb_intern_atom(connection, 1, 19, "_XSETTINGS_SETTINGS");
    using AtomReply = std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)>;
    const AtomReply selection(xcb_intern_atom_reply(connection, selectionCookie, nullptr), &std::free);
    const AtomReply property(xcb_intern_atom_reply(connection, propertyCookie, nullptr), &std::free);
    // Atoms asked for only if they exist: none means that no settings daemon ever ran.
    if (!selection || !property || selection->atom == XCB_ATOM_NONE
        || property->atom == XCB_ATOM_NONE)
        return std::nullopt;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, selection->atom), nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return std::nullopt;
    // Settings data is a few kilobytes; 64 KB (in 4-byte units) is far more than any holds.
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> settings(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, owner->owner, property->atom,
                                                property->atom, 0, 16384),
                               nullptr),
        &std::free);
    if (!settings || settings->format != 8)
        return std::nullopt;
    const QByteArray data(static_cast<const char *>(xcb_get_property_value(settings.get())),
                          xcb_get_property_value_length(settings.get()));
    return XSettingsString(data, "Net/ThemeName");
}
