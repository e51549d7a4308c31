// The calibration page. The game divides each half of an axis into nine steps around its
// centre and reads the stick's position as -9..9 through its dead zone; the page shows exactly
// that reading, so the dead-zone setting can be judged before the game runs.
#include "launcher/calibration_session.h"

#include <SDL.h>

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "launcher/launcher_paths.h"

namespace zv1_launcher {
namespace {

// Runs a three-step wizard that records a stick's upper left, lower right and centre, and shows
// the live reading meanwhile. show() loads the stored record, starts the reader and the timer;
// each tick() then takes one reading, widens the recorded extremes and may confirm a step through
// record(). Window callbacks and the timer work on the same reading, extremes and button latch.
// Changes end in show_view(), which passes that state through compute_stick_view(), a function
// without state of its own, to the window.
constexpr int kTickMs = 16;
constexpr int kSteps = 9;
constexpr int32_t kLeastHalfRange = 4096;
// The game's default calibration over the full 0..65535 range: (32767 - 10) / 9 units a step.
constexpr int32_t kFullRangeCenter = 32767;
// The truncated step leaves the edges just inside the range: 32767 - 9 * 3639 = 16 and 32767 +
// 32751 = 65518.
constexpr int32_t kFullRangeStep = 3639;

struct AxisView {
  int32_t low_edge, high_edge, center, dead_low, dead_high, game;
};

// One axis: its centre C, the step sizes of its two halves and the dead zone H in percent.
AxisView ComputeAxis(int32_t position, int32_t center, int32_t low_step, int32_t high_step,
                     int32_t dead_zone) {
  // Both steps must be above zero, since the offset is divided by them. The default step is, and
  // compute_stick_view() accepts a stored half only from 4096 units up, which gives a step of at
  // least 455.
  AxisView axis{};
  axis.center = center;
  axis.low_edge = center - kSteps * low_step;
  axis.high_edge = center + kSteps * high_step;
  const bool below = position < center;
  const int32_t step = below ? low_step : high_step;
  const int32_t half = kSteps * step;
  const int32_t offset = std::min(std::abs(position - center), half);
  int32_t steps = 0;
  if (dead_zone % 11 == 0 && dead_zone > 0) {
    // One, two or three of the game's own steps.
    const int32_t dead_steps = dead_zone / 11;
    // With the default steps and a setting of 22 the zone is two steps, 25489 to 40045: position
    // 40000 lies 7233 from the centre, one whole step, and reads 0, while 45000 reads 3.
    axis.dead_low = center - dead_steps * low_step;
    axis.dead_high = center + dead_steps * high_step;
    steps = offset / step;
    if (steps < dead_steps) steps = 0;
  } else {
    const auto dead_width = [dead_zone](int32_t width) {
      // At least one unit wide, so a setting of 0, which also comes through this branch, still has
      // a zone of one unit either side.
      return std::max<int32_t>(1, dead_zone * width / 100);
    };
    axis.dead_low = center - dead_width(kSteps * low_step);
    axis.dead_high = center + dead_width(kSteps * high_step);
    const int32_t dead = dead_width(half);
    const int32_t raw_offset = std::abs(position - center);
    if (raw_offset > dead) {
      // The rest of the half is stretched so that the reading starts at k just outside the dead
      // zone and reaches 9 at the edge.
      const int64_t first = dead_zone >= 23 ? 2 : 1;
      // Default steps, setting 10: the half is 32751 and the zone 3275. An offset of 10000 maps to
      // 3639 + 29112 * 6725 / 29476 = 10280, which reads 2. The product is taken in 64 bits
      // because a lopsided calibration can have a half above 60,000 units, where it would overflow
      // 32.
      int64_t mapped = raw_offset;
      if (raw_offset < half) {
        mapped = first * step + (half - first * step) * static_cast<int64_t>(raw_offset - dead) /
                                    (half - dead);
      }
      steps = static_cast<int32_t>(std::min<int64_t>(mapped, half) / step);
    }
  }
  axis.game = below ? -steps : steps;
  return axis;
}

}  // namespace

StickViewResult compute_stick_view(const StickViewInput& in) {
  const int32_t device = in.device > 0 ? 1 : 0;
  const std::optional<JoystickCalibration>& s = in.stored;
  // A record for the other device, or one with a half too short, is passed over and the full-range
  // default used for both axes.
  const bool applies = s && s->wSlot == device && s->wCentreX - s->wMinimumX >= kLeastHalfRange &&
                       s->wMaximumX - s->wCentreX >= kLeastHalfRange &&
                       s->wCentreY - s->wMinimumY >= kLeastHalfRange &&
                       s->wMaximumY - s->wCentreY >= kLeastHalfRange;
  // Rounded before the choice of branch in ComputeAxis: 21.6 becomes 22 and counts as two whole
  // steps.
  const int32_t dead_zone =
      std::clamp(static_cast<int32_t>(std::lround(in.dead_zone)), int32_t{0}, int32_t{33});
  const AxisView x =
      applies ? ComputeAxis(in.reading.x, s->wCentreX, (s->wCentreX - s->wMinimumX) / kSteps,
                            (s->wMaximumX - s->wCentreX) / kSteps, dead_zone)
              : ComputeAxis(in.reading.x, kFullRangeCenter, kFullRangeStep, kFullRangeStep,
                            dead_zone);
  const AxisView y =
      applies ? ComputeAxis(in.reading.y, s->wCentreY, (s->wCentreY - s->wMinimumY) / kSteps,
                            (s->wMaximumY - s->wCentreY) / kSteps, dead_zone)
              : ComputeAxis(in.reading.y, kFullRangeCenter, kFullRangeStep, kFullRangeStep,
                            dead_zone);
  const int step = static_cast<int>(in.step);
  // During the wizard the edges follow what is being recorded, the maxima from step 2 on. Centre
  // and dead zone still come from the stored or default calibration.
  const bool recording = step >= 1 && step <= 3;
  const bool maxima = step == 2 || step == 3;
  StickViewResult result;
  result.stored_applies = applies;
  result.view = StickView{in.reading.x,
                          in.reading.y,
                          recording ? in.recorded[0] : x.low_edge,
                          maxima ? in.recorded[2] : x.high_edge,
                          recording ? in.recorded[1] : y.low_edge,
                          maxima ? in.recorded[3] : y.high_edge,
                          x.center,
                          y.center,
                          x.dead_low,
                          x.dead_high,
                          y.dead_low,
                          y.dead_high,
                          x.game,
                          y.game};
  return result;
}

// The callbacks hold a bare pointer to this session, so the destructor has to take them back out
// of the shared window.
CalibrationSession::CalibrationSession(std::shared_ptr<LauncherWindow> window)
    : window_(std::move(window)), timer_(std::make_unique<QTimer>()) {
  timer_->setInterval(kTickMs);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { tick(); });
  LauncherWindow& w = *window_;
  w.on_calibration_start([this] {
    if (!reading_.connected) return;
    set_message(CalibrationMessage::None);
    // Seeds the minima with the present position, as tick() only ever lowers them.
    recorded_[0] = reading_.x;
    recorded_[1] = reading_.y;
    // A button already held when the wizard starts does not confirm its first step.
    button_latch_ = reading_.button;
    window_->set_calibration_step(CalibrationStep::UpperLeft);
    show_view();
  });
  w.on_calibration_record([this] { record(); });
  w.on_calibration_cancel([this] {
    window_->set_calibration_step(CalibrationStep::Idle);
    set_message(CalibrationMessage::None);
    show_view();
  });
  w.on_calibration_reset([this] {
    std::string error;
    if (remove_joystick_calibration(path_, &error)) {
      // Without a stored record the view falls back to the full-range default. When removal fails
      // the record stays in use.
      stored_.reset();
      set_message(CalibrationMessage::Removed);
    } else {
      set_message(CalibrationMessage::RemoveFailed, error);
    }
    show_view();
  });
  w.on_calibration_device_selected([this](int32_t) {
    set_message(CalibrationMessage::None);
    // A button held on the newly chosen stick must first be released before it can confirm a step.
    button_latch_ = true;
    show_view();
  });
}

