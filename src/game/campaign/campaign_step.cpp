// The campaign step in its order: bar and barracks, briefing and scramble, the flight and its
// outcome scenes with the retry offer, scoring, the ceremonies, the date and the autosave.
#include "game/campaign/campaign_step.h"

#include <algorithm>
#include <cstdio>

#include "game/campaign/campaign_state.h"
#include "game/campaign/mission_scoring.h"
#include "game/cockpit/cockpit.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/rooms/barracks.h"
#include "game/rooms/landing.h"
#include "game/rooms/rec_room.h"
#include "game/rooms/scramble.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/random.h"
#include "game/scenes/endings.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/scripted_views.h"
#include "game/scenes/talking_heads.h"
#include "port/autosave.h"
#include "port/graphics/hires_hud.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

// Runs one campaign step from the bar and barracks to the ceremonies and tells the caller whether
// another follows. GameFlow drives it: FlyMission settles how the flight ended, and the outcome is
// left in the globals below, which the later scenes read. Those globals are cleared at each pass
// through the rooms, so they must be set after that and used before the next step. While the
// scenes play, stCampaignState still names the mission just flown; the next position is written
// back afterwards.
int16_t nPostSeriesSequence = -1;
int32_t bPlayerEjectedThisMission = 0;
int32_t bPromotionPending = 0;
int16_t nPendingMedalIndex = -1;
int32_t bOfficeVisitPending = 0;
int32_t bPlayerShipTypeChanged = 0;

namespace {

constexpr int16_t kDaysInYear = 365;
constexpr int32_t kNewSeriesDays = 5;
constexpr int16_t kHighestRank = 4;

// kScore goes on to the scoring; kTitle leaves the step at once, with no scoring, date advance or
// autosave.
enum class FlightEnd { kScore, kTitle };

// Bar and barracks until the player goes on to the mission (true) or back to the title.
bool BarAndBarracks() {
  for (;;) {
    ResetCampaignStepFlags();
    int16_t bar = 0;
    // In start-up mode the bar is skipped and the barracks come first. The mode ends with that
    // visit, so a further pass of the loop begins in the bar.
    if (!bCampaignStartupMode) bar = RecRoom();
    // Cleared after the bar, so a second visit within the same step opens without the pan;
    // GameFlow sets it again when a step completes.
    bPanRoomTransition = 0;
    if (bar == kRecRoomTrainingSimulator) {
      RunTrainSim();
      continue;
    }
    const int16_t barracks = BarracksScreen();
    bCampaignStartupMode = 0;
    if (barracks == kBarracksBackToTitle) return false;
    if (barracks == kBarracksToMission) return true;
  }
}

// An ejection that is not retried.
void AcceptEjection() {
  nArcadeState = 0;
  bPlayerEjectedThisMission = 1;
  // The lost point stops at zero: 3 becomes 2, 0 stays 0.
  stCampaignState.nPromotionPoints = static_cast<int16_t>(std::max(0, stCampaignState.nPromotionPoints - 1));
  // Tested before the count rises, so only the first accepted ejection queues this medal.
  if (stCampaignState.nEjections == 0) nPendingMedalIndex = kMedalAurivex;
  ++stCampaignState.nEjections;
  bOfficeVisitPending = 1;
}

// Flies the mission of series and mission until an outcome that is not retried.
FlightEnd FlyMission(int8_t series, int8_t mission) {
  // A retry continues here and sets the same mission up again through init_mission. It is offered
  // after the outcome scene and free_Kelvra, so each attempt starts with the previous one
  // released.
  for (;;) {
    // The mission reader has said on standard error why the mission cannot be flown.
    if (init_mission(series, mission) != 0) return FlightEnd::kTitle;
    SdlBeginHiResHudFlight();
    LaunchPlayerShip();
    const int32_t result = RunSpaceFlight(-1);
    // Ended before the switch, so the outcome scenes run outside the high-resolution HUD whatever
    // the result.
    SdlEndHiResHudFlight();
    switch (result) {
      case kFlightLanded: {
        free_cockpit();
        // Must read the collision object before it is put back to -1 below.
        ShowCarrierLaunchSequence(static_cast<int8_t>(nPlayerCollisionObject));
        nArcadeState = 0;
        nPlayerCollisionObject = -1;
        // Worked out before free_Kelvra and kept in a local, because the landing scene needs it
        // after that call.
        const int16_t damage = calculate_damage_level();
        free_Kelvra();
        landing(damage);
        return FlightEnd::kScore;
      }
      case kFlightEjected: {
        ejection_sequence();
        check_stranded();
        // An ejection can still end as a stranding, which check_stranded reports through
        // nArcadeState. Without a retry, a stranded pilot goes to the title; the others pay for
        // the ejection and are scored.
        const bool stranded = nArcadeState == kFlightStranded;
        if (stranded) stranded_sequence();
        free_Kelvra();
        if (SdlRetryMission()) continue;
        if (stranded) return FlightEnd::kTitle;
        AcceptEjection();
        return FlightEnd::kScore;
      }
      case kFlightStranded:
        stranded_sequence();
        free_Kelvra();
        if (SdlRetryMission()) continue;
        return FlightEnd::kTitle;
      // The death counts only once the retry is declined: then the funeral plays and
      // bCampaignActive drops to 0, which ends saving.
      case kFlightKilled:
        death_sequence();
        free_Kelvra();
        if (SdlRetryMission()) continue;
        funeral_sequence(1);
        bCampaignActive = 0;
        return FlightEnd::kTitle;
      default:
        free_cockpit();
        free_all_slots();
        free_Kelvra();
        return FlightEnd::kTitle;
    }
  }
}

// The campaign is over: the last medal and the ending the series record names.
void EndCampaign() {
  // GameFlow returns right after this function without calling Ceremonies, so a medal still
  // pending has to be awarded here.
  if (nPendingMedalIndex != -1) AwardCampaignMedal(nPendingMedalIndex);
  const int32_t won = bSeriesFailed;
  switch (nPostSeriesSequence) {
    case -1: ShowTheEndScreen(0); break;
    case kPostSeriesCarrierEscape:
      ShowArdentGaleEscapeScene();
      ShowTheEndScreen(0);
      break;
    case kPostSeriesVictory:
      ShowCampaignVictorySequence();
      ShowTheEndScreen(1);
      break;
    default:
      ShowMeanwhileTransition(nPostSeriesSequence, won ? 0 : 1);
      ShowTheEndScreen(won);
      break;
  }
  bCampaignActive = 0;
}

// Runs the scenes between a scored mission and the next step, when the campaign goes on. A
// wingman's funeral comes first, then the office, the medal and the post-series sequence.
void Ceremonies() {
  if (nCurrentWingmanKilledThisMission) funeral_sequence(0);
  if (bOfficeVisitPending == 1) Office();
  if (nPendingMedalIndex != -1) {
    AwardCampaignMedal(nPendingMedalIndex);
    nPendingMedalIndex = -1;
  }
  if (nPostSeriesSequence != -1) ShowMeanwhileTransition(nPostSeriesSequence, bSeriesFailed ? 0 : 1);
}

}  // namespace

