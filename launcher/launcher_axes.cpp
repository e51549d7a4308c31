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

constexpr int kFirstHatCode = ABS_HAT0X;  // 16: four hat pairs, 16 to 23
constexpr int kLastHatCode = ABS_HAT3Y;   // 23
constexpr int kMaxOldInterfaceAxes = 63;
constexpr int kEventAxisCodes = 63;  // codes 0..62
constexpr uint16_t kTriggerButton = BTN_TRIGGER;  // 288

bool BitSet(const std::vector<uint8_t>& bits, int bit) {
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

class DeviceNode : public JoystickNodeQueries {
 public:
  explicit DeviceNode(int descriptor) : descriptor_(descriptor) {}
  bool axis_map(std::vector<uint8_t>* codes) override {
    uint8_t count = 0;
    uint8_t map[ABS_CNT] = {};
    if (ioctl(descriptor_, JSIOCGAXES, &count) < 0 || ioctl(descriptor_, JSIOCGAXMAP, map) < 0) {
      return false;
    }
    codes->assign(map, map + (count < ABS_CNT ? count : ABS_CNT));
    return true;
  }
  bool button_map(std::vector<uint16_t>* codes) override {
    uint8_t count = 0;
    uint16_t map[KEY_MAX - BTN_MISC + 1] = {};
    if (ioctl(descriptor_, JSIOCGBUTTONS, &count) < 0 || ioctl(descriptor_, JSIOCGBTNMAP, map) < 0) {
      return false;
    }
    codes->assign(map, map + count);
    return true;
  }
  bool key_bits(std::vector<uint8_t>* bits) override {
    bits->assign((KEY_MAX + 1 + 7) / 8, 0);
    return ioctl(descriptor_, EVIOCGBIT(EV_KEY, bits->size()), bits->data()) >= 0;
  }
  bool absolute_bits(std::vector<uint8_t>* bits) override {
    bits->assign((ABS_MAX + 1 + 7) / 8, 0);
    return ioctl(descriptor_, EVIOCGBIT(EV_ABS, bits->size()), bits->data()) >= 0;
  }
  bool absolute_info(int code, AbsoluteAxisInfo* info) override {
    input_absinfo absinfo{};
    if (ioctl(descriptor_, EVIOCGABS(code), &absinfo) < 0) return false;
    *info = {absinfo.minimum, absinfo.maximum, absinfo.fuzz, absinfo.flat, absinfo.resolution};
    return true;
  }

 private:
  int descriptor_;
};

}  // namespace

JoystickDescription describe_joystick_node(bool old_interface, JoystickNodeQueries& node,
                                           int sdl_axes) {
  JoystickDescription description;
  if (old_interface) {
    std::vector<uint8_t> axes;
    if (!node.axis_map(&axes)) return {};
    std::vector<uint16_t> buttons;
    if (node.button_map(&buttons)) {
      for (uint16_t code : buttons) description.stick_buttons |= code == kTriggerButton;
    }
    for (size_t i = 0; i < axes.size() && i < kMaxOldInterfaceAxes; ++i) {
      if (axes[i] >= kFirstHatCode && axes[i] <= kLastHatCode) continue;
      description.axis_kinds.push_back(KindOfCode(axes[i]));
    }
  } else {
    std::vector<uint8_t> keys;
    std::vector<uint8_t> absolute;
    if (!node.key_bits(&keys) || !node.absolute_bits(&absolute)) return {};
    description.stick_buttons = BitSet(keys, kTriggerButton);
    // A hat pair whose axes read -1..1, or carry no fuzz, flat or resolution, is a digital hat
    // that SDL counts as a hat, not as two axes.
    bool digital_hat[4] = {};
    for (int pair = 0; pair < 4; ++pair) {
      int present = 0;
      bool unit_range = true;
      bool bare = true;
      for (int code = kFirstHatCode + 2 * pair; code <= kFirstHatCode + 2 * pair + 1; ++code) {
        AbsoluteAxisInfo info;
        if (!BitSet(absolute, code) || !node.absolute_info(code, &info)) continue;
        ++present;
        unit_range &= info.minimum == -1 && info.maximum == 1;
        bare &= info.fuzz == 0 && info.flat == 0 && info.resolution == 0;
      }
      digital_hat[pair] = present > 0 && (unit_range || bare);
    }
    for (int code = 0; code < kEventAxisCodes; ++code) {
      if (code >= kFirstHatCode && code <= kLastHatCode && digital_hat[(code - kFirstHatCode) / 2]) {
        continue;
      }
      AbsoluteAxisInfo info;
      if (BitSet(absolute, code) && node.absolute_info(code, &info)) {
        description.axis_kinds.push_back(KindOfCode(code));
      }
    }
  }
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
  DeviceNode node(descriptor);
  const bool old_interface = std::strncmp(path, "/dev/input/js", 13) == 0;
  JoystickDescription description = describe_joystick_node(old_interface, node, sdl_axes);
  close(descriptor);
  return description;
}

}  // namespace zv1_launcher
