// The launcher's joystick reader on SDL virtual devices (slots filled pass by pass, hot-plug,
// raw mode, what a snapshot holds, stick readings), and the axis kinds of a raw joystick from
// its device node's answers (canned and recorded ones; real nodes only where a device is).
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "launcher/launcher_axes.h"
#include "launcher/launcher_joystick.h"
#include "virtual_devices.h"

namespace {

using zv1_launcher::AbsoluteAxisInfo;
using zv1_launcher::AxisKind;
using zv1_launcher::describe_joystick_answers;
using zv1_launcher::JoystickDescription;
using zv1_launcher::JoystickNodeAnswers;
using zv1_launcher::JoystickReader;
using zv_launcher_tests::VirtualDevice;
using zv_launcher_tests::VirtualJoysticks;

TEST(JoystickReader, PadsAndSticksFillTheSlotsFirstAndAFreedSlotIsRefilled) {
  VirtualJoysticks sdl;
  VirtualDevice wheel = VirtualDevice::Stick("Wheel", SDL_JOYSTICK_TYPE_WHEEL, 2, 4, 0);
  VirtualDevice odd = VirtualDevice::Stick("Odd", SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
  VirtualDevice first = VirtualDevice::Pad("First pad");
  JoystickReader reader;
  ASSERT_TRUE(reader.start());
  EXPECT_EQ(reader.names(), (std::array<std::string, 2>{"First pad", "Odd"}));

  VirtualDevice stick = VirtualDevice::Stick("Stick", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 4, 8, 1);
  VirtualDevice second = VirtualDevice::Pad("Second pad");
  reader.update();
  EXPECT_EQ(reader.names(), (std::array<std::string, 2>{"First pad", "Odd"})) << "both taken";
  first.unplug();
  reader.update();
  // The slot freed goes to the first device of the first pass (the stick comes before the
  // second pad in SDL's order).
  EXPECT_EQ(reader.names(), (std::array<std::string, 2>{"Stick", "Odd"}));
  odd.unplug();
  reader.update();
  EXPECT_EQ(reader.names(), (std::array<std::string, 2>{"Stick", "Second pad"}));

  // The reader polls SDL itself; the device events it caused are not left in SDL's queue.
  SDL_PumpEvents();
  EXPECT_EQ(SDL_PeepEvents(nullptr, 64, SDL_PEEKEVENT, 0x600, 0x6FF), 0);

  reader.stop();
  EXPECT_EQ(reader.names(), (std::array<std::string, 2>{"", ""}));
  EXPECT_FALSE(reader.snapshot(0, 0).connected);
  EXPECT_FALSE(reader.read(1).connected);
  EXPECT_FALSE(reader.snapshot(2, 0).connected);
}

TEST(JoystickReader, AMappedPadsSnapshot) {
  VirtualJoysticks sdl;
  VirtualDevice pad = VirtualDevice::Pad("Pad");
  JoystickReader reader;
  ASSERT_TRUE(reader.start());
  pad.button(SDL_CONTROLLER_BUTTON_B, true);
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -16384);           // past half, to the left
  pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, 16383);           // not past half
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 16384);
  pad.button(SDL_CONTROLLER_BUTTON_PADDLE1, true);
  pad.button(SDL_CONTROLLER_BUTTON_PADDLE4, true);
  reader.update();

  const zv1_launcher::PadSnapshot shot = reader.snapshot(0, 0);
  EXPECT_TRUE(shot.connected);
  EXPECT_TRUE(shot.mapped);
  EXPECT_FALSE(shot.joystick);
  EXPECT_EQ(shot.name, "Pad");
  EXPECT_EQ(shot.axes, SDL_CONTROLLER_AXIS_MAX);
  std::vector<int> held;
  for (int code = 0; code < 68; ++code) {
    if (shot.held[code]) held.push_back(code);
  }
  EXPECT_EQ(held, (std::vector<int>{1, 7, 9, 16}));
  for (float value : shot.axis_values) EXPECT_EQ(value, 0.0f);

  // The Steam sources read the back paddles as d-pad directions.
  std::vector<int> deck, controller;
  for (int code = 12; code < 16; ++code) {
    if (reader.snapshot(0, 2).held[code]) deck.push_back(code);
    if (reader.snapshot(0, 4).held[code]) controller.push_back(code);
  }
  EXPECT_EQ(deck, (std::vector<int>{13, 14})) << "paddle 1 left, paddle 4 down";
  EXPECT_EQ(controller, (std::vector<int>{15})) << "paddle 1 right";

  const zv1_launcher::StickReading reading = reader.read(0);
  EXPECT_TRUE(reading.connected);
  EXPECT_EQ(reading.x, 16384);
  EXPECT_EQ(reading.y, 32768);
  EXPECT_TRUE(reading.button);
}

