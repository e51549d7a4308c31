// The remake's mission start: the start list of ships, the per-mission reset of the shared
// world and the player's first view.
#include "remake/flight/nrv_mission_start.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/campaign_step.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/combat/hazards.h"
#include "game/flight/camera.h"
#include "game/flight/mission_data.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_creation.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/music/music_scripts.h"
#include "game/render/projection.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/game_startup.h"
#include "game/scenes/title.h"
#include "port/paths.h"
#include "port/program_entry.h"
#include "remake/data/nrv_mac_pictures.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_flight_view.h"
#include "remake/flight/nrv_session.h"

namespace {

// Builds the state a mission flies from: the ships at the starting point, the cleared counters,
// the first view and the cockpit art. NrvStartMissionShips checks its whole list before it resets
// the world, then creates the player's ship, then the others, since the reset frees the object
// slots. The objectives and the action sphere follow once those ships exist. NrvInitializeCockpit
// loads the art separately and keeps it between missions flown with the same cockpit model.
constexpr int kStartListSize = kHeaderLastFlightGroupShip - kHeaderPlayerShip + 1;
constexpr uint8_t kNoByte = 255;

int32_t ShipField(int32_t ship, MissionShipField field) {
  return GetMissionShipField(&aMissionShips[ship], field);
}

bool Listed(const int32_t* list, int count, int32_t ship) {
  for (int i = 0; i < count; ++i) {
    if (list[i] == ship) return true;
  }
  return false;
}

// Hazard fields are accepted by type, whatever their class. Negative types are refused before the
// type table is read.
bool StartableType(int32_t type) {
  if (type < 0) return false;
  if (type == kHazardFieldAsteroids || type == kHazardFieldMines) return true;
  const int32_t c = GetObjectTypeField(type, kOtClass);
  return c == kClassFighter || c == kClassCapitalShip;
}

// Both ends of the pilot range count, the player's own level included.
bool NamedTeamPilot(int16_t slot) {
  return aiPilotLevel[slot] >= kFirstWingmanPilot && aiPilotLevel[slot] <= kPilotPlayer;
}

// Must run before any ship is created, because it frees the slots and cuts their links to mission
// ships. The campaign's per-mission results, such as score, kills and pending awards, start over
// here too.
void ResetWorldForMission() {
  for (int s = 0; s < kSpaceObjectSlotCount; ++s) {
    aeObjectClass[s] = kClassFree;
    asObjectCounterArray[s] = -1;
    anObjPitchRot[s] = 0;
    anObjectYawRotation[s] = 0;
    anObjectRollRotationList[s] = 0;
    acObjCollisionGraceTicks[s] = 0;
    apObjShapeArray[s] = nullptr;
  }
  for (int8_t& level : acPlayerComponentDamageList) level = 0;
  clear_cockpit_damage();
  for (int s = 0; s < kShipSlotCount; ++s) {
    nShipMissionIndices[s] = -1;
    acShipSpawnNavPt[s] = kNoByte;
    acTurnRegulatorsArray[s] = 0;
    acTurnIntervalArray[s] = 0;
  }
  for (uint8_t& hazard : abHazardObjects) hazard = kNoByte;
  pActiveHazardField = nullptr;
  nYourWingman = kNoSlot;
  nCarrierMissionShipIndexValue = -1;
  nWingmanKillCount = 0;
  nPlayerKillTotal = 0;
  *CampaignMissionScore() = 0;
  nMissionMedalScoreValue = 0;
  nCurrentWingmanKilledThisMission = 0;
  nPostSeriesSequence = -1;
  nPendingMedalIndex = -1;
  bOfficeVisitPending = 0;
  bPlayerShipTypeChanged = 0;
  bPlayerEjectedThisMission = 0;
  bPromotionPending = 0;
  bRadioSilence = 0;
  clear_message_time();
  nEnemySighting = 32767;
  nTargetLockMode = 0;
  bEngageAllowed = 0;
  nAutoEngageTimer = -1;
  nCommSpeakerObject = -1;
  bIntroSecondaryScene = 0;
}

// The last carrier passed in wins, until the search over the mission file at the end of the start
// replaces it.
void MarkHomeCarrier(int16_t slot, int32_t ship) {
  if (aeObjectTypeList[slot] == kTypeCarrier) nCarrierMissionShipIndexValue = static_cast<int16_t>(ship);
}

// The player's first view and the flight state a new mission starts from.
void ResetFlightView() {
  initialize_direction_view_frames();
  remove_nav_pointer();
  nNavPointerObject = kNoSlot;
  nCameraViewMode = kViewFront;
  bAlternateChaseView = 0;
  cViewObject = 0;
  cScreenViewMode = 0;
  nCannedSceneMode = 0;
  nCurrentSpaceFrameValue = 0;
  nRenderedSpaceFrame = 0;
  // The frame count restarts at 0, so a frame number kept from the last mission could match a new
  // one and leave old flame offsets in use.
  nrvExhaustFrame = -1;
  bCurrentPlayerDestroyed = 0;
  // The developer unlock turns off both damage to the player and the collision response.
  bPlayerVulnerable = nTarvexDevUnlock ? 0 : 1;
  bPlayerCollisionResponse = nTarvexDevUnlock ? 0 : 1;
  bLandingAuthorized = 0;
  nPlayerCollisionObject = kNoSlot;
  nInFlightMusicActive = 0;
  nArcadeState = kFlightRunning;
  nTrainSimActive = 0;
  nExternalViewShip = kNoSlot;
  nTargetLockCountdown = -1;
  bTargetLockAcquired = 0;
  ClearHudGunReadouts();
  // The displays are emptied before their first modes are set, so no mode from the last mission
  // stays beneath them.
  for (int vdu = 0; vdu < kVduCount; ++vdu) vdu_pop_all(vdu);
  set_mode(kLeftVdu, kVduModeWeapons);
  set_mode(kRightVdu, kVduModeTarget);
  ResetCommMenuChoices(0);
  SetPendingMenuAction(0);
  nScreenWidth = 320;
}

}  // namespace

