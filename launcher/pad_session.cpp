// The pad preview. It runs thirty times a second while the controller pages are shown, and each
// list handed to the window makes it redraw what depends on it, so a value is written only when
// it changed.
#include "launcher/pad_session.h"

#include <SDL.h>

#include <QTimer>

#include <cmath>

namespace zv1_launcher {
namespace {

// Copies the state of the chosen pad into the window on a timer that runs between show() and
// hide(). Each tick picks source and slot, takes a snapshot, publishes what differs and then
// reports a new press. The shown_ members hold what the window was last given, the last_ members
// what the previous tick read; presses are judged against the latter.
constexpr int kTickMs = 33;
constexpr float kValueStep = 0.01f;

// Codes 16 to 19 and those from 60 up can be shown as held but are not reported as presses.
bool Reported(int code) { return (code >= 0 && code < 16) || (code >= 20 && code < 60); }

}  // namespace

int32_t PreviewSource(int32_t mode, int32_t source) {
  switch (mode) {
    case 3: return source;
    case 4: return 2;
    case 5: return 4;
    default: return 0;
  }
}

PadSession::PadSession(std::shared_ptr<LauncherWindow> window)
    : window_(std::move(window)), timer_(std::make_unique<QTimer>()) {
  timer_->setInterval(kTickMs);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { tick(); });
  window_->on_pad_slot_chosen([this](int32_t) {
    if (active_) tick();
  });
}

PadSession::~PadSession() {
  // The handler captures this, and the shared window may outlive the session.
  window_->on_pad_slot_chosen(nullptr);
  timer_->stop();
}

void PadSession::show() {
  if (active_) return;
  active_ = true;
  reader_.start();
  // With no earlier device to compare, a button already down when the page opens is not reported
  // as a press.
  last_snapshot_ = PadSnapshot{};
  tick();
  timer_->start();
}

void PadSession::hide() {
  if (!active_) return;
  active_ = false;
  timer_->stop();
  reader_.stop();
  last_snapshot_ = PadSnapshot{};
  // Forgotten because the window's names are blanked below; otherwise the same devices would not
  // be listed again after the next show().
  last_names_ = {};
  publish(PadSnapshot{});
  window_->set_pad_devices(MakeModel<std::string>({"", ""}));
}

void PadSession::tick() {
  LauncherWindow& window = *window_;
  const int32_t source =
      PreviewSource(window.get_joystick_mode_index(), window.get_joystick_source_index());
  if (source == 4) SDL_SetHint("SDL_JOYSTICK_HIDAPI_STEAM", "1");
  reader_.use_raw(source == 3);
  reader_.update();

  const std::array<std::string, 2> names = reader_.names();
  if (names != last_names_) {
    last_names_ = names;
    window.set_pad_devices(MakeModel<std::string>({names[0], names[1]}));
  }
  int slot = window.get_pad_slot() > 0 ? 1 : 0;
  // An empty slot gives way to the filled one; with both empty the choice stands.
  if (names[slot].empty() && !names[1 - slot].empty()) {
    slot = 1 - slot;
    window.set_pad_slot(slot);
  }
  PadSnapshot snapshot = reader_.snapshot(slot, source);
  // Without this check, a button held on one pad while the slot changes to it would count as newly
  // pressed.
  const bool same_device = snapshot.connected && last_snapshot_.connected && slot == last_slot_ &&
                           snapshot.mapped == last_snapshot_.mapped &&
                           snapshot.name == last_snapshot_.name;
  publish(snapshot);
  const std::array<bool, kPadControlTotal> previous_held = last_snapshot_.held;
  last_snapshot_ = std::move(snapshot);
  last_slot_ = slot;
  if (!same_device) return;
  for (int code = 0; code < kPadControlTotal; ++code) {
    // One press a tick, the lowest code first: if 3 and 7 go down together, 7 is not reported
    // until it is released and pressed again.
    if (Reported(code) && last_snapshot_.held[code] && !previous_held[code]) {
      window.invoke_pad_pressed(code);
      return;
    }
  }
}

void PadSession::publish(const PadSnapshot& snapshot) {
  LauncherWindow& window = *window_;
  const PadDevice device{snapshot.connected, snapshot.mapped, snapshot.joystick, snapshot.name,
                         snapshot.buttons,   snapshot.hats,   snapshot.axes};
  if (!(device == shown_device_)) {
    shown_device_ = device;
    std::vector<int32_t> kinds;
    for (AxisKind kind : snapshot.axis_kinds) kinds.push_back(static_cast<int32_t>(kind));
    // Set before the device, so that code reacting to the new device finds the axis kinds that
    // belong to it.
    window.set_pad_axis_kinds(MakeModel<int32_t>(std::move(kinds)));
    window.set_pad_device(device);
  }
  // The null test sends the first list even when nothing is held.
  if (!held_list_ || snapshot.held != shown_held_) {
    shown_held_ = snapshot.held;
    held_list_ = MakeModel<bool>(std::vector<bool>(shown_held_.begin(), shown_held_.end()));
    window.set_pad_held(held_list_);
  }
  bool moved = !values_list_;
  for (int i = 0; i < kPadAxisValues && !moved; ++i) {
    moved = std::fabs(snapshot.axis_values[i] - shown_values_[i]) >= kValueStep;
  }
  if (moved) {
    shown_values_ = snapshot.axis_values;
    values_list_ = MakeModel<float>(std::vector<float>(shown_values_.begin(), shown_values_.end()));
    window.set_pad_axis_values(values_list_);
  }
}

}  // namespace zv1_launcher