TEST(JoystickReader, RawModeOpensEveryDeviceAsAPlainJoystick) {
  VirtualJoysticks sdl;
  VirtualDevice pad = VirtualDevice::Pad("Pad");
  VirtualDevice stick = VirtualDevice::Stick("", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 9, 40, 3);
  JoystickReader reader;
  ASSERT_TRUE(reader.start());
  reader.use_raw(true);
  reader.update();
  EXPECT_EQ(reader.names()[1], "?") << "a device without a name";

  pad.button(SDL_CONTROLLER_BUTTON_A, true);  // SDL's button 0 of the virtual pad
  pad.axis(1, -32768);
  stick.button(31, true);
  stick.button(32, true);  // beyond the 32 buttons read
  stick.hat(0, SDL_HAT_LEFTUP);
  stick.hat(1, SDL_HAT_DOWN);
  stick.hat(2, SDL_HAT_RIGHT);  // beyond the two hats read
  stick.axis(7, 16384);
  stick.axis(8, 32767);  // beyond the eight values
  reader.update();

  const zv1_launcher::PadSnapshot pad_shot = reader.snapshot(0, 3);
  EXPECT_FALSE(pad_shot.mapped);
  EXPECT_TRUE(pad_shot.held[20]);
  EXPECT_FALSE(pad_shot.held[0]) << "no game-controller codes from a raw device";
  EXPECT_FLOAT_EQ(pad_shot.axis_values[1], -1.0f);

  const zv1_launcher::PadSnapshot shot = reader.snapshot(1, 3);
  EXPECT_TRUE(shot.joystick) << "SDL calls it a flight stick";
  EXPECT_EQ(shot.buttons, 40);
  EXPECT_EQ(shot.hats, 3);
  std::vector<int> held;
  for (int code = 0; code < 68; ++code) {
    if (shot.held[code]) held.push_back(code);
  }
  EXPECT_EQ(held, (std::vector<int>{51, 52, 54, 57}));
  EXPECT_NEAR(shot.axis_values[7], 16384.0f / 32767.0f, 1e-6);
  EXPECT_TRUE(shot.axis_kinds.empty()) << "a virtual device has no node to ask";

  // Back to the mapping: the pad is opened through it again.
  reader.use_raw(false);
  reader.update();
  EXPECT_TRUE(reader.snapshot(0, 0).mapped);
  EXPECT_TRUE(reader.snapshot(0, 0).held[0]);
}

TEST(JoystickReader, AStickReadingOfAPlainJoystick) {
  VirtualJoysticks sdl;
  VirtualDevice one_axis = VirtualDevice::Stick("Knob", SDL_JOYSTICK_TYPE_UNKNOWN, 1, 1, 0);
  JoystickReader reader;
  ASSERT_TRUE(reader.start());
  one_axis.axis(0, 32767);
  reader.update();
  const zv1_launcher::StickReading reading = reader.read(0);
  EXPECT_EQ(reading.x, 65535);
  EXPECT_EQ(reading.y, 32768) << "a missing axis reads as resting";
  EXPECT_FALSE(reading.button);
}

// Bits set at the codes, in a bitmap of the given length.
std::vector<uint8_t> Bits(const std::vector<int>& codes, size_t bytes) {
  std::vector<uint8_t> bits(bytes, 0);
  for (int code : codes) bits[static_cast<size_t>(code) / 8] |= static_cast<uint8_t>(1 << (code % 8));
  return bits;
}

// An event node's answers: its key codes and absolute axes; the codes in unreadable have their
// bit set but gave no information.
JoystickNodeAnswers EventNode(const std::vector<int>& keys,
                              const std::map<int, AbsoluteAxisInfo>& absolute,
                              const std::vector<int>& unreadable = {}) {
  JoystickNodeAnswers node;
  node.key_bits = Bits(keys, 96);
  std::vector<int> codes(unreadable);
  for (const auto& [code, info] : absolute) codes.push_back(code);
  node.absolute_bits = Bits(codes, 8);
  node.absolute_info = absolute;
  return node;
}

