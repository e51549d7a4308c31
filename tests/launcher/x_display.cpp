// A small X client for the launcher's tests.
#include "x_display.h"

#include <sys/uio.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace zv_launcher_tests {
namespace {

// The XTEST extension's FakeInput request (minor opcode 2), sent through XCB's raw requests.
xcb_extension_t gXTest = {"XTEST", 0};
constexpr uint8_t kFakeInput = 2;

// The fields follow the order and sizes of the wire format, padding included, so the struct is
// sent as it lies in memory. The length counts units of 4 bytes: 9 x 4 = 36. XCB writes the
// extension's major opcode over the first byte when it sends.
struct FakeInputRequest {
  uint8_t major = 0;
  uint8_t minor = kFakeInput;
  uint16_t length = 9;
  uint8_t type = 0;
  uint8_t detail = 0;
  uint16_t pad0 = 0;
  uint32_t time = 0;
  uint32_t root = 0;
  uint32_t pad1 = 0;
  uint32_t pad2 = 0;
  int16_t root_x = 0;
  int16_t root_y = 0;
  uint32_t pad3 = 0;
  uint16_t pad4 = 0;
  uint8_t pad5 = 0;
  uint8_t device = 0;
};
static_assert(sizeof(FakeInputRequest) == 36, "the request is 36 bytes");

// XCB allocates its replies with malloc and leaves them to the caller, so they must go back
// through free, not delete.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Waits for the server's answer. The limit of 256 counts units of 4 bytes, so at most 1,024 bytes
// come back. The value has no terminator of its own and may hold zero bytes, hence the explicit
// length; window_class relies on those zeros being kept. A failed request and a property the
// window lacks both give "".
std::string TextProperty(xcb_connection_t* c, uint32_t window, xcb_atom_t property) {
  xcb_get_property_cookie_t cookie =
      xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr), std::free);
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}
std::string Title(xcb_connection_t* c, uint32_t window) {
  return TextProperty(c, window, XCB_ATOM_WM_NAME);
}

}  // namespace

XDisplay::XDisplay(const std::string& display) {
  int screen = 0;
  xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
  // xcb_connect returns an object even on failure, and that object must be released too.
  // connection_ then stays null, which the other methods test before they use it.
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return;
  }
  connection_ = c;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  // The display's name may choose a screen: ":0.1" gives 1, so the iterator moves one step on from
  // the first.
  for (int i = 0; i < screen; ++i) xcb_screen_next(&screens);
  root_ = screens.data->root;
}

XDisplay::~XDisplay() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

std::optional<XDisplay::Window> XDisplay::find(const std::string& title) {
  const std::vector<Window> windows = find_all(title);
  if (windows.empty()) return std::nullopt;
  return windows.front();
}

std::vector<XDisplay::Window> XDisplay::find_all(const std::string& title) {
  std::vector<Window> found;
  if (connection_ == nullptr) return found;
  Reply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr), std::free);
  if (!tree) return found;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]), nullptr),
        std::free);
    // A window can vanish between the tree query and this request; the missing reply then skips it
    // instead of ending the search.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    if (Title(connection_, children[i]) != title) continue;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, children[i]), nullptr),
        std::free);
    if (!geometry) continue;
    // The position is relative to the parent, here the root, so it is already in the screen
    // coordinates that move and click take.
    found.push_back({children[i], geometry->x, geometry->y, geometry->width, geometry->height});
  }
  return found;
}

// The caller must have checked the connection. The server reads the root and the position for a
// motion only, where detail 0 makes the point absolute.
void XDisplay::send(uint8_t type, uint8_t detail, int x, int y) {
  FakeInputRequest request;
  request.type = type;
  request.detail = detail;
  request.root = root_;
  request.root_x = static_cast<int16_t>(x);
  request.root_y = static_cast<int16_t>(y);
  iovec parts[3];
  // XCB may use the two entries before the one it is handed for its own data, so the request must
  // sit at index 2.
  parts[2].iov_base = &request;
  parts[2].iov_len = sizeof request;
  xcb_protocol_request_t protocol = {1, &gXTest, kFakeInput, 1};
  xcb_send_request(connection_, XCB_REQUEST_CHECKED, parts + 2, &protocol);
  // Without the flush the event could wait in XCB's buffer through the caller's pause.
  xcb_flush(connection_);
}

