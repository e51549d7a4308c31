// The flight's command keys: the campaign-only table, the table of every flight, the free
// camera's keys and the gun trigger.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/camera.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_input.h"
#include "game/input/keyboard_state.h"
#include "game/input/mouse_cursor.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/random.h"
#include "port/editions/translations.h"
#include "port/expansion_rules.h"
#include "port/input/event_pump.h"

// Turns the current key of a flight into actions on the player's ship, the cockpit displays and
// the camera. HandleSpaceFlightControls first runs player input and flight dynamics, then lets the
// fleet overview use up or replace bCurrentKey, and only then reads the key. Outside the simulator
// the key goes to CampaignKey first, and what that leaves goes on to CommonKey; in the simulator
// CommonKey gets it directly. A result of -1 means the player leaves the flight, 0 that it goes
// on.
int16_t nTargetLockMode = 0;
// ReleaseWeapon reads this at the moment of launch, so switching it does not move the camera to a
// missile already in flight.
int32_t bMissileCameraEnabled = 0;
uint8_t bVideoImagesSuppressed = 0;

namespace {

constexpr uint16_t kModifierControl = 0x2000;
constexpr int32_t kObjectiveFormation = 8;
constexpr int32_t kEnemyNearRange = 14000;
constexpr int16_t kToggleMessageFrames = 20;
constexpr int32_t kLockSound = 25;
constexpr int32_t kFullSpeedStep = 9000;
constexpr int16_t kMostFrameSkip = 5;
constexpr int32_t kDistanceStep = 12800;  // 50 units
constexpr int32_t kEyeTurn = 7;
constexpr int32_t kLoudVolume = 20;
constexpr const char* kVersionText = "1.03F-95";

// A key is fresh when it differs from cPreviousKey. Commands that test it act once per press,
// while those that don't, such as speed and guns, repeat as long as the key is held.
struct KeyFrame {
  uint8_t key;
  bool fresh;
  bool control;  // live Ctrl
};

const char* Text(const char* text) { return SdlTranslateText("", text); }

void Toggle(int32_t* flag) { *flag = *flag ? 0 : 1; }

// Callers flip their flag first and pass the new state, so the text names what now holds.
void ShowToggle(bool on, const char* onText, const char* offText) {
  SetHudMessageText(Text(on ? onText : offText), on ? cRedColour : cPrimaryTextColour,
                    kToggleMessageFrames);
}

bool HasWingman() { return IsShipSlot(nYourWingman); }

// The autopilot runs in the full-size buffer when there is no cockpit, with the cockpit-less
// flag at -2 while it runs.
void RunAutopilot() {
  SelectCockpitVduMode(kRightVdu, kVduModeNavigation);
  const bool cockpitless = bCockpitlessView != 0;
  // Kept in a local because the flag itself becomes -2 during the sequence; any non-zero value
  // comes back as 1 afterwards.
  if (cockpitless) {
    MakeSpaceBufferFullSize();
    bCockpitlessView = -2;
  }
  auto_pilot_sequence();
  if (cockpitless) bCockpitlessView = 1;
  FlushInputEvents();
  init_player_input();
}

// From any other view the first press only returns to the front view; the cockpit art changes only
// when view 0 is already showing.
void ToggleCockpitArt() {
  if (cScreenViewMode != 0) {
    ChangeView(kViewFront, 0);
  } else {
    bCockpitlessView = bCockpitlessView ? 0 : 1;
    GetScreenUpdateFlag();
    // Leaves the current mode different from the view 0 that initialize_cockpit is asked for next.
    cScreenViewMode = 255;
    initialize_cockpit(0);
    init_player_input();
  }
  FlushInputEvents();
  bMouseCursorVisible = 0;
}

void NextChaseObject() {
  int16_t object = cViewObject == kNoSlotByte ? -1 : cViewObject;
  // The search starts after the object now in view and wraps round, so slot 3 leads to slot 4
  // first, and no object in view leads to slot 0. The try count ends the loop when no slot holds a
  // fighter or higher class.
  for (int tries = 0; tries < kShipSlotCount; ++tries) {
    object = static_cast<int16_t>((object + 1) % kShipSlotCount);
    if (aeObjectClass[object] >= kClassFighter) break;
  }
  force_view(kViewChase, object);
}

void Eject() {
  if (cCurrentCockpitView == kDw2OwnShipCockpit && SdlPlayingDw2()) return;
  const int32_t damage = acPlayerComponentDamageList[kComponentEjector];
  // At damage 4 or more the key does nothing. Below that only a draw of 0 ejects, so an undamaged
  // ejector works at once, while damage 3 draws from 0 to 3 and usually just sounds the
  // malfunction; the player may try again.
  if (damage >= 4) return;
  if (RandomBelowOrEqual(damage) != 0) {
    malf_sound();
    return;
  }
  nArcadeState = kFlightEjected;
}

// The keys of a campaign flight: true when the key is taken here, false when it goes on to the
// table of every flight.
bool CampaignKey(const KeyFrame& k) {
  const uint8_t key = k.key;
  // These keys choose menu options: key 2 is option 0. With three choices, keys 2 to 4 pass the
  // count test and key 5 does not. The keys are taken even when no menu is open, so they don't
  // reach CommonKey.
  if (key >= 2 && key <= 10) {
    if (k.fresh && get_mode(kRightVdu) == kVduModeCommMenu && nCameraViewMode == kViewFront &&
        key - 1 <= nCommMenuChoiceCount) {
      Chosen_communicate_option(static_cast<int16_t>(key - 2));
    }
    return true;
  }
  switch (key) {
    case kKeyE:
      // Ctrl counts from either source, the live key state or the modifier word. Without it the
      // key is still taken, but nothing happens.
      if (k.fresh && (k.control || (wCurrentInputModifiers & kModifierControl) != 0)) Eject();
      return true;
    case kKeyA:
      if (k.fresh) RunAutopilot();
      return true;
    case kKeyS:
      // The key is taken here with or without Ctrl, so the volume switch on the same key in
      // CommonKey is reached only in the simulator.
      if (k.fresh && k.control) {
        if (nFlightSoundEffectsEnabled) {
          ResetSoundStateForScene();
        } else {
          ResetSoundStateForFlight();
        }
      }
      return true;
    case kKeyH:
      // The counterpart of the break-and-attack key below: this one needs a wingman who is out of
      // formation, that one a wingman in formation with an enemy within kEnemyNearRange.
      if (k.fresh && HasWingman() && aeShipObjectiveList[nYourWingman] != kObjectiveFormation) {
        request(kPlayerSlot, nYourWingman, kRequestFormOnMyWing);
      }
      return true;
    case kKeyC:
      if (!k.fresh) return true;
      if (message_showing()) {
        EndCommMenu();
      } else if (get_mode(kRightVdu) == kVduModeCommMenu) {
        vdu_pop_all(kRightVdu);
      } else {
        SelectCockpitVduMode(kRightVdu, kVduModeCommMenu);
      }
      return true;
    case kKeyV:
      // A fresh Ctrl press goes on to CommonKey for the version text. When held it is no longer
      // fresh, so it is taken here and ignored.
      if (k.fresh && k.control) return false;
      if (k.fresh) {
        bVideoImagesSuppressed = bVideoImagesSuppressed ? 0 : 1;
        ShowToggle(bVideoImagesSuppressed != 0, "VIDEO IMAGES SUPRESSED", "VIDEO IMAGES ENABLED");
      }
      return true;
    case kKeyB:
      if (k.fresh && HasWingman() && aeShipObjectiveList[nYourWingman] == kObjectiveFormation &&
          any_enemy(kPlayerSlot, kEnemyNearRange)) {
        request(kPlayerSlot, nYourWingman, kRequestBreakAndAttack);
      }
      return true;
    case kKeyN:
      if (k.fresh) SelectCockpitVduMode(kRightVdu, kVduModeNavigation);
      // Outside the fresh test, so the player input is reset for as long as the key is held.
      init_player_input();
      return true;
    case kKeyM:
      if (k.control) return false;
      if (k.fresh) SetMessageDisplaySpeed();
      return true;
    case kKeyF1:
      // Uses its own latch instead of the fresh flag to decide whether a press counts.
      if (GetF1KeyLatch()) ToggleCockpitArt();
      return true;
    case kKeyF2:
    case kKeyF3:
    case kKeyF4:
    case kKeyF5:
    case kKeyF6: {
      // Indexed by the distance from kKeyF2, so the five key codes must be consecutive and the
      // views in key order: F2 gives entry 0, the left view, and F6 entry 4, the fleet overview.
      static constexpr int32_t kViews[] = {kViewLeft, kViewRight, kViewRear, kViewChase,
                                           kViewFleetOverview};
      ChangeView(kViews[key - kKeyF2], 0);
      bMouseCursorVisible = 0;
      return true;
    }
    case kKeyF7:
      if (acShipTargetTable[kPlayerSlot] != kNoSlotByte) ChangeView(kViewTarget, 0);
      return true;
    case kKeyF8:
      if (k.fresh) {
        Toggle(&bMissileCameraEnabled);
        ShowToggle(bMissileCameraEnabled != 0, "MISSILE CAMERA ON", "MISSILE CAMERA OFF");
      }
      return true;
    case kKeyF9:
      if (k.fresh) NextChaseObject();
      return true;
    default:
      return false;
  }
}

void ChangeFrameSkip(int16_t step) {
  int16_t skip = static_cast<int16_t>(nFrameSkip + step);
  // Held within 1 to kMostFrameSkip. A value of 1 draws every frame, which is why the message
  // shows one less: 1 reads as 0 frames skipped, 5 as 4.
  if (skip < 1) skip = 1;
  if (skip > kMostFrameSkip) skip = kMostFrameSkip;
  nFrameSkip = skip;
  ShowOnScreenMessage(0, 0, SdlTranslateFormat("", "%d FRAMES SKIPPED."), nFrameSkip - 1);
}

void ToggleVolume(int32_t* setting, const char* format, void (*apply)(int32_t)) {
  // Anything from 2 up counts as on and goes to 0; 0 and 1 go to kLoudVolume.
  SetVolumeSetting(setting, *setting >= 2 ? 0 : kLoudVolume, format, apply);
}

// True until the slot of the last missile fired becomes free, which holds back the next launch.
bool IsFollowingMissile() {
  return IsObjectSlot(nExternalViewShip) && aeObjectClass[nExternalViewShip] != kClassFree;
}

void ReleaseWeapon() {
  const int32_t mount = nSelectedReleaseWeaponIndex;
  const ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  // The mount indexes aMounts below, so it must lie within both the loaded count and the array; a
  // negative index means nothing is released.
  if (mount < 0 || mount >= loadout.cCount || mount >= kWeaponMountCount) return;
  // Mines leave before the missile test, so a missile in flight does not hold them back.
  if (loadout.aMounts[mount].eWeaponType == kTypeMine) {
    drop_player_mine(kPlayerSlot);
    return;
  }
  if (IsFollowingMissile()) return;
  const int16_t missile = fire_missile(kPlayerSlot);
  // Recorded even with the missile camera off, because IsFollowingMissile depends on it.
  nExternalViewShip = missile;
  if (bMissileCameraEnabled && missile != kNoSlot) ChangeView(kViewFollowMissile, missile);
}

// The keys of every flight: -1 when the player leaves the flight (Escape in the simulator).
int CommonKey(const KeyFrame& k) {
  switch (k.key) {
    case kKeyEscape:
      bEscapePressedFlag = 0;
      if (nTrainSimActive) return -1;
      // Outside the simulator the first press closes an open communication menu; only without one
      // does the key pause the game.
      if (get_mode(kRightVdu) == kVduModeCommMenu) {
        vdu_pop_all(kRightVdu);
      } else {
        ShowGamePausedBanner(1);
        SetFrameTimerPeriodDirect(1);
      }
      break;
    case kKeyMinus:
    case kKeyPadMinus:
      if (k.control) {
        ChangeFrameSkip(-1);
      } else {
        accelerate(-1);
      }
      break;
    case kKeyEquals:
    case kKeyPadPlus:
      if (k.control) {
        ChangeFrameSkip(1);
      } else {
        accelerate(1);
      }
      break;
    case kKeyBackspace:
      // Sets the speed asked for, not the velocity. Thrust in the flight model then slows the ship
      // toward it over the following updates.
      anShipSpeed[kPlayerSlot] = 0;
      break;
    case kKeyTab:
    case kKeyPadStar:
      your_afterburner();
      break;
    case kKeyW:
    case kKeyG:
      if (k.fresh) SelectCockpitVduMode(kLeftVdu, kVduModeWeapons);
      break;
    case kKeyT:
      if (k.fresh) SelectCockpitVduMode(kRightVdu, kVduModeTarget);
      break;
    case kKeyP:
      if (k.control) {
        WaitForKeyAcknowledge(1);
      } else {
        ShowGamePausedBanner(1);
      }
      SetFrameTimerPeriodDirect(1);
      break;
    case kKeyEnter:
      if (k.fresh) ReleaseWeapon();
      break;
    case kKeyS:
      if (k.fresh && k.control) {
        ToggleVolume(&nSfxVolumeSetting, "SFX VOLUME: %d.", SetSoundEffectsVolume);
      }
      break;
    case kKeyD:
      if (k.fresh) SelectCockpitVduMode(kLeftVdu, kVduModeDamage);
      break;
    case kKeyJ:
      if (k.control) CalibrateJoystickInteractive();
      break;
    case kKeyL:
      if (!k.fresh) {
        init_player_input();
        break;
      }
      nTargetLockMode = nTargetLockMode ? 0 : 1;
      PlaySfxWaveFileByNumber(kLockSound, -1, 0);
      // Redraws the target display if it is showing, so that it reflects the new lock mode.
      if (get_mode(kRightVdu) == kVduModeTarget) InvalidateVduMode(kRightVdu);
      break;
    case kKeyBackslash:
      accelerate(kFullSpeedStep);
      break;
    case kKeyV:
      if (k.fresh && k.control) {
        ShowOnScreenMessage(0, kModalMessageDuration, SdlTranslateFormat("", "ZEROVANE VER. %s"),
                            kVersionText);
      }
      break;
    case kKeyM:
      if (k.fresh && k.control) {
        ToggleVolume(&nMusicVolumeSetting, "MUSIC VOLUME: %d.", SetMusicStreamVolume);
      }
      break;
    case kKeySpace:
      fire_players_lasers();
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace

// Works only in the orbit view. Keys used here are replaced with kNoKey so that they don't also
// act as flight commands; the rest pass on untouched.
void HandleFleetOverviewInput() {
  if (nCameraViewMode != kViewOrbit) return;
  FixedVector& right = aShipRightVector[kEyeSlot];
  FixedVector& up = aShipUpVector[kEyeSlot];
  FixedVector& forward = aShipFwdVec[kEyeSlot];
  switch (bCurrentKey) {
    case kKeyEnter:
      if (cViewObject > 0 && cViewObject != kNoSlotByte) --cViewObject;
      // Enter is replaced by another key, so the same press cannot go on to ReleaseWeapon.
      bCurrentKey = 41;
      return;
    case kKeyHome:
      nCapitalShipViewDistance -= kDistanceStep;
      break;
    case kKeyEnd:
      nCapitalShipViewDistance += kDistanceStep;
      break;
    case kKeyUp:
      // Each turn changes two axes and leaves the third as the axis of rotation: up and forward
      // turn about right here, right and forward about up for the left and right keys.
      rotate_about_i(-kEyeTurn, &up, &forward);
      break;
    case kKeyDown:
      rotate_about_i(kEyeTurn, &up, &forward);
      break;
    case kKeyLeft:
      rotate_about_j(kEyeTurn, &right, &forward);
      break;
    case kKeyRight:
      rotate_about_j(-kEyeTurn, &right, &forward);
      break;
    case kKeyInsert:
      // Puts the eye back to a fixed attitude, looking along +y with up along -z. 256 is a length
      // of one, and the three axes must stay at right angles.
      forward = FixedVector{0, 256, 0};
      right = FixedVector{256, 0, 0};
      up = FixedVector{0, 0, -256};
      break;
    default:
      return;
  }
  bCurrentKey = kNoKey;
}

void fire_players_lasers() {
  // The trigger repeats while held, so the counter sets the pace: a shot needs it at -1 and some
  // weapon energy left.
  if (asObjectCounterArray[kPlayerSlot] == -1 && asShipWpnEnergyList[kPlayerSlot] > 0) {
    fire_fixed_projectile_weapon(kPlayerSlot);
  }
  // Runs whether or not a shot was fired: with lock mode on and a target chosen, the trigger swaps
  // the navigation display for the target display.
  if (nTargetLockMode != 0 && acShipTargetTable[kPlayerSlot] != kNoSlotByte &&
      get_mode(kRightVdu) == kVduModeNavigation) {
    set_mode(kRightVdu, kVduModeTarget);
  }
}

int HandleSpaceFlightControls() {
  player_input();
  players_flight_dynamics();
  const bool control = abInputKeyStateArray[kKeyCtrl] != 0;
  HandleFleetOverviewInput();
  // Copied only after the fleet overview has had its turn, so that a key it used up or replaced is
  // seen as such.
  const uint8_t key = bCurrentKey;
  if ((key & kNoKey) != 0) return 0;
  const KeyFrame frame{key, key != cPreviousKey, control};
  if (nTrainSimActive == 0 && CampaignKey(frame)) return 0;
  return CommonKey(frame);
}
