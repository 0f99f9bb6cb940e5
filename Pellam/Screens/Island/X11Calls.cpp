// X11 calls over Qt's connection.
#include "Screens/Island/X11Calls.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace pellam::X11Calls {

// Borrows Qt's X connection and wraps a few requests, each atom or property lookup waiting for the
// server's reply. The other functions need a connection that isn't null.
xcb_connection_t *connection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t atom(xcb_connection_t *connection, const QByteArray &name)
{
    const auto cookie = xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.constData());
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const std::uint32_t found = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return found;
}

std::optional<QList<std::uint32_t>> property32(xcb_connection_t *connection, std::uint32_t window,
                                               std::uint32_t property, std::uint32_t type)
{
    // The limit counts 32-bit units, so at most 4096 items come back and a longer property is cut
    // there.
    const auto cookie = xcb_get_property(connection, 0, window, property, type, 0, 4096);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<QList<std::uint32_t>> values;
    // A missing property still gets a reply, but with format 0, so it ends as none rather than an
    // empty list.
    if (reply->format == 32) {
        const auto *items = static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
        // The length is in bytes: 12 make 3 items. They are copied before the reply is freed.
        values = QList<std::uint32_t>(items, items + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

std::uint32_t root(xcb_connection_t *connection)
{
    // The root of the first screen in the server's list.
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

} // namespace pellam::X11Calls
