// One remake flight frame: the exhaust flames kept in place across in-between frames, the
// objects drawn farthest first, the cockpit and HUD over them, the frame border and the
// simulator's texts.
#include <SDL.h>

#include <cstdio>

#include "game/combat/weapons.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "game/rooms/training_simulator.h"
#include "port/graphics/interpolation.h"
#include "remake/data/nrv_frame_set.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_flight_view.h"
#include "remake/output/nrv_fonts.h"
#include "remake/output/nrv_options.h"

namespace {

// Draws a flight frame from the simulation's object tables, either for a new simulation step or in
// between two steps. NrvDrawFlight transforms the objects to the view, lets PlaceChildren settle
// the flames, sorts the visible slots with CollectSlots and draws them through DrawSlot, then lays
// the HUD, cockpit, border and simulator texts on top. NrvPresentInBetweenFrame runs the same path
// inside an interpolation bracket. The flame offsets and star textures are kept between calls, and
// image sets are loaded when an object first needs them.
constexpr uint8_t kDustColour = 128;
constexpr uint8_t kBorderColour = 255;
constexpr uint8_t kSimulatorTextColour = 132;
constexpr int16_t kFirstStarFrame = 32;
// CollectSlots doesn't check this limit, so it must cover the slots up to kLastObjectSlot.
constexpr int kDrawListSize = 64;

// Palette entries take four bytes, of which the first three are used. Red goes into the low byte:
// the bytes 0x10, 0x20, 0x30 give 0xFF302010.
uint32_t TextColour(const uint8_t* palette, uint8_t index) {
  const uint8_t* c = palette + 4 * index;
  return 0xFF000000u | uint32_t{c[2]} << 16 | uint32_t{c[1]} << 8 | c[0];
}

int SetColour(SDL_Renderer* renderer, const uint8_t* palette, uint8_t index) {
  const uint8_t* c = palette + 4 * index;
  return SDL_SetRenderDrawColor(renderer, c[0], c[1], c[2], 255);
}

bool ShipOwnerOnScreen(int16_t child) {
  const int16_t owner = acObjOwnersTable[child];
  return owner < kShipSlotCount && OnScreen(owner);
}

// Flames are placed once per simulation step; the offsets they were given are kept, so that a
// frame drawn again for the same step (an in-between frame) turns and scales them anew from
// their owners' places instead of from positions already turned once.
int PlaceChildren(NrvCMFile* cockpit, NrvCMFile* space, NrvFlightImageSet* sets) {
  const int32_t frame = nCurrentSpaceFrameValue;
  // The step number tells a new simulation step from a repeated drawing of the same one.
  const bool newFrame = frame != nrvExhaustFrame;
  if (newFrame) {
    // Flames of the previous step go first, since place_exhaust_on_ships below creates this step's
    // set.
    for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
      if (aeObjectClass[slot] == kClassExhaust && aeObjectTypeList[slot] == kTypeExhaustFlame) remove_object(slot);
    }
  }
  // Loading a missile's or fighter's images also registers its exhaust table, so this has to come
  // before place_exhaust_on_ships.
  for (int16_t slot = 0; slot < kShipSlotCount; ++slot) {
    const int32_t c = aeObjectClass[slot];
    if ((c != kClassMissile && c != kClassFighter) || !OnScreen(slot)) continue;
    const int32_t type = aeObjectTypeList[slot];
    if (type < 0 || type >= kNrvFlightImageSets) continue;
    if (NrvLoadFlightImages(cockpit, space, type, &sets[type]) != 0) return -1;
  }
  if (newFrame) place_exhaust_on_ships();
  for (int16_t slot = kFirstObjectSlot; slot <= kLastObjectSlot; ++slot) {
    if (aeObjectClass[slot] != kClassExhaust) continue;
    // A flame removed here during an in-between frame comes back no earlier than the next step, as
    // flames are placed only then.
    if (!ShipOwnerOnScreen(slot)) {
      remove_object(slot);
      continue;
    }
    int32_t* cached = nrvExhaustOffsets[slot];
    // A new step saves the offsets before reposition_fixed_child_objects changes them; a repeated
    // drawing puts the saved ones back.
    if (newFrame) {
      cached[0] = asObjectScreenXList[slot];
      cached[1] = asObjectScreenYArray[slot];
      cached[2] = asObjDistancesTable[slot];
    } else {
      asObjectScreenXList[slot] = static_cast<int16_t>(cached[0]);
      asObjectScreenYArray[slot] = static_cast<int16_t>(cached[1]);
      asObjDistancesTable[slot] = static_cast<int16_t>(cached[2]);
    }
    // A flame's own distance is relative to its owner, so the sum gives it a depth that sorts it
    // just behind or in front of that ship.
    nrvObjectDistances[slot] = asObjDistancesTable[slot] + nrvObjectDistances[acObjOwnersTable[slot]];
  }
  reposition_fixed_child_objects();
  // Stored last: if loading images fails above, the step still counts as new and the next call
  // places the flames again.
  nrvExhaustFrame = frame;
  return 0;
}

