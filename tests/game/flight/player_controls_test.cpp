// Tests of the player's flight controls: key deflections and their ramps, fresh and held keys,
// the mouse, rotation rates, weapon selection, ejection, leaving the simulator and its volume key.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "game/campaign/campaign_state.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/modal_panel.h"
#include "game/render/projection.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "port/input/event_pump.h"

namespace {

// The tests use this type's rates in their sums: a deflection d gives a rotation rate of 10 x d /
// 8 in whole numbers.
constexpr int32_t kFighter = 1;  // pitch rate 10, yaw 10, roll 10

// The ship type is set in the campaign state as well as in the object, so that both agree on the
// player's ship before the first frame runs.
class PlayerControls : public ::testing::Test {
 protected:
  void SetUp() override {
    zv_fixtures::ResetFlightKernel();
    *CampaignShipType() = kFighter;
    zv_fixtures::PlaceObject(kPlayerSlot, kFighter, 0, 0, 0, 0);
  }

  // There are two separate ways in: Hold sets the state of a key, which lasts until it is cleared,
  // while Press queues one key-down event for the next Frame. Modifiers and steering keys use the
  // first, commands the second.
  static void Hold(uint8_t key, bool down = true) { abInputKeyStateArray[key] = down ? 1 : 0; }
  static void Press(uint8_t key) { QueueInputEvent(kInputKeyDown, 0, 0, key, 0, 0); }
  static int Frame() { return HandleSpaceFlightControls(); }
};

// Holding Up ramps pitch 1, 2, ... 9 on successive frames; from 9 a held key steps back and a
// fresh one steps on; Down while pitch is positive first returns it to 0.
TEST_F(PlayerControls, HeldKeysRampTheDeflection) {
  Hold(kKeyUp);
  std::vector<int16_t> pitch;
  for (int frame = 0; frame < 12; ++frame) {
    Frame();
    pitch.push_back(stRotationInput.pitch);
  }
  EXPECT_EQ(pitch, (std::vector<int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 9, 8}));
  // The ramp ends at 8, so the rate is 10 x 8 / 8 = 10, the type's full pitch rate.
  EXPECT_EQ(anObjPitchRot[kPlayerSlot], 10 * 8 / 8);
  Hold(kKeyUp, false);
  Hold(kKeyDown);
  Frame();
  EXPECT_EQ(stRotationInput.pitch, 0) << "the opposite key first centres";
  Frame();
  EXPECT_EQ(stRotationInput.pitch, -1);
  Hold(kKeyDown, false);
  Frame();
  EXPECT_EQ(stRotationInput.pitch, 0) << "no key: every deflection returns to 0";

  Hold(kKeyLeftShift);
  Hold(kKeyRight);
  Frame();
  EXPECT_EQ(stRotationInput.yaw, 10) << "Shift: full deflection at once, one more fresh";
  // The rate is 100 / 8 = 12 in whole numbers. It is negative because a positive yaw turns left
  // and the right arrow has to turn the other way.
  EXPECT_EQ(anObjectYawRotation[kPlayerSlot], -(10 * 10 / 8));
}

TEST_F(PlayerControls, DiagonalsMoveTwoDeflections) {
  Hold(kKeyHome);
  Frame();
  EXPECT_EQ(stRotationInput.pitch, 1);
  EXPECT_EQ(stRotationInput.yaw, -1);
  // Pitch is +1 and yaw -1 at this point, so the opposite diagonal needs one frame to centre both
  // before it can move them.
  Hold(kKeyHome, false);
  Hold(kKeyDown);
  Hold(kKeyRight);
  Frame();
  EXPECT_EQ(stRotationInput.pitch, 0) << "Down + Right is Page Down: pitch first centres";
  EXPECT_EQ(stRotationInput.yaw, 0);
  Frame();
  EXPECT_EQ(stRotationInput.pitch, -1);
  EXPECT_EQ(stRotationInput.yaw, 1);
}

// Speed keys act on every frame they arrive; views and toggles only on a fresh press.
TEST_F(PlayerControls, FreshPressesAndHeldKeys) {
  asShipMaximumSpeedArray[kPlayerSlot] = 45;
  // The presses follow each other without an empty frame between them and each still adds one unit
  // of speed, 256 in stored form.
  for (int frame = 0; frame < 3; ++frame) {
    Press(kKeyEquals);
    Frame();
  }
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 3 * 256);
  Press(kKeyBackslash);
  Frame();
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 45 * 256) << "full speed";
  Press(kKeyBackspace);
  Frame();
  EXPECT_EQ(anShipSpeed[kPlayerSlot], 0);

  Press(kKeyF8);
  Frame();
  EXPECT_EQ(bMissileCameraEnabled, 1);
  Press(kKeyF8);
  Frame();
  EXPECT_EQ(bMissileCameraEnabled, 1) << "held from the frame before: no second toggle";
  // A frame without the key lets it count as released. Without this step the next F8 would still
  // be taken as held and the camera would stay on.
  Frame();
  Press(kKeyF8);
  Frame();
  EXPECT_EQ(bMissileCameraEnabled, 0);
}

