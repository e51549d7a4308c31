// A client of the tests' X server (fixtures/x_server.h) that finds a program's windows, clicks
// into them and types keys as a user does (through the XTEST extension) and takes their pictures.
#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace zv_launcher_tests {

class XDisplay {
 public:
  explicit XDisplay(const std::string& display);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;
  bool connected() const { return connection_ != nullptr; }

  struct Window {
    uint32_t id = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  // The mapped top-level windows with the title, in stacking order from the bottom.
  std::vector<Window> find_all(const std::string& title);
  // The first of them, or none.
  std::optional<Window> find(const std::string& title);
  // The class the window's program gives it (the second string of WM_CLASS), "" for none.
  std::string window_class(const Window& window);
  // Gives the window the keyboard focus, as a desktop does to a window that opens.
  void focus(const Window& window);
  // Moves the pointer to the point of the screen.
  void move(int x, int y);
  // Moves the pointer to the point of the screen, presses and releases the first button.
  void click(int x, int y);
  // Presses and releases the key that types the X key symbol (XK_Return is 0xff0d), which goes
  // to the window under the pointer.
  void key(uint32_t keysym);
  // The window's picture as it is on the screen now.
  QImage picture(const Window& window);

 private:
  // One input event through XTEST (a key's code in detail, a button's number, or a motion).
  void send(uint8_t type, uint8_t detail, int x, int y);

  xcb_connection_t* connection_ = nullptr;
  uint32_t root_ = 0;
};

}  // namespace zv_launcher_tests
