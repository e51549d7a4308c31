// The launcher session: the order in which the window is set up, the launch request, the close
// paths and the read-back of the window into the option block.
#include "launcher/launcher_session.h"

#include <SDL.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "launcher/folder_picker.h"
#include "launcher/key_binding_text.h"
#include "launcher/launcher_config.h"
#include "launcher/launcher_entry.h"
#include "launcher/launcher_handlers.h"
#include "launcher/pad_binding_text.h"
#include "port/launcher_options.h"

// The title picture lives in the library's resources; a static library registers them by hand.
static void RegisterLauncherResources() { Q_INIT_RESOURCE(launcher); }

namespace zv1_launcher {
namespace {

// One byte is kept for the terminating zero. Folders, key texts and pad texts longer than this are
// refused before SetField is called, so they are not stored cut off.
constexpr size_t kMaxText = kLauncherTextSize - 1;
constexpr const char* kScaleVariable = "QT_SCALE_FACTOR";

// strnlen stops at the field's size, so a field filled to its last byte without a zero is still
// read within its bounds.
std::string FieldText(const char* field, size_t size) {
  return std::string(field, strnlen(field, size));
}

// size must be at least 1, since size - 1 would wrap around at 0. A longer text is cut at a byte,
// possibly inside a UTF-8 character, which is why callers check the length first.
void SetField(char* field, size_t size, const std::string& text) {
  const size_t count = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), count);
  field[count] = '\0';
}

// The key tables come with the window; without them no action can be named, so the binding
// texts the settings file gave must not be rebuilt from the (empty) tables.
bool KeyTablesPresent(const LauncherWindow& window) {
  const Model<InputRow> game = window.get_keyboard_rows();
  const Model<InputRow> remake = window.get_nrv_rows();
  // One filled table is enough, as a window may have rows for the original game or for the remake.
  return (game && game->row_count() > 0) || (remake && remake->row_count() > 0);
}

// Under gamescope the window opens full-screen on a small screen: scale it to the display,
// unless the user set the toolkit's scale.
void ApplyGamescopeScale() {
  // A variable that is set but empty also counts as the user's choice.
  if (std::getenv(kScaleVariable) != nullptr) return;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    setenv(kScaleVariable, GamescopeScaleText(mode.w, mode.h).c_str(), 0);
  }
  // SDL counts the starts of a subsystem; this balances the one above, so the video part does not
  // stay running because of this query.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Qt's own folder dialog, the picker's fallback, needs the widget kind of application object; it
// is made after the scale is settled, which the toolkit reads as the object is made, and kept to
// the end of the program as the window's library keeps its own.
void EnsureWidgetApplication() {
  // QApplication keeps references to argc and argv for its whole life, so they have to be static
  // rather than locals of this call.
  static int argc = 1;
  static char name[] = "zerovane";
  static char* argv[] = {name, nullptr};
  // Qt allows one application object per process, so an existing one is left in place.
  if (QCoreApplication::instance() != nullptr) return;
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}

std::string WorkingFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string(".") : path_to_utf8(folder);
}

}  // namespace

// Either sign is enough, but the desktop name must be exactly "gamescope"; a list that merely
// contains it does not match.
bool RunningUnderGamescope() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  return std::getenv("GAMESCOPE_WAYLAND_DISPLAY") != nullptr ||
         (desktop != nullptr && std::strcmp(desktop, "gamescope") == 0);
}

// For 1280x800 the quotients are 32 and 24; the smaller, 24, gives "1.20". For 1920x1080 they are
// 48 and 32, which gives "1.60". The clamp to 10..80 keeps the scale between 0.50 and 4.00.
std::string GamescopeScaleText(int width, int height) {
  // Twenty times the scale, rounded down: min(width / 40, height / 33) in whole numbers.
  const int twentieths = std::clamp(std::min(width / 40, height / 33), 10, 80);
  char text[16];
  // Built from whole numbers so that the separator is a point in every locale. One twentieth is
  // 0.05, hence the factor 5, and the two-digit padding makes 21 read "1.05" instead of "1.5".
  std::snprintf(text, sizeof text, "%d.%02d", twentieths / 20, twentieths % 20 * 5);
  return text;
}

