// The in-flight music: the choice from the combat situation every sixteenth frame, the cues of
// kills, and the pass-by and asteroid sounds near the eye.
#include "game/ai/ai_predicates.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/campaign/game_entry.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/random.h"

namespace {

// Picks the music during a flight and plays the sounds of things close to the eye. servicetrack
// drives it: gametrack chooses between the mission's own request and one for the combat situation,
// then the object slots are searched for passing ships and scraping asteroids. Kills come in
// separately through new_space_music_changes. init_inflight_music has to run first, since both
// music paths stay silent while nInFlightMusicActive is 0; the sound effects depend only on their
// own setting.
constexpr int32_t kSimulatorRequest = 20;
constexpr int32_t kSimulatorStreamSet = 0;
constexpr int16_t kChoicePeriod = 16;  // flight frames between two choices
constexpr int16_t kPassingRange = 1369;
constexpr int32_t kPassingDotLimit = 220;
constexpr int32_t kPassingLookAhead = 20;  // flight frames
constexpr int16_t kPassingCountdown = 10;
constexpr int32_t kPassingCooldown = 6;
constexpr int32_t kPassingShipSound = 2;
constexpr int32_t kAsteroidScrapeSound = 6;
constexpr int16_t kAsteroidScrapeRange = 49;
constexpr int kRoutEnemiesGone = 1;
constexpr int kRoutEnemiesEngage = 2;

// Requests go through spacetrack, which hands nothing on while music is off.
void SendRequest(int32_t request, int32_t type) { spacetrack(request, type, 0); }

// The order is the priority: with a missile and an enemy both on the player's tail the answer is
// 3. Damage counts only when no chase is going on.
int32_t CombatRequest() {
  if (missile_on_tail(kPlayerSlot)) return 3;
  if (any_enemy_tail(kPlayerSlot)) return 1;
  if (is_ship_tailing_player_target(kPlayerSlot)) return 2;
  switch (calculate_damage_level()) {
    case 0: return 0;
    case 1: return 5;
    default: return 4;
  }
}

void ServicePassingShip(int16_t slot) {
  // One ship at a time holds the pass-by sound. The holder gives up its claim before the test
  // below and takes it back only by passing again.
  if (nPassingShipSoundObject != -1 && nPassingShipSoundObject != slot) return;
  if (nPassingShipSoundObject == slot) nPassingShipSoundObject = -1;
  FixedVector near;
  ComputeVectorDelta(&aShipPositionsArray[kEyeSlot], &aShipPositionsArray[slot], &near);
  FixedVector ahead;
  MultiplyFixedVectorByInt(&aShipVelocity[slot], kPassingLookAhead, &ahead);
  // Adds 20 frames of the ship's velocity to its present offset. A large dot product means that
  // both offsets still point much the same way, so the ship is not about to sweep past; the eye's
  // own motion is left out.
  AddFixedVectors(&near, &ahead, &ahead);
  if (dot_product(&ahead, &near) > kPassingDotLimit) return;
  nPassingShipSoundObject = slot;
  nPassingShipSoundCountdown = kPassingCountdown;
  // A sound at frame 100 blocks the next one through frame 106. The claim above is renewed even
  // while the sound is blocked.
  if (nPassingShipAudioCooldown < nCurrentSpaceFrameValue) {
    nPassingShipAudioCooldown = nCurrentSpaceFrameValue + kPassingCooldown;
    PlaySfxWaveFileByNumber(kPassingShipSound, slot, 0);
  }
}

}  // namespace

int init_inflight_music() {
  nCombatMusicActive = 0;
  nInFlightMusicActive = 1;
  nInitialFlightMusicPending = 1;
  return 0;
}

int free_inflight_music() {
  StopMusicUnlessSuppressed();
  nInFlightMusicActive = 0;
  nInFlightMusicSlotA = -1;
  nInFlightMusicSlotB = -1;
  return 0;
}

