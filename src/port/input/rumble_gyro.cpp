// Rumble when the player fires, is hit or collides and while the afterburner burns, renewed
// every flight step; and gyro aiming: the controller's rotation, less the drift it shows when
// held still, added to the player's pitch and yaw.
#include "port/input/rumble_gyro.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/campaign/campaign_state.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "port/input/joystick_flight.h"
#include "port/input/joystick_slots.h"

// Turns flight events into motor requests and gyroscope samples into steering. Weapon, damage and
// collision requests merge into one queued strength and deadline, which SdlUpdateJoystickRumble
// combines with the afterburner and sends to the active slot. Sensor events are integrated into
// g_afSdlGyroTurn after drift removal, and SdlApplyGyroAiming takes the whole degrees out of it in
// flight. The motor requests are short, so the update has to be repeated for a longer rumble to
// last.
uint16_t g_wSdlRumbleLow = 0;
uint16_t g_wSdlRumbleHigh = 0;
uint32_t g_dwSdlRumbleDeadline = 0;
SdlGyroRecord g_aSdlGyros[kSdlGyroRecords] = {{-1, 0, {}, 0.0f, {}, {}, {}, 0}, {-1, 0, {}, 0.0f, {}, {}, {}, 0}};
int32_t g_nSdlLastGyro = 0;
float g_afSdlGyroTurn[kSdlGyroAxes] = {};
uint32_t g_dwSdlGyroStep = 0;
int32_t g_bSdlJoystickGyros = 0;