Image TitleArtwork() {
  RegisterLauncherResources();
  const QImage picture =
      QImage(":/zv1/launcher/logic/title_artwork.png").convertToFormat(QImage::Format_RGBA8888);
  Image image;
  // A picture that fails to load gives an image without pixels, and the window opens all the same.
  if (picture.isNull()) return image;
  image.width = picture.width();
  image.height = picture.height();
  auto bytes = std::make_shared<std::vector<uint8_t>>();
  const size_t row_bytes = static_cast<size_t>(image.width) * 4;
  // Copying row by row packs the pixels at width * 4 bytes per row, whatever distance QImage keeps
  // between its rows.
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* row = picture.constScanLine(y);
    bytes->insert(bytes->end(), row, row + row_bytes);
  }
  image.rgba = std::move(bytes);
  return image;
}

// The block is not copied: set_up, launch and read_back write through this pointer, so it must
// outlive the session.
LauncherSession::LauncherSession(SdlLauncherOptions* options) : options_(options) {}

// The pad and calibration sessions were made from the window, so they are let go before the
// window's own reference.
LauncherSession::~LauncherSession() {
  pad_session_.reset();
  calibration_session_.reset();
  window_.reset();
}

// The event loop blocks between set_up and finish. The result is 1 when a launch was accepted, 0
// when the window was closed or cancelled, and -1 when the chosen folder's text does not fit the
// option block.
int LauncherSession::run() {
  // SDL turns SIGINT and SIGTERM into a quit event once its event part starts, which the
  // joystick readers of the Joystick tab and the calibration page start; the launcher reads no
  // SDL events, so the program could no longer be ended from a terminal. While it runs the two
  // signals keep their default action; the game's own start of SDL, after the launcher, installs
  // SDL's handlers again.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
  set_up();
  RunUiEventLoop();
  const int result = finish();
  SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
  return result;
}

