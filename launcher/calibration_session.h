// The calibration page's logic: the three-step wizard that records a joystick's range into
// GAMEDAT/j.cal, and the live view of the stick, its range, centre and dead zone and the value
// from -9 to 9 that the game would read.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>

#include "launcher/calibration_file.h"
#include "launcher/launcher_joystick.h"
#include "launcher/ui/launcher_window.h"

class QTimer;

namespace zv1_launcher {

// What the page shows for a stick position.
struct StickViewInput {
  StickReading reading;
  std::optional<JoystickCalibration> stored;
  int32_t device = 0;  // the chosen joystick: 0, or 1 for the second
  float dead_zone = 22;
  CalibrationStep step = CalibrationStep::Idle;
  std::array<int32_t, 4> recorded{};  // X minimum, Y minimum, X maximum, Y maximum
};
struct StickViewResult {
  StickView view;
  bool stored_applies = false;  // the stored range is the one shown
};
StickViewResult compute_stick_view(const StickViewInput& input);

class CalibrationSession {
 public:
  // Installs the handlers of the page's start, record, cancel, reset and device choice.
  explicit CalibrationSession(std::shared_ptr<LauncherWindow> window);
  ~CalibrationSession();
  CalibrationSession(const CalibrationSession&) = delete;
  CalibrationSession& operator=(const CalibrationSession&) = delete;

  // Opens the page on the stored calibration of the window's game folder.
  void show();
  // Stops the timer and the reader and leaves the page.
  void close();
  // One 16 ms step.
  void tick();
  const std::optional<JoystickCalibration>& stored() const { return stored_; }

 private:
  void record();
  void show_view();
  void set_message(CalibrationMessage message, const std::string& detail = {});

  std::shared_ptr<LauncherWindow> window_;
  JoystickReader reader_;
  std::unique_ptr<QTimer> timer_;
  std::filesystem::path path_;
  std::optional<JoystickCalibration> stored_;
  std::array<std::string, 2> device_names_;
  StickReading reading_;
  std::array<int32_t, 4> recorded_{};
  bool button_latch_ = true;
};

}  // namespace zv1_launcher
