// What the axes of a raw joystick are (X, Y, throttle, rudder...), asked of its Linux device
// node, so that the controller pages can label them and the pad codes can name them.
#pragma once

#include <cstdint>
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

// The questions asked of an open device node; each answer is false when the ioctl failed.
class JoystickNodeQueries {
 public:
  virtual ~JoystickNodeQueries() = default;
  // The older joystick interface ("/dev/input/js*").
  virtual bool axis_map(std::vector<uint8_t>* codes) = 0;  // absolute-axis code of each axis
  virtual bool button_map(std::vector<uint16_t>* codes) = 0;
  // The input-event interface.
  virtual bool key_bits(std::vector<uint8_t>* bits) = 0;
  virtual bool absolute_bits(std::vector<uint8_t>* bits) = 0;
  virtual bool absolute_info(int code, AbsoluteAxisInfo* info) = 0;
};

// The kinds of the node's axes in the order SDL numbers them, from the node's answers; emptied
// when their number differs from sdl_axes.
JoystickDescription describe_joystick_node(bool old_interface, JoystickNodeQueries& node,
                                           int sdl_axes);
// Opens the node SDL names for the device (read-only, non-blocking) and asks it; an empty
// description without a node or when it cannot be opened.
JoystickDescription describe_joystick(int device_index, int sdl_axes);

}  // namespace zv1_launcher
