// Mission scoring, series branching, the mission's medal and the promotion roll.
#include "game/campaign/mission_scoring.h"

#include <algorithm>

#include "game/campaign/campaign_state.h"
#include "game/campaign/campaign_step.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_world.h"
#include "game/runtime/random.h"
#include "remake/flight/nrv_flight.h"

// Turns the kill counts and objective flags of a finished flight into campaign progress kept in
// stCampaignState and aPilotEntriesList. PostMission books sorties, kills and ribbons.
// UpdateSeries adds the points of the achieved objectives to the series score, moves to the next
// mission or series and may set a pending medal. Both can add promotion points, which
// RollForPromotion weighs and spends, so a roll made before them misses this flight's points.
int16_t nPreviousPlayerShipType = 0;
uint8_t bSeriesFailed = 0;
int16_t stSavedCampaignDate[2] = {};
int16_t nMissionMedalScoreValue = 0;
int16_t nWingmanKillCount = 0;
int16_t nPlayerKillTotal = 0;
int32_t nCurrentWingmanKilledThisMission = 0;

namespace {

constexpr int kRibbonFifthKill = 7;
constexpr int kRibbonTwentyFifthKill = 8;
constexpr int kRibbonFirstSortie = 2;
constexpr int kRibbonFirstShip = 3;  // 3 + ship type 0-8
// Type 8 gives ribbon 3 + 8 = 11, the highest ribbon number used here; a type outside 0-8 gets no
// ship ribbon.
constexpr int32_t kLastRibbonShipType = 8;
constexpr int kRibbonFifthSortie = 9;  // also given with the first
constexpr int kRibbonTenthSortie = 10;
constexpr int kRibbonFifteenthSortie = 11;
constexpr int16_t kMedalScoreLossForWingman = 15;
constexpr int16_t kPromotionRollTarget = 8;
constexpr int16_t kBaseCampaignTopRank = 3;
constexpr int16_t kExpansionTopRank = 4;

void SetRibbon(int ribbon) { stCampaignState.acRibbons[ribbon] = 1; }

void RememberDate() {
  stSavedCampaignDate[0] = stCampaignState.asDate[0];
  stSavedCampaignDate[1] = stCampaignState.asDate[1];
}

// The record of the state's series and the mission's block in it.
bool CurrentMission(SeriesRecord* record, const SeriesMission** mission) {
  // The mission number is checked against the slots of the record, not against its mission count.
  // On success the mission pointer leads into the caller's record, so it must not outlive that
  // record.
  const int32_t m = stCampaignState.cMission;
  if (!GetSeriesRecord(stCampaignState.cSeries, record) || m < 0 || m >= kSeriesMissionSlots) {
    return false;
  }
  *mission = &record->aMissions[m];
  return true;
}

// A wingman who was not in the player's flight still flew this mission, or did not.
void CreditAbsentWingman(PilotEntry& pilot, int16_t playerKills) {
  if (SdlNrvFlightActive()) {
    const int32_t sorties = RandomBelowOrEqual(1);
    pilot.nSorties = static_cast<int16_t>(pilot.nSorties + sorties);
    if (sorties == 1) {
      // The upper bound is one below the player's kills, so 6 kills pass 5. With no kills the
      // bound would be -1, and std::max keeps it at 0.
      pilot.nKills = static_cast<int16_t>(pilot.nKills + RandomBelowOrEqual(std::max(0, playerKills - 1)));
    }
    return;
  }
  const int32_t sorties = RandomInRange(0, 2);
  pilot.nSorties = static_cast<int16_t>(pilot.nSorties + sorties);
  // The kills are drawn once, however many sorties were credited, and a draw of no sorties adds
  // none.
  if (sorties != 0) pilot.nKills = static_cast<int16_t>(pilot.nKills + RandomInRange(0, playerKills));
}

}  // namespace

