// The remake's simulation step: its keys, mouse and stick turned into the shared flight input,
// the guns, missiles and afterburner, one world update and the flight's per-step upkeep.
#include <SDL.h>

#include <cstring>
#include <initializer_list>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_input.h"
#include "game/input/keyboard_state.h"
#include "game/input/mouse_cursor.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/fixed_math.h"
#include "port/graphics/interpolation.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_devices.h"
#include "port/input/joystick_flight.h"
#include "port/input/polled_input.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "remake/flight/nrv_flight_loop.h"
#include "remake/flight/nrv_flight_view.h"
#include "remake/output/nrv_sound.h"

// Runs one simulation step of the flight: it folds the keyboard into a small snapshot, reads the
// stick, picks one steering source and turns buttons into afterburner, gun and release-weapon
// actions before the world moves. The globals here carry button edges, click times and pending
// requests from one step to the next, and NrvResetFlightInput clears the input state together.
// Input must be settled before players_flight_dynamics, and the star field must be refreshed
// before the objects are projected. A step that starts with the ship destroyed or the flight over
// just resets the input.
int32_t nrvCockpitless = 0;
int32_t nrvMouseAfterburner = 0;
int32_t nrvRightClickPending = 0;
uint32_t nrvLastRightClick = 0;
// Raised by ReadStick or by the mouse test in NrvFlightTick; ReleaseWeapon consumes it later in
// the step, after the guns.
int32_t nrvReleaseWeaponPending = 0;
int32_t nrvGunFirePending = 0;
int32_t nrvBothButtonsHeld = 0;
int32_t nrvJoystickSteering = 0;
int32_t nrvJoystickAfterburner = 0;
int32_t nrvJoystickClickPending = 0;
int32_t nrvJoystickButtons = 0;
uint32_t nrvLastJoystickClick = 0;

