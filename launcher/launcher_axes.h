// What the axes of a raw joystick are (X, Y, throttle, rudder...), asked of its Linux device
// node, so that the controller pages can label them and the pad codes can name them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zv1_launcher {

enum class AxisKind : int32_t {
  unknown = 0,
  x_axis = 1,
  y_axis = 2,
  z_axis = 3,
  x_rotation = 4,
  y_rotation = 5,
  z_rotation = 6,
  slider = 7,  // never told by a Linux node, kept for the labels
  dial = 8,
  wheel = 9,
  rudder = 10,
  throttle = 11,
  accelerator = 12,
  brake = 13,
};

struct JoystickDescription {
  bool stick_buttons = false;  // reports joystick-style buttons (the trigger button)
  std::vector<AxisKind> axis_kinds;
};

// One absolute axis as the event interface reports it.
struct AbsoluteAxisInfo {
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t fuzz = 0;
  int32_t flat = 0;
  int32_t resolution = 0;
};

// What a device node answered; an answer it could not give is absent.
struct JoystickNodeAnswers {
  bool old_interface = false;  // a node of the older joystick interface ("/dev/input/js*")
  // The older interface: the absolute-axis code of each axis, the key code of each button.
  std::optional<std::vector<uint8_t>> axis_map;
  std::optional<std::vector<uint16_t>> button_map;
  // The input-event interface: its key and absolute-axis bits, and the information of each
  // absolute axis below 63 whose bit is set and whose information could be read.
  std::optional<std::vector<uint8_t>> key_bits;
  std::optional<std::vector<uint8_t>> absolute_bits;
  std::map<int, AbsoluteAxisInfo> absolute_info;
};

// Asks an open node everything describe_joystick_answers reads.
JoystickNodeAnswers query_joystick_node(int descriptor, bool old_interface);
// The kinds of the node's axes in the order SDL numbers them, from its answers alone; emptied
// when their number differs from sdl_axes.
JoystickDescription describe_joystick_answers(const JoystickNodeAnswers& answers, int sdl_axes);
// Opens the node SDL names for the device (read-only, non-blocking) and asks it; an empty
// description without a node or when it cannot be opened.
JoystickDescription describe_joystick(int device_index, int sdl_axes);

}  // namespace zv1_launcher
