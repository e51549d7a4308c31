// SDL virtual joysticks for the launcher's tests.
#include "virtual_devices.h"

#include <gtest/gtest.h>

namespace zv_launcher_tests {

// Attaches virtual joysticks to SDL, moves their controls and detaches them again, so a test can
// play the part of someone holding a device. The SDL subsystems started here must be running for
// as long as a device exists, so this object is made before the devices and outlives them. Pad and
// Stick describe a device and pass it to attach, which opens the handle that the setters and
// unplug work on.
VirtualJoysticks::VirtualJoysticks() {
  EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
}

VirtualJoysticks::~VirtualJoysticks() {
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

VirtualDevice VirtualDevice::Pad(const std::string& name) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  // Points into the caller's string, which outlives the attach call below.
  desc.name = name.c_str();
  VirtualDevice device;
  device.attach(desc);
  return device;
}

VirtualDevice VirtualDevice::Stick(const std::string& name, SDL_JoystickType type, int axes,
                                   int buttons, int hats) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = static_cast<Uint16>(type);
  desc.naxes = static_cast<Uint16>(axes);
  desc.nbuttons = static_cast<Uint16>(buttons);
  desc.nhats = static_cast<Uint16>(hats);
  desc.name = name.c_str();
  VirtualDevice device;
  device.attach(desc);
  return device;
}

// Kept apart from Pad and Stick because GoogleTest's ASSERT macros need a function that returns
// void.
void VirtualDevice::attach(const SDL_VirtualJoystickDesc& desc) {
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(index, 0) << SDL_GetError();
  joystick_ = SDL_JoystickOpen(index);
  ASSERT_NE(joystick_, nullptr) << SDL_GetError();
}

// Clears the source's handle, so its destructor finds nothing to unplug and the device is detached
// once, by the new owner.
VirtualDevice::VirtualDevice(VirtualDevice&& other) noexcept : joystick_(other.joystick_) {
  other.joystick_ = nullptr;
}

VirtualDevice::~VirtualDevice() { unplug(); }

void VirtualDevice::axis(int axis, int16_t value) {
  SDL_JoystickSetVirtualAxis(joystick_, axis, value);
}

void VirtualDevice::button(int button, bool down) {
  SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
}

void VirtualDevice::hat(int hat, uint8_t value) { SDL_JoystickSetVirtualHat(joystick_, hat, value); }

void VirtualDevice::unplug() {
  if (joystick_ == nullptr) return;
  // Read before the handle is closed. Detaching needs a device index, which can shift as devices
  // come and go, so the loop finds the current one by this lasting ID.
  const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (SDL_JoystickGetDeviceInstanceID(index) == id) {
      SDL_JoystickDetachVirtual(index);
      break;
    }
  }
}

}  // namespace zv_launcher_tests