// For the bytes "ab\0Cd\0" end is 2, the rest is "Cd\0" and the result "Cd". With no zero byte
// there is no second string, and the result is "".
std::string XDisplay::window_class(const Window& window) {
  if (connection_ == nullptr) return {};
  // Two strings, each with its terminator: the instance's name, then the class.
  const std::string names = TextProperty(connection_, window.id, XCB_ATOM_WM_CLASS);
  const size_t end = names.find('\0');
  if (end == std::string::npos) return {};
  const std::string rest = names.substr(end + 1);
  return rest.substr(0, rest.find('\0'));
}

void XDisplay::focus(const Window& window) {
  if (connection_ == nullptr) return;
  // Should the window go away, the focus falls back to whichever window is under the pointer.
  xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window.id, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

void XDisplay::move(int x, int y) {
  if (connection_ == nullptr) return;
  send(XCB_MOTION_NOTIFY, 0, x, y);
  usleep(100000);
}

void XDisplay::click(int x, int y) {
  if (connection_ == nullptr) return;
  // The move places the pointer, since a button event acts where the pointer already is. Its pause
  // also separates the motion from the press.
  move(x, y);
  send(XCB_BUTTON_PRESS, 1, x, y);
  usleep(50000);
  send(XCB_BUTTON_RELEASE, 1, x, y);
}

void XDisplay::key(uint32_t keysym) {
  if (connection_ == nullptr) return;
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  const uint8_t first = setup->min_keycode;
  // X keycodes lie between 8 and 255, so the count is at most 248 and fits a byte.
  const uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  Reply<xcb_get_keyboard_mapping_reply_t> mapping(
      xcb_get_keyboard_mapping_reply(
          connection_, xcb_get_keyboard_mapping(connection_, first, count), nullptr),
      std::free);
  if (!mapping || mapping->keysyms_per_keycode == 0) return;
  const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
  const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
  for (int i = 0; i < length; ++i) {
    if (symbols[i] != keysym) continue;
    // The table holds keysyms_per_keycode symbols for each key in turn. With first 8 and 7 symbols
    // a key, index 200 gives 8 + 200 / 7 = 36. The column is dropped, and no modifier is pressed
    // along with the key.
    const auto code = static_cast<uint8_t>(first + i / mapping->keysyms_per_keycode);
    send(XCB_KEY_PRESS, code, 0, 0);
    usleep(50000);
    send(XCB_KEY_RELEASE, code, 0, 0);
    // A symbol may stand in several places of the table; going on would type it again.
    return;
  }
}

QImage XDisplay::picture(const Window& window) {
  if (connection_ == nullptr) return {};
  Reply<xcb_get_image_reply_t> image(
      xcb_get_image_reply(connection_,
                          xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window.id, 0, 0,
                                        static_cast<uint16_t>(window.width),
                                        static_cast<uint16_t>(window.height), ~0u),
                          nullptr),
      std::free);
  if (!image || image->depth != 24) return {};
  const uint8_t* data = xcb_get_image_data(image.get());
  const int length = xcb_get_image_data_length(image.get());
  // The image below reads 4 bytes a pixel with no gap between rows, so 640 x 480 needs 1,228,800
  // bytes; a shorter reply gives a null image.
  if (length < window.width * window.height * 4) return {};
  // QImage only refers to the memory it is given, and the reply is freed on return, so the picture
  // needs its own copy.
  return QImage(data, window.width, window.height, window.width * 4, QImage::Format_RGB32).copy();
}

}  // namespace zv_launcher_tests
