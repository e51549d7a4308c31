// SDL virtual joysticks and game controllers for the launcher's reader, pad preview and
// calibration tests: plugged in and out, moved and pressed by the test.
#pragma once

#include <SDL.h>

#include <string>

namespace zv_launcher_tests {

// Holds SDL's joystick support for its lifetime, so that the devices outlive the readers'
// own starts and stops.
class VirtualJoysticks {
 public:
  VirtualJoysticks();
  ~VirtualJoysticks();
  VirtualJoysticks(const VirtualJoysticks&) = delete;
  VirtualJoysticks& operator=(const VirtualJoysticks&) = delete;
};

class VirtualDevice {
 public:
  // A game controller with every button (paddles included) and the six axes, mapped by SDL.
  static VirtualDevice Pad(const std::string& name);
  // A plain joystick of the type (flight stick, wheel, unknown...).
  static VirtualDevice Stick(const std::string& name, SDL_JoystickType type, int axes,
                             int buttons, int hats);
  VirtualDevice(VirtualDevice&& other) noexcept;
  ~VirtualDevice();

  // Values take effect at SDL's next joystick update (the reader's).
  void axis(int axis, int16_t value);
  void button(int button, bool down);
  void hat(int hat, uint8_t value);
  void unplug();
  bool plugged() const { return joystick_ != nullptr; }

 private:
  VirtualDevice() = default;
  void attach(const SDL_VirtualJoystickDesc& desc);
  SDL_Joystick* joystick_ = nullptr;
};

}  // namespace zv_launcher_tests