namespace {

struct Rumble {
  uint16_t low;
  uint16_t high;
  uint32_t milliseconds;
};

constexpr int32_t kFirstRumblingWeapon = 25;
// Indexed by weapon type less 25, so the eight entries serve types 25 to 32; other types do not
// rumble.
constexpr Rumble kWeaponRumbles[] = {
    {24576, 30720, 75},  {30720, 24576, 90},  {30720, 24576, 90},  {36864, 24576, 150},
    {34816, 22528, 170}, {32768, 26624, 180}, {36864, 22528, 170}, {40960, 26624, 200}};
// The duration is 0 because only the strengths are read: this rumble lasts as long as
// AfterburnerBurning holds.
constexpr Rumble kAfterburnerRumble = {24576, 12288, 0};
// If the updates stop coming, SDL lets the motors run out after this time.
constexpr uint32_t kMotorRequestMs = 100;  // renewed every step while due

constexpr uint32_t kLargestGyroStepUs = 50000;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kSteadyBand = 1.5f;     // degrees per second a still controller wanders
constexpr float kSoftDeadBand = 2.0f;   // slower turns fade out
constexpr uint32_t kStaleTurnMs = 500;

bool Running(uint32_t deadline, uint32_t now) {
  // The signed difference keeps the comparison right when the 32-bit tick wraps: deadline 5 at
  // tick 0xFFFFFFFB still has 10 ms to go.
  return deadline != 0 && static_cast<int32_t>(deadline - now) > 0;
}

void QueueRumble(const Rumble& rumble) {
  if (!g_bSdlJoystickRumbleEnabled) return;
  const uint32_t now = SDL_GetTicks();
  uint32_t deadline = now + rumble.milliseconds;
  // 0 means that nothing is queued, so a deadline that wraps to exactly 0 is moved by one
  // millisecond.
  if (deadline == 0) deadline = 1;
  if (Running(g_dwSdlRumbleDeadline, now)) {
    // Overlapping rumbles keep the stronger value of each motor and the later end. Type 25
    // followed at once by type 32 gives 40960 and 30720 for 200 ms, so the merged strength can
    // outlast the request it came from.
    g_wSdlRumbleLow = std::max(g_wSdlRumbleLow, rumble.low);
    g_wSdlRumbleHigh = std::max(g_wSdlRumbleHigh, rumble.high);
    if (static_cast<int32_t>(deadline - g_dwSdlRumbleDeadline) > 0) g_dwSdlRumbleDeadline = deadline;
  } else {
    g_wSdlRumbleLow = rumble.low;
    g_wSdlRumbleHigh = rumble.high;
    g_dwSdlRumbleDeadline = deadline;
  }
  SdlUpdateJoystickRumble();
}

void StopSlot(int slot) {
  SdlJoystickDevice& device = g_aSdlJoystickDevices[slot];
  // Only a slot whose last request succeeded, state 1, is sent the stop; a slot marked -1 has
  // refused rumble.
  if (device.pJoystick != nullptr && device.nRumbleState > 0) SDL_JoystickRumble(device.pJoystick, 0, 0, 0);
  if (g_nSdlRumblingJoystick == slot) g_nSdlRumblingJoystick = -1;
}

bool AfterburnerBurning() {
  return asShipAfterburnerTimer[kPlayerSlot] > 0 && anShipFuelsTable[kPlayerSlot] > 0 &&
         aeSpecialManeuvers[kPlayerSlot] == kSpecialAfterburner;
}

// Minimum and maximum both start at the current sample, while sum and count start at zero because
// CalibrateDrift adds that same sample right afterwards.
void StartWindow(SdlGyroRecord* record, const float rates[kSdlGyroAxes]) {
  for (int axis = 0; axis < kSdlGyroAxes; ++axis) {
    record->afWindowMinimum[axis] = rates[axis];
    record->afWindowMaximum[axis] = rates[axis];
    record->afWindowSum[axis] = 0.0f;
  }
  record->fWindowTime = 0.0f;
  record->nWindowCount = 0;
}

// The window of steady samples from which the drift is learnt: a motion beyond the band
// restarts it, a whole second of stillness sets the drift to its average.
void CalibrateDrift(SdlGyroRecord* record, const float rates[kSdlGyroAxes], float seconds) {
  bool moved = false;
  for (int axis = 0; axis < kSdlGyroAxes; ++axis) {
    // Compares the sample with the opposite extremes, so the whole window spans at most 1.5
    // degrees per second on each axis. With a minimum of 0.2, a reading of 1.8 restarts it.
    moved = moved || rates[axis] > record->afWindowMinimum[axis] + kSteadyBand ||
            rates[axis] < record->afWindowMaximum[axis] - kSteadyBand;
  }
  if (record->nWindowCount == 0 || moved) StartWindow(record, rates);
  for (int axis = 0; axis < kSdlGyroAxes; ++axis) {
    record->afWindowMinimum[axis] = std::min(record->afWindowMinimum[axis], rates[axis]);
    record->afWindowMaximum[axis] = std::max(record->afWindowMaximum[axis], rates[axis]);
    record->afWindowSum[axis] += rates[axis];
  }
  ++record->nWindowCount;
  record->fWindowTime += seconds;
  if (record->fWindowTime >= 1.0f) {
    for (int axis = 0; axis < kSdlGyroAxes; ++axis) {
      // For example, 250 samples that sum to 75 give a drift of 0.3 degrees per second.
      record->afDrift[axis] = record->afWindowSum[axis] / static_cast<float>(record->nWindowCount);
    }
    // A zero count makes the next sample open a new window, so the drift keeps following a
    // controller that lies still.
    record->nWindowCount = 0;
  }
}

int32_t Clamp(int32_t value, int32_t limit) { return std::max(-limit, std::min(limit, value)); }

}  // namespace

void SdlQueueJoystickWeaponRumble(int32_t type) {
  const int32_t index = type - kFirstRumblingWeapon;
  if (index < 0 || index >= static_cast<int32_t>(std::size(kWeaponRumbles))) return;
  QueueRumble(kWeaponRumbles[index]);
}

void SdlQueueJoystickDamageRumble(int32_t amount) {
  if (amount <= 0) return;
  // Amounts 1 to 15, 16 to 63 and 64 upwards take the three steps.
  QueueRumble(amount < 16 ? Rumble{22528, 28672, 90}
              : amount < 64 ? Rumble{30720, 32768, 130}
                            : Rumble{40960, 36864, 180});
}

