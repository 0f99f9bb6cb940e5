// Looking through the X11 stacking list for a full-screen window.
#include "Screens/Island/FullScreenProbe.h"

#include "Screens/Island/X11Calls.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace pellam::FullScreenProbe {
namespace {

// The window's frame in root coordinates.
QRect placeOf(xcb_connection_t *x, std::uint32_t window, std::uint32_t root)
{
    // xcb hands the reply over as malloc'd memory, so each reply taken is freed by hand once its
    // fields are copied.
    xcb_get_geometry_reply_t *geometry = xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr);
    // A window can go away after the list was read. The null rectangle returned then meets neither
    // test in `covers`.
    if (!geometry)
        return {};
    const QSize size(geometry->width, geometry->height);
    std::free(geometry);
    // The geometry's position is relative to the parent, often the window manager's frame, so the
    // window's own corner is translated to the root.
    xcb_translate_coordinates_reply_t *moved =
        xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, window, root, 0, 0), nullptr);
    if (!moved)
        return {};
    const QRect place(QPoint(moved->dst_x, moved->dst_y), size);
    std::free(moved);
    return place;
}

} // namespace

bool covers(const QRect &screen)
{
    xcb_connection_t *x = X11Calls::connection();
    if (!x)
        return false;
    const std::uint32_t root = X11Calls::root(x);
    const auto windows = X11Calls::property32(x, root, X11Calls::atom(x, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    if (!windows)
        return false;
    const std::uint32_t state = X11Calls::atom(x, "_NET_WM_STATE");
    const std::uint32_t fullScreen = X11Calls::atom(x, "_NET_WM_STATE_FULLSCREEN");
    const std::uint32_t hidden = X11Calls::atom(x, "_NET_WM_STATE_HIDDEN");
    const std::uint32_t pidAtom = X11Calls::atom(x, "_NET_WM_PID");
    const auto ownPid = std::uint32_t(QCoreApplication::applicationPid());
    for (const std::uint32_t window : *windows) {
        const auto pid = X11Calls::property32(x, window, pidAtom, XCB_ATOM_CARDINAL);
        // Windows that state no process id count as another program's.
        if (pid && !pid->isEmpty() && pid->first() == ownPid)
            continue;
        const QList<std::uint32_t> states =
            X11Calls::property32(x, window, state, XCB_ATOM_ATOM).value_or(QList<std::uint32_t>());
        // Tested before `placeOf`, which costs two round trips to the server.
        if (states.contains(hidden))
            continue;
        const QRect place = placeOf(x, window, root);
        // An exact fit catches borderless windows without the full-screen state. With that state
        // an overlap is enough: 3840×1080 at 0,0 covers both of two 1920×1080 screens side by
        // side.
        if (place == screen || (states.contains(fullScreen) && place.intersects(screen)))
            return true;
    }
    return false;
}

} // namespace pellam::FullScreenProbe