constexpr AbsoluteAxisInfo kStickAxis = {0, 1023, 4, 16, 0};
constexpr AbsoluteAxisInfo kUnitHat = {-1, 1, 0, 0, 0};
constexpr AbsoluteAxisInfo kAnalogHat = {0, 255, 0, 15, 0};

TEST(JoystickAxes, TheEventInterfacesAxesInSdlsOrder) {
  // The trigger button: a stick.
  JoystickNodeAnswers node = EventNode(
      {288}, {{0, kStickAxis}, {1, kStickAxis}, {6, kStickAxis}, {7, kStickAxis}, {16, kUnitHat},
              {17, kUnitHat}, {18, kAnalogHat}, {19, kAnalogHat}, {40, kStickAxis}},
      {2});
  JoystickDescription d = describe_joystick_answers(node, 7);
  EXPECT_TRUE(d.stick_buttons);
  // X, Y, throttle, rudder, the analogue hat pair as two axes, the unnamed code 40; the digital
  // hat pair and the unreadable Z are left out.
  EXPECT_EQ(d.axis_kinds, (std::vector<AxisKind>{AxisKind::x_axis, AxisKind::y_axis,
                                                 AxisKind::throttle, AxisKind::rudder,
                                                 AxisKind::unknown, AxisKind::unknown,
                                                 AxisKind::unknown}));
  // Information of an axis whose bit is clear does not make it an axis.
  node.absolute_info[3] = kStickAxis;
  EXPECT_EQ(describe_joystick_answers(node, 7).axis_kinds.size(), 7u);
  node.absolute_info.erase(3);
  // When SDL counts differently the kinds would not line up: none.
  node = EventNode({288}, {{0, kStickAxis}, {1, kStickAxis}, {5, kStickAxis}, {6, kStickAxis},
                           {7, kStickAxis}, {16, kUnitHat}, {17, kUnitHat}, {18, kAnalogHat},
                           {19, kAnalogHat}, {40, kStickAxis}});
  d = describe_joystick_answers(node, 7);
  EXPECT_TRUE(d.axis_kinds.empty());
  EXPECT_TRUE(d.stick_buttons);
  // A hat pair whose axes carry no fuzz, flat or resolution is digital whatever its range.
  node.absolute_info.erase(5);
  node.absolute_bits = Bits({0, 1, 6, 7, 16, 17, 18, 19, 40}, 8);
  node.absolute_info[18] = node.absolute_info[19] = {0, 255, 0, 0, 0};
  EXPECT_EQ(describe_joystick_answers(node, 5).axis_kinds.size(), 5u);

  JoystickNodeAnswers pad = EventNode({304}, {{2, kStickAxis}, {3, kStickAxis}, {4, kStickAxis},
                                              {5, kStickAxis}, {9, kStickAxis}, {10, kStickAxis},
                                              {8, kStickAxis}});
  d = describe_joystick_answers(pad, 7);
  EXPECT_FALSE(d.stick_buttons);
  EXPECT_EQ(d.axis_kinds, (std::vector<AxisKind>{AxisKind::z_axis, AxisKind::x_rotation,
                                                 AxisKind::y_rotation, AxisKind::z_rotation,
                                                 AxisKind::wheel, AxisKind::accelerator,
                                                 AxisKind::brake}));
  // A node that did not tell its key or its axis bits tells nothing.
  pad.key_bits.reset();
  EXPECT_TRUE(describe_joystick_answers(pad, 7).axis_kinds.empty());
  pad = EventNode({304}, {{2, kStickAxis}});
  pad.absolute_bits.reset();
  EXPECT_TRUE(describe_joystick_answers(pad, 1).axis_kinds.empty());
}

TEST(JoystickAxes, TheOlderJoystickInterfacesAxisMap) {
  JoystickNodeAnswers node;
  node.old_interface = true;
  node.axis_map = std::vector<uint8_t>{0, 1, 16, 17, 7, 6};
  node.button_map = std::vector<uint16_t>{304, 288};
  JoystickDescription d = describe_joystick_answers(node, 4);
  EXPECT_TRUE(d.stick_buttons);
  EXPECT_EQ(d.axis_kinds, (std::vector<AxisKind>{AxisKind::x_axis, AxisKind::y_axis,
                                                 AxisKind::rudder, AxisKind::throttle}));
  node.button_map.reset();
  d = describe_joystick_answers(node, 4);
  EXPECT_FALSE(d.stick_buttons);
  EXPECT_EQ(d.axis_kinds.size(), 4u);
  node.axis_map.reset();
  EXPECT_TRUE(describe_joystick_answers(node, 4).axis_kinds.empty());
}

