/*
 * Tells an X11 desktop that the launch behind a startup ID is over, by sending a text in pieces to
 * the root window. complete() finds the connection and a sender window, removeMessage() builds the
 * text, and send() cuts it into client messages. Where Qt does not run on X11, nothing is sent.
 */
#include "X11Startup.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QWindow>

namespace korv::X11Startup {

namespace {

// A message goes in pieces of 20 bytes: the first of one type, the rest of
// another.
constexpr qsizetype pieceSize = 20;

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    // xcb hands over replies allocated with malloc, so they are freed with std::free. A request
    // without a reply gives XCB_ATOM_NONE.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, std::strlen(name), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t rootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &std::free);
    // Without a reply, for instance for a window already gone, the first screen's root stands in.
    return reply ? reply->root : xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

void send(xcb_connection_t* connection, xcb_window_t from, const QByteArray& message)
{
    const xcb_window_t root = rootOf(connection, from);
    const xcb_atom_t first = atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atom(connection, "_NET_STARTUP_INFO");
    // The message ends with its terminating zero byte.
    const QByteArray bytes = message + '\0';
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize) {
        // Zeroed for each piece, so a short last one is padded: 45 bytes go as 20, 20 and 5.
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = from;
        event.type = at == 0 ? first : more;
        std::memcpy(event.data.data8, bytes.constData() + at, std::min(pieceSize, bytes.size() - at));
        xcb_send_event(connection, false, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
}

// The message that ends startupId, the value quoted as the startup
// notification protocol quotes it.
QByteArray removeMessage(const QString& startupId)
{
    QByteArray quoted;
    // Going byte by byte is enough: no byte of a longer UTF-8 sequence equals a quote or a
    // backslash. The ID a"b becomes a\"b.
    for (const char c : startupId.toUtf8()) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return "remove: ID=\"" + quoted + '"';
}

}  // namespace

void complete(const QString& startupId, QWindow* from)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t sender =
        from ? xcb_window_t(from->winId()) : xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    send(connection, sender, removeMessage(startupId));
}

}  // namespace korv::X11Startup