namespace {

constexpr int kSnapshotSize = 512;
constexpr int32_t kAfterburnerSound = 12;
constexpr int32_t kMineType = 33;
constexpr int32_t kFireBit = 1;
constexpr int32_t kAfterburnerBit = 2;
// 10000 units at 256 to the unit; Simulator puts a ship farther out than this back at the origin
// between waves.
constexpr int32_t kSimulatorHome = 2560000;

uint8_t abSnapshot[kSnapshotSize];

// Scancode 0 is SDL's unknown key, which SDL_GetScancodeFromKey returns when the layout lacks the
// key, so it has to read as not held.
bool Held(const uint8_t* keys, SDL_Scancode scancode) { return scancode > 0 && scancode < kSnapshotSize && keys[scancode] != 0; }

bool HeldKey(const uint8_t* keys, SDL_Keycode key) { return Held(keys, SDL_GetScancodeFromKey(key)); }

// Folds alternative keys onto one scancode, so later tests need just that one: I, 8 and keypad 8
// all set UP. HeldKey finds a key through the active layout, Held by its position. Keys not folded
// in here stay zero and read as released in this step's snapshot.
void BuildSnapshot(const uint8_t* k) {
  std::memset(abSnapshot, 0, sizeof abSnapshot);
  const auto set = [](SDL_Scancode s, bool held) { abSnapshot[s] = held ? 1 : 0; };
  set(SDL_SCANCODE_UP, Held(k, SDL_SCANCODE_UP) || Held(k, SDL_SCANCODE_KP_8) || HeldKey(k, SDLK_i) || HeldKey(k, SDLK_8));
  set(SDL_SCANCODE_DOWN,
      Held(k, SDL_SCANCODE_DOWN) || Held(k, SDL_SCANCODE_KP_2) || HeldKey(k, SDLK_k) || HeldKey(k, SDLK_2));
  set(SDL_SCANCODE_LEFT,
      Held(k, SDL_SCANCODE_LEFT) || Held(k, SDL_SCANCODE_KP_4) || HeldKey(k, SDLK_j) || HeldKey(k, SDLK_4));
  set(SDL_SCANCODE_RIGHT,
      Held(k, SDL_SCANCODE_RIGHT) || Held(k, SDL_SCANCODE_KP_6) || HeldKey(k, SDLK_l) || HeldKey(k, SDLK_6));
  set(SDL_SCANCODE_KP_7, Held(k, SDL_SCANCODE_KP_7) || HeldKey(k, SDLK_7));
  set(SDL_SCANCODE_KP_9, Held(k, SDL_SCANCODE_KP_9) || HeldKey(k, SDLK_9));
  set(SDL_SCANCODE_KP_1, Held(k, SDL_SCANCODE_KP_1) || HeldKey(k, SDLK_1));
  set(SDL_SCANCODE_KP_3, Held(k, SDL_SCANCODE_KP_3) || HeldKey(k, SDLK_3));
  set(SDL_SCANCODE_COMMA, HeldKey(k, SDLK_COMMA) || HeldKey(k, SDLK_LESS));
  set(SDL_SCANCODE_PERIOD, HeldKey(k, SDLK_PERIOD) || HeldKey(k, SDLK_GREATER) || Held(k, SDL_SCANCODE_KP_PERIOD));
  set(SDL_SCANCODE_EQUALS, HeldKey(k, SDLK_EQUALS) || HeldKey(k, SDLK_PLUS) || Held(k, SDL_SCANCODE_KP_PLUS));
  set(SDL_SCANCODE_MINUS, HeldKey(k, SDLK_MINUS) || HeldKey(k, SDLK_UNDERSCORE) || Held(k, SDL_SCANCODE_KP_MINUS));
  set(SDL_SCANCODE_TAB, Held(k, SDL_SCANCODE_TAB));
  set(SDL_SCANCODE_SPACE, Held(k, SDL_SCANCODE_SPACE));
}

bool AnyHeld(std::initializer_list<SDL_Scancode> keys) {
  for (SDL_Scancode key : keys) {
    if (abSnapshot[key] != 0) return true;
  }
  return false;
}

bool ShipIntactAndFlying() { return !bCurrentPlayerDestroyed && nArcadeState == kFlightRunning; }

bool FollowingMissile() { return IsObjectSlot(nExternalViewShip) && aeObjectClass[nExternalViewShip] != kClassFree; }

struct Stick {
  bool present = false;
  InputDeviceSample sample{};
  bool fire = false;
  bool steeringButton = false;
  bool bothHeld = false;
};

// Without enhanced controls button 2 has three uses: alone it is the steering button, pressed
// twice quickly it is the afterburner until released, and together with button 1 it requests the
// release weapon. When the buttons go from 1 to 3 the request is made once, because the next step
// finds 3 in nrvJoystickButtons. An absent stick counts as buttons 0, which also ends its
// afterburner.
Stick ReadStick() {
  Stick s;
  s.present = SdlReadNrvJoystickFlightSample(&s.sample) != 0;
  const int32_t buttons = s.present ? s.sample.nButtons : 0;
  const bool b1 = (buttons & kFireBit) != 0;
  const bool b2 = (buttons & kAfterburnerBit) != 0;
  const bool wasB1 = (nrvJoystickButtons & kFireBit) != 0;
  const bool wasB2 = (nrvJoystickButtons & kAfterburnerBit) != 0;
  s.bothHeld = b1 && b2;
  if (SdlJoystickHasEnhancedControls()) {
    s.fire = b1;
    nrvJoystickAfterburner = b2 ? 1 : 0;
  } else {
    if (b2 && !wasB2) {
      const uint32_t now = SDL_GetTicks();
      // The unsigned difference stays right when SDL_GetTicks wraps. The pending flag rules out
      // the first press after a reset, when the stored time of 0 is no real click.
      nrvJoystickAfterburner = NrvDoubleClick(now - nrvLastJoystickClick, nrvJoystickClickPending) ? 1 : 0;
      nrvLastJoystickClick = now;
      nrvJoystickClickPending = 1;
    }
    if (!b2) nrvJoystickAfterburner = 0;
    if (s.bothHeld && !(wasB1 && wasB2) && !nrvJoystickAfterburner) nrvReleaseWeaponPending = 1;
    s.fire = s.bothHeld ? nrvJoystickAfterburner != 0 : b1;
    s.steeringButton = b2 && !nrvJoystickAfterburner;
  }
  nrvJoystickButtons = buttons;
  return s;
}

void SteerWithStick(const Stick& stick) {
  nrvJoystickSteering = 1;
  bMouseCursorVisible = 0;
  const int16_t device = nCurrentActiveInputDevice;
  if (device >= 0 && device < kInputDeviceCount) {
    // The device's sample is altered just for get_player_input and restored after it. Button 2 is
    // passed on only when it steers: buttons 3 under afterburner become 3 & ~2 = 1.
    InputDeviceSample& sample = aInputDevSamples[device];
    sample.nButtons = (sample.nButtons & ~kAfterburnerBit) | (stick.steeringButton ? kAfterburnerBit : 0);
    asInputButton2DoubleClick[device] = 0;
    asInputButton1DoubleClick[device] = 0;
  }
  get_player_input();
  if (device >= 0 && device < kInputDeviceCount) aInputDevSamples[device] = stick.sample;
}

void ReleaseRotations() {
  const bool vertical = AnyHeld({SDL_SCANCODE_UP, SDL_SCANCODE_DOWN});
  const bool horizontal = AnyHeld({SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT});
  // A diagonal keypad key drives pitch and yaw at once, so holding one keeps both axes from being
  // zeroed.
  const bool diagonal = AnyHeld({SDL_SCANCODE_KP_7, SDL_SCANCODE_KP_9, SDL_SCANCODE_KP_1, SDL_SCANCODE_KP_3});
  if (!vertical && !diagonal) stRotationInput.pitch = 0;
  if (!horizontal && !diagonal) stRotationInput.yaw = 0;
  if (!AnyHeld({SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD})) stRotationInput.roll = 0;
}

void ReleaseWeapon() {
  // Cleared before the checks, so a request that cannot be met is dropped instead of being tried
  // again on later steps.
  nrvReleaseWeaponPending = 0;
  const int32_t mount = nSelectedReleaseWeaponIndex;
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  if (mount < 0 || mount >= LoadoutMountCount(loadout)) return;
  if (loadout.aMounts[mount].eWeaponType == kMineType) {
    drop_player_mine(kPlayerSlot);
    return;
  }
  if (FollowingMissile()) return;
  // The returned slot becomes the followed object, and FollowingMissile then refuses another
  // missile while that slot is occupied.
  nExternalViewShip = fire_missile(kPlayerSlot);
}

// Counts in simulation steps. With no bonus countdown running, each step adds one to the score and
// takes one from the time, and running out of time ends the flight. A countdown of 3 passes 2 and
// 1 with nothing else done; at 0 the bonus is added, then wave -1 ends the flight as landed and
// any other raises the wave number.
void Simulator() {
  if (!nTrainSimActive || !ShipIntactAndFlying()) return;
  if (nArcadeBonusCountdown <= 0) {
    ++nCurrentArcadeScore;
    if (--nArcadeTimeRemaining <= 0) nArcadeState = kFlightKilled;
    return;
  }
  if (--nArcadeBonusCountdown > 0) return;
  if (Vector_magnitude(&aShipPositionsArray[kPlayerSlot]) > kSimulatorHome) aShipPositionsArray[kPlayerSlot] = {0, 0, 0};
  AddArcadeWaveBonus();
  if (nCurrentWave == -1) {
    nArcadeState = kFlightLanded;
  } else {
    ++nArcadeWave;
  }
}

bool RecipientUsable(uint8_t recipient) {
  return recipient >= kFirstShipSlot && recipient <= kLastShipSlot && aeObjectClass[recipient] >= kClassFighter &&
         aeSpecialManeuvers[recipient] != kSpecialBreakingUp;
}

void CommMenuUpkeep() {
  if (!IsCommChoiceMenuOpen()) return;
  // Tested on every step because the recipient can be lost or start breaking up while the menu is
  // open. The recipient matters here only for pending action 2.
  if (bCurrentPlayerDestroyed || !CanOpenCommMenu() ||
      (GetPendingMenuAction() == 2 && !RecipientUsable(cCommMenuRecipient))) {
    CloseCommChoiceMenu();
  } else {
    RefreshCommunicationMenu();
  }
}

}  // namespace

