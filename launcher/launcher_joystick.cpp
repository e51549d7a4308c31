// The launcher's joystick reader. The launcher never runs SDL's event loop, so the reader
// refreshes SDL's joystick state itself and throws away the joystick events that pile up.
#include "launcher/launcher_joystick.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace zv1_launcher {
namespace {

// Up to two devices are kept open in slots, and other code polls them. start() brings up SDL's
// joystick subsystems, update() drops detached devices and fills free slots, and read() and
// snapshot() report the state of one slot without refreshing it. Callers therefore have to run
// update() repeatedly to see new input or newly plugged devices. A device is opened as a mapped
// game controller when SDL has a mapping and raw mode is off, otherwise as a plain joystick.
constexpr Uint32 kSubsystems = SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER;
// About half of an axis's travel: a trigger or stick counts as held from 16384 on.
constexpr int kHeldAxisThreshold = 16383;
constexpr int kMaxButtons = 32;
constexpr int kMaxHats = 2;
// Codes below 20 belong to mapped pads. Raw buttons take 20 to 51 (20 + 32 = 52), and two hats of
// four directions take 52 to 59, so raising a limit would make the ranges overlap.
constexpr int kFirstButtonCode = 20;
constexpr int kFirstHatCode = 52;
constexpr int kDpadUp = 12;
constexpr int kDpadDown = 13;
constexpr int kDpadLeft = 14;
constexpr int kDpadRight = 15;

// Pads and sticks fill the slots first, then devices of unknown type, then the exotic ones.
int PassOf(int device_index) {
  switch (SDL_JoystickGetDeviceType(device_index)) {
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER:
    case SDL_JOYSTICK_TYPE_ARCADE_STICK:
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
      return 0;
    case SDL_JOYSTICK_TYPE_UNKNOWN:
      // A device of unknown type still goes first when SDL has a controller mapping for it.
      return SDL_IsGameController(device_index) ? 0 : 1;
    default:
      return 2;
  }
}

std::string NameOr(const char* name) { return name != nullptr && name[0] != '\0' ? name : "?"; }

}  // namespace

JoystickReader::~JoystickReader() { stop(); }

bool JoystickReader::start() {
  if (started_) return true;
  // Tells SDL that the program has its own main function; it has to come before the
  // initialisation.
  SDL_SetMainReady();
  if (SDL_InitSubSystem(kSubsystems) != 0) return false;
  started_ = true;
  // Fills the slots at once, so names and readings are available right after a successful start.
  update();
  return true;
}

// The devices are closed while the subsystems are still running. Repeated calls do nothing, so the
// destructor may follow an explicit stop.
void JoystickReader::stop() {
  if (!started_) return;
  close(devices_[0]);
  close(devices_[1]);
  SDL_QuitSubSystem(kSubsystems);
  started_ = false;
}

void JoystickReader::close(Device& device) {
  // A joystick obtained from a controller belongs to that controller, so only the controller is
  // closed; closing both would release it twice.
  if (device.controller != nullptr) {
    SDL_GameControllerClose(device.controller);
  } else if (device.joystick != nullptr) {
    SDL_JoystickClose(device.joystick);
  }
  device = Device{};
}

// Open devices were opened for the other mode, so both slots are emptied and stay empty until the
// next update().
void JoystickReader::use_raw(bool raw) {
  if (raw == raw_) return;
  close(devices_[0]);
  close(devices_[1]);
  raw_ = raw;
}

