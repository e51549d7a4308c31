// One launcher call: the option block completed from the settings file, the window filled from
// it, the handlers of its callbacks, the event loop, and on a launch the block read back from the
// window and the settings file saved.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "launcher/calibration_session.h"
#include "launcher/launcher_paths.h"
#include "launcher/pad_session.h"
#include "launcher/ui/launcher_window.h"

struct SdlLauncherOptions;

namespace zv1_launcher {

class LauncherSession {
 public:
  explicit LauncherSession(SdlLauncherOptions* options);
  ~LauncherSession();
  LauncherSession(const LauncherSession&) = delete;
  LauncherSession& operator=(const LauncherSession&) = delete;

  // Set-up, the toolkit's event loop, the close path: 0 cancelled, 1 launch, -1 on error.
  int run();
  // The steps of run() one by one, for tests: set_up() shows the window with its handlers
  // installed, finish() is what follows the event loop.
  void set_up();
  int finish();

  LauncherWindow& window() { return *window_; }
  const std::vector<GameInstallation>& installations() const { return installations_; }
  bool launched() const { return launched_; }

 private:
  void install_handlers();
  void install_browse_handlers();
  void close_calibration();
  void launch(int32_t campaign, bool transfer, bool credits);
  void read_back(int* result);
  bool init_picker();

  SdlLauncherOptions* options_;
  std::string settings_path_;
  std::vector<GameInstallation> installations_;
  std::shared_ptr<LauncherWindow> window_;
  std::unique_ptr<PadSession> pad_session_;
  std::unique_ptr<CalibrationSession> calibration_session_;
  std::string mt32_roms_;
  std::string mt32_model_;
  bool launched_ = false;
  bool picker_ready_ = false;
  bool controls_prepared_ = false;
  std::shared_ptr<bool> custom_pad_ = std::make_shared<bool>(false);
};

// Gamescope runs the launcher full-screen on a small screen: detected by its Wayland display
// variable (set at all) or the desktop name "gamescope" exactly.
bool RunningUnderGamescope();
// The toolkit's scale for a display under gamescope: min(width / 800, height / 660) within
// 0.5..4, rounded down to a multiple of 0.05, as "%.2f".
std::string GamescopeScaleText(int width, int height);

// The launcher's built-in title picture.
Image TitleArtwork();

}  // namespace zv1_launcher
