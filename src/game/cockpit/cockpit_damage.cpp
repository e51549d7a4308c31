// The player's components' malfunctions and hits, and the holes a hit leaves in the cockpit
// with the short explosion that paints them.
#include "game/cockpit/cockpit_damage.h"

#include <cstdint>
#include <cstdio>

#include "game/cockpit/cockpit.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/space_flight.h"
#include "game/music/wave_effects.h"
#include "game/render/palette_colours.h"
#include "game/render/rle_shape.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/packet_load.h"
#include "game/runtime/random.h"
#include "port/editions/translations.h"
#include "remake/flight/nrv_flight.h"

// Rolls component failures from damage levels, records hits and runs the explosion that leaves a
// hole in the front view. A hit marks its position in the hole table first. The explosion is then
// requested through the shared frame counter, and each step call advances it until it goes idle.
// Explosion frames are drawn over a saved copy of the screen, so a shown frame has to be restored
// before the counter moves on. The hole art is loaded on first need, and marked holes can be
// repainted from the table at any time.
const char* const apszComponentNames[kComponentNameCount] = {
    "Ion drive",    "Power plant",     "Shield gen'r",   "Computer sys",  "InterCom unit",
    "Target track", "Accel absorbers", "Ejector system", "Repair systems"};
const uint8_t abDamageDisplayFrames[kComponentNameCount] = {21, 22, 23, 24, 25, 26, 27, 28, 29};
const CockpitPoint aDamageDisplayPositions[kComponentNameCount] = {
    {36, 37}, {36, 28}, {36, 30}, {36, 23}, {36, 19}, {36, 15}, {36, 24}, {36, 16}, {36, 22}};
const char* const apszDamageSeverityNames[kDamageSeverityCount] = {"Ok", "Light", "Moderate",
                                                                   "Heavy", "Destroyed"};

int32_t anCockpitDamageState[kCockpitDamagePositions] = {};
int16_t nPendingCockpitDamageValue = 0;
CockpitPoint stCockpitExplosionPosition = {};
int16_t nCockpitExplosionFrame = kCockpitExplosionIdle;

namespace {

// The hole appears on the third step, while explosion frames still cover the spot.
constexpr int16_t kHolePaintFrame = 3;
constexpr int16_t kHoleSection = 4;
constexpr int32_t kHighestRoll = 15;
constexpr int16_t kHitMessageBlinks = 5;

// 1 while an explosion frame is on the screen with the screen under it saved.
bool bExplosionOnScreen = false;

RLEShape* Shape(void* packet) { return static_cast<RLEShape*>(packet); }

// The start request, 0x7fff, is also above the last frame, so a requested explosion does not count
// as running yet.
bool Running(int16_t frame) { return frame >= 0 && frame < kCockpitExplosionFrames; }

// Without the save block a drawn frame could not be taken off again, so both are required. When
// either is missing the counter still advances and the hole is still painted.
bool CanShowExplosion() {
  return pCockpitExplosionShape != nullptr && pCockpitExplosionBackground != nullptr;
}


void LoadHoles() {
  if (pCockpitPilotShape == nullptr) {
    pCockpitPilotShape = FetchDiskPacketRetrying(cCockpitLogicalFile, kHoleSection, 0);
  }
}

// The capture must come before the draw, or the saved block would hold the explosion itself and a
// restore would leave it on the screen.
void DrawExplosionFrame() {
  const CockpitPoint at = stCockpitExplosionPosition;
  CaptureSpriteBackground(&stScreenView, static_cast<uint8_t*>(pCockpitExplosionBackground),
                          nCockpitExplosionBackgroundSize, at.x, at.y, Shape(pCockpitExplosionShape),
                          nCockpitExplosionFrame);
  DrawSpriteDefault(&stScreenView, at.x, at.y, Shape(pCockpitExplosionShape),
                    nCockpitExplosionFrame);
  bExplosionOnScreen = true;
}

}  // namespace

// The chance grows with the square of the level: level 0 never fails, level 2 fails on rolls 0-3
// of 0-15, and level 4 gives 16, which every roll is below.
bool MalfunctionAtRoll(int32_t level, int32_t roll) { return roll < level * level; }

// An active NRV flight decides by its own rule, before the range check and without a roll here.
// Otherwise each call rolls anew, so the same damaged component may fail on one call and work on
// the next.
int malf(int32_t component) {
  if (SdlNrvFlightActive()) return SdlNrvComponentMalfunction(component) ? 1 : 0;
  if (component < 0 || component >= kPlayerComponentCount) return 0;
  const int32_t roll = RandomInRange(0, kHighestRoll);
  return MalfunctionAtRoll(acPlayerComponentDamageList[component], roll) ? 1 : 0;
}

void malf_sound() { PlaySfxWaveFileByNumber(kMalfunctionSound, -1, 0); }

// The sum is clamped before it is stored: level 3 plus 2 with a cap of 4 stores 4. The malfunction
// roll comes after the store and so uses the new level. A component out of range changes nothing
// and returns 0, the same value as an undamaged one.
int32_t damage_your_component(int32_t component, int32_t amount, int32_t cap) {
  if (component < 0 || component >= kPlayerComponentCount) return 0;
  int32_t level = acPlayerComponentDamageList[component] + amount;
  if (level > cap) level = cap;
  acPlayerComponentDamageList[component] = static_cast<int8_t>(level);
  const bool failed = malf(component) != 0;
  if (component == kComponentComputer && failed) {
    vdu_malf(kLeftVdu, kComputerKnockedOutSound);
    vdu_malf(kRightVdu, kComputerKnockedOutSound);
  }
  const int16_t left = get_mode(kLeftVdu);
  if (left == kVduModeWeapons || left == kVduModeDamage) {
    // Bounded to the slot's 40 characters: a translation may make either part longer.
    char text[kComponentHitMessageSize];
    std::snprintf(text, sizeof text, SdlTranslateFormat("", "%s HIT"),
                  SdlTranslateText("", apszComponentNames[component]));
    if (nTrainSimActive == 0) ShowComponentHitHudMessage(text, cRedColour, kHitMessageBlinks);
  }
  return level;
}

