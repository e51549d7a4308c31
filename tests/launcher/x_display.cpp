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

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

std::string Title(xcb_connection_t* c, uint32_t window) {
  xcb_get_property_cookie_t cookie =
      xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr), std::free);
  if (!reply) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

}  // namespace

XDisplay::XDisplay(const std::string& display) {
  int screen = 0;
  xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return;
  }
  connection_ = c;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < screen; ++i) xcb_screen_next(&screens);
  root_ = screens.data->root;
}

XDisplay::~XDisplay() {
  if (connection_ != nullptr) xcb_disconnect(connection_);
}

std::optional<XDisplay::Window> XDisplay::find(const std::string& title) {
  if (connection_ == nullptr) return std::nullopt;
  Reply<xcb_query_tree_reply_t> tree(
      xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr), std::free);
  if (!tree) return std::nullopt;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[i]), nullptr),
        std::free);
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    if (Title(connection_, children[i]) != title) continue;
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, children[i]), nullptr),
        std::free);
    if (!geometry) continue;
    return Window{children[i], geometry->x, geometry->y, geometry->width, geometry->height};
  }
  return std::nullopt;
}

void XDisplay::click(int x, int y) {
  if (connection_ == nullptr) return;
  const auto send = [this](uint8_t type, uint8_t detail, int px, int py) {
    FakeInputRequest request;
    request.type = type;
    request.detail = detail;
    request.root = root_;
    request.root_x = static_cast<int16_t>(px);
    request.root_y = static_cast<int16_t>(py);
    iovec parts[3];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t protocol = {1, &gXTest, kFakeInput, 1};
    xcb_send_request(connection_, XCB_REQUEST_CHECKED, parts + 2, &protocol);
  };
  send(XCB_MOTION_NOTIFY, 0, x, y);
  xcb_flush(connection_);
  usleep(100000);
  send(XCB_BUTTON_PRESS, 1, x, y);
  xcb_flush(connection_);
  usleep(50000);
  send(XCB_BUTTON_RELEASE, 1, x, y);
  xcb_flush(connection_);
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
  if (length < window.width * window.height * 4) return {};
  return QImage(data, window.width, window.height, window.width * 4, QImage::Format_RGB32).copy();
}

}  // namespace zv_launcher_tests