int32_t changetrack() {
  static constexpr int32_t kByMissionType[9] = {18, 17, 16, 15, 15, 15, 15, 15, 16};
  const int32_t type = aeShipMissionType[kPlayerSlot];
  // Types 1 to 9 index the table from 0, so type 3 gives 16; a type outside that range gives 15.
  int32_t request = type >= 1 && type <= 9 ? kByMissionType[type - 1] : 15;
  if (GetObjectiveField(&aMissionObjectivesArray[cCurrentObjective], kObKind) == 1) {
    // At a ship objective: its own cue, or the cue of the goal met once it is.
    request = 12;
    if (triumph(kPlayerSlot)) request = type == kMissionTypePatrol ? 13 : 14;
  }
  return request;
}

void gametrack() {
  if (!nInFlightMusicActive) return;
  if (nTrainSimActive) {
    if (nMusicStreamSet != kSimulatorStreamSet || nCurrentMusicTrack != kSimulatorRequest) {
      SendRequest(kSimulatorRequest, kMusicQueueBreak);
    }
    return;
  }
  // A finished track is replaced at once; otherwise the choice waits for a multiple of 16, so
  // frame 33 is skipped and frame 48 chooses.
  if (!nMusicTrackComplete && nCurrentSpaceFrameValue % kChoicePeriod != 0) return;
  int32_t request;
  if (nCombatMusicActive) {
    nInitialFlightMusicPending = 0;
    request = CombatRequest();
    // The flag changes after the request is picked, so a switch is heard at the next choice:
    // enemies engaging at frame 32 still get the mission's request, and combat music follows at
    // frame 48.
    if (!report_mazrukai_rout(kRoutEnemiesGone)) nCombatMusicActive = 0;
  } else {
    request = changetrack();
    if (report_mazrukai_rout(kRoutEnemiesEngage)) nCombatMusicActive = 1;
  }
  SendRequest(request, kMusicQueueBreak);
}

void new_space_music_changes(int16_t killer, int16_t victim) {
  // With music off nothing is asked, so no random number is drawn either.
  if (!nInFlightMusicActive || nTrainSimActive || nMusicPlaybackMode == 0 || nMusicPlaybackMode == 3) {
    return;
  }
  if (victim < 0 || victim >= kShipSlotCount) return;
  if (aeShipSide[victim] == kSideEnemy) {
    // A zero answer here is the same one that ends combat music in gametrack; it takes precedence
    // over the killer's identity.
    if (!report_mazrukai_rout(kRoutEnemiesGone)) {
      SendRequest(10, kMusicQueueBreak);
    } else if (killer == kPlayerSlot) {
      const bool anonymous = acShipRating[victim] == 255;
      // The random number is drawn only for a victim rated 255; any other rating always gives 9.
      SendRequest(anonymous && RandomBelowOrEqual(3) != 0 ? 6 : 9, kMusicQueueInterrupt);
    }
  } else if (victim == nYourWingman) {
    SendRequest(8, kMusicQueueInterrupt);
  } else if (aeShipSide[victim] == kSidePlayer) {
    const int32_t type = aeShipMissionType[kPlayerSlot];
    const bool guarded = (type == kMissionTypeEscort || type == kMissionTypeDefend) &&
                         nShipMissionIndices[victim] == anShipMissionShips[kPlayerSlot];
    SendRequest(guarded ? 11 : 7, kMusicQueueInterrupt);
  }
}

void servicetrack() {
  gametrack();
  if (!nFlightSoundEffectsEnabled) return;
  for (int16_t slot = 0; slot < kSpaceObjectSlotCount; ++slot) {
    const int32_t type = aeObjectClass[slot];
    if ((type == kClassFighter || type == kClassCapitalShip) && OnScreen(slot) &&
        asObjDistancesTable[slot] <= kPassingRange) {
      ServicePassingShip(slot);
    } else if (type == kClassAsteroid && asObjDistancesTable[slot] == 0 &&
               asPreviousObjectDistance[slot] <= kAsteroidScrapeRange &&
               !aiSoundEffectSourceActiveArray[slot]) {
      PlaySfxWaveFileByNumber(kAsteroidScrapeSound, slot, 0);
    }
  }
}