// The player's own flames show only from kNrvViewChase upward, the views that also draw slot 0.
// Classes below kClassDust are left out unless they are far stars or exhaust.
bool Drawn(int16_t slot) {
  if (!OnScreen(slot) || slot == nNavPointerObject) return false;
  const int32_t c = aeObjectClass[slot];
  if (c == kClassFarStar || c == kClassDust) return true;
  if (c == kClassExhaust) {
    return ShipOwnerOnScreen(slot) && (acObjOwnersTable[slot] != kPlayerSlot || nCameraViewMode >= kNrvViewChase);
  }
  return c > kClassDust;
}

// Farthest first; an equal distance goes after the slots already listed.
int CollectSlots(int16_t* list) {
  int count = 0;
  // Views below kNrvViewChase look out from the cockpit, so slot 0 is not drawn in them.
  const int16_t first = nCameraViewMode < kNrvViewChase ? 1 : 0;
  for (int16_t slot = first; slot <= kLastObjectSlot; ++slot) {
    if (!Drawn(slot)) continue;
    int at = count;
    // Insertion sort with a strict comparison: slots 1, 2 and 3 at distances 500, 900 and 500 come
    // out as 2, 1, 3, so of two equally distant objects the higher slot is painted on top.
    while (at > 0 && nrvObjectDistances[list[at - 1]] < nrvObjectDistances[slot]) {
      list[at] = list[at - 1];
      --at;
    }
    list[at] = slot;
    ++count;
  }
  return count;
}

// Makes the texture for star, counted from 0, on first use and keeps it with its placement bounds.
// A kept texture is returned whatever palette is passed later. After a failure the entry stays
// null, so the next call tries again.
SDL_Texture* StarTexture(SDL_Renderer* renderer, NrvCMFile* cockpit, const uint8_t* palette, int star) {
  if (nrvStarTextures[star] != nullptr) return nrvStarTextures[star];
  NrvCMChunk chunk{};
  if (cockpit == nullptr || NrvCMGetChunk(cockpit, "PLNT", 1, &chunk) != 0) return nullptr;
  NrvFrame frame{};
  SDL_Texture* texture = nullptr;
  if (NrvGetFramePtr(&chunk, static_cast<uint32_t>(kFirstStarFrame + star), &frame) == 0) {
    texture = SdlCreateNrvTexture(renderer, &chunk, static_cast<uint32_t>(kFirstStarFrame + star), palette);
    nrvStarBounds[star][0] = frame.nX;
    nrvStarBounds[star][1] = frame.nY;
    nrvStarBounds[star][2] = frame.nWidth;
    nrvStarBounds[star][3] = frame.nHeight;
  }
  SDL_free(chunk.pBytes);
  nrvStarTextures[star] = texture;
  return texture;
}

