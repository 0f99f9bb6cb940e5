// The few X11 calls the island's window needs, over the connection Qt already holds.
#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <optional>

typedef struct xcb_connection_t xcb_connection_t;

namespace pellam::X11Calls {

// Qt's connection to the X server; none on Wayland or offscreen.
xcb_connection_t *connection();
std::uint32_t atom(xcb_connection_t *connection, const QByteArray &name);
// A window's property of 32-bit items (atoms, windows, cardinals); none when it is missing or of another format.
std::optional<QList<std::uint32_t>> property32(xcb_connection_t *connection, std::uint32_t window,
                                               std::uint32_t property, std::uint32_t type);
std::uint32_t root(xcb_connection_t *connection);

} // namespace pellam::X11Calls