TEST_F(PlayerControls, EscapeLeavesOnlyTheSimulatorsFlight) {
  {
    // The pause is a modal message: it needs the screen and the panel's font.
    zv_fixtures::ScopedScreen screen;
    // The screen and the font must be in place before Escape, because the pause draws its message
    // from within Frame.
    zv_fixtures::UseModalPanelFont(zv_fixtures::TypefaceFont(1, 1, 2, 255));
    Press(kKeyEscape);
    EXPECT_EQ(Frame(), 0) << "a campaign flight pauses instead";
    EXPECT_EQ(nArcadeState, kFlightRunning);
  }
  // The same key now returns -1, the value by which the caller learns that the flight has been
  // left. The campaign flight above returned 0.
  nTrainSimActive = 1;
  Press(kKeyEscape);
  EXPECT_EQ(Frame(), -1);
}

// In the simulator Ctrl+S is the effects volume's key (the campaign's first table, which takes it
// for the flight's sound effects, is not consulted): 0 from 20, 20 from 0, shown halved.
TEST_F(PlayerControls, CtrlSInTheSimulatorTogglesTheEffectsVolume) {
  nTrainSimActive = 1;
  nSfxVolumeSetting = kVolumeSettingMax;
  // The flight's own sound switch is remembered so that the last check can show that the shortcut
  // did not reach it.
  const int32_t effects = nFlightSoundEffectsEnabled;
  Hold(kKeyCtrl);
  Press(kKeyS);
  Frame();
  EXPECT_EQ(nSfxVolumeSetting, 0);
  EXPECT_STREQ(szHudMessageBuf, "SFX VOLUME: 0.");
  Press(kKeyS);
  Frame();
  EXPECT_EQ(nSfxVolumeSetting, 0) << "held: no second toggle";
  Frame();
  Press(kKeyS);
  Frame();
  // The stored setting runs to 20 and the message shows half of it, hence 10 in the text.
  EXPECT_EQ(nSfxVolumeSetting, 20);
  EXPECT_STREQ(szHudMessageBuf, "SFX VOLUME: 10.");
  EXPECT_EQ(nFlightSoundEffectsEnabled, effects);
}

TEST_F(PlayerControls, CtrlEEjectsUnlessTheEjectorIsWrecked) {
  Press(kKeyE);
  Frame();
  EXPECT_EQ(nArcadeState, kFlightRunning) << "E alone does nothing";
  Hold(kKeyCtrl);
  acPlayerComponentDamageList[kComponentEjector] = 4;
  for (int frame = 0; frame < 20; ++frame) {
    // The empty frame makes every E a fresh press. Without it all but the first would be ignored
    // as held, and the test would pass without having tried the damaged ejector again.
    Frame();
    Press(kKeyE);
    Frame();
  }
  EXPECT_EQ(nArcadeState, kFlightRunning) << "an ejector at damage 4 never works";
  acPlayerComponentDamageList[kComponentEjector] = 0;
  Frame();
  Press(kKeyE);
  Frame();
  EXPECT_EQ(nArcadeState, kFlightEjected);
}

TEST_F(PlayerControls, FrameSkipWithCtrlAndTheMinusAndPlusKeys) {
  Hold(kKeyCtrl);
  // Six presses against an expected 5 run into the upper limit. The single step down to 4 then
  // shows that the sixth press was dropped and not counted beyond the limit.
  for (int frame = 0; frame < 6; ++frame) {
    Press(kKeyPadPlus);
    Frame();
  }
  EXPECT_EQ(nFrameSkip, 5);
  Press(kKeyMinus);
  Frame();
  EXPECT_EQ(nFrameSkip, 4);
}

TEST_F(PlayerControls, TheMouseSteersByThresholdsFromTheViewCentre) {
  set_up_screen_viewport(5);
  // The view's edges are set by hand to the full 320x200 screen, because both the centre and the
  // zones along the edges are measured from them.
  stSpaceBufferViewport.left = 0;
  stSpaceBufferViewport.top = 0;
  stSpaceBufferViewport.right = 319;
  stSpaceBufferViewport.bottom = 199;
  struct Case {
    int16_t x;
    int16_t y;
    int16_t yaw;
    int16_t pitch;
  };
  // dx = x - 158 and dy = y - 99 for the 320x200 view.
  const Case cases[] = {
      {159, 100, 0, 0},   // the centre
      {170, 105, 1, 1},   // 12 and 6 pixels off
      {130, 140, -1, 5},  // -28 and 41
      {2, 100, -8, 0},    // within 4 of the left edge
      {200, 198, 2, 8},   // 42, and within 4 of the bottom edge
  };
  for (const Case& c : cases) {
    // As the event pump does: the host pointer moves and a motion event is queued.
    nHostMouseMessageX = c.x;
    nHostMouseMessageY = c.y;
    QueueInputEvent(kInputPointerMoved, c.x, c.y, 0, 0, 0);
    Frame();
    EXPECT_EQ(bMouseCursorVisible, 1);
    EXPECT_EQ(stRotationInput.yaw, c.yaw) << c.x << "," << c.y;
    EXPECT_EQ(stRotationInput.pitch, c.pitch) << c.x << "," << c.y;
  }
}

