#include "BringForward.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>

namespace orvessa::process {

namespace {

// The time stamp of the user's action that a startup id carries at its end,
// "…_TIME<n>"; nullopt for none.
std::optional<std::uint32_t> StartupTime(const QByteArray &startupId)
{
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return std::nullopt;
    const char *first = startupId.constData() + at + 5;
    const char *last = startupId.constData() + startupId.size();
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(first, last, time);
    if (error != std::errc() || end != last || first == last || time == 0)
        return std::nullopt;
    return time;
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_NONE);
}

bool WindowManagerSupports(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t atom)
{
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> supported(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096), nullptr),
        &std::free);
    if (!supported || supported->format != 32)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(supported.get()));
    const int count = xcb_get_property_value_length(supported.get()) / 4;
    return std::find(atoms, atoms + count, atom) != atoms + count;
}

// Ends the launch feedback (the busy pointer, the task bar's entry) that the
// desktop shows for the start with `startupId`, which shows no window of its
// own: a "remove" message of the startup notification protocol, in pieces of
// 20 bytes, the last ending in its NUL.
void EndLaunchFeedback(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window,
                       const QByteArray &startupId)
{
    const QByteArray message = "remove: ID=" + startupId;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 8;
    event.window = window;
    event.type = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t continued = Atom(connection, "_NET_STARTUP_INFO");
    const std::size_t length = std::size_t(message.size()) + 1;
    for (std::size_t sent = 0; sent < length; sent += sizeof event.data.data8) {
        std::memset(event.data.data8, 0, sizeof event.data.data8);
        std::memcpy(event.data.data8, message.constData() + sent, std::min(length - sent, sizeof event.data.data8));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char *>(&event));
        event.type = continued;
    }
}

// Asks the window manager to activate `window` as the user's action at `time`
// asks it: the time that its focus stealing prevention weighs.
void RequestActivation(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, xcb_atom_t activeWindow,
                       std::uint32_t time)
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = activeWindow;
    event.data.data32[0] = 1; // from an application
    event.data.data32[1] = time;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&event));
}

// True when the activation was asked for with the startup id's time stamp;
// false leaves it to Qt, which asks with the time of the window's last event.
bool ActivateOnX11(QWidget &window, const QByteArray &startupId)
{
    if (startupId.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const auto handle = xcb_window_t(window.winId());
    EndLaunchFeedback(connection, root, handle, startupId);
    const std::optional<std::uint32_t> time = StartupTime(startupId);
    const xcb_atom_t activeWindow = Atom(connection, "_NET_ACTIVE_WINDOW");
    const bool asked = time && WindowManagerSupports(connection, root, activeWindow);
    if (asked)
        RequestActivation(connection, root, handle, activeWindow, *time);
    xcb_flush(connection);
    return asked;
}

} // namespace

void BringForward(QWidget &window, const QByteArray &launchToken)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    if (ActivateOnX11(window, launchToken))
        return;
    // Qt's Wayland platform activates with the token in XDG_ACTIVATION_TOKEN
    // and then clears it; where the compositor has no xdg_activation_v1 it
    // stays, and programs started from the window must not inherit it.
    const bool onWayland = QGuiApplication::platformName() == QLatin1String("wayland");
    if (onWayland && !launchToken.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", launchToken);
    window.activateWindow();
    if (onWayland)
        qunsetenv("XDG_ACTIVATION_TOKEN");
}

} // namespace orvessa::process