void JoystickReader::update() {
  if (!started_) return;
  SDL_JoystickUpdate();
  for (Device& device : devices_) {
    // Done before the search below, so a freed slot can be filled in the same call.
    if (device.joystick != nullptr && !SDL_JoystickGetAttached(device.joystick)) close(device);
  }
  const int count = SDL_NumJoysticks();
  for (int pass = 0; pass < 3 && count > 0; ++pass) {
    for (int index = 0; index < count; ++index) {
      if (PassOf(index) != pass) continue;
      // Devices already open never move: if the first slot's device is unplugged, the second keeps
      // its place and the next new device takes the first slot.
      Device* target = devices_[0].joystick == nullptr   ? &devices_[0]
                       : devices_[1].joystick == nullptr ? &devices_[1]
                                                         : nullptr;
      if (target == nullptr) break;
      // Device indices shift as devices come and go, so the instance id is what tells whether a
      // device is already open.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
      if (id < 0) continue;
      if (std::any_of(std::begin(devices_), std::end(devices_), [id](const Device& d) {
            return d.joystick != nullptr && d.instance_id == id;
          })) {
        continue;
      }
      SDL_GameController* controller = nullptr;
      SDL_Joystick* joystick = nullptr;
      if (!raw_ && SDL_IsGameController(index)) {
        controller = SDL_GameControllerOpen(index);
        if (controller != nullptr) {
          joystick = SDL_GameControllerGetJoystick(controller);
          if (joystick == nullptr) {
            // Without its joystick the controller is of no use here; it is given up and the device
            // is opened as a plain joystick below.
            SDL_GameControllerClose(controller);
            controller = nullptr;
          }
        }
      }
      if (joystick == nullptr) joystick = SDL_JoystickOpen(index);
      if (joystick == nullptr) continue;
      target->controller = controller;
      target->joystick = joystick;
      target->instance_id = SDL_JoystickInstanceID(joystick);
      target->stick_buttons = false;
      target->axis_kinds.clear();
      // Only unmapped devices need a description of their axes, since a mapping already names
      // those of a controller.
      if (controller == nullptr) {
        JoystickDescription description = describe_joystick(index, SDL_JoystickNumAxes(joystick));
        target->stick_buttons = description.stick_buttons;
        target->axis_kinds = std::move(description.axis_kinds);
      }
    }
  }
  // SDL numbers its joystick and game controller events in this range; other events stay queued.
  SDL_FlushEvents(0x600, 0x6FF);
}

std::array<std::string, 2> JoystickReader::names() const {
  std::array<std::string, 2> names;
  for (int slot = 0; slot < 2; ++slot) {
    const Device& device = devices_[slot];
    if (device.joystick == nullptr) continue;
    names[slot] = NameOr(device.controller != nullptr ? SDL_GameControllerName(device.controller)
                                                      : SDL_JoystickName(device.joystick));
  }
  return names;
}

StickReading JoystickReader::read(int slot) const {
  if (slot < 0 || slot > 1 || devices_[slot].joystick == nullptr) return {};
  const Device& device = devices_[slot];
  StickReading reading;
  reading.connected = true;
  if (device.controller != nullptr) {
    // Shifts SDL's range of -32768 to 32767 to 0 to 65535, with the centre at 32768. In the raw
    // branch a missing axis reads as that centre.
    reading.x = SDL_GameControllerGetAxis(device.controller, SDL_CONTROLLER_AXIS_LEFTX) + 32768;
    reading.y = SDL_GameControllerGetAxis(device.controller, SDL_CONTROLLER_AXIS_LEFTY) + 32768;
  } else {
    const int axes = SDL_JoystickNumAxes(device.joystick);
    reading.x = (axes > 0 ? SDL_JoystickGetAxis(device.joystick, 0) : 0) + 32768;
    reading.y = (axes > 1 ? SDL_JoystickGetAxis(device.joystick, 1) : 0) + 32768;
  }
  const int buttons = SDL_JoystickNumButtons(device.joystick);
  // Any pressed button counts and the loop ends at the first. Buttons are read from the underlying
  // joystick, for mapped controllers too.
  for (int button = 0; button < buttons && !reading.button; ++button) {
    reading.button = SDL_JoystickGetButton(device.joystick, button) != 0;
  }
  return reading;
}

