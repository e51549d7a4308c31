// Stand-in for the cockpit until it is built: no cockpit art and no view packet, so every
// layout shows the space view through the built-in geometries; the per-frame update only runs
// the self-repair and checks for stranding.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/cockpit/cockpit.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/packet_load.h"

// Sets up the space view for a screen mode and, each frame, runs the self-repair and tests whether
// the player is stranded. initialize_cockpit compares the wanted mode with cScreenViewMode, which
// its last full set-up stored: an unchanged mode gets just a cleared buffer, a new one gets
// palette, viewport and buffer in that order.
uint8_t cCurrentCockpitView = 0;
void* pCurrentScreenViewportPkt = nullptr;

namespace {
constexpr int16_t kOutsideGeometry = 4;
constexpr int16_t kFullGeometry = 5;
constexpr int32_t kStrandedEnemyRange = 30000;
}  // namespace

int InitializeCockpitResources(int32_t cockpit) {
  cCurrentCockpitView = static_cast<uint8_t>(cockpit);
  return 0;
}

int initialize_cockpit(int32_t mode) {
  // With bCockpitlessView set this short way is skipped, so even an unchanged mode is set up in
  // full.
  if (!bCockpitlessView && mode == cScreenViewMode) {
    if (stSpaceBufferViewport.pPixels != nullptr) {
      clear_view_buffer();
    } else {
      initialize_view_buffer();
    }
    return 0;
  }
  GetScreenUpdateFlag();
  if (stScreenView.pPixels != nullptr) ClearViewport(&stScreenView, cBlackColour);
  cScreenViewMode = static_cast<uint8_t>(mode);
  if (mode == 0) ResetCockpitPaletteEntries();
  // Modes 4 and 5 take geometry 4; any other mode takes geometry 5.
  set_up_screen_viewport(mode == 4 || mode == 5 ? kOutsideGeometry : kFullGeometry);
  bViewBufferEnabled = 1;
  SetSpaceViewBufferSize(nScreenWidth, nScreenHeight);
  initialize_view_buffer();
  return 0;
}

void update_cockpit() {
  repair_internal_damage();
  check_stranded();
}
void free_cockpit() {}

// No cockpit art is preloaded yet.
PacketResourceDescriptor aCockpitResourceDescriptors[] = {{nullptr, 0, 0}};

void ResetCockpitPaletteEntries() {
  const PaletteRgbWords black{0, 0, 0};
  for (int light = 0; light < kShieldHitLightCount; ++light) {
    // The fade table and the live palette both get black, so that the two agree.
    aPaletteFadeEntries[light] = black;
    SetPaletteEntry(kFirstShieldHitEntry + light, &black);
  }
  asDamageFlashColour[0] = 0;
  asDamageFlashColour[1] = 0;
  asDamageFlashColour[2] = 32;
  const PaletteRgbWords background{0, 0, 32};
  SetPaletteEntry(cPrimaryViewBufferColour, &background);
}

void check_stranded() {
  // The index test comes first because the index is used to address aMissionShips below.
  if (nTrainSimActive != 0 || !IsMissionShipIndex(nCarrierMissionShipIndexValue)) return;
  const int32_t status =
      GetMissionShipField(&aMissionShips[nCarrierMissionShipIndexValue], kMsStatus);
  // An enemy within 30000 of the player only puts the stranding off: the test runs again with the
  // next update_cockpit.
  if (status == kMissionShipDestroyed && !any_enemy(kPlayerSlot, kStrandedEnemyRange)) {
    nArcadeState = kFlightStranded;
  }
}