void place_damage_on_cockpit(int32_t position) {
  if (SdlNrvFlightActive()) {
    SdlNrvCockpitDamage(position);
    return;
  }
  // Only the front view outside the training simulator takes holes, and a position that already
  // has one ignores further hits.
  if (nCameraViewMode != kViewFront || nTrainSimActive != 0 || position < 0 ||
      position >= kCockpitDamagePositions || anCockpitDamageState[position] != 0) {
    return;
  }
  nPendingCockpitDamageValue = static_cast<int16_t>(position);
  anCockpitDamageState[position] = 1;
  // With no explosion art there are no frames to wait for, so the hole is painted at once.
  if (pCockpitExplosionShape == nullptr) {
    explosion_draw();
    return;
  }
  if (Running(nCockpitExplosionFrame)) return;
  stCockpitExplosionPosition =
      aaCockpitDamagePositions[CockpitLayoutRow(cCurrentCockpitView)][position];
  nCockpitExplosionFrame = kExplosionStartRequested;
}

void clear_cockpit_damage() {
  for (int32_t& hole : anCockpitDamageState) hole = 0;
}

void explosion_draw() {
  LoadHoles();
  if (pCockpitPilotShape == nullptr) return;
  const int row = CockpitLayoutRow(cCurrentCockpitView);
  // The hole's index serves as both its position in the layout row and its frame in the shape.
  for (int hole = 0; hole < kCockpitDamagePositions; ++hole) {
    if (anCockpitDamageState[hole] == 0) continue;
    const CockpitPoint at = aaCockpitDamagePositions[row][hole];
    DrawSpriteDefault(&stScreenView, at.x, at.y, Shape(pCockpitPilotShape), hole);
  }
}

// The request must be tested first, since 0x7fff would also pass the idle test. The counter goes
// up before drawing, so a requested explosion shows frame 1 on its first call, paints the hole at
// 3 and draws its last frame at 7. The next call reaches 8, draws nothing and leaves it idle.
void cockpit_explosion() {
  if (nCockpitExplosionFrame == kExplosionStartRequested) {
    nCockpitExplosionFrame = 0;
    PlaySfxWaveFileByNumber(kCockpitHitSound, -1, 0);
  } else if (nCockpitExplosionFrame >= kCockpitExplosionFrames) {
    return;
  } else if (nCockpitExplosionFrame == 0) {
    PlaySfxWaveFileByNumber(kCockpitHitSound, -1, 0);
  }
  ++nCockpitExplosionFrame;
  const CockpitPoint at = stCockpitExplosionPosition;
  // Painting before the new frame's capture puts the hole into the saved background, so removing
  // the explosion later keeps it.
  if (nCockpitExplosionFrame == kHolePaintFrame) {
    LoadHoles();
    if (pCockpitPilotShape != nullptr) {
      DrawSpriteDefault(&stScreenView, at.x, at.y, Shape(pCockpitPilotShape),
                        nPendingCockpitDamageValue);
      // The hand's backdrop keeps the hole where the hand area covers it.
      if (pCurrentPilotHandShapePtr != nullptr && stPilotHandBackdropView.pPixels != nullptr) {
        // The backdrop view starts at the hand area's corner, so screen positions are shifted by
        // it: x 100 with a left edge of 80 becomes 20.
        DrawSpriteDefault(&stPilotHandBackdropView, at.x - stPilotHandView.left,
                          at.y - stPilotHandView.top, Shape(pCockpitPilotShape),
                          nPendingCockpitDamageValue);
      }
    }
  }
  // The counter has already moved, so the old saved block no longer matches the current frame.
  bExplosionOnScreen = false;
  if (Running(nCockpitExplosionFrame) && CanShowExplosion()) {
    DrawExplosionFrame();
    ForcePilotHandRedraw();
  }
}

// Uses the current frame number to find the saved area, so it has to run before cockpit_explosion
// advances the counter. Clearing the flag makes a second call do nothing.
void RestoreCockpitExplosionIfVisible() {
  if (!bExplosionOnScreen || !Running(nCockpitExplosionFrame) || !CanShowExplosion()) return;
  const CockpitPoint at = stCockpitExplosionPosition;
  RestoreSpriteBackground(&stScreenView, static_cast<const uint8_t*>(pCockpitExplosionBackground),
                          nCockpitExplosionBackgroundSize, at.x, at.y, Shape(pCockpitExplosionShape),
                          nCockpitExplosionFrame);
  bExplosionOnScreen = false;
}

// Captures afresh because the saved block predates the new view contents. The counter stays put,
// so the animation does not speed up.
void RedrawCockpitExplosion() {
  if (bCockpitlessView != 0 || !Running(nCockpitExplosionFrame) || !CanShowExplosion()) return;
  DrawExplosionFrame();
}

void ForgetCockpitExplosionOnScreen() { bExplosionOnScreen = false; }

void ResetCockpitDamage() {
  clear_cockpit_damage();
  nPendingCockpitDamageValue = 0;
  stCockpitExplosionPosition = CockpitPoint{};
  nCockpitExplosionFrame = kCockpitExplosionIdle;
  bExplosionOnScreen = false;
  ResetDamageReport();
}