// The campaign reset comes first, as the player's entry is written over its result. Both fields
// are zeroed because the copies that follow bring no terminator.
void NrvInitCharacters() {
  ResetCampaignData();
  PilotEntry& player = aPilotEntriesList[kPlayerRosterEntry];
  std::memset(player.szName, 0, sizeof player.szName);
  std::memset(player.szCallSign, 0, sizeof player.szCallSign);
  std::memcpy(player.szName, "BREVANTIS", 9);
  std::memcpy(player.szCallSign, "DARVISCO", 8);
}

// Returns one more than the highest ship slot in use, at least 1, or -1 with SDL's error text. The
// mission header and ship records must already be loaded.
int NrvStartMissionShips() {
  const int16_t* header = stCurrentMissionHeader.asWords;
  int32_t list[kStartListSize];
  int count = 0;
  const int32_t player = header[kHeaderPlayerShip];
  if (!IsMissionShipIndex(player)) {
    SDL_SetError("Unsupported NRV entry-nav object");
    return -1;
  }
  list[count++] = player;
  for (int word = kHeaderFirstFlightGroupShip; word <= kHeaderLastFlightGroupShip; ++word) {
    const int32_t ship = header[word];
    if (!IsMissionShipIndex(ship) || !is_alive(ShipField(ship, kMsPilot))) continue;
    // A ship that find_ships_sphere already places somewhere is left out, and so is a repeated
    // index, which would create the same ship twice.
    if (find_ships_sphere(ship) != kNoSlot || Listed(list, count, ship)) continue;
    list[count++] = ship;
  }
  // The whole list is checked before anything is reset, so an unsupported type leaves the world as
  // it was.
  for (int i = 0; i < count; ++i) {
    if (!StartableType(ShipField(list[i], kMsObjectType))) {
      SDL_SetError("Unsupported NRV entry-nav object");
      return -1;
    }
  }

  ResetWorldForMission();
  nCurrentNavigationPoint = header[kHeaderStartNavPoint];
  *CampaignShipType() = ShipField(player, kMsObjectType);

  // The formation set-up runs with its flag set, so that the flight group forms on the player
  // (the flag is the game's mission set-up's, which the remake's start takes the place of).
  bInitialFormationSetup = 1;
  {
    // The player's record gets the starting nav point before the ship is set up from it.
    SetMissionShipField(&aMissionShips[player], kMsNavPoint, 0, header[kHeaderStartNavPoint]);
    set_objects_data(kPlayerSlot, ShipField(player, kMsObjectType), kNoByte);
    Set_up_ship_info(kPlayerSlot, player, kNoByte);
    asObjectScreenXList[kPlayerSlot] = kOffScreen;
    MarkHomeCarrier(kPlayerSlot, player);
    // Starts at 1 because entry 0 is the player, created above in its own slot.
    for (int i = 1; i < count; ++i) {
      const int16_t slot = init_ship(list[i], nCurrentNavigationPoint);
      // Without a ship slot there is no entry in the ship arrays to read, so the wingman and
      // carrier steps are skipped.
      if (!IsShipSlot(slot)) continue;
      if (nYourWingman == kNoSlot && is_team_member(list[i]) && NamedTeamPilot(slot)) {
        nYourWingman = slot;
        asObjectScreenXList[slot] = kOffScreen;
      }
      MarkHomeCarrier(slot, list[i]);
    }
    // Cleared before the action sphere is set up, so ships created there don't count as part of
    // the initial formation.
    bInitialFormationSetup = 0;
  }
  Build_objective_list();
  set_up_action_sphere(header[kHeaderStartNavPoint]);

  // With slots 1, 2 and 5 in use the result is 6: it is a bound for loops over the slots, not a
  // count of ships.
  int result = 1;
  for (int16_t s = kFirstShipSlot; s <= kLastShipSlot; ++s) {
    if (aeObjectClass[s] != kClassFree) result = s + 1;
  }
  // A second chance to find a wingman, now that the action sphere is set up. The loop stops at the
  // first match and does nothing if one was chosen above.
  for (int16_t s = kFirstShipSlot; s <= kLastShipSlot && nYourWingman == kNoSlot; ++s) {
    if (aeObjectClass[s] != kClassFree && is_team_member(nShipMissionIndices[s]) && NamedTeamPilot(s)) {
      nYourWingman = s;
    }
  }
  // The first carrier in the mission file takes precedence over one marked during creation.
  // Without any carrier in the file the earlier value stays.
  for (int16_t m = 0; m < kFileMissionShipCount; ++m) {
    if (ShipField(m, kMsObjectType) == kTypeCarrier) {
      nCarrierMissionShipIndexValue = m;
      break;
    }
  }

  ResetFlightView();
  // The eye starts with the player's orientation, position and radius; the lead pip measures its
  // view and nearest distance from this slot.
  copy_frame(kPlayerSlot, kEyeSlot);
  aShipPositionsArray[kEyeSlot] = aShipPositionsArray[kPlayerSlot];
  asObjectCollisionRadius[kEyeSlot] = asObjectCollisionRadius[kPlayerSlot];
  NrvGenerateStars();
  return result;
}

