// The axes of a raw joystick from its Linux device node: the older joystick interface's axis
// map, or the event interface's absolute axes numbered the way SDL numbers them (digital hats
// left out), so that entry i describes SDL's axis i.
#include "launcher/launcher_axes.h"

#include <SDL.h>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

namespace zv1_launcher {
namespace {

// Finds out what each SDL axis of a joystick is by asking the device node behind it.
// describe_joystick opens the node, query_joystick_node collects the raw ioctl answers, and
// describe_joystick_answers interprets them without needing the device. A query that fails leaves
// its answer absent, and the result has no axis kinds when a needed answer is missing or the axis
// count disagrees with SDL's.
constexpr int kFirstHatCode = ABS_HAT0X;  // 16: four hat pairs, 16 to 23
constexpr int kLastHatCode = ABS_HAT3Y;   // 23
constexpr int kMaxOldInterfaceAxes = 63;
constexpr int kEventAxisCodes = 63;  // codes 0..62
constexpr uint16_t kTriggerButton = BTN_TRIGGER;  // 288

bool BitSet(const std::vector<uint8_t>& bits, int bit) {
  // Bit 17, for instance, is bit 1 of byte 2. A bit beyond the end of the data counts as not set.
  const size_t byte = static_cast<size_t>(bit) / 8;
  return byte < bits.size() && (bits[byte] >> (bit % 8) & 1) != 0;
}

AxisKind KindOfCode(int code) {
  switch (code) {
    case ABS_X: return AxisKind::x_axis;
    case ABS_Y: return AxisKind::y_axis;
    case ABS_Z: return AxisKind::z_axis;
    case ABS_RX: return AxisKind::x_rotation;
    case ABS_RY: return AxisKind::y_rotation;
    case ABS_RZ: return AxisKind::z_rotation;
    case ABS_THROTTLE: return AxisKind::throttle;
    case ABS_RUDDER: return AxisKind::rudder;
    case ABS_WHEEL: return AxisKind::wheel;
    case ABS_GAS: return AxisKind::accelerator;
    case ABS_BRAKE: return AxisKind::brake;
    default: return AxisKind::unknown;
  }
}

}  // namespace

JoystickNodeAnswers query_joystick_node(int descriptor, bool old_interface) {
  JoystickNodeAnswers answers;
  answers.old_interface = old_interface;
  if (old_interface) {
    uint8_t axes = 0;
    uint8_t axis_map[ABS_CNT] = {};
    if (ioctl(descriptor, JSIOCGAXES, &axes) >= 0 && ioctl(descriptor, JSIOCGAXMAP, axis_map) >= 0) {
      // The count is a byte and may exceed the map's length, so it is capped to keep the copy
      // inside the array.
      answers.axis_map.emplace(axis_map, axis_map + (axes < ABS_CNT ? axes : ABS_CNT));
    }
    uint8_t buttons = 0;
    uint16_t button_map[KEY_MAX - BTN_MISC + 1] = {};
    if (ioctl(descriptor, JSIOCGBUTTONS, &buttons) >= 0 &&
        ioctl(descriptor, JSIOCGBTNMAP, button_map) >= 0) {
      // No cap is needed here: the count is at most 255 and the map has 512 entries.
      answers.button_map.emplace(button_map, button_map + buttons);
    }
    return answers;
  }
  // Adding 7 rounds up to whole bytes: 768 possible key codes need 96.
  std::vector<uint8_t> keys((KEY_MAX + 1 + 7) / 8, 0);
  if (ioctl(descriptor, EVIOCGBIT(EV_KEY, keys.size()), keys.data()) >= 0) {
    answers.key_bits = std::move(keys);
  }
  std::vector<uint8_t> absolute((ABS_MAX + 1 + 7) / 8, 0);
  // Leaving absolute_bits absent makes describe_joystick_answers return an empty description.
  if (ioctl(descriptor, EVIOCGBIT(EV_ABS, absolute.size()), absolute.data()) < 0) return answers;
  for (int code = 0; code < kEventAxisCodes; ++code) {
    input_absinfo info{};
    // An axis whose information cannot be read gets no entry, and info_of later treats it as
    // missing even though its bit is set.
    if (BitSet(absolute, code) && ioctl(descriptor, EVIOCGABS(code), &info) >= 0) {
      answers.absolute_info[code] = {info.minimum, info.maximum, info.fuzz, info.flat,
                                     info.resolution};
    }
  }
  answers.absolute_bits = std::move(absolute);
  return answers;
}

JoystickDescription describe_joystick_answers(const JoystickNodeAnswers& answers, int sdl_axes) {
  JoystickDescription description;
  // An axis counts only where its bit is set and its information was read.
  const auto info_of = [&answers](int code) -> const AbsoluteAxisInfo* {
    // Dereferences the optional unchecked, so it may be called only after the event branch has
    // tested absolute_bits.
    if (!BitSet(*answers.absolute_bits, code)) return nullptr;
    const auto found = answers.absolute_info.find(code);
    return found != answers.absolute_info.end() ? &found->second : nullptr;
  };
  if (answers.old_interface) {
    if (!answers.axis_map) return {};
    if (answers.button_map) {
      for (uint16_t code : *answers.button_map) description.stick_buttons |= code == kTriggerButton;
    }
    const std::vector<uint8_t>& axes = *answers.axis_map;
    for (size_t i = 0; i < axes.size() && i < kMaxOldInterfaceAxes; ++i) {
      // This interface gives no ranges to judge a hat by, so every hat code is left out.
      if (axes[i] >= kFirstHatCode && axes[i] <= kLastHatCode) continue;
      description.axis_kinds.push_back(KindOfCode(axes[i]));
    }
  } else {
    if (!answers.key_bits || !answers.absolute_bits) return {};
    description.stick_buttons = BitSet(*answers.key_bits, kTriggerButton);
    // A hat pair whose axes read -1..1, or carry no fuzz, flat or resolution, is a digital hat
    // that SDL counts as a hat, not as two axes.
    bool digital_hat[4] = {};
    for (int pair = 0; pair < 4; ++pair) {
      int present = 0;
      // Both flags start true and are narrowed by each axis found, so the test for present is what
      // stops a missing pair from counting as a hat. An axis pair of 0 to 255 with a flat of 15
      // fails both and stays two ordinary axes.
      bool unit_range = true;
      bool bare = true;
      for (int code = kFirstHatCode + 2 * pair; code <= kFirstHatCode + 2 * pair + 1; ++code) {
        const AbsoluteAxisInfo* info = info_of(code);
        if (info == nullptr) continue;
        ++present;
        unit_range &= info->minimum == -1 && info->maximum == 1;
        bare &= info->fuzz == 0 && info->flat == 0 && info->resolution == 0;
      }
      digital_hat[pair] = present > 0 && (unit_range || bare);
    }
    for (int code = 0; code < kEventAxisCodes; ++code) {
      // Codes 16 and 17 map to pair 0, 18 and 19 to pair 1, and so on.
      if (code >= kFirstHatCode && code <= kLastHatCode && digital_hat[(code - kFirstHatCode) / 2]) {
        continue;
      }
      if (info_of(code) != nullptr) description.axis_kinds.push_back(KindOfCode(code));
    }
  }
  // With a different count, entry i could describe some other SDL axis, so no kinds are given
  // instead of wrong ones. stick_buttons does not depend on the order and is kept.
  if (!description.axis_kinds.empty() &&
      description.axis_kinds.size() != static_cast<size_t>(sdl_axes)) {
    description.axis_kinds.clear();
  }
  return description;
}

JoystickDescription describe_joystick(int device_index, int sdl_axes) {
  const char* path = SDL_JoystickPathForIndex(device_index);
  if (path == nullptr || path[0] == '\0') return {};
  const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return {};
  // The prefix is 13 characters long, so any number may follow it; other paths are queried through
  // the event interface.
  const bool old_interface = std::strncmp(path, "/dev/input/js", 13) == 0;
  const JoystickNodeAnswers answers = query_joystick_node(descriptor, old_interface);
  // The answers hold their own copies, so the node need not stay open while they are interpreted.
  close(descriptor);
  return describe_joystick_answers(answers, sdl_axes);
}

}  // namespace zv1_launcher
