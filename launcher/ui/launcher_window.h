// The launcher's window as the launcher logic drives it: creation, its toplevel, the toolkit's
// event loop, and the get_, set_, on_ and invoke_ accessors of its properties, callbacks and pure
// functions. Nothing here exposes the markup.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/ui/launcher_window_properties.h"
#include "launcher/ui/ui_records.h"
#include "launcher/ui/ui_texts.h"

class QAccessibleInterface;
class QWindow;

namespace zv1_launcher {

// What the window does after a close request (the window manager's close button).
enum class CloseRequestResponse { HideWindow, KeepWindowShown };

// The window's size constraints in logical pixels.
struct LayoutInfo {
  float min_width = 0;
  float min_height = 0;
  float preferred_width = 0;
  float preferred_height = 0;
};

// The toolkit's window object of the launcher window.
class UiWindow {
 public:
  virtual ~UiWindow() = default;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual bool is_visible() const = 0;
  virtual void set_fullscreen(bool fullscreen) = 0;
  virtual bool is_fullscreen() const = 0;
  virtual void set_size(int width, int height) = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual std::string title() const = 0;
  // Replaces an earlier handler; without one a close request hides the window.
  virtual void on_close_requested(std::function<CloseRequestResponse()> handler) = 0;
  // The picture of the window as it is drawn now, written as a PNG file.
  virtual bool save_picture(const std::string& path) = 0;
  virtual QWindow* qt_window() = 0;
};

// Runs the toolkit's event loop until QuitUiEventLoop is called.
int RunUiEventLoop();
void QuitUiEventLoop();
// Handles the events that wait now, deferred work and drawing included, without blocking.
void ProcessUiEvents();

class LauncherWindow {
 public:
  // Builds a hidden window with every initial value in force. The toolkit's application object
  // is made on the first call and lives to the end of the program.
  static std::shared_ptr<LauncherWindow> create();
  ~LauncherWindow();
  LauncherWindow(const LauncherWindow&) = delete;
  LauncherWindow& operator=(const LauncherWindow&) = delete;

  void show();
  void hide();
  UiWindow& window();
  // Shows the window, runs the event loop until it ends, then hides the window.
  void run();
  LayoutInfo layout_info() const;

#define ZV1_DECLARE_VALUE(Type, name) \
  Type get_##name() const;            \
  void set_##name(Type value);
  ZV1_WINDOW_VALUE_PROPERTIES(ZV1_DECLARE_VALUE)
#undef ZV1_DECLARE_VALUE

#define ZV1_DECLARE_RECORD(Type, name) \
  Type get_##name() const;             \
  void set_##name(const Type& value);
  ZV1_WINDOW_RECORD_PROPERTIES(ZV1_DECLARE_RECORD)
#undef ZV1_DECLARE_RECORD

  // A list that was never set reads as no model (null); pad_devices and calibration_devices
  // start as a model of two empty names.
#define ZV1_DECLARE_MODEL(Row, name) \
  Model<Row> get_##name() const;     \
  void set_##name(Model<Row> model);
  ZV1_WINDOW_MODEL_PROPERTIES(ZV1_DECLARE_MODEL)
#undef ZV1_DECLARE_MODEL

#define ZV1_DECLARE_OUTPUT(Type, name) Type get_##name() const;
  ZV1_WINDOW_OUTPUT_PROPERTIES(ZV1_DECLARE_OUTPUT)
#undef ZV1_DECLARE_OUTPUT

  Image get_title_artwork() const;
  void set_title_artwork(const Image& image);
  // The key and mouse page's built-in tables of the two games: the very models the page holds
  // now (shared, not copies); a change of the language or of apple_keys makes the page build new
  // ones.
  Model<InputRow> get_keyboard_rows() const;
  Model<InputRow> get_nrv_rows() const;

