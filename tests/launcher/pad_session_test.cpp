// The pad preview on SDL virtual devices: what it publishes, the presses it reports (one a
// step, none for a device just shown), the slot it falls back to, and the writes it leaves out.
#include <gtest/gtest.h>

#include <vector>

#include "launcher/pad_session.h"
#include "launcher_test_support.h"
#include "virtual_devices.h"

namespace {

using zv_launcher_tests::VirtualDevice;

struct Preview {
  Preview() : window(zv_launcher_tests::MakeWindow()), session(window) {
    window->on_pad_pressed([this](int32_t code) { pressed.push_back(code); });
  }
  std::vector<bool> Held() const {
    const auto list = window->get_pad_held();
    return list ? list->rows() : std::vector<bool>();
  }

  zv_launcher_tests::VirtualJoysticks sdl;
  std::shared_ptr<zv1_launcher::LauncherWindow> window;
  zv1_launcher::PadSession session;
  std::vector<int32_t> pressed;
};

TEST(PadPreview, PublishesTheShownDeviceAndReportsOnePressAStep) {
  Preview p;
  VirtualDevice pad = VirtualDevice::Pad("Pad");
  pad.button(SDL_CONTROLLER_BUTTON_Y, true);  // already held when the page opens
  p.session.show();
  EXPECT_TRUE(p.session.active());
  const zv1_launcher::PadDevice device = p.window->get_pad_device();
  EXPECT_TRUE(device.connected);
  EXPECT_TRUE(device.mapped);
  EXPECT_EQ(device.name, "Pad");
  EXPECT_EQ(p.window->get_pad_devices()->rows(), (std::vector<std::string>{"Pad", ""}));
  ASSERT_EQ(p.Held().size(), 68u);
  EXPECT_TRUE(p.Held()[3]);
  EXPECT_EQ(p.window->get_pad_axis_values()->row_count(), 8u);

  p.session.tick();
  EXPECT_TRUE(p.pressed.empty()) << "a button held before the device was shown";

  // Two presses in one step: only the lower code, and the higher one is not reported later.
  pad.button(SDL_CONTROLLER_BUTTON_START, true);
  pad.button(SDL_CONTROLLER_BUTTON_X, true);
  p.session.tick();
  p.session.tick();
  EXPECT_EQ(p.pressed, (std::vector<int32_t>{2}));

  // A stick past half shows as held but is never reported.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  p.session.tick();
  EXPECT_TRUE(p.Held()[17]);
  EXPECT_EQ(p.pressed, (std::vector<int32_t>{2}));

  // The pad lists are replaced only when something changed.
  const auto held = p.window->get_pad_held();
  const auto values = p.window->get_pad_axis_values();
  p.session.tick();
  EXPECT_EQ(p.window->get_pad_held(), held);
  EXPECT_EQ(p.window->get_pad_axis_values(), values);
}

TEST(PadPreview, RawAxisValuesAreRewrittenOnlyWhenTheyMoveByAHundredth) {
  Preview p;
  VirtualDevice stick = VirtualDevice::Stick("Stick", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 4, 1);
  p.session.show();
  EXPECT_TRUE(p.window->get_pad_device().joystick);
  const auto values = p.window->get_pad_axis_values();
  stick.axis(2, 300);  // less than 0.01 of the range
  p.session.tick();
  EXPECT_EQ(p.window->get_pad_axis_values(), values);
  stick.axis(2, 400);  // 0.0122 from the published 0
  p.session.tick();
  ASSERT_NE(p.window->get_pad_axis_values(), values);
  EXPECT_NEAR(p.window->get_pad_axis_values()->rows()[2], 400.0f / 32767.0f, 1e-6);

  stick.hat(0, SDL_HAT_RIGHT);
  stick.button(3, true);
  p.session.tick();
  EXPECT_EQ(p.pressed, (std::vector<int32_t>{23})) << "button-4 before hat-1-right";
}

TEST(PadPreview, AnUnpluggedDeviceGivesWayToTheOtherSlotsWithoutAPress) {
  Preview p;
  VirtualDevice first = VirtualDevice::Pad("First");
  VirtualDevice second = VirtualDevice::Pad("Second");
  p.session.show();
  p.window->set_pad_slot(1);
  p.window->invoke_pad_slot_chosen(1);  // runs a step at once
  EXPECT_EQ(p.window->get_pad_device().name, "Second");

  first.button(SDL_CONTROLLER_BUTTON_A, true);
  p.session.tick();
  second.unplug();
  p.session.tick();
  EXPECT_EQ(p.window->get_pad_slot(), 0);
  EXPECT_EQ(p.window->get_pad_device().name, "First");
  EXPECT_TRUE(p.pressed.empty()) << "the held button belongs to a device just switched to";
  first.button(SDL_CONTROLLER_BUTTON_B, true);
  p.session.tick();
  EXPECT_EQ(p.pressed, (std::vector<int32_t>{1}));
}

TEST(PadPreview, HidingLeavesNoDeviceAndShowingAgainReportsNothingHeld) {
  Preview p;
  VirtualDevice pad = VirtualDevice::Pad("Pad");
  p.session.show();
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  p.session.hide();
  EXPECT_FALSE(p.session.active());
  EXPECT_FALSE(p.window->get_pad_device().connected);
  EXPECT_EQ(p.window->get_pad_devices()->rows(), (std::vector<std::string>{"", ""}));
  EXPECT_EQ(p.Held(), std::vector<bool>(68, false));
  p.window->invoke_pad_slot_chosen(0);  // no step while hidden

  p.session.show();
  p.session.tick();
  EXPECT_TRUE(p.pressed.empty());
  EXPECT_TRUE(p.Held()[0]);
}

TEST(PadPreview, TheJoystickSourceFollowsTheControlMode) {
  EXPECT_EQ(zv1_launcher::PreviewSource(0, 3), 0);
  EXPECT_EQ(zv1_launcher::PreviewSource(3, 3), 3);
  EXPECT_EQ(zv1_launcher::PreviewSource(4, 1), 2);
  EXPECT_EQ(zv1_launcher::PreviewSource(5, 0), 4);

  // The custom mode with the joystick source reads a pad as a raw joystick.
  Preview p;
  VirtualDevice pad = VirtualDevice::Pad("Pad");
  p.window->set_joystick_mode_index(3);
  p.window->set_joystick_source_index(3);
  p.session.show();
  EXPECT_FALSE(p.window->get_pad_device().mapped);
  pad.button(0, true);
  p.session.tick();
  EXPECT_EQ(p.pressed, (std::vector<int32_t>{20}));
}

}  // namespace