// Draws one slot relative to the view centre (cx, cy) and returns 0 or -1. Stars are plain texture
// copies and dust a single point; everything else goes through the rotating and scaling raster.
int DrawSlot(SDL_Renderer* renderer, NrvCMFile* cockpit, NrvCMFile* space, const uint8_t* palette,
             NrvFlightImageSet* sets, int16_t slot, int32_t cx, int32_t cy, int32_t boxes[10][4]) {
  const int32_t x = cx + asObjectScreenXList[slot];
  const int32_t y = cy + asObjectScreenYArray[slot];
  switch (aeObjectClass[slot]) {
    case kClassFarStar: {
      const int f = asObjectViewFrames[slot];
      // Also guards the star arrays: frame 32 is index 0, and a frame outside the range would
      // index past them.
      if (f < kFirstStarFrame || f >= kFirstStarFrame + kNrvStarTextures) {
        return SDL_SetError("Invalid NRV star frame %d", f);
      }
      SDL_Texture* texture = StarTexture(renderer, cockpit, palette, f - kFirstStarFrame);
      if (texture == nullptr) return -1;
      const int32_t* b = nrvStarBounds[f - kFirstStarFrame];
      const SDL_Rect to = {x + b[0], y + b[1], b[2], b[3]};
      return SDL_RenderCopy(renderer, texture, nullptr, &to) == 0 ? 0 : -1;
    }
    case kClassDust:
      if (SetColour(renderer, palette, kDustColour) != 0) return -1;
      return SDL_RenderDrawPoint(renderer, x, y) == 0 ? 0 : -1;
    default:
      break;
  }
  const int32_t type = aeObjectTypeList[slot];
  if (type < 0 || type >= kNrvFlightImageSets) return SDL_SetError("Unsupported NRV flight object type %d", type);
  NrvFlightImageSet* set = &sets[type];
  if (NrvLoadFlightImages(cockpit, space, type, set) != 0) return -1;
  if (set->bAbsent) return 0;
  const int32_t frame = asObjectViewFrames[slot];
  if (frame < 0 || static_cast<uint32_t>(frame) >= set->nImageCount) {
    return SDL_SetError("Unsupported NRV frame %d for object type %d", frame, type);
  }
  // Only ship slots get their drawn bounds recorded, for the HUD to use afterwards.
  int32_t* bounds = slot < kShipSlotCount ? boxes[slot] : nullptr;
  return SdlDrawNrvRotatedImage(renderer, nrvRasterCanvas, &set->pImages[frame], palette, x, y,
                                asObjScreenAngles[slot], asObjScreenScalesArray[slot], asObjectFlipArray[slot],
                                bounds);
}

int DrawSimulatorTexts(SDL_Renderer* renderer, const uint8_t* palette) {
  const uint32_t colour = TextColour(palette, kSimulatorTextColour);
  char text[96];
  std::snprintf(text, sizeof text, "Score: %d", static_cast<int>(nCurrentArcadeScore));
  if (SdlDrawNrvProportionalText(renderer, &nrvPauseFont, 10, 16, colour, text) != 0) return -1;
  std::snprintf(text, sizeof text, "Time: %d", static_cast<int>(nArcadeTimeRemaining));
  if (SdlDrawNrvProportionalText(renderer, &nrvPauseFont, 220, 16, colour, text) != 0) return -1;
  // The completion line shows only while the bonus countdown runs.
  if (nArcadeBonusCountdown <= 0) return 0;
  // Wave -1 selects the mission wording. Both counters start at 0, so nArcadeWave 2 reads as Wave
  // 3.
  const bool mission = nCurrentWave == -1;
  std::snprintf(text, sizeof text, "%s %d complete. Bonus %d", mission ? "Mission" : "Wave",
                mission ? nTrainSimMission + 1 : nArcadeWave + 1, static_cast<int>(nArcadeWaveBonusValue));
  // Centred on the 320-pixel screen: a text 120 wide starts at x 100.
  const int x = (320 - SdlNrvTextWidth(&nrvPauseFont, text)) / 2;
  return SdlDrawNrvProportionalText(renderer, &nrvPauseFont, x, 32, colour, text);
}

}  // namespace

