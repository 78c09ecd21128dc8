// A folder of a file manager, as far as the X direct-save protocol goes: a window that takes a
// drag offering XdndDirectSave0 and, on the drop, names FOLDER/<suggested name> on the drag's
// source window and asks the source to save there. It prints what it sees, one line each, so
// that scripts/try-desktop-drag.sh can follow a real drag on an X server.
//
//   ombrel_xds_drop_target FOLDER X Y
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace {

// Shared by the helpers below; main must set it before it calls atom, property or send.
xcb_connection_t* connection = nullptr;

// XCB allocates replies and events with malloc, so they must go back through free, not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Asks the server for the atom of a name and waits for the reply. The 0 lets the server create an
// atom that does not exist yet; a failed request gives XCB_ATOM_NONE.
xcb_atom_t atom(const char* name) {
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Reads a property of any type as raw bytes, which may include zeros, as in a list of atoms. The
// length limit counts 32-bit units, so at most 1024 * 4 = 4096 bytes come back. A missing property
// gives an empty string.
std::string property(xcb_window_t window, xcb_atom_t name) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    if (!reply)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       std::size_t(xcb_get_property_value_length(reply.get())));
}

void send(xcb_window_t to, xcb_atom_t type, std::uint32_t d0, std::uint32_t d1, std::uint32_t d2) {
    xcb_client_message_event_t event{};
    // Slots 2 and 3 stay zero from the initializer. In XdndStatus that is an empty rectangle, so
    // the source goes on sending positions as the pointer moves.
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = to;
    event.type = type;
    event.data.data32[0] = d0;
    event.data.data32[1] = d1;
    event.data.data32[4] = d2;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events it selected.
    xcb_send_event(connection, 0, to, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Output to a pipe is held back in blocks, so without the flush a script following the drag
    // would see the lines late.
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s FOLDER X Y\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // The values must stand in the order of their mask bits, background before event mask. No
    // events are selected because client messages and selection answers arrive without it.
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_NO_EVENT};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                      std::int16_t(std::atoi(argv[2])), std::int16_t(std::atoi(argv[3])), 300, 300,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const xcb_atom_t enter = atom("XdndEnter"), position = atom("XdndPosition"),
                     status = atom("XdndStatus"), drop = atom("XdndDrop"),
                     finished = atom("XdndFinished"), selection = atom("XdndSelection"),
                     directSave = atom("XdndDirectSave0"), textPlain = atom("text/plain"),
                     copy = atom("XdndActionCopy"), answer = atom("OMBREL_XDS_ANSWER"),
                     typeList = atom("XdndTypeList");
    const std::uint32_t version = 5;
    // XdndAware tells drag sources that this window takes drops and up to which protocol version.
    // It is set before the window is mapped, so a source cannot meet the window without it.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("XdndAware"), XCB_ATOM_ATOM,
                        32, 1, &version);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    say("ready");

    xcb_window_t source = XCB_WINDOW_NONE;
    bool offered = false;
    // The wait returns null only when the connection fails, which is the one way out of the loop.
    while (xcb_generic_event_t* raw = xcb_wait_for_event(connection)) {
        Reply<xcb_generic_event_t> event(raw);
        // The top bit marks an event sent by another client, as drag messages are: a client
        // message, type 33, then arrives as 161, and 161 & 0x7f is 33 again.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(raw);
            if (message->type == enter) {
                source = message->data.data32[0];
                offered = false;
                // More than three types are listed on the source window.
                std::string types;
                if (message->data.data32[1] & 1)
                    types = property(source, typeList);
                else
                    types.assign(reinterpret_cast<const char*>(&message->data.data32[2]), 12);
                // Each atom takes 4 bytes, so the 12 bytes held in the message itself give three,
                // at 0, 4 and 8; an incomplete one at the end is ignored.
                for (std::size_t i = 0; i + 4 <= types.size(); i += 4) {
                    xcb_atom_t listed;
                    std::memcpy(&listed, types.data() + i, 4);
                    offered = offered || listed == directSave;
                }
                say(std::string("enter: XdndDirectSave0 ") + (offered ? "offered" : "not offered"));
            } else if (message->type == position) {
                // Each position message needs a status in reply. A refusal sends 0 and no action,
                // after which a source that keeps to the protocol does not drop here.
                send(source, status, window, offered ? 1 : 0, offered ? copy : 0);
            } else if (message->type == drop) {
                const std::string name = property(source, directSave);
                say("name: " + name);
                const std::string uri = "file://" + folder + "/" + name;
                xcb_change_property(connection, XCB_PROP_MODE_REPLACE, source, directSave,
                                    textPlain, 8, std::uint32_t(uri.size()), uri.data());
                // Converting the selection is what asks the source to save, so it must come after
                // the target is in place. The request carries the drop's own timestamp, and the
                // result goes to the answer property on this window.
                xcb_convert_selection(connection, window, selection, directSave, answer,
                                      message->data.data32[2]);
                xcb_flush(connection);
            }
        } else if (type == XCB_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(raw);
            // A notify without a property means that the conversion was refused, so there is
            // nothing to read.
            say("answer: " + (notify->property ? property(window, answer) : "none"));
            send(source, finished, window, 1, copy);
        }
    }
    return 0;
}
