// The launcher's own reading of up to two game controllers or joysticks, polled without SDL's
// event queue, for the pad preview and the calibration page (each owns a reader).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "launcher/launcher_axes.h"

struct _SDL_GameController;
struct _SDL_Joystick;

namespace zv1_launcher {

constexpr int kPadControlTotal = 68;  // pad control codes 0..67
constexpr int kPadAxisValues = 8;

// A stick position for calibration: raw 0..65535, 32768 at rest.
struct StickReading {
  bool connected = false;
  int32_t x = 0;
  int32_t y = 0;
  bool button = false;  // any button of the device held
};

// One reading of the device in a slot.
struct PadSnapshot {
  bool connected = false;
  bool mapped = false;    // opened through SDL's game-controller mapping
  bool joystick = false;  // a stick rather than a pad
  std::string name;
  int32_t buttons = 0;
  int32_t hats = 0;
  int32_t axes = 0;
  std::vector<AxisKind> axis_kinds;
  std::array<bool, kPadControlTotal> held{};  // by pad control code
  std::array<float, kPadAxisValues> axis_values{};  // -1..1, plain joysticks only
};

class JoystickReader {
 public:
  struct Device {
    _SDL_GameController* controller = nullptr;  // none when opened as a plain joystick
    _SDL_Joystick* joystick = nullptr;          // set exactly when the slot is occupied
    int32_t instance_id = -1;
    bool stick_buttons = false;
    std::vector<AxisKind> axis_kinds;  // plain joysticks, when the node could tell
  };

  JoystickReader() = default;
  ~JoystickReader();
  JoystickReader(const JoystickReader&) = delete;
  JoystickReader& operator=(const JoystickReader&) = delete;

  // Starts SDL's joystick and game-controller support and opens the devices: false (with SDL's
  // error text) when SDL cannot.
  bool start();
  void stop();
  bool started() const { return started_; }
  // Every device opened as a plain joystick, never through the game-controller mapping.
  void use_raw(bool raw);
  // Refreshes SDL's joystick state, closes unplugged devices and fills free slots.
  void update();
  // The slots' device names: empty for an empty slot, "?" when SDL gives none.
  std::array<std::string, 2> names() const;
  StickReading read(int slot) const;
  // source: the joystick source 0..4 (the Steam sources also read the paddles as d-pad codes).
  PadSnapshot snapshot(int slot, int source) const;
  const Device& device(int slot) const { return devices_[slot]; }

 private:
  void close(Device& device);

  Device devices_[2];
  bool started_ = false;
  bool raw_ = false;
};

}  // namespace zv1_launcher