// The order carries dependencies: the settings are loaded before the start folder is chosen, the
// scale is set before the application object exists, and that object is there before the window is
// created. The selection handlers are installed after the window has been filled from the options.
void LauncherSession::set_up() {
  SdlLauncherOptions& o = *options_;
  // Autosave is switched on before the settings are loaded, unless the command line has already
  // decided it.
  if ((o.command_line_settings & kSdlCmdAutosave) == 0) o.autosave = 1;
  settings_path_ = launcher_config_path();
  load_launcher_config(settings_path_, options_);
  // -1 stands for no choice of sound device yet; it then follows the music device, becoming 2 if
  // that is 2 and 0 otherwise.
  if (o.sound_device == -1) o.sound_device = o.music_device == 2 ? 2 : 0;
  installations_ = discover_game_installations();

  std::string start = FieldText(o.game_directory, sizeof o.game_directory);
  // A saved folder that no longer validates gives way to the first installation found. If none was
  // found, the saved text stays and is shown; the working folder is used when that text is empty.
  if (!validate_game_directory(start).valid && !installations_.empty()) {
    start = installations_.front().path;
  }
  if (start.empty()) start = WorkingFolder();

  const bool gamescope = RunningUnderGamescope();
  if (gamescope) ApplyGamescopeScale();

  EnsureWidgetApplication();
  window_ = LauncherWindow::create();
  LauncherWindow& w = *window_;
  if (gamescope) w.window().set_fullscreen(true);
  pad_session_ = std::make_unique<PadSession>(window_);
  // The window stores this handler, so a strong pointer in it would make the window hold itself
  // and keep it from being freed.
  const std::weak_ptr<LauncherWindow> weak = window_;
  w.on_pad_live_changed([this, weak](bool live) {
    if (!weak.lock()) return;
    if (live) {
      pad_session_->show();
    } else {
      pad_session_->hide();
    }
  });
  launched_ = picker_ready_ = controls_prepared_ = false;

  w.set_title_artwork(TitleArtwork());
  w.set_game_directory(start);
  w.set_start_fullscreen(o.fullscreen != 0);
  w.set_autosave(o.autosave != 0);
  w.set_enhanced_renderer(o.enhanced_renderer != 0);
  w.set_ega_dither(o.ega_dither != 0);
  w.set_hires_hud_fonts(o.hires_hud_fonts != 0);
  w.set_frame_interpolation(o.frame_interpolation != 0);
  w.set_cockpitless_view(o.cockpitless_view != 0);
  w.set_cheat_mode(o.cheat_mode != 0);
  w.set_joystick_rumble(o.joystick_rumble != 0);
  w.set_joystick_mouse_turning(o.joystick_mouse_turning != 0);
  w.set_gyro_aiming(o.gyro_aiming != 0);
  w.set_joystick_mode_index(o.joystick_mode);
  w.set_joystick_source_index(o.joystick_source);
  w.set_joystick_axes_index(o.joystick_axes);
  w.set_joystick_dead_zone(static_cast<float>(o.joystick_dead_zone));

  // A saved binding text or mode 3 marks the pad layout as custom. The same flag is handed to
  // prepare_pad and read again in read_back, which rewrites the pad bindings only while it is set.
  const std::string pad = FieldText(o.pad_bindings, sizeof o.pad_bindings);
  *custom_pad_ = !pad.empty() || o.joystick_mode == 3;
  prepare_pad(window_, pad, custom_pad_);

  refresh_window(w, installations_);
  set_language(w, installations_, o.language);

  // The stored numbers can lie outside the three devices, so they are held to 0..2 before rows are
  // worked out from them.
  w.set_music_device(std::clamp(o.music_device, int32_t{0}, int32_t{2}));
  w.set_sound_device(std::clamp(o.sound_device, int32_t{0}, int32_t{2}));
  w.set_flight_fps_halves(o.flight_fps_halves);
  // A rate other than 32 or 40 is also put in the custom fields, so a saved rate of 50 appears
  // there as well as in the current value.
  if (o.flight_fps_halves != 32 && o.flight_fps_halves != 40) {
    w.set_custom_flight_fps_halves(o.flight_fps_halves);
    w.set_custom_flight_fps(flight_fps_text(o.flight_fps_halves));
  }
  w.set_music_index(DeviceRow(w.get_music_device(), w.get_dos_data()));
  w.set_sound_index(DeviceRow(w.get_sound_device(), w.get_dos_data()));

  mt32_roms_ = FieldText(o.mt32_roms, sizeof o.mt32_roms);
  mt32_model_ = FieldText(o.mt32_model, sizeof o.mt32_model);
  refresh_mt32_roms(w, mt32_roms_, mt32_model_);

  install_handlers();
  w.show();
  install_browse_handlers();
}

