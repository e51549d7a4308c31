// A real X server for the launcher's tests (Xvfb, started and ended by the test) and a client of
// it that finds a program's window, clicks into it as a user does (through the XTEST extension)
// and takes its picture.
#pragma once

#include <sys/types.h>

#include <QImage>

#include <optional>
#include <string>

struct xcb_connection_t;

namespace zv_launcher_tests {

// The ASan options for a program on Qt's X11 platform: its keyboard library copies the X
// server's counted key names with strndup, which reads at most the count and needs no
// terminator; ASan's strict string checks take that for an overflow. Every other check stays on.
std::string AsanOptionsForX11();

// Xvfb from the PATH, as the package installs it; empty when it is not there.
std::string FindXvfb();

// An X server of its own, on the first free display; it ends with the object.
class XServer {
 public:
  explicit XServer(const std::string& program);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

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