void PostMission() {
  PilotEntry& player = aPilotEntriesList[kPlayerRosterEntry];
  // The kills before this flight are kept, since the ribbon and promotion tests below compare the
  // totals before and after it.
  const int32_t k0 = player.nKills;
  const int32_t kills = nPlayerKillTotal;
  // At most one kill ribbon is given per flight: 4 + 1 = 5 takes the first branch, 20 + 5 = 25 the
  // second.
  if (k0 <= 4 && k0 + kills > 4) {
    SetRibbon(kRibbonFifthKill);
  } else if (k0 >= 5 && k0 <= 24 && k0 + kills >= 25) {
    SetRibbon(kRibbonTwentyFifthKill);
  }
  const int32_t shipType = stCampaignState.nShipType;
  if (shipType >= 0 && shipType <= kLastRibbonShipType) SetRibbon(kRibbonFirstShip + shipType);

  const int16_t sortiesBefore = player.nSorties;
  player.nSorties = static_cast<int16_t>(sortiesBefore + 1);
  // The cases test the count before this flight, so case 4 is the fifth sortie and case 14 the
  // fifteenth.
  switch (sortiesBefore) {
    case 0: SetRibbon(kRibbonFirstSortie); SetRibbon(kRibbonFifthSortie); break;
    case 4: SetRibbon(kRibbonFifthSortie); break;
    case 9: SetRibbon(kRibbonTenthSortie); break;
    case 14: SetRibbon(kRibbonFifteenthSortie); break;
    default: break;
  }

  player.nKills = static_cast<int16_t>(k0 + kills);
  // Integer division counts whole groups of five: going from 4 to 5 kills raises 0 to 1 and earns
  // a point. Crossing several groups still earns one point, as from 3 to 15.
  if ((k0 + kills) / 5 > k0 / 5) ++stCampaignState.nPromotionPoints;

  // The range test guards the index into acShipRating. Without a valid wingman slot, the living
  // wingmen are all credited as absent.
  const bool wingmanSlot = nYourWingman >= 0 && nYourWingman < kShipSlotCount;
  for (int i = 0; i < kWingmanCount; ++i) {
    PilotEntry& pilot = aPilotEntriesList[i];
    // This test comes before the death check, so a wingman who flew and died in this flight still
    // gets the sortie and the kills. Other dead wingmen get nothing.
    if (wingmanSlot && acShipRating[nYourWingman] == i) {
      ++pilot.nSorties;
      pilot.nKills = static_cast<int16_t>(pilot.nKills + nWingmanKillCount);
    } else if (stCampaignState.anWingmanDeaths[i] == 0) {
      CreditAbsentWingman(pilot, nPlayerKillTotal);
    }
  }
}

int FullMissionScore() {
  SeriesRecord record;
  const SeriesMission* mission = nullptr;
  if (!CurrentMission(&record, &mission)) return 0;
  int sum = 0;
  for (int8_t points : mission->acObjectivePoints) sum += points;
  return sum;
}

int16_t PlayersMissionScore() {
  SeriesRecord record;
  const SeriesMission* mission = nullptr;
  if (!CurrentMission(&record, &mission)) return 0;
  // Sixteen signed byte values sum to between -2,048 and 2,032, so the 16-bit sum cannot overflow.
  // Objective o is paired with points entry o.
  int16_t sum = 0;
  for (int o = 0; o < kMissionObjectiveCount; ++o) {
    if (GetObjectiveField(&aMissionObjectivesArray[o], kObFlags) & kObjectiveAchieved) {
      sum = static_cast<int16_t>(sum + mission->acObjectivePoints[o]);
    }
  }
  return sum;
}