int NrvDrawFlight(SDL_Renderer* renderer, SDL_Texture* cockpitTexture, NrvCMFile* cockpit, NrvCMFile* space,
                  const uint8_t* palette, NrvFlightImageSet* sets, int32_t cockpitless) {
  // In-between frames are not recorded as drawn views; only frames of real steps are.
  if (!SdlDrawingInterpolatedFrame()) SdlRecordDrawnFlightView();
  NrvTransformObjectsToView();
  // Needs the transformed positions and distances, and must finish before CollectSlots sorts by
  // them.
  if (PlaceChildren(cockpit, space, sets) != 0) return -1;

  if (SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) != 0 || SDL_RenderClear(renderer) != 0) return -1;
  // After the clear and before the objects, so that they cover the glare.
  if (SdlDrawNrvSpaceGlare() != 0) return -1;

  int32_t cx = 0;
  int32_t cy = 0;
  NrvFlightViewCentre(cockpitless, &cx, &cy);
  int16_t list[kDrawListSize];
  const int count = CollectSlots(list);
  // Zeroed first, so a ship that isn't drawn hands the HUD an all-zero box.
  int32_t boxes[kShipSlotCount][4] = {};
  for (int i = 0; i < count; ++i) {
    if (DrawSlot(renderer, cockpit, space, palette, sets, list[i], cx, cy, boxes) != 0) return -1;
  }

  // The space HUD reads the boxes filled by the object loop, and is drawn before the cockpit so
  // that the cockpit art covers it.
  if (nCameraViewMode < kNrvViewChase) {
    if (SdlDrawNrvSpaceHud(boxes, cockpitless) != 0) return -1;
    if (cockpitTexture != nullptr && !cockpitless) {
      const SDL_Rect to = {nrvCockpitOffset[0], nrvCockpitOffset[1], kNrvScreenWidth, kNrvScreenHeight};
      if (SDL_RenderCopy(renderer, cockpitTexture, nullptr, &to) != 0) return -1;
      if (SdlDrawNrvCockpit() != 0 || SdlDrawNrvHud() != 0 || SdlDrawNrvCockpitDamage() != 0) return -1;
    } else if (SdlDrawNrvHud() != 0) {
      return -1;
    }
  }

  // Leaves a view of 304 by 228 pixels, x 8-311 and y 6-233. Being drawn after the scene, it hides
  // whatever reaches over the edge; the simulator texts follow it.
  const SDL_Rect border[4] = {{0, 0, 320, 6}, {0, 6, 8, 228}, {312, 6, 8, 228}, {0, 234, 320, 6}};
  if (SetColour(renderer, palette, kBorderColour) != 0 || SDL_RenderFillRects(renderer, border, 4) != 0) return -1;
  if (nTrainSimActive && DrawSimulatorTexts(renderer, palette) != 0) return -1;
  return 0;
}

// Share of the step that has passed, in 1/256: accumulator 5 of interval 20 gives 64. Only the low
// 24 bits of the accumulator count, an interval of 0 is taken as 1, and the result stops at 256.
int32_t NrvInBetweenFraction(uint32_t accumulator, uint32_t interval) {
  const uint64_t fraction = uint64_t{accumulator & 0xFFFFFFu} * 256 / (interval == 0 ? 1 : interval);
  return fraction > 256 ? 256 : static_cast<int32_t>(fraction);
}

int NrvPresentInBetweenFrame(SDL_Renderer* renderer, SDL_Texture* cockpitTexture, NrvCMFile* cockpit,
                             NrvCMFile* space, const uint8_t* palette, NrvFlightImageSet* sets, int32_t cockpitless,
                             uint32_t accumulator, uint32_t interval) {
  // When interpolation can't begin, nothing is drawn or presented and the call still succeeds.
  if (!SdlBeginInterpolatedFlightFrame(NrvInBetweenFraction(accumulator, interval))) return 0;
  const int result = NrvDrawFlight(renderer, cockpitTexture, cockpit, space, palette, sets, cockpitless);
  // A failed drawing is not presented, but the interpolated frame is ended in either case so that
  // the bracket stays balanced.
  if (result == 0) SdlPresentNrvFrame(renderer);
  SdlEndInterpolatedFlightFrame();
  return result;
}