void LauncherSession::install_handlers() {
  LauncherWindow& w = *window_;
  const std::weak_ptr<LauncherWindow> weak = window_;
  // Each handler does nothing once the window is gone.
  const auto guarded = [weak](auto body) {
    return [weak, body](auto... arguments) {
      if (weak.lock()) body(arguments...);
    };
  };
  w.on_music_selected(guarded([this](int32_t row) {
    LauncherWindow& win = *window_;
    // A row number does not name a device on its own: the mapping also depends on the current
    // device and on whether the data is DOS. The rows of both lists are then set again from the
    // devices.
    win.set_music_device(RowDevice(row, win.get_music_device(), win.get_dos_data()));
    win.set_music_index(DeviceRow(win.get_music_device(), win.get_dos_data()));
    win.set_sound_index(DeviceRow(win.get_sound_device(), win.get_dos_data()));
  }));
  w.on_sound_selected(guarded([this](int32_t row) {
    LauncherWindow& win = *window_;
    win.set_sound_device(RowDevice(row, win.get_sound_device(), win.get_dos_data()));
    win.set_music_index(DeviceRow(win.get_music_device(), win.get_dos_data()));
    win.set_sound_index(DeviceRow(win.get_sound_device(), win.get_dos_data()));
  }));
  w.on_language_selected(
      guarded([this](int32_t code) { set_language(*window_, installations_, code); }));
  w.on_installation_selected(guarded([this](int32_t row) {
    // Row 0 is not an installation, so row 1 stands for installations_[0]. A row outside the list
    // leaves the folder alone, though the window is still refreshed.
    if (row >= 1 && static_cast<size_t>(row) <= installations_.size()) {
      window_->set_game_directory(installations_[static_cast<size_t>(row - 1)].path);
    }
    refresh_window(*window_, installations_);
    close_calibration();
  }));
  w.on_controls_requested(guarded([this] {
    // The tables are built once, since building them again would start from the saved bindings and
    // lose edits. The flag is set only if rows arrived, so an attempt without them is repeated at
    // the next request.
    if (controls_prepared_) return;
    prepare_controls(window_, FieldText(options_->key_bindings, sizeof options_->key_bindings));
    controls_prepared_ = KeyTablesPresent(*window_);
  }));
  w.on_calibration_requested(guarded([this] {
    // Made on the first request and then kept, so later requests show the same session again.
    if (!calibration_session_) calibration_session_ = std::make_unique<CalibrationSession>(window_);
    calibration_session_->show();
  }));
  w.on_calibration_closed(guarded([this] { close_calibration(); }));
  // Closing the window leaves launched_ false, so run returns 0 and the changed settings are not
  // saved. The readers are stopped here because the window is merely hidden.
  w.window().on_close_requested([this, weak] {
    if (weak.lock()) {
      close_calibration();
      pad_session_->hide();
    }
    return CloseRequestResponse::HideWindow;
  });
  w.on_launch_requested(
      guarded([this](int32_t campaign, bool transfer) { launch(campaign, transfer, false); }));
  // Credits go through the same launch path, as campaign 0 without a pilot transfer.
  w.on_credits_requested(guarded([this] { launch(0, false, true); }));
  w.on_cancel_requested(guarded([this] {
    close_calibration();
    pad_session_->hide();
    QuitUiEventLoop();
  }));
}

// The picker is started by the first browse request rather than at start-up. After a failure the
// flag stays false, so the next click tries again, and finish shuts the picker down only if it was
// started.
bool LauncherSession::init_picker() {
  if (picker_ready_) return true;
  if (!FolderPickerInit()) {
    report_picker_error(*window_, LauncherMessage::PickerUnavailable,
                        std::string(FolderPickerError()));
    return false;
  }
  picker_ready_ = true;
  return true;
}

void LauncherSession::install_browse_handlers() {
  const std::weak_ptr<LauncherWindow> weak = window_;
  window_->on_mt32_browse_requested([this, weak] {
    if (!weak.lock() || !init_picker()) return;
    const std::string chosen = pick_folder(*window_, mt32_roms_);
    // An empty or over-long choice leaves the previous ROM folder in force.
    if (chosen.empty() || chosen.size() > kMaxText) return;
    mt32_roms_ = chosen;
    refresh_mt32_roms(*window_, mt32_roms_, mt32_model_);
  });
  window_->on_browse_requested([this, weak] {
    if (!weak.lock() || !init_picker()) return;
    const std::string chosen = pick_folder(*window_, window_->get_game_directory());
    if (!chosen.empty()) {
      const int found = add_game_installations(installations_, chosen);
      // If the search finds nothing, the chosen folder itself is shown, so the refresh below can
      // report on it. The installation found may be a subfolder of the choice.
      window_->set_game_directory(found >= 0 ? installations_[static_cast<size_t>(found)].path
                                             : chosen);
      refresh_window(*window_, installations_);
    }
    close_calibration();
  });
}

// Does nothing until the calibration page has been opened once, so the various close paths can
// call it without a test.
void LauncherSession::close_calibration() {
  if (calibration_session_) calibration_session_->close();
}