void ResetCampaignStepFlags() {
  // -1 and not 0 stands for none here and for the medal, since medal 0 is a real one.
  nPostSeriesSequence = -1;
  bPlayerEjectedThisMission = 0;
  bPromotionPending = 0;
  nPendingMedalIndex = -1;
  bOfficeVisitPending = 0;
  bPlayerShipTypeChanged = 0;
}

void AddCampaignDays(int16_t date[2], int32_t days) {
  int32_t day = date[0] + days;
  // Day 365 is still this year and 366 becomes day 1 of the next: 363 + 6 = 369 gives day 4. Every
  // year has 365 days.
  if (day >= kDaysInYear + 1) {
    day -= kDaysInYear;
    ++date[1];
  }
  date[0] = static_cast<int16_t>(day);
}

int32_t AdvanceCampaignDate(int32_t newSeriesBegins) {
  // Gives 0 or 1 within a series and 5 or 6 when a new one begins.
  const int32_t days = RandomInRange(0, 1) + (newSeriesBegins ? kNewSeriesDays : 0);
  AddCampaignDays(stCampaignState.asDate, days);
  return days;
}

int16_t GameFlow() {
  if (nQueuedCampaignIndex != -1) {
    // The state's field and the global change together, so both name the same data set before the
    // rooms open.
    stCampaignState.nDataSet = nQueuedCampaignIndex;
    nCampaignDataSet = nQueuedCampaignIndex;
  }
  bKeyEventQueueEnabled = 0;
  if (!BarAndBarracks()) return 0;

  PumpWindowMessages();
  bKeyEventQueueEnabled = 1;
  SeriesRecord record;
  if (!GetCurrentSeriesRecord(&record)) {
    // The game indexed the table without a check; a state outside it is damaged data.
    std::fprintf(stderr, "The campaign's series table holds no series %d, mission %d.\n",
                 stCampaignState.cSeries, stCampaignState.cMission);
    return 0;
  }
  nDebriefingPersonality = record.nDebriefingPersonality;

  Briefing(stCampaignState.cSeries, stCampaignState.cMission);
  PlayScrambleHangarScene();
  const int32_t playerShip = stCurrentMissionHeader.asWords[kHeaderPlayerShip];
  // An index outside the mission's ships leaves the fighter type as it was.
  if (IsMissionShipIndex(playerShip)) {
    stCampaignState.nShipType = GetMissionShipField(&aMissionShips[playerShip], kMsObjectType);
  }
  scramble();

  const int8_t flownSeries = stCampaignState.cSeries;
  const int8_t flownMission = stCampaignState.cMission;
  // Taken once, outside the retry loop, with the ship type set and before the flight can change
  // the state.
  SdlCaptureMissionCheckpoint();
  if (FlyMission(flownSeries, flownMission) == FlightEnd::kTitle) return 0;

  PostMission();
  UpdateSeries();
  const int8_t newSeries = stCampaignState.cSeries;
  const int8_t newMission = stCampaignState.cMission;
  // UpdateSeries has already moved the state on. The flown position is put back for the debriefing
  // and ceremonies: after series 2, mission 1, the state reads 2/1 until they end, then perhaps
  // 2/2.
  stCampaignState.cSeries = flownSeries;
  stCampaignState.cMission = flownMission;

  if (!bPlayerEjectedThisMission) {
    RollForPromotion();
    DeBriefing(flownSeries, flownMission);
    PilotEntry& player = aPilotEntriesList[kPlayerRosterEntry];
    // Raised after the debriefing, which therefore still runs with the old rank; rank 4 stays 4.
    if (bPromotionPending && player.nRank < kHighestRank) ++player.nRank;
  }
  // Asks the local, because the state holds the flown series again.
  if (newSeries == kSeriesCampaignOver) {
    EndCampaign();
    return 0;
  }
  Ceremonies();
  stCampaignState.cSeries = newSeries;
  stCampaignState.cMission = newMission;
  // A next mission of 0 means a new series begins.
  AdvanceCampaignDate(newMission == 0);
  AddRandomTrainSimHighScores();
  bPanRoomTransition = 1;
  // Comes last, so the save holds the next position and the advanced date.
  SdlAutosaveCampaign();
  return 1;
}