TEST_F(PlayerControls, GunGroupsCycle) {
  ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  loadout.cCount = 3;
  // A mount lists its type, hardpoint and state, and state 0 means selected. Type 28 is a release
  // weapon and has to stay out of the gun cycle.
  loadout.aMounts[0] = WeaponMount{24, 0, 0};
  loadout.aMounts[1] = WeaponMount{25, 1, 1};
  loadout.aMounts[2] = WeaponMount{28, 2, 0};
  eSelectedGunType = 24;
  std::vector<int32_t> seen;
  for (int step = 0; step < 4; ++step) {
    select_new_gun();
    seen.push_back(eSelectedGunType);
  }
  // After the last single type comes one stop with all guns together, then the cycle starts again.
  // It ends on 25, so mount 1 is in state 0 and mount 0 in state 1.
  EXPECT_EQ(seen, (std::vector<int32_t>{25, kAllGuns, 24, 25}));
  EXPECT_EQ(loadout.aMounts[0].cState, 1);
  EXPECT_EQ(loadout.aMounts[1].cState, 0);

  // With both guns of type 24 there is nothing to combine, so the all-guns stop is left out too.
  loadout.aMounts[1].eWeaponType = 24;
  eSelectedGunType = 24;
  select_new_gun();
  EXPECT_EQ(eSelectedGunType, 24) << "a single gun type stays selected";
}

TEST_F(PlayerControls, ReleaseWeaponsCycleOverOtherTypes) {
  ShipWeaponLoadout& loadout = aShipWeaponsTable[kPlayerSlot];
  loadout.cCount = 5;
  loadout.aMounts[0] = WeaponMount{24, 0, 0};
  loadout.aMounts[1] = WeaponMount{28, 1, 1};
  loadout.aMounts[2] = WeaponMount{28, 2, 1};
  loadout.aMounts[3] = WeaponMount{33, 3, 1};
  loadout.aMounts[4] = WeaponMount{30, 4, 1};
  nSelectedReleaseWeaponIndex = -1;
  select_new_release_weapon(33);
  EXPECT_EQ(nSelectedReleaseWeaponIndex, 3) << "the first mount of the asked type";
  // The argument -1 asks for the next mount whose type differs from the selected one. From mount 3
  // that is mount 4. From there the search wraps, passes the gun at 0 and finds mount 1. Mount 2
  // is also a 28, so the next stop is 3 again.
  select_new_release_weapon(-1);
  EXPECT_EQ(nSelectedReleaseWeaponIndex, 4);
  select_new_release_weapon(-1);
  EXPECT_EQ(nSelectedReleaseWeaponIndex, 1) << "wrapping past the guns";
  select_new_release_weapon(-1);
  EXPECT_EQ(nSelectedReleaseWeaponIndex, 3) << "mount 2 has the selected type";
  EXPECT_EQ(loadout.aMounts[1].cState, 1);
  EXPECT_EQ(loadout.aMounts[3].cState, 0);
}

TEST_F(PlayerControls, ViewKeysAndTheChaseToggle) {
  nCameraViewMode = kViewFront;
  Press(kKeyF5);
  Frame();
  EXPECT_EQ(nCameraViewMode, kViewChase);
  EXPECT_EQ(bAlternateChaseView, 0);
  Frame();
  Press(kKeyF5);
  Frame();
  EXPECT_EQ(bAlternateChaseView, 1) << "a second chase key toggles the close chase";
  // F2 needs no empty frame before it: a key is held only if that same key came in the frame
  // before.
  Press(kKeyF2);
  Frame();
  EXPECT_EQ(nCameraViewMode, kViewLeft);
  Press(kKeyF7);
  Frame();
  EXPECT_EQ(nCameraViewMode, kViewLeft) << "no target, no target view";
}

TEST_F(PlayerControls, OutOfControlTheInputFightsTheSpin) {
  aeSpecialManeuvers[kPlayerSlot] = kSpecialOutOfControl;
  asObjectCounterArray[kPlayerSlot] = -1;
  anObjectYawRotation[kPlayerSlot] = 25;
  // The members are pitch 2, yaw 3 and roll 0. During a spin they are subtracted from the rates as
  // they are, without the type's rate: yaw 25 - 3 = 22 and pitch 0 - 2 = -2.
  stRotationInput = RotationInput{2, 3, 0};
  players_flight_dynamics();
  EXPECT_EQ(anObjectYawRotation[kPlayerSlot], 22);
  EXPECT_EQ(anObjPitchRot[kPlayerSlot], -2);
  // At 22 the yaw was still above the type's 10, so the spin went on. Starting from 5 and 2, every
  // rate is below its limit and the manoeuvre ends.
  anObjectYawRotation[kPlayerSlot] = 5;
  anObjPitchRot[kPlayerSlot] = 2;
  players_flight_dynamics();
  EXPECT_EQ(aeSpecialManeuvers[kPlayerSlot], kSpecialNone) << "all rates below the type's";
}

}  // namespace
