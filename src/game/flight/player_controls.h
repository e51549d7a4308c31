// The player's flight controls: reading keyboard, mouse and joystick into a rotation input and
// a current key, the rotation rates they give, the command keys, and weapon selection.
#pragma once

#include <cstdint>

#include "game/input/joystick_input.h"

constexpr uint8_t kNoKey = 128;  // bCurrentKey: any value with bit 7 set means none
constexpr int kMouseThresholdCount = 6;
constexpr int32_t kAllGuns = 128;

// Game keys (DOS scan codes) the flight acts on.
enum FlightKey : uint8_t {
  kKeyEscape = 1,
  kKeyMinus = 12,
  kKeyEquals = 13,
  kKeyBackspace = 14,
  kKeyTab = 15,
  kKeyW = 17,
  kKeyE = 18,
  kKeyT = 20,
  kKeyP = 25,
  kKeyEnter = 28,
  kKeyCtrl = 29,
  kKeyA = 30,
  kKeyS = 31,
  kKeyD = 32,
  kKeyG = 34,
  kKeyH = 35,
  kKeyJ = 36,
  kKeyL = 38,
  kKeyLeftShift = 42,
  kKeyBackslash = 43,
  kKeyC = 46,
  kKeyV = 47,
  kKeyB = 48,
  kKeyN = 49,
  kKeyM = 50,
  kKeyComma = 51,
  kKeyPeriod = 52,
  kKeyRightShift = 54,
  kKeyPadStar = 55,
  kKeySpace = 57,
  kKeyF1 = 59,
  kKeyF2 = 60,
  kKeyF3 = 61,
  kKeyF4 = 62,
  kKeyF5 = 63,
  kKeyF6 = 64,
  kKeyF7 = 65,
  kKeyF8 = 66,
  kKeyF9 = 67,
  kKeyHome = 71,
  kKeyUp = 72,
  kKeyPageUp = 73,
  kKeyPadMinus = 74,
  kKeyLeft = 75,
  kKeyPad5 = 76,
  kKeyRight = 77,
  kKeyPadPlus = 78,
  kKeyEnd = 79,
  kKeyDown = 80,
  kKeyPageDown = 81,
  kKeyInsert = 82,
  kKeyDelete = 83,
};

// This frame's deflections: keys -10..10, the mouse -8..8, the joystick as scaled.
struct RotationInput {
  int16_t pitch;
  int16_t yaw;
  int16_t roll;
};

extern RotationInput stRotationInput;
extern RotationInput stPreviousRotationInput;
extern uint8_t bCurrentKey;             // the key to act on this frame, bit 7 set = none
extern uint8_t cPreviousKey;            // last frame's
extern uint16_t wCurrentInputModifiers;  // modifier word of the event polled this frame
extern int32_t bMouseCursorVisible;     // the pointer shows over the view and steers
extern int32_t bMouseAfterburnerControl;
extern int16_t nMouseYawInput;
extern int16_t nMousePitchInput;
// Pixels from the view centre at which the mouse deflection grows by one.
extern const int16_t asMouseYawThresholds[kMouseThresholdCount];
extern const int16_t asMousePitchThresholds[kMouseThresholdCount];
extern uint8_t bAfterburnerButtonLatched;
extern uint32_t dwLastSecondaryButtonPress;  // nTickCount60Hz of the last button event
extern int32_t nInputTickScale;              // the double-click window in sixtieths
extern InputDeviceSample stLastPolledFlightInput;
extern InputDeviceSample stPreviousFlightInput;
extern uint8_t bFlightRollLatch;
extern uint8_t bInputPollingGuard;
extern int32_t eSelectedGunType;             // gun object type, 128 all guns, -1 none
extern int32_t nSelectedReleaseWeaponIndex;  // mount of the selected missile or mine, -1 none
extern int16_t nTargetLockMode;              // the pilot's lock on the target
extern int32_t bMissileCameraEnabled;        // 1 while the missile camera is on
extern uint8_t bVideoImagesSuppressed;       // 1: radio messages come without pictures

// Back to the program-start state.
void ResetPlayerControls();

// The frame's controls: 0, or -1 when the player leaves the flight.
int HandleSpaceFlightControls();
void player_input();
// A navigation key or its volume chord on the rotation input: 1 when handled.
int process_player_input();
void players_flight_dynamics();
// The event pump during flight: samples the joystick and queues it.
void get_player_input();
void init_player_input();
// Stores a volume setting (0..20), saves the settings, applies its level through apply and
// shows format with the level number.
void SetVolumeSetting(int32_t* setting, int32_t value, const char* format, void (*apply)(int32_t));
// The keys of the free camera (view 8).
void HandleFleetOverviewInput();
void fire_players_lasers();
// Steps the player's gun selection to the next gun group.
void select_new_gun();
// Selects the next missile or mine mount, the first of type when nothing is selected (-1: any).
void select_new_release_weapon(int32_t type);
// Drops the ship's first ready mine: its slot, or -1.
int16_t drop_player_mine(int16_t ship);