// Type 10 uses model 5 and types 0 to 4 use their own number. Other types have no cockpit and give
// -1.
int32_t NrvCockpitModelOf(int32_t shipType) {
  if (shipType == 10) return 5;
  return shipType >= 0 && shipType <= 4 ? shipType : -1;
}

// Reloads the files only when the model changes, but initializes the cockpit on each call. Returns
// 0 or a negative result with an error set.
int NrvInitializeCockpit(int32_t shipType, const char* resourcePath) {
  const int32_t model = NrvCockpitModelOf(shipType);
  if (model < 0) return SDL_SetError("Unsupported NRV cockpit model %d", static_cast<int>(shipType));
  if (model != nrvFlightCockpitModel) {
    SdlFreeNrvCockpit();
    if (nrvCockpitTexture != nullptr) SDL_DestroyTexture(nrvCockpitTexture);
    nrvCockpitTexture = nullptr;
    // Marked as unloaded until the last step succeeds, so after a failure partway the next call
    // loads everything again.
    nrvFlightCockpitModel = -1;
    nrvExhaustFrame = -1;
    NrvCMClose(&nrvCockpitCmf);
    NrvFreeFlightImages();
    NrvFreeStarTextures();
    char name[32];
    std::snprintf(name, sizeof name, "CMFs/PCShipV%02d.CMF", static_cast<int>(model));
    char path[kSdlPathSize];
    if (!SdlResolvePath(name, path, sizeof path)) return SDL_SetError("NRV cockpit file %s is missing", name);
    if (NrvCMOpen(path, &nrvCockpitCmf) != 0) return -1;
    // Each model has its own palette, from 251 for model 0 to 256 for model 5.
    if (NrvReadPalette(resourcePath, 251 + model, nrvFlightPalette) != 0) return -1;
    char chunkName[16];
    // Model 4 takes the picture named PC00 but still reads it from its own cockpit file,
    // PCShipV04, with its own palette.
    std::snprintf(chunkName, sizeof chunkName, "PC%02d", static_cast<int>(model == 4 ? 0 : model));
    NrvCMChunk chunk{};
    if (NrvCMGetChunk(&nrvCockpitCmf, chunkName, 1, &chunk) != 0) return -1;
    nrvCockpitTexture = SdlCreateNrvTexture(nrvCinemaRenderer, &chunk, 0, nrvFlightPalette);
    // Freed before the texture is checked, so the chunk is released on failure too.
    SDL_free(chunk.pBytes);
    if (nrvCockpitTexture == nullptr) return -1;
    nrvFlightCockpitModel = model;
  }
  return SdlInitNrvCockpit(nrvCinemaRenderer, &nrvCockpitCmf, &nrvSpaceCmf, nrvFlightPalette, nrvRasterCanvas, model);
}