// Refreshes first, because the folder may have changed on disk since it was last checked. Unmet
// conditions return without a message, while folder errors are reported; in both cases the window
// stays open and the option block is untouched.
void LauncherSession::launch(int32_t campaign, bool transfer, bool credits) {
  LauncherWindow& w = *window_;
  refresh_window(w, installations_);
  // Campaign 0 needs no expansion, while 1, 2 and 3 need the dw1, dw2 and dw15 data. Campaign 0
  // also refuses a pilot transfer, so (0, true) does not start.
  const bool data = campaign == 0 || (campaign == 1 && w.get_dw1_data()) ||
                    (campaign == 2 && w.get_dw2_data()) || (campaign == 3 && w.get_dw15_data());
  if (!w.get_path_valid() || campaign < 0 || campaign > 3 || (campaign == 0 && transfer) ||
      !data || (credits && !w.get_nrv_credits())) {
    return;
  }
  std::error_code error;
  // Made absolute before the chdir below: a relative text kept for later would be resolved against
  // the new working folder and miss.
  const std::filesystem::path absolute =
      std::filesystem::absolute(path_from_utf8(w.get_game_directory()), error);
  if (error) {
    report_picker_error(w, LauncherMessage::CannotResolve, error.message());
    return;
  }
  const std::string text = path_to_utf8(absolute);
  if (text.size() > kMaxText) {
    report_picker_error(w, LauncherMessage::PathTooLong, std::nullopt);
    return;
  }
  // Both tests and changes the folder: it becomes the process's working folder, and a failure is
  // caught while the window can still show it.
  if (chdir(text.c_str()) != 0) {
    report_picker_error(w, LauncherMessage::CannotOpen, std::strerror(errno));
    return;
  }
  w.set_game_directory(text);
  options_->campaign = campaign;
  options_->transfer_pilot = transfer ? 1 : 0;
  options_->credits = credits ? 1 : 0;
  // Keys are read back only if their tables were built; otherwise the saved text stays as it is.
  // Too long a text also leaves the old bindings, and the launch goes on.
  if (controls_prepared_) {
    const std::string keys = changed_key_bindings(w);
    if (keys.size() > kMaxText) {
      std::fprintf(stderr, "Too many changed keys to keep.\n");
    } else {
      SetField(options_->key_bindings, sizeof options_->key_bindings, keys);
    }
  }
  // Set after the last check that can refuse, because finish takes it as the sign to read the
  // window back.
  launched_ = true;
  close_calibration();
  pad_session_->hide();
  w.hide();
  QuitUiEventLoop();
}

// Runs for every way out of the event loop, so it repeats closing steps that launch or cancel may
// already have done. Without a launch it stops before the read-back, and nothing is saved.
int LauncherSession::finish() {
  if (picker_ready_) FolderPickerQuit();
  close_calibration();
  pad_session_->hide();
  window_->hide();
  if (!launched_) return 0;
  int result = 1;
  read_back(&result);
  return result;
}

// Reads from the hidden window, which must therefore still exist. Numbers are brought into range
// on the way, so the game and the settings file receive the same limited values.
void LauncherSession::read_back(int* result) {
  LauncherWindow& w = *window_;
  SdlLauncherOptions& o = *options_;
  const std::string directory = w.get_game_directory();
  // Leaves before a field is written here and before the settings are saved, so a result of -1
  // does not change the file.
  if (directory.size() > kMaxText) {
    *result = -1;
    return;
  }
  SetField(o.game_directory, sizeof o.game_directory, directory);
  o.fullscreen = w.get_start_fullscreen() ? 1 : 0;
  o.autosave = w.get_autosave() ? 1 : 0;
  o.language = std::clamp(w.get_language_index(), int32_t{0}, int32_t{3});
  o.enhanced_renderer = w.get_enhanced_renderer() ? 1 : 0;
  o.ega_dither = w.get_ega_dither() ? 1 : 0;
  o.hires_hud_fonts = w.get_hires_hud_fonts() ? 1 : 0;
  o.frame_interpolation = w.get_frame_interpolation() ? 1 : 0;
  o.cockpitless_view = w.get_cockpitless_view() ? 1 : 0;
  o.cheat_mode = w.get_cheat_mode() ? 1 : 0;
  o.joystick_rumble = w.get_joystick_rumble() ? 1 : 0;
  o.joystick_mouse_turning = w.get_joystick_mouse_turning() ? 1 : 0;
  o.gyro_aiming = w.get_gyro_aiming() ? 1 : 0;
  // A negative index, as a list without a selection may give, becomes 0.
  o.joystick_mode = std::max(w.get_joystick_mode_index(), int32_t{0});
  o.joystick_source = std::clamp(w.get_joystick_source_index(), int32_t{0}, int32_t{4});
  o.joystick_axes = std::max(w.get_joystick_axes_index(), int32_t{0});
  if (*custom_pad_ && KeyTablesPresent(w)) {
    const std::string pad = encode_pad_codes(w);
    if (pad.size() <= kMaxText) SetField(o.pad_bindings, sizeof o.pad_bindings, pad);
  }
  // Rounded first and limited afterwards: 12.6 is stored as 13, and 40 as 33.
  o.joystick_dead_zone = std::clamp(static_cast<int32_t>(std::lround(w.get_joystick_dead_zone())),
                                    int32_t{0}, int32_t{33});
  o.music_device = std::clamp(w.get_music_device(), int32_t{0}, int32_t{2});
  o.sound_device = std::clamp(w.get_sound_device(), int32_t{0}, int32_t{2});
  o.flight_fps_halves = std::clamp(w.get_flight_fps_halves(), int32_t{16}, int32_t{64});
  if (mt32_roms_.size() <= kMaxText) SetField(o.mt32_roms, sizeof o.mt32_roms, mt32_roms_);
  o.nrv_demo = w.get_nrv_demo() ? 1 : 0;
  // An empty path skips saving. A failed save is printed but leaves the result at 1, so the launch
  // still goes ahead with the values in memory.
  if (!settings_path_.empty() && !save_launcher_config(settings_path_, o)) {
    std::fprintf(stderr, "Cannot save launcher settings: %s\n", settings_path_.c_str());
  }
}

}  // namespace zv1_launcher

