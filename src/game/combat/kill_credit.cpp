// Credit for kills and mission events: the points they earn for the wing and for the player,
// and the kill counts of the player and the wingman.
#include <cstdint>

#include "game/campaign/campaign_state.h"
#include "game/cockpit/objectives.h"
#include "game/combat/damage.h"
#include "game/flight/object_world.h"
#include "game/music/music_scripts.h"
#include "game/rooms/training_simulator.h"

namespace {

// Turns kills and mission events into points. analyze_kill rates the victim's type and
// affect_mission_score rates the kind of event; both add the points to the mission score and, when
// the player earned them, to the medal and arcade scores too. The kill counts are kept apart from
// the points.
constexpr int32_t kFirstScoredType = 10;
constexpr int32_t kKillPoints[] = {10, 10, 15, 15, 25, 15, 15, 25, 50, 50, 75, 75};  // types 10-21
constexpr int32_t kScoredTypes = static_cast<int32_t>(sizeof kKillPoints / sizeof kKillPoints[0]);
constexpr int32_t kOtherKillPoints = 7;
constexpr int32_t kArcadeFactor = 10;
constexpr int32_t kDoubledEvent = 12;

int32_t KillPoints(int32_t type) {
  // Type 14 gives index 4 and 25 points; types 9 and 22 fall just outside the table and earn 7.
  const int32_t n = type - kFirstScoredType;
  return n >= 0 && n < kScoredTypes ? kKillPoints[n] : kOtherKillPoints;
}

int32_t EventPoints(int32_t kind, int32_t value) {
  switch (kind) {
    case 1:
      return 7;
    case 2:
      return 10;
    case 3:
    case 4:
      return 15;
    case 5:
    case 6:
    case 9:
    case 10:
    case 11:
      return 25;
    case 7:
      return 50;
    case 8:
      return 75;
    case kDoubledEvent:
      // Kinds 1 to 11 ignore value, this one pays it twice, and unlisted kinds pay it as it is, so
      // a negative value lowers the scores.
      return 2 * value;
    default:
      return value;
  }
}

void AddToMissionScore(int32_t points) {
  int16_t* score = CampaignMissionScore();
  *score = static_cast<int16_t>(*score + points);
}

void CreditPlayer(int32_t points) {
  nMissionMedalScoreValue = static_cast<int16_t>(nMissionMedalScoreValue + points);
  nCurrentArcadeScore += kArcadeFactor * points;
}

}  // namespace

void analyze_kill(int16_t killer, int16_t victim) {
  if (!IsShipSlot(killer) || !IsShipSlot(victim)) return;
  new_space_music_changes(killer, victim);
  // The music has already been told, so a kill within one side can change it but earns no points,
  // remark or count.
  if (aeShipSide[killer] == aeShipSide[victim]) return;
  send_message(killer, kMessageKillRemark);
  if (aeShipSide[victim] == kSideEnemy) {
    const int32_t points = KillPoints(aeObjectTypeList[victim]);
    AddToMissionScore(points);
    if (killer == kPlayerSlot) CreditPlayer(points);
  }
  // The counts take in victims of any other side, while points need an enemy victim.
  if (killer == kPlayerSlot) {
    ++nPlayerKillTotal;
  } else if (killer == nYourWingman) {
    ++nWingmanKillCount;
  }
}

void affect_mission_score(int16_t who, int32_t kind, int32_t value) {
  const int32_t points = EventPoints(kind, value);
  AddToMissionScore(points);
  if (who == kPlayerSlot) CreditPlayer(points);
}