// The window is shared and can outlive the session, so each callback is cleared to keep it from
// calling into a destroyed object.
CalibrationSession::~CalibrationSession() {
  timer_->stop();
  LauncherWindow& w = *window_;
  w.on_calibration_start(nullptr);
  w.on_calibration_record(nullptr);
  w.on_calibration_cancel(nullptr);
  w.on_calibration_reset(nullptr);
  w.on_calibration_device_selected(nullptr);
}

void CalibrationSession::show() {
  LauncherWindow& w = *window_;
  path_ = joystick_calibration_path(path_from_utf8(w.get_game_directory()));
  stored_ = path_.empty() ? std::nullopt : read_joystick_calibration(path_);
  w.set_calibration_step(CalibrationStep::Idle);
  // Cleared before the reader starts, so that a failure to start leaves its own message standing.
  // The page opens in that case too.
  set_message(CalibrationMessage::None);
  reader_.use_raw(w.get_joystick_mode_index() == 3 && w.get_joystick_source_index() == 3);
  // Chosen before the first tick(), which reads whichever device the window has selected.
  if (stored_ && stored_->wSlot <= 1) w.set_calibration_device(stored_->wSlot);
  if (!reader_.start()) set_message(CalibrationMessage::JoysticksUnavailable, SDL_GetError());
  button_latch_ = true;
  tick();
  timer_->start();
  w.set_page(2);
}

void CalibrationSession::close() {
  timer_->stop();
  window_->set_calibration_step(CalibrationStep::Idle);
  reader_.stop();
  // Goes back only from this page, so a page the window has already moved to is kept.
  if (window_->get_page() == 2) window_->set_page(0);
}