int UpdateSeries() {
  RememberDate();
  SeriesRecord record;
  const SeriesMission* mission = nullptr;
  // A series or mission outside the loaded table is damaged data: nothing is scored.
  if (!CurrentMission(&record, &mission)) return 0;
  // The medal test at the end needs the mission just flown, but by then cMission and cSeries may
  // already name the next one.
  const SeriesMission flown = *mission;

  // Both scores look the mission up through cMission and cSeries, so they must be taken before
  // either is advanced.
  const int16_t player = PlayersMissionScore();
  const int16_t full = static_cast<int16_t>(FullMissionScore());
  // Equal sums earn a promotion point, which includes a mission whose points add up to 0 when the
  // player also has 0.
  if (player == full) ++stCampaignState.nPromotionPoints;
  stCampaignState.nSeriesScore = static_cast<int16_t>(stCampaignState.nSeriesScore + player);
  const int32_t nextMission = stCampaignState.cMission + 1;
  stCampaignState.cMission = static_cast<int8_t>(nextMission);

  // Missions count from 0: in a series of four, flying mission 3 makes nextMission 4 and ends the
  // series.
  if (nextMission >= record.cMissionCount) {
    nPreviousPlayerShipType = static_cast<int16_t>(stCampaignState.nShipType);
    // The count is read unsigned, so a stored -1 becomes 255 and fails the size test instead of
    // indexing before the array.
    const int32_t count = static_cast<uint8_t>(stCampaignState.cHistoryCount);
    // The history holds eight series; a longer one (damaged data) keeps counting only.
    if (count < kSeriesHistorySize) stCampaignState.acHistory[count] = static_cast<uint8_t>(stCampaignState.cSeries);
    stCampaignState.cHistoryCount = static_cast<int8_t>(count + 1);
    nPostSeriesSequence = record.cPostSeriesSequence;

    // The series score already includes this mission, and reaching the threshold exactly wins. It
    // is cleared only after this test.
    const bool won = stCampaignState.nSeriesScore >= record.nScoreNeeded;
    stCampaignState.cSeries = won ? record.cWonSeries : record.cLostSeries;
    stCampaignState.nShipType = won ? record.cWonShipType : record.cLostShipType;
    bSeriesFailed = won ? 1 : 0;
    if (static_cast<int16_t>(stCampaignState.nShipType) != nPreviousPlayerShipType) {
      bPlayerShipTypeChanged = 1;
      bOfficeVisitPending = 1;
    }
    stCampaignState.nSeriesScore = 0;
    stCampaignState.cMission = 0;

    SeriesRecord following;
    // The record looked up is the one numbered after the series just branched to. After a branch
    // to series 5, a series 6 with the same sequence number turns the pending sequence into -1.
    if (stCampaignState.cSeries > 0 && nPostSeriesSequence < 64 &&
        GetSeriesRecord(stCampaignState.cSeries + 1, &following) &&
        following.cPostSeriesSequence == nPostSeriesSequence) {
      nPostSeriesSequence = -1;
    }
  }

  if (nCurrentWingmanKilledThisMission) {
    // A lost wingman costs 15 points but never takes the value below 0: 40 becomes 25 and 10
    // becomes 0. Without a loss the value is compared as it stands.
    nMissionMedalScoreValue = static_cast<int16_t>(std::max(0, stCampaignState.nMissionScore - kMedalScoreLossForWingman));
  }
  // A medal already pending is kept, as a new one is set only while the index is -1.
  if (nMissionMedalScoreValue >= flown.nMedalScore && nPendingMedalIndex == -1) {
    RememberDate();
    nPendingMedalIndex = flown.nMedal;
  }
  return 0;
}

int RollForPromotion() {
  const int32_t roll = RandomInRange(0, 5);
  // Points and roll together must reach 8, so 6 points need a roll of at least 2. A roll that
  // falls short leaves the points untouched.
  if (stCampaignState.nPromotionPoints + roll < kPromotionRollTarget) return 0;
  // The points are spent before the rank is checked, so a player already at the top rank loses
  // them without a promotion.
  stCampaignState.nPromotionPoints = 0;
  const int16_t topRank = stCampaignState.nDataSet == 0 ? kBaseCampaignTopRank : kExpansionTopRank;
  if (aPilotEntriesList[kPlayerRosterEntry].nRank >= topRank) return 0;
  bPromotionPending = 1;
  bOfficeVisitPending = 1;
  return 1;
}

void ResetMissionScoring() {
  nPreviousPlayerShipType = 0;
  bSeriesFailed = 0;
  stSavedCampaignDate[0] = 0;
  stSavedCampaignDate[1] = 0;
}