// The limit is exclusive: a gap of exactly kNrvDoubleClickMs is not a double click.
bool NrvDoubleClick(uint32_t ms, int32_t pending) { return pending != 0 && ms < kNrvDoubleClickMs; }

// Forgetting the previous buttons means that one still held counts as a new press afterwards.
// Hiding the cursor also keeps NrvFlightTick from steering by pointer until the cursor is shown
// again.
void NrvResetFlightInput() {
  FlushInputEvents();
  stPreviousFlightInput = InputDeviceSample{};
  bHostPrimaryMouseButton = 0;
  bHostSecondaryMouseButton = 0;
  bCurrentKey = 0;
  cPreviousKey = 0;
  stRotationInput = RotationInput{0, 0, 0};
  bFlightRollLatch = 0;
  bMouseCursorVisible = 0;
  bMouseAfterburnerControl = 0;
  nMouseYawInput = 0;
  nMousePitchInput = 0;
  nrvMouseAfterburner = 0;
  nrvRightClickPending = 0;
  nrvLastRightClick = 0;
  nrvReleaseWeaponPending = 0;
  nrvGunFirePending = 0;
  nrvBothButtonsHeld = 0;
  nrvJoystickSteering = 0;
  nrvJoystickAfterburner = 0;
  nrvJoystickClickPending = 0;
  nrvJoystickButtons = 0;
  nrvLastJoystickClick = 0;
  SdlEndJoystickSpaceflight();
}