// An empty slot or one out of range gives a default snapshot. The source matters only for mapped
// controllers, where it selects the paddle assignment.
PadSnapshot JoystickReader::snapshot(int slot, int source) const {
  if (slot < 0 || slot > 1 || devices_[slot].joystick == nullptr) return {};
  const Device& device = devices_[slot];
  SDL_Joystick* joystick = device.joystick;
  PadSnapshot shot;
  shot.connected = true;
  shot.mapped = device.controller != nullptr;
  const SDL_JoystickType type = SDL_JoystickGetType(joystick);
  shot.joystick = device.stick_buttons || type == SDL_JOYSTICK_TYPE_FLIGHT_STICK ||
                  type == SDL_JOYSTICK_TYPE_THROTTLE;
  shot.name = names()[static_cast<size_t>(slot)];
  shot.buttons = SDL_JoystickNumButtons(joystick);
  shot.hats = SDL_JoystickNumHats(joystick);
  shot.axes = SDL_JoystickNumAxes(joystick);
  shot.axis_kinds = device.axis_kinds;

  if (SDL_GameController* pad = device.controller) {
    const auto button = [pad](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(pad, b) != 0;
    };
    const SDL_GameControllerButton buttons[] = {
        SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};
    // The order of the array fixes codes 0 to 5; the triggers, the remaining buttons, the d-pad
    // and the sticks follow up to 19.
    for (int code = 0; code < 6; ++code) shot.held[code] = button(buttons[code]);
    shot.held[6] = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kHeldAxisThreshold;
    shot.held[7] = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kHeldAxisThreshold;
    shot.held[8] = button(SDL_CONTROLLER_BUTTON_BACK);
    shot.held[9] = button(SDL_CONTROLLER_BUTTON_START);
    shot.held[10] = button(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    shot.held[11] = button(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    shot.held[kDpadUp] = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
    shot.held[kDpadDown] = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    shot.held[kDpadLeft] = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    shot.held[kDpadRight] = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    const SDL_GameControllerAxis sticks[] = {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY,
                                             SDL_CONTROLLER_AXIS_RIGHTX,
                                             SDL_CONTROLLER_AXIS_RIGHTY};
    for (int i = 0; i < 4; ++i) {
      // Codes 16 to 19 say only that an axis is pushed far enough, not in which direction. The
      // value is widened to int, so even -32768 has a valid absolute value.
      shot.held[16 + i] = std::abs(SDL_GameControllerGetAxis(pad, sticks[i])) > kHeldAxisThreshold;
    }
    // The Steam devices' back paddles stand in for d-pad directions.
    if (source == 2) {
      // Each paddle is combined with the state read above, so the real d-pad keeps working.
      shot.held[kDpadLeft] = shot.held[kDpadLeft] || button(SDL_CONTROLLER_BUTTON_PADDLE1);
      shot.held[kDpadUp] = shot.held[kDpadUp] || button(SDL_CONTROLLER_BUTTON_PADDLE2);
      shot.held[kDpadRight] = shot.held[kDpadRight] || button(SDL_CONTROLLER_BUTTON_PADDLE3);
      shot.held[kDpadDown] = shot.held[kDpadDown] || button(SDL_CONTROLLER_BUTTON_PADDLE4);
    } else if (source == 4) {
      shot.held[kDpadRight] = shot.held[kDpadRight] || button(SDL_CONTROLLER_BUTTON_PADDLE1);
      shot.held[kDpadLeft] = shot.held[kDpadLeft] || button(SDL_CONTROLLER_BUTTON_PADDLE2);
    }
    // Mapped controllers leave here, so the raw button and hat codes and the axis values keep
    // their defaults.
    return shot;
  }

  // shot.buttons keeps the device's full count; only the first 32 have a code.
  const int buttons = std::min(shot.buttons, kMaxButtons);
  for (int b = 0; b < buttons; ++b) {
    shot.held[kFirstButtonCode + b] = SDL_JoystickGetButton(joystick, b) != 0;
  }
  const int hats = std::min(shot.hats, kMaxHats);
  for (int h = 0; h < hats; ++h) {
    // A hat reports a bit mask, so a diagonal holds two codes: up and right on the first hat set
    // 52 and 55.
    const Uint8 hat = SDL_JoystickGetHat(joystick, h);
    const int base = kFirstHatCode + 4 * h;
    shot.held[base] = (hat & SDL_HAT_UP) != 0;
    shot.held[base + 1] = (hat & SDL_HAT_DOWN) != 0;
    shot.held[base + 2] = (hat & SDL_HAT_LEFT) != 0;
    shot.held[base + 3] = (hat & SDL_HAT_RIGHT) != 0;
  }
  const int axes = std::min(shot.axes, kPadAxisValues);
  for (int a = 0; a < axes; ++a) {
    const float value = static_cast<float>(SDL_JoystickGetAxis(joystick, a)) / 32767.0f;
    // Division by 32767 takes -32768 slightly below -1, which the clamp corrects.
    shot.axis_values[a] = std::clamp(value, -1.0f, 1.0f);
  }
  return shot;
}

}  // namespace zv1_launcher
