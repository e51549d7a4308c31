// The live preview of the controller pages: while they are shown, the connected game
// controllers and joysticks are read every 33 ms and published in the window's pad properties,
// and each newly pressed control is reported through pad_pressed.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "launcher/launcher_joystick.h"
#include "launcher/ui/launcher_window.h"

class QTimer;

namespace zv1_launcher {

class PadSession {
 public:
  explicit PadSession(std::shared_ptr<LauncherWindow> window);
  ~PadSession();
  PadSession(const PadSession&) = delete;
  PadSession& operator=(const PadSession&) = delete;

  void show();
  void hide();
  bool active() const { return active_; }
  // One preview step (the timer's).
  void tick();

 private:
  void publish(const PadSnapshot& snapshot);

  std::shared_ptr<LauncherWindow> window_;
  JoystickReader reader_;
  std::unique_ptr<QTimer> timer_;
  bool active_ = false;
  PadSnapshot last_snapshot_;
  int last_slot_ = 0;
  std::array<std::string, 2> last_names_;
  PadDevice shown_device_;
  std::array<bool, kPadControlTotal> shown_held_{};
  std::array<float, kPadAxisValues> shown_values_{};
  Model<bool> held_list_;
  Model<float> values_list_;
};

// The joystick source the preview reads with for a control mode: the chosen source in the
// custom mode (3), the Steam Deck (2) and Steam Controller (4) in their modes, else automatic.
int32_t PreviewSource(int32_t mode, int32_t source);

}  // namespace zv1_launcher