void SdlQueueJoystickCollisionRumble(int32_t amount) {
  if (amount <= 0) return;
  QueueRumble(amount < 10 ? Rumble{26624, 20480, 110}
              : amount < 30 ? Rumble{34816, 26624, 160}
                            : Rumble{45056, 30720, 220});
}

void SdlUpdateJoystickRumble() {
  if (!g_bSdlJoystickRumbleEnabled) return;
  const int slot = SdlActiveJoystickSlot();
  const bool flight = g_bSdlJoystickSpaceflightActive && slot >= 0;
  // When the active slot changes, the old controller is stopped first, as g_nSdlRumblingJoystick
  // remembers only one slot.
  if (flight && g_nSdlRumblingJoystick >= 0 && g_nSdlRumblingJoystick != slot) {
    StopSlot(g_nSdlRumblingJoystick);
  }
  uint16_t low = 0;
  uint16_t high = 0;
  if (flight && AfterburnerBurning()) {
    low = kAfterburnerRumble.low;
    high = kAfterburnerRumble.high;
  }
  if (Running(g_dwSdlRumbleDeadline, SDL_GetTicks())) {
    low = std::max(low, g_wSdlRumbleLow);
    high = std::max(high, g_wSdlRumbleHigh);
  } else {
    SdlResetRumbleQueue();
  }
  if (flight && (low != 0 || high != 0)) {
    SdlJoystickDevice& device = g_aSdlJoystickDevices[slot];
    // A device that refused once is not asked again while its state stays -1.
    if (device.nRumbleState == -1) return;
    if (SDL_JoystickRumble(device.pJoystick, low, high, kMotorRequestMs) != 0) {
      device.nRumbleState = -1;
      if (g_bSdlJoystickDebug) SdlJoystickPrint("SDL joystick slot %d does not support rumble: %s\n", slot, SDL_GetError());
      SDL_ClearError();
      return;
    }
    if (device.nRumbleState != 1 && g_bSdlJoystickDebug) SdlJoystickPrint("SDL joystick slot %d rumble enabled\n", slot);
    device.nRumbleState = 1;
    g_nSdlRumblingJoystick = slot;
    return;
  }
  // Reached outside flight, without an active slot, or when both strengths are zero.
  SdlStopJoystickRumble();
}

void SdlStopJoystickRumble() {
  if (g_nSdlRumblingJoystick >= 0 && g_nSdlRumblingJoystick < kSdlJoystickSlots) {
    StopSlot(g_nSdlRumblingJoystick);
  }
}

void SdlResetRumbleQueue() {
  // Clears the queue only; motors already running stop at the next update or when their request
  // runs out.
  g_wSdlRumbleLow = 0;
  g_wSdlRumbleHigh = 0;
  g_dwSdlRumbleDeadline = 0;
}

void SdlHandleGyroEvent(const SDL_Event* event) {
  if (!g_bSdlGyroAiming || event == nullptr || event->type != SDL_CONTROLLERSENSORUPDATE ||
      event->csensor.sensor != SDL_SENSOR_GYRO) {
    return;
  }
  const int32_t instance = event->csensor.which;
  // Two records serve two controllers. A sample from a third instance overwrites the record not
  // used last, and its drift is learnt anew.
  int index = g_nSdlLastGyro;
  if (g_aSdlGyros[index].nInstance != instance) {
    index = 1 - index;
    if (g_aSdlGyros[index].nInstance != instance) {
      g_aSdlGyros[index] = SdlGyroRecord{};
      g_aSdlGyros[index].nInstance = instance;
    }
  }
  g_nSdlLastGyro = index;
  SdlGyroRecord& record = g_aSdlGyros[index];
  const uint64_t step = event->csensor.timestamp_us - record.qwLastStamp;
  record.qwLastStamp = event->csensor.timestamp_us;
  // A new record has stamp 0, so its first step is normally far above 50 ms and only sets the
  // stamp. Stamps that run backwards wrap to a huge unsigned step and are dropped as well.
  if (step == 0 || step > kLargestGyroStepUs) return;
  const float seconds = static_cast<float>(step) / 1e6f;
  const float rates[kSdlGyroAxes] = {event->csensor.data[0] * kDegreesPerRadian,
                                     event->csensor.data[1] * kDegreesPerRadian};
  CalibrateDrift(&record, rates, seconds);
  const float turn[kSdlGyroAxes] = {rates[0] - record.afDrift[0], rates[1] - record.afDrift[1]};
  const float magnitude = std::sqrt(turn[0] * turn[0] + turn[1] * turn[1]);
  // Below 2 degrees per second the turn is scaled by half its speed: 1 counts as 0.5, and at 2 the
  // factor reaches 1, so there is no jump at the edge of the band.
  const float scaled = magnitude < kSoftDeadBand ? seconds * 0.5f * magnitude : seconds;
  for (int axis = 0; axis < kSdlGyroAxes; ++axis) g_afSdlGyroTurn[axis] += turn[axis] * scaled;
}

