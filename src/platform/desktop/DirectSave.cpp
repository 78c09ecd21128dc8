/*
 * Carries the file name and the target URI of a drag-and-drop save through a property on the
 * drag's source window. The drag has to be running when offer() is called, because the window is
 * found as the current selection owner. That window is remembered, and target() and clear() work
 * on it until clear() forgets it. Without XCB support or an X11 connection the factory returns
 * null, so callers must test the pointer.
 */
#include "platform/desktop/DirectSave.h"
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

#ifdef OMBREL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace ombrel {

#ifdef OMBREL_HAVE_XCB

namespace {

constexpr char kPropertyName[] = "XdndDirectSave0";
constexpr char kTextPlain[] = "text/plain";
// The longest URI taken from a drop target, in 32-bit units as the property request counts.
constexpr std::uint32_t kMaxTargetUnits = 4096 / 4;

// Asks the server and waits for the answer; the atom is created if it does not exist yet. A failed
// request gives XCB_ATOM_NONE.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // XCB replies are allocated with malloc and belong to the caller; free accepts the null of a
    // failed request.
    std::free(reply);
    return atom;
}

class X11DirectSave : public DirectSaveProperty {
public:
    explicit X11DirectSave(xcb_connection_t* connection) : m_connection(connection) {}

    void offer(const std::string& fileName) override {
        // The atoms are asked for at the first drag, not while the window starts.
        if (m_property == XCB_ATOM_NONE) {
            m_property = internAtom(m_connection, kPropertyName);
            m_textPlain = internAtom(m_connection, kTextPlain);
            m_selection = internAtom(m_connection, "XdndSelection");
        }
        // A drag in progress owns the XdndSelection; its owner is the window that the drop
        // target is told the drag comes from.
        m_window = sourceWindow();
        // With no selection owner m_window stays none, which turns the later target() and clear()
        // into no-ops.
        if (m_window == XCB_WINDOW_NONE || m_property == XCB_ATOM_NONE)
            return;
        // Format 8 makes the length a count of bytes, sent without a terminating zero.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, m_property, m_textPlain,
                            8, std::uint32_t(fileName.size()), fileName.data());
        // XCB queues requests, so the name might not reach the server before the drop without a
        // flush.
        xcb_flush(m_connection);
    }

    std::string target() override {
        if (m_window == XCB_WINDOW_NONE)
            return {};
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(m_connection,
                                   xcb_get_property(m_connection, 0, m_window, m_property,
                                                    XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxTargetUnits),
                                   nullptr);
        std::string uri;
        // A missing property is reported with format 0, which leaves the URI empty.
        if (reply && reply->format == 8)
            uri.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                       std::size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
        return uri;
    }

    void clear() override {
        if (m_window == XCB_WINDOW_NONE)
            return;
        xcb_delete_property(m_connection, m_window, m_property);
        xcb_flush(m_connection);
        // Forgetting the window makes a second clear() harmless.
        m_window = XCB_WINDOW_NONE;
    }

private:
    xcb_window_t sourceWindow() {
        if (m_selection == XCB_ATOM_NONE)
            return XCB_WINDOW_NONE;
        xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
        const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
        std::free(reply);
        return owner;
    }

    xcb_connection_t* m_connection;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    xcb_atom_t m_textPlain = XCB_ATOM_NONE;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

} // namespace

std::shared_ptr<DirectSaveProperty> desktopDirectSave() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    // The connection stays Qt's own: this object borrows it and never closes it.
    return std::make_shared<X11DirectSave>(connection);
}

#else

std::shared_ptr<DirectSaveProperty> desktopDirectSave() {
    return nullptr;
}

#endif

} // namespace ombrel