void CalibrationSession::tick() {
  LauncherWindow& w = *window_;
  reader_.update();
  const std::array<std::string, 2> names = reader_.names();
  // The device list is rebuilt only when a name changes, not on every 16 ms tick.
  if (names != device_names_) {
    device_names_ = names;
    w.set_calibration_devices(MakeModel<std::string>({names[0], names[1]}));
  }
  reading_ = reader_.read(w.get_calibration_device() > 0 ? 1 : 0);
  w.set_calibration_connected(reading_.connected);
  if (!reading_.connected) {
    // Losing the stick ends the wizard. The latch is set so that a button already down when the
    // stick returns does not count as a press.
    w.set_calibration_step(CalibrationStep::Idle);
    button_latch_ = true;
    show_view();
    return;
  }
  // The extremes the stick reaches while the user moves it count, not only where it is at the
  // moment of confirmation.
  const CalibrationStep step = w.get_calibration_step();
  if (step == CalibrationStep::UpperLeft) {
    recorded_[0] = std::min(recorded_[0], reading_.x);
    recorded_[1] = std::min(recorded_[1], reading_.y);
  } else if (step == CalibrationStep::LowerRight) {
    recorded_[2] = std::max(recorded_[2], reading_.x);
    recorded_[3] = std::max(recorded_[3], reading_.y);
  }
  const bool was_held = button_latch_;
  button_latch_ = reading_.button;
  // Only the change from released to held confirms. Held over three ticks, a button records once;
  // the latch drops on the first tick that finds it up. record() refreshes the view itself, hence
  // the else.
  if (step != CalibrationStep::Idle && reading_.button && !was_held) {
    record();
  } else {
    show_view();
  }
}

// Reached from the stick's button through tick() and from the window's own control, and works on
// the last reading taken. Outside the wizard it only refreshes the view.
void CalibrationSession::record() {
  LauncherWindow& w = *window_;
  switch (w.get_calibration_step()) {
    case CalibrationStep::UpperLeft:
      recorded_[0] = std::min(recorded_[0], reading_.x);
      recorded_[1] = std::min(recorded_[1], reading_.y);
      // The maxima start from the upper-left position and can only grow while the stick travels to
      // the lower right.
      recorded_[2] = reading_.x;
      recorded_[3] = reading_.y;
      w.set_calibration_step(CalibrationStep::LowerRight);
      break;
    case CalibrationStep::LowerRight:
      recorded_[2] = std::max(recorded_[2], reading_.x);
      recorded_[3] = std::max(recorded_[3], reading_.y);
      w.set_calibration_step(CalibrationStep::Center);
      break;
    case CalibrationStep::Center: {
      // The wizard ends here whatever the outcome, so another attempt starts again from the first
      // corner.
      w.set_calibration_step(CalibrationStep::Idle);
      const int32_t cx = reading_.x;
      const int32_t cy = reading_.y;
      // The same limit as in compute_stick_view(), so a record saved here also applies when shown.
      // A centre of 3000 with a minimum of 100 leaves 2900 units and fails, with the file and the
      // stored record unchanged.
      if (cx - recorded_[0] < kLeastHalfRange || recorded_[2] - cx < kLeastHalfRange ||
          cy - recorded_[1] < kLeastHalfRange || recorded_[3] - cy < kLeastHalfRange) {
        set_message(CalibrationMessage::Failed);
        break;
      }
      // Keeps the low 16 bits, which loses nothing for positions in 0..65535.
      const auto cut = [](int32_t value) { return static_cast<uint16_t>(value & 0xFFFF); };
      const JoystickCalibration calibration{
          static_cast<uint16_t>(w.get_calibration_device() > 0 ? 1 : 0),
          cut(recorded_[0]), cut(recorded_[1]), cut(recorded_[2]), cut(recorded_[3]), cut(cx),
          cut(cy)};
      std::string error;
      if (path_.empty()) {
        set_message(CalibrationMessage::SaveFailed);
      } else if (!write_joystick_calibration(path_, calibration, &error)) {
        // The file is replaced whole or not at all: what it holds now is still what is stored.
        stored_ = read_joystick_calibration(path_);
        set_message(CalibrationMessage::SaveFailed, error);
      } else {
        stored_ = calibration;
        set_message(CalibrationMessage::Saved);
      }
      break;
    }
    case CalibrationStep::Idle:
      break;
  }
  show_view();
}

void CalibrationSession::show_view() {
  LauncherWindow& w = *window_;
  StickViewInput input;
  input.reading = reading_;
  input.stored = stored_;
  input.device = w.get_calibration_device();
  input.dead_zone = w.get_joystick_dead_zone();
  input.step = w.get_calibration_step();
  input.recorded = recorded_;
  const StickViewResult result = compute_stick_view(input);
  w.set_calibration_stick(result.view);
  w.set_calibration_stored(result.stored_applies);
}

void CalibrationSession::set_message(CalibrationMessage message, const std::string& detail) {
  // Both are set on every call, so an earlier error text does not linger beside a new message.
  window_->set_calibration_message(message);
  window_->set_calibration_message_detail(detail);
}

}  // namespace zv1_launcher