void SdlApplyGyroAiming() {
  if (!g_bSdlGyroAiming) return;
  SdlEnableJoystickGyros(1);
  const uint32_t now = SDL_GetTicks();
  // Turning gathered while no flight step took it, as over a long break, is dropped instead of
  // swinging the ship on return.
  if (now - g_dwSdlGyroStep > kStaleTurnMs) {
    g_afSdlGyroTurn[0] = 0.0f;
    g_afSdlGyroTurn[1] = 0.0f;
  }
  g_dwSdlGyroStep = now;
  // The cast truncates towards zero and the fraction stays for later steps: 2.7 applies 2 and
  // keeps 0.7, so slow turns are not lost.
  const int32_t pitchTurn = static_cast<int32_t>(g_afSdlGyroTurn[0]);
  const int32_t yawTurn = static_cast<int32_t>(g_afSdlGyroTurn[1]);
  g_afSdlGyroTurn[0] -= static_cast<float>(pitchTurn);
  g_afSdlGyroTurn[1] -= static_cast<float>(yawTurn);
  const int32_t type = *CampaignShipType();
  // The sum of the existing rotation and the gyro turn may exceed the ship type's own rate by an
  // eighth: a rate of 16 allows 18 either way.
  const int32_t pitchLimit = GetObjectTypeField(type, kOtPitchRate) * 9 / 8;
  const int32_t yawLimit = GetObjectTypeField(type, kOtYawRate) * 9 / 8;
  anObjPitchRot[kPlayerSlot] = static_cast<int16_t>(Clamp(anObjPitchRot[kPlayerSlot] - pitchTurn, pitchLimit));
  anObjectYawRotation[kPlayerSlot] =
      static_cast<int16_t>(Clamp(anObjectYawRotation[kPlayerSlot] + yawTurn, yawLimit));
}

void SdlEnableJoystickGyros(int32_t flag) {
  const int32_t on = flag != 0 ? 1 : 0;
  // Called every flight step while gyro aiming is on, so the slots are touched only when the state
  // changes.
  if (on == g_bSdlJoystickGyros) return;
  g_bSdlJoystickGyros = on;
  for (int slot = 0; slot < kSdlJoystickSlots; ++slot) SdlSetSlotGyro(slot, on != 0);
}

void SdlResetRumbleGyro() {
  SdlResetRumbleQueue();
  // SDL instance ids are not negative, so -1 matches no controller.
  for (SdlGyroRecord& record : g_aSdlGyros) record = SdlGyroRecord{-1, 0, {}, 0.0f, {}, {}, {}, 0};
  g_nSdlLastGyro = 0;
  g_afSdlGyroTurn[0] = 0.0f;
  g_afSdlGyroTurn[1] = 0.0f;
  g_dwSdlGyroStep = 0;
  // Only the flag is cleared, without a call to SdlSetSlotGyro; the next enable therefore goes
  // through all slots again.
  g_bSdlJoystickGyros = 0;
}