  // Callbacks: on_ installs the handler (replacing an earlier one), invoke_ runs it; with no
  // handler an invoke does nothing, except pad_pressed, which the window hands to its controller
  // page unless a handler replaces that.
  void on_browse_requested(std::function<void()> handler);
  void invoke_browse_requested();
  void on_installation_selected(std::function<void(int32_t)> handler);
  void invoke_installation_selected(int32_t index);
  void on_language_selected(std::function<void(int32_t)> handler);
  void invoke_language_selected(int32_t code);
  void on_music_selected(std::function<void(int32_t)> handler);
  void invoke_music_selected(int32_t index);
  void on_sound_selected(std::function<void(int32_t)> handler);
  void invoke_sound_selected(int32_t index);
  void on_mt32_browse_requested(std::function<void()> handler);
  void invoke_mt32_browse_requested();
  void on_launch_requested(std::function<void(int32_t, bool)> handler);
  void invoke_launch_requested(int32_t campaign, bool transfer);
  void on_credits_requested(std::function<void()> handler);
  void invoke_credits_requested();
  void on_cancel_requested(std::function<void()> handler);
  void invoke_cancel_requested();
  void on_calibration_requested(std::function<void()> handler);
  void invoke_calibration_requested();
  void on_controls_requested(std::function<void()> handler);
  void invoke_controls_requested();
  void on_custom_pad_requested(std::function<void()> handler);
  void invoke_custom_pad_requested();
  void on_pad_live_changed(std::function<void(bool)> handler);
  void invoke_pad_live_changed(bool live);
  void on_pad_code_changed(std::function<void(int32_t, int32_t)> handler);
  void invoke_pad_code_changed(int32_t control, int32_t code);
  void on_pad_reset(std::function<void()> handler);
  void invoke_pad_reset();
  void on_pad_slot_chosen(std::function<void(int32_t)> handler);
  void invoke_pad_slot_chosen(int32_t slot);
  void on_binding_changed(std::function<void(int32_t, int32_t, InputBinding)> handler);
  void invoke_binding_changed(int32_t row, int32_t index, InputBinding binding);
  void on_binding_removed(std::function<void(int32_t, int32_t)> handler);
  void invoke_binding_removed(int32_t row, int32_t index);
  void on_bindings_reset(std::function<void()> handler);
  void invoke_bindings_reset();
  void on_calibration_device_selected(std::function<void(int32_t)> handler);
  void invoke_calibration_device_selected(int32_t device);
  void on_calibration_start(std::function<void()> handler);
  void invoke_calibration_start();
  void on_calibration_record(std::function<void()> handler);
  void invoke_calibration_record();
  void on_calibration_cancel(std::function<void()> handler);
  void invoke_calibration_cancel();
  void on_calibration_reset(std::function<void()> handler);
  void invoke_calibration_reset();
  void on_calibration_closed(std::function<void()> handler);
  void invoke_calibration_closed();
  void on_pad_pressed(std::function<void(int32_t)> handler);
  void invoke_pad_pressed(int32_t code);

  // Pure functions, in the current language.
  std::string invoke_message_text(LauncherMessage message, std::string_view detail) const;
  std::string invoke_edition_text(LauncherMessage message) const;
  const DeadZoneText& dead_zone_text() const;

  // The element tree by name ("outer/inner" for an element inside another), for tests and
  // diagnostics. Geometry is in window coordinates, after the layout has caught up with every
  // change.
  struct ItemGeometry {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool visible = false;  // shown, with every element it lies in
    bool enabled = false;  // takes input, as every element it lies in does
  };
  std::optional<ItemGeometry> item_geometry(std::string_view name);
  // The text an element shows (a chooser's shown row, a label's or a button's text).
  std::string item_text(std::string_view name);
  // Whether conditional panel 0..17 exists now.
  bool panel_present(int index);
  // The element's interface for assistive technology, or null for a name without one.
  QAccessibleInterface* accessible_interface(std::string_view name);
  // Every warning the markup gave since the window was created.
  std::vector<std::string> markup_warnings() const;

 private:
  LauncherWindow();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zv1_launcher