namespace {

// Without any display the toolkit would end the program as its application object is made,
// instead of the call failing.
bool DisplayAvailable() {
  // A variable that is set but empty counts as unset.
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
  };
  // QT_QPA_PLATFORM is enough by itself, because it can select a Qt platform that needs no display
  // server.
  return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}  // namespace

// -1 also stands for a missing option block or display, in which case no window was opened. The
// session and its window end with this call, while the application object stays for the message
// box and screen width functions below.
int SdlRunLauncherGui(SdlLauncherOptions* options) {
  if (options == nullptr) return -1;
  if (!DisplayAvailable()) {
    std::fprintf(stderr,
                 "Cannot open the launcher: no display (DISPLAY and WAYLAND_DISPLAY are unset). "
                 "Start the game from its installation folder with an option, for example: "
                 "zerovane --campaign=zv1\n");
    return -1;
  }
  zv1_launcher::LauncherSession session(options);
  return session.run();
}

void SdlSaveLauncherFlightFps(uint32_t halves) {
  const std::string path = zv1_launcher::launcher_config_path();
  if (path.empty()) return;
  // The limit is applied while the value is still unsigned: 4,000,000,000 becomes 1000 instead of
  // turning negative in the conversion to a signed number.
  const zv1_launcher::FlightFpsUpdate update =
      zv1_launcher::save_launcher_flight_fps(path, static_cast<int32_t>(std::min(halves, 1000u)));
  // Without a settings file there is nothing to keep the rate in; any other miss loses it.
  if (update == zv1_launcher::FlightFpsUpdate::Failed ||
      update == zv1_launcher::FlightFpsUpdate::NoLauncherSection) {
    std::fprintf(stderr, "Cannot save launcher settings: %s\n", path.c_str());
  }
}

// Returns 0 when no box could be shown and 1 after the user has dismissed it; exec blocks until
// then. Widgets need a QApplication, so a plain QGuiApplication does not pass the test.
int SdlShowLauncherMessageBox(const char* title, const char* text) {
  // The launcher's application object, kept after its window closed; without it there is no
  // toolkit to show the box with.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return 0;
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(title), QString::fromUtf8(text),
                  QMessageBox::Ok);
  box.exec();
  return 1;
}

// Returns 0 when there is no application object or screen to ask. An available width of 1280 at a
// pixel ratio of 1.5 gives 1920.
int SdlLauncherUsableScreenWidth() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return 0;
  // In the screen's own pixels, which SDL's box is laid out in, also under a scale factor.
  return static_cast<int>(screen->availableGeometry().width() * screen->devicePixelRatio());
}
