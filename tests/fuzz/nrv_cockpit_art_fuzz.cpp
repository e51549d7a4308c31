// Fuzz target of the remake's cockpit art: on a remake flight set up once as its start-up sets
// one up, the input after its first two bytes is written as the cockpit model's chunk file and
// opened as the space file too, and the cockpit of the model the first byte picks is set up from
// them as a mission start sets it up; an accepted one then runs a cockpit step and draws its
// instruments, HUD and damage layer as a frame draws them, with the VDUs, the target (the carrier
// or the enemy fighter), glare and damage as the second byte says and the portrait the first
// byte picks, and then the whole flight frame, whose ships and stars take their art from the
// same file.
// A model set up has every instrument shape loaded with pictures of its frames' own sizes; one
// refused says why, and every failure of a frame is an SDL error, never a read outside the data.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_stages.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/object_world.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_cockpit_state.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_mission_start.h"
#include "remake/flight/nrv_session.h"

namespace {

constexpr int32_t kShipTypes[6] = {0, 1, 2, 3, 4, 10};  // cockpit models 0-5

void Check(bool holds) {
  if (!holds) std::abort();
}

zv_fixtures::NrvFlightStage& Stage() { return zv_fixtures::FuzzFlightStage("nrv_cockpit_art_fuzz"); }

int16_t SlotOf(int32_t type) {
  for (int16_t s = 1; s < kShipSlotCount; ++s) {
    if (aeObjectClass[s] != kClassFree && aeObjectTypeList[s] == type) return s;
  }
  return -1;
}

void CheckShape(const NrvCockpitShape& shape) {
  Check(shape.pFrames != nullptr && shape.nCount > 0);
  for (uint32_t i = 0; i < shape.nCount; ++i) {
    const NrvCockpitFrame& f = shape.pFrames[i];
    const bool empty = f.w == 0 || f.h == 0;
    Check(f.w >= 0 && f.h >= 0);
    Check(empty == (f.pTexture == nullptr) && empty == (f.image.pPixels == nullptr));
    if (!empty) Check(f.image.nWidth == f.w && f.image.nHeight == f.h);
  }
}

// A drawing call succeeds or says why it failed.
void Draw(int (*call)()) {
  SDL_ClearError();
  const int result = call();
  Check(result == 0 || (result == -1 && SDL_GetError()[0] != '\0'));
}

int SpaceHud() {
  static const int32_t boxes[10][4] = {};
  return SdlDrawNrvSpaceHud(boxes, 0);
}

int Frame() { return Stage().Draw(); }

// The frame's cockpit part, in the order a flight frame draws it, then the frame.
void DrawCockpit(uint8_t state, int16_t portrait) {
  const int16_t target = SlotOf((state & 1) != 0 ? 8 : 9);
  acShipTargetTable[kPlayerSlot] = static_cast<uint8_t>(target);
  set_mode(kLeftVdu, (state & 2) != 0 ? kVduModeWeapons : kVduModeStatic);
  set_mode(kRightVdu, (state & 4) != 0 ? kVduModeTarget : (state & 8) != 0 ? kVduModeVideo : kVduModeStatic);
  nCommPortraitIndex = portrait < kNrvCommPortraits ? portrait : -1;
  nNrvSpaceGlareTicks = (state & 0x10) != 0 ? 8 : 0;
  bNrvExplosionGlare = (state & 0x20) != 0;
  if ((state & 0x80) != 0) SdlNrvCockpitDamage(state % 3);
  SdlUpdateNrvCockpit();
  stNrvCockpit.bMouthOpen = (state & 0x40) != 0;
  for (int (*call)() : {SdlDrawNrvSpaceGlare, SpaceHud, SdlDrawNrvCockpit, SdlDrawNrvHud, SdlDrawNrvCockpitDamage}) {
    Draw(call);
  }
  // The whole frame: the space objects' art and the stars from the same file, the cockpit on them.
  Draw(Frame);
  clear_cockpit_damage();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Stage();
  if (size < 2) return 0;
  const int32_t shipType = kShipTypes[data[0] % 6];
  const int32_t model = NrvCockpitModelOf(shipType);
  char name[32];
  std::snprintf(name, sizeof name, "CMFs/PCShipV%02d.CMF", static_cast<int>(model));
  zv_fixtures::WriteFuzzInput(name, data + 2, size - 2);
  // The space file is the input too, so that the shapes it holds come from the fuzzer.
  NrvCMClose(&nrvSpaceCmf);
  if (NrvCMOpen(name, &nrvSpaceCmf) != 0) return 0;
  // Each input flies from the mission's start, and a model other than the one flown before opens
  // its file and palette again.
  if (NrvStartMissionShips() < 0) std::abort();
  nrvFlightCockpitModel = -1;
  SDL_ClearError();
  if (NrvInitializeCockpit(shipType, nrvResourcePath) != 0) {
    Check(SDL_GetError()[0] != '\0');
  } else {
    Check(nrvCockpitTexture != nullptr && stNrvCockpit.nModel == model);
    for (const NrvCockpitShape& shape : nrvCockpitShapes) CheckShape(shape);
    for (const NrvCockpitShape& shape : nrvDeadVduShapes) {
      CheckShape(shape);
      Check(shape.nCount == 4);
    }
    DrawCockpit(data[1], static_cast<int16_t>(data[0] / 6 % (kNrvCommPortraits + 1)));
    for (const NrvCockpitShape& shape : nrvTargetShapes) {
      if (shape.pFrames != nullptr) CheckShape(shape);
    }
    for (const NrvCockpitShape& shape : nrvCommShapes) {
      if (shape.pFrames != nullptr) CheckShape(shape);
    }
  }
  // The run's release of the cockpit and the art leaves nothing of them behind.
  SdlFreeNrvCockpit();
  NrvFreeFlightImages();
  NrvFreeStarTextures();
  for (const NrvCockpitShape& shape : nrvCockpitShapes) Check(shape.pFrames == nullptr);
  NrvCMClose(&nrvSpaceCmf);
  return 0;
}