// Answers in the form the kernel gives them, byte by byte: a flight stick with twelve buttons
// from the trigger on, X and Y, a twist (Z rotation), a throttle and a hat, on both interfaces,
// and a pad with a D-pad hat.
TEST(JoystickAxes, RecordedAnswersOfAStickAndAPad) {
  JoystickNodeAnswers stick;
  stick.key_bits = std::vector<uint8_t>(96, 0);
  (*stick.key_bits)[36] = 0xff;  // keys 288..295
  (*stick.key_bits)[37] = 0x0f;  // 296..299
  stick.absolute_bits = std::vector<uint8_t>{0x63, 0x00, 0x03, 0, 0, 0, 0, 0};  // 0 1 5 6, 16 17
  stick.absolute_info = {{0, {0, 1023, 3, 63, 0}}, {1, {0, 1023, 3, 63, 0}},
                         {5, {0, 255, 0, 15, 0}},  {6, {0, 255, 0, 15, 0}},
                         {16, {-1, 1, 0, 0, 0}},   {17, {-1, 1, 0, 0, 0}}};
  JoystickDescription d = describe_joystick_answers(stick, 4);
  EXPECT_TRUE(d.stick_buttons);
  EXPECT_EQ(d.axis_kinds, (std::vector<AxisKind>{AxisKind::x_axis, AxisKind::y_axis,
                                                 AxisKind::z_rotation, AxisKind::throttle}));

  JoystickNodeAnswers old_stick;
  old_stick.old_interface = true;
  old_stick.axis_map = std::vector<uint8_t>{0x00, 0x01, 0x05, 0x06, 0x10, 0x11};
  old_stick.button_map = std::vector<uint16_t>{0x120, 0x121, 0x122, 0x123, 0x124, 0x125,
                                               0x126, 0x127, 0x128, 0x129, 0x12a, 0x12b};
  d = describe_joystick_answers(old_stick, 4);
  EXPECT_TRUE(d.stick_buttons);
  EXPECT_EQ(d.axis_kinds, (std::vector<AxisKind>{AxisKind::x_axis, AxisKind::y_axis,
                                                 AxisKind::z_rotation, AxisKind::throttle}));

  JoystickNodeAnswers pad;
  pad.key_bits = std::vector<uint8_t>(96, 0);
  (*pad.key_bits)[38] = 0xdb;  // 304 305 307 308 310 311 (south, east, north, west, shoulders)
  (*pad.key_bits)[39] = 0x7f;  // 312..318
  pad.absolute_bits = std::vector<uint8_t>{0x3f, 0x00, 0x03, 0, 0, 0, 0, 0};  // 0..5, 16 17
  pad.absolute_info = {{0, {-32768, 32767, 16, 128, 0}}, {1, {-32768, 32767, 16, 128, 0}},
                       {2, {0, 255, 0, 0, 0}},            {3, {-32768, 32767, 16, 128, 0}},
                       {4, {-32768, 32767, 16, 128, 0}},  {5, {0, 255, 0, 0, 0}},
                       {16, {-1, 1, 0, 0, 0}},            {17, {-1, 1, 0, 0, 0}}};
  d = describe_joystick_answers(pad, 6);
  EXPECT_FALSE(d.stick_buttons);
  EXPECT_EQ(d.axis_kinds, (std::vector<AxisKind>{AxisKind::x_axis, AxisKind::y_axis,
                                                 AxisKind::z_axis, AxisKind::x_rotation,
                                                 AxisKind::y_rotation, AxisKind::z_rotation}));
  EXPECT_TRUE(describe_joystick_answers(pad, 8).axis_kinds.empty()) << "SDL counts 8: none";
}

TEST(JoystickAxes, RealDeviceNodes) {
  VirtualJoysticks sdl;
  int asked = 0;
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    const char* path = SDL_JoystickPathForIndex(index);
    if (path == nullptr || path[0] == '\0') continue;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (joystick == nullptr) continue;
    const int axes = SDL_JoystickNumAxes(joystick);
    const auto kinds = zv1_launcher::describe_joystick(index, axes).axis_kinds;
    EXPECT_TRUE(kinds.empty() || static_cast<int>(kinds.size()) == axes) << path;
    SDL_JoystickClose(joystick);
    ++asked;
  }
  if (asked == 0) GTEST_SKIP() << "no joystick with a device node is connected";
}

}  // namespace