void NrvCentreFlightMouse() {
  // The reset has to come first, since it hides the cursor that the end of this method shows.
  NrvResetFlightInput();
  const Viewport& v = stSpaceBufferViewport;
  nHostMouseMessageX = (v.left + v.right) / 2;
  nHostMouseMessageY = (v.top + v.bottom) / 2;
  WarpMouseTo(static_cast<int16_t>(nHostMouseMessageX), static_cast<int16_t>(nHostMouseMessageY));
  bMouseCursorVisible = 1;
}

void NrvFlightTick(const uint8_t* keys, uint32_t buttons) {
  if (!ShipIntactAndFlying()) {
    NrvResetFlightInput();
    SdlEndJoystickSpaceflight();
    return;
  }
  BuildSnapshot(keys);
  const Stick stick = ReadStick();
  SdlSetKeyboardSnapshot(abSnapshot);
  const bool keyHeld = PollKeyboardState() != 0;
  const bool stickMoves = stick.sample.x != 0 || stick.sample.y != 0;
  const bool left = (buttons & SDL_BUTTON_LMASK) != 0;
  const bool right = (buttons & SDL_BUTTON_RMASK) != 0;
  // Keys win over the stick, and the stick over the mouse. Once the stick has steered,
  // nrvJoystickSteering keeps this branch in use even when it is centred, so its return to the
  // middle reaches get_player_input too.
  if (!keyHeld && stick.present && (stickMoves || nrvJoystickSteering || stick.steeringButton)) {
    SteerWithStick(stick);
  } else if (keyHeld || !bMouseCursorVisible) {
    ReleaseRotations();
    bMouseCursorVisible = 0;
  } else {
    QueueInputEvent(kInputPointerMoved, static_cast<int16_t>(nHostMouseMessageX),
                    static_cast<int16_t>(nHostMouseMessageY), 0, 0, right ? 1 : 0);
  }
  player_input();
  // Takes back the cursor position left by player_input, so the next step queues its pointer event
  // from there.
  if (bMouseCursorVisible) {
    nHostMouseMessageX = stMouseCursorState.x;
    nHostMouseMessageY = stMouseCursorState.y;
  }
  SdlSetKeyboardSnapshot(nullptr);
  // Holding both throttle keys cancels out; otherwise the difference is 1 or -1.
  if (abSnapshot[SDL_SCANCODE_EQUALS] != abSnapshot[SDL_SCANCODE_MINUS]) {
    accelerate(abSnapshot[SDL_SCANCODE_EQUALS] - abSnapshot[SDL_SCANCODE_MINUS]);
  }

  bool afterburner = false;
  if (abSnapshot[SDL_SCANCODE_TAB]) {
    your_afterburner();
    afterburner = true;
  } else if (nrvMouseAfterburner) {
    // Counts as afterburner for the button-pair tests below even on a step where no button is held
    // to burn.
    afterburner = true;
    if (right || nrvJoystickAfterburner) your_afterburner();
  } else if (nrvJoystickAfterburner) {
    your_afterburner();
    afterburner = true;
  }
  const bool both = left && right;
  // Both mouse buttons request the release weapon once, on the step the pair is first seen. Under
  // afterburner the right button is already in use, so the pair means guns instead.
  if (both && !nrvBothButtonsHeld && !afterburner) nrvReleaseWeaponPending = 1;
  nrvBothButtonsHeld = both ? 1 : 0;
  const bool pendingFires =
      nrvGunFirePending && !both && (SdlJoystickHasEnhancedControls() || !stick.bothHeld || nrvJoystickAfterburner);
  if (abSnapshot[SDL_SCANCODE_SPACE] || stick.fire || pendingFires || (left && !(both && !afterburner))) {
    fire_players_lasers();
  }
  // A queued shot lasts one step, whether or not it was fired; kept longer, it could go off after
  // the button pair was let go.
  nrvGunFirePending = 0;
  if (nrvReleaseWeaponPending) ReleaseWeapon();

  players_flight_dynamics();
  SdlCaptureFlightPoses();
  Update_Kelvra();
  if (nArcadeState == kFlightLanded) {
    NrvResetFlightInput();
    SdlEndJoystickSpaceflight();
    return;
  }
  if (ShipIntactAndFlying() && nCannedSceneMode == 0 && nCarrierMissionShipIndexValue >= 0 &&
      nCarrierMissionShipIndexValue <= 31) {
    check_stranded();
  }
  // The sound follows the maneuver the ship is in after the dynamics ran, not the keys held above.
  if (aeSpecialManeuvers[kPlayerSlot] == kSpecialAfterburner) {
    SdlPlayNrvSound(kAfterburnerSound, 127);
  } else {
    SdlStopNrvAfterburnerSound();
  }
  check_next_wave();
  Simulator();
  if (NrvObjectiveValid() && objective_lost(cCurrentObjective)) cycle_next_objective();
  if (cMissionObjectiveCountValue != 0) {
    // One objective is refreshed per step, in turn: with 4 objectives, frame 9 gives 8 % 4 = 0.
    // The unsigned cast keeps the index from going negative at frame 0.
    const auto frame = static_cast<uint16_t>(nCurrentSpaceFrameValue - 1);
    update_objective_location(frame % cMissionObjectiveCountValue);
  }
  // This picks slots by the off-screen marks of the last projection, so it runs before
  // NrvTransformObjectsToView; what it places is then projected in the same step.
  NrvUpdateStarField();
  NrvTransformObjectsToView();
  CommMenuUpkeep();
  SdlUpdateNrvCockpit();
  nRenderedSpaceFrame = static_cast<int16_t>(nRenderedSpaceFrame + 1);
}
