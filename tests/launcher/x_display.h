// A client of the tests' X server (fixtures/x_server.h) that finds a program's window, clicks
// into it as a user does (through the XTEST extension) and takes its picture.
#pragma once

#include <QImage>

#include <optional>
#include <string>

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
  // A mapped top-level window with the title, or none.
  std::optional<Window> find(const std::string& title);
  // Moves the pointer to the point of the screen, presses and releases the first button.
  void click(int x, int y);
  // The window's picture as it is on the screen now.
  QImage picture(const Window& window);

 private:
  xcb_connection_t* connection_ = nullptr;
  uint32_t root_ = 0;
};

}  // namespace zv_launcher_tests
