// The remake's main loop: start-up film, title passes, campaign passes with their carrier visits,
// launches, flights and retries, the scoring and visits after a mission, the data-set changes
// and the simulator.
#include "remake/campaign/nrv_campaign.h"

#include <SDL.h>

#include <cstring>

#include "game/ai/autopilot.h"
#include "game/campaign/campaign_step.h"
#include "game/campaign/mission_scoring.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/comm_menu.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/flight/space_flight.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/random.h"
#include "game/scenes/scene_shots.h"
#include "port/autosave.h"
#include "port/message_box.h"
#include "remake/campaign/nrv_saves.h"
#include "remake/data/nrv_mission_data.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_loop.h"
#include "remake/flight/nrv_flight_scenes.h"
#include "remake/flight/nrv_mission_start.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_sound.h"
#include "remake/rooms/nrv_films.h"
#include "remake/rooms/nrv_sequences.h"

// Runs the game as a small state machine: a step does one stage and returns a Next value, which
// NrvRunMainLoop dispatches until it is kEnd or kFailed. Title starts or restores a campaign,
// Campaign sets up its mission, CarrierVisit leads to Launch, and Outcome sends the flight on to
// Retry, Score or the title. Score then moves the campaign to its next mission. Screens and
// flights are reached through nrvRunCalls, while gLoop carries what one step leaves for a later
// one. NrvRunMainLoop resets gLoop first; NrvEndMainLoop afterwards frees the table and undoes an
// unfinished simulator run.
NrvRunCalls NrvDefaultRunCalls() {
  return NrvRunCalls{SdlShowNrvCredits, SdlPlayNrvStartup, NrvRunFlightScene, SdlPlayNrvOpening,
                     SdlRunNrvCarrier,  SdlPlayNrvLaunch,  SdlPlayNrvLanding, NrvConfirmMissionRetry,
                     SdlShowNrvEnding,  SdlPlayNrvCampaignTransition, NrvRunFlightLoop};
}

NrvRunCalls nrvRunCalls = NrvDefaultRunCalls();

void NrvTakeCampaign(NrvCampaignCopy* copy) {
  copy->state = stCampaignState;
  std::memcpy(copy->roster, aPilotEntriesList, sizeof copy->roster);
}

void NrvPutCampaignBack(const NrvCampaignCopy& copy) {
  stCampaignState = copy.state;
  std::memcpy(aPilotEntriesList, copy.roster, sizeof aPilotEntriesList);
  // Has to follow the assignment, which overwrote the state's pointers with those held when the
  // copy was taken.
  CorrectPointers();
}

void NrvAdvanceCampaignDate(int16_t date[2], int32_t nextMission) {
  date[0] = static_cast<int16_t>(date[0] + (nextMission == 0 ? 5 : 1));
  // Day 363 plus five gives 368, which wraps to day 3 of the next year; day 365 plus one gives 366
  // and wraps to day 1. One subtraction is enough while the incoming day is 365 or less.
  if (date[0] >= 366) {
    date[0] = static_cast<int16_t>(date[0] - 365);
    date[1] = static_cast<int16_t>(date[1] + 1);
  }
}

namespace {

constexpr int32_t kSimulatorCockpitShip = 4;
constexpr int kSimulatorMissions = 4;
constexpr int kLastChainedSimulatorRun = 2;  // missions flown before the one that may chain on
constexpr int16_t kDrumlokEntry = 2;
constexpr int16_t kKarnasheEntry = 5;

// entry is the index into aPilotEntriesList. WriteRoster copies the other fields into that entry,
// with carried and last going to nCarried28 and nCarried36.
struct RosterRecord {
  int entry;
  const char* surname;
  const char* callSign;
  int16_t carried;
  int16_t rank;
  int16_t sorties;
  int16_t kills;
  int16_t last;
};
constexpr RosterRecord kDataSet2Drumlok = {kDrumlokEntry, "ZHEV", "DRUMLOK", 1, 2, 73, 94, 2};
constexpr RosterRecord kDataSet2Galmoth = {kKarnasheEntry, "HOLLVIK", "GALMOTH", 2, 2, 72, 48, 2};
constexpr RosterRecord kSeries2Vyke = {kDrumlokEntry, "PRAVEK", "VYKE", 1, 0, 4, 5, 2};
constexpr RosterRecord kSeries3Karnashe = {kKarnasheEntry, "FORTHALEN", "KARNASHE", 0, 0, 7, 11, 2};

void WriteRoster(const RosterRecord& r) {
  PilotEntry& p = aPilotEntriesList[r.entry];
  // Clearing both names first leaves no tail of a longer old name, and copying at most size - 1
  // characters keeps the last byte as the terminator.
  std::memset(p.szName, 0, sizeof p.szName);
  std::memset(p.szCallSign, 0, sizeof p.szCallSign);
  std::strncpy(p.szName, r.surname, sizeof p.szName - 1);
  std::strncpy(p.szCallSign, r.callSign, sizeof p.szCallSign - 1);
  p.nCarried28 = r.carried;
  p.nRank = r.rank;
  p.nSorties = r.sorties;
  p.nKills = r.kills;
  p.nCarried36 = r.last;
}

}  // namespace

void NrvRewriteRosterForDataSet2() {
  WriteRoster(kDataSet2Drumlok);
  WriteRoster(kDataSet2Galmoth);
}

void NrvRewriteRosterForSeries(int32_t nextSeries) {
  if (nextSeries == 3) {
    WriteRoster(kSeries3Karnashe);
    stCampaignState.anWingmanDeaths[kKarnasheEntry] = 0;
  } else if (nextSeries == 2) {
    // Has to be read before the reset below. Score puts this value back for one debriefing, that
    // of series 2, mission 2.
    nNrvDrumlokDeath = static_cast<int16_t>(stCampaignState.anWingmanDeaths[kDrumlokEntry]);
    WriteRoster(kSeries2Vyke);
    stCampaignState.anWingmanDeaths[kDrumlokEntry] = 0;
  }
}

namespace {

// Where a step of the loop goes next: the run's end or the next step (the visit's kind and
// whether the player ejected wait in the loop's state).
enum class Next { kEnd, kFailed, kTitle, kCampaign, kCampaignWithOpening, kCarrier, kSimulator, kLaunch, kRetry, kScore };

// State shared by the steps, since a Next value carries no arguments. The struct is reset when a
// run begins, and some of it is still needed by NrvEndMainLoop after the run has ended.
struct MainLoop {
  const char* data = nullptr;
  bool full = false;
  uint8_t* table = nullptr;  // the campaign table pMissionCampaignInfo points into
  size_t tableSize = 0;
  // The campaign as it was when the player left the carrier for the title. It is valid while
  // hasKept is true, and Title prefers it to a saved game.
  NrvCampaignCopy kept{};
  bool hasKept = false;
  NrvCampaignCopy simulatorBackup{};
  int16_t simulatorDataSet = 0;
  // Stays true when a simulator step returns early, which tells NrvEndMainLoop that
  // simulatorBackup and simulatorDataSet still have to be put back.
  bool inSimulator = false;
  int count = 0;        // ship slots of the mission set up last
  int32_t visit = 0;    // the carrier visit kCarrier makes
  bool ejected = false; // kScore scores an accepted ejection
};
MainLoop gLoop;

SDL_Window* Window() { return nrvCinemaWindow; }
SDL_Renderer* Renderer() { return nrvCinemaRenderer; }

int Carrier(int32_t kind) { return nrvRunCalls.carrier(Window(), Renderer(), gLoop.data, nrvResourcePath, kind); }

// A screen's result as the loop goes on: a failure fails the run, a quit ends it normally.
bool Stops(int result, Next* next) {
  if (result == kNrvScreenFailed) {
    *next = Next::kFailed;
    return true;
  }
  if (result == kNrvScreenQuit) {
    *next = Next::kEnd;
    return true;
  }
  return false;
}

// Leaves the kind in gLoop, where CarrierVisit picks it up when the loop reaches kCarrier.
Next VisitNext(int32_t kind) {
  gLoop.visit = kind;
  return Next::kCarrier;
}

// The mission series / mission of the current data set into the world, with its cockpit.
bool SetUpMission(int32_t series, int32_t mission, int32_t shipType) {
  // The mission data comes first because the ships are started from it. A negative ship count
  // means failure; otherwise the count is kept for the flight call in Fly.
  if (SdlLoadNrvMissionData(gLoop.data, series, mission) != 0) return false;
  gLoop.count = NrvStartMissionShips();
  if (gLoop.count < 0) return false;
  return NrvInitializeCockpit(shipType, nrvResourcePath) == 0;
}

bool SetUpCampaignMission() {
  return SetUpMission(stCampaignState.cSeries, stCampaignState.cMission, stCampaignState.nShipType);
}

bool LoadCampaignTable() { return SdlLoadNrvCampaignData(gLoop.data, &gLoop.table, &gLoop.tableSize) == 0; }

void ShowError(const char* title) {
  SdlShowMessageBox(SDL_MESSAGEBOX_ERROR, title, SDL_GetError(), Window());
}

// What follows every flight.
void AfterFlight() {
  SdlStopNrvSounds();
  SdlStopNrvMusic();
  if (Window() != nullptr) SDL_SetWindowGrab(Window(), SDL_FALSE);
  NrvResetFlightInput();
  // Closing the menu when none is open would end the game.
  if (IsCommChoiceMenuOpen()) CloseCommChoiceMenu();
}

// The flight of the set-up mission: kLaunch stands for "an outcome was reached".
Next Fly() {
  // AfterFlight runs before the result is looked at, so sound, music, window grab and input are
  // cleaned up after a failure or a quit as well.
  const int flown = nrvRunCalls.flight(gLoop.count);
  AfterFlight();
  if (flown < 0) return Next::kFailed;
  if (flown == kNrvFlightQuit) return Next::kEnd;
  return Next::kLaunch;
}

Next Title() {
  SdlResetAutosave();
  SdlStopNrvSounds();
  SdlStopNrvMusic();
  NrvResetFlightInput();
  bNrvWaitingForEscort = 0;
  nNrvCinemaResult = 0;
  NrvInitCharacters();
  // The title runs on data set 0 with series 1, mission 0 loaded. The chosen campaign's own data
  // set is put in further down, before its table is loaded.
  nCampaignDataSet = 0;
  if (!SetUpMission(1, 0, stCampaignState.nShipType)) return Next::kFailed;
  // Continue is offered for a campaign kept in memory or for a save slot; a negative
  // nNrvContinueSlot means there is no slot.
  const int32_t offered = gLoop.hasKept || nNrvContinueSlot >= 0 ? 1 : 0;
  const int chosen = nrvRunCalls.flightScene(kNrvSceneTitle, offered);
  Next next;
  if (chosen == kNrvTitleTimedOut) {
    // When the title times out, the start-up film plays again with replay set to 1 and the title
    // comes back, unless the film fails or is quit.
    return Stops(nrvRunCalls.startup(Window(), Renderer(), nrvResourcePath, 1), &next) ? next : Next::kTitle;
  }
  if (Stops(chosen, &next)) return next;
  if (chosen == kNrvTitleContinue) {
    // The kept campaign wins over the save slot. If the slot cannot be loaded, the player gets a
    // message and returns to the title, and the run goes on.
    if (gLoop.hasKept) {
      NrvPutCampaignBack(gLoop.kept);
    } else if (SdlLoadNrvGame(nNrvContinueSlot) != 0) {
      ShowError("Cannot continue");
      SDL_ClearError();
      gLoop.hasKept = false;
      return Next::kTitle;
    }
  } else {
    // Any other choice begins a new campaign, so the characters are set up afresh and a kept
    // campaign is dropped.
    nNrvDrumlokDeath = 0;
    NrvInitCharacters();
    gLoop.hasKept = false;
  }
  nCampaignDataSet = stCampaignState.nDataSet;
  bCampaignActive = 1;
  if (!LoadCampaignTable()) return Next::kFailed;
  return chosen == kNrvTitleContinue ? Next::kCampaign : Next::kCampaignWithOpening;
}

Next Campaign(bool opening) {
  SeriesRecord record{};
  const int32_t series = stCampaignState.cSeries;
  const int32_t mission = stCampaignState.cMission;
  // The state may come from a saved game, so it is checked before anything is loaded from it.
  // Series count from 1 and missions from 0: a series with cMissionCount 4 accepts missions 0 to
  // 3.
  if (series < 1 || series > kNrvCampaignSeries || mission < 0 || !GetSeriesRecord(series, &record) ||
      mission >= record.cMissionCount) {
    SDL_SetError("Invalid NRV campaign mission");
    return Next::kFailed;
  }
  if (!SetUpCampaignMission()) return Next::kFailed;
  Next next;
  if (opening && Stops(nrvRunCalls.opening(Window(), Renderer()), &next)) return next;
  // Saves after the opening and before the carrier visit, so quitting during the opening writes no
  // autosave here.
  SdlAutosaveCampaign();
  return VisitNext(kNrvVisitBeforeMission);
}

// A visit in the carrier loop: what its result starts.
Next CarrierVisit() {
  const int visit = Carrier(gLoop.visit);
  Next next;
  if (Stops(visit, &next)) return next;
  switch (visit) {
    case kNrvCarrierSimulator:
      return Next::kSimulator;
    case kNrvCarrierToTitle:
      // Taken before Title runs, because Title sets up the characters again and switches to data
      // set 0.
      NrvTakeCampaign(&gLoop.kept);
      gLoop.hasKept = true;
      return Next::kTitle;
    case kNrvCarrierLoaded:
      // A loaded game may belong to another data set, so its campaign table is read again before
      // Campaign checks the series against it.
      if (!LoadCampaignTable()) return Next::kFailed;
      gLoop.hasKept = false;
      return Next::kCampaign;
    default:
      // Any other result, a cancelled scene included, launches the mission. The checkpoint is
      // taken here because Retry restores it and goes straight back to the launch.
      SdlCaptureMissionCheckpoint();
      gLoop.hasKept = false;
      return Next::kLaunch;
  }
}

// The simulator's missions in a row, then back to the carrier with the campaign as it was.
Next Simulator() {
  // The simulator reuses the campaign's state and world, so state, roster and data set are set
  // aside first. inSimulator is raised after both copies are made, so a shut-down finds them
  // complete.
  NrvTakeCampaign(&gLoop.simulatorBackup);
  gLoop.simulatorDataSet = nCampaignDataSet;
  gLoop.inSimulator = true;
  nCurrentArcadeScore = 0;
  nCampaignDataSet = 0;
  stCampaignState.cSeries = 0;
  int flown = 0;
  int16_t mission = nTrainSimMission;
  for (;;) {
    stCampaignState.cMission = static_cast<int8_t>(mission);
    if (!SetUpMission(0, mission, kSimulatorCockpitShip)) return Next::kFailed;
    nTrainSimActive = 1;
    nArcadeWave = 0;
    nArcadeBonusCountdown = 0;
    const int32_t after = nCurrentNavigationPoint + 1;
    // Looks at the navigation point after the current one: kind 2 makes the wave 2, anything else
    // or an index out of range makes it -1. The index is checked before the field is read.
    nCurrentWave = IsNavPointIndex(after) && GetNavPointField(&aMissionNavPoints[after], kNpKind) == 2 ? 2 : -1;
    FigureArcadeTime();
    const Next ended = Fly();
    if (ended != Next::kLaunch) return ended;
    if (nArcadeState == kFlightLanded && !bCurrentPlayerDestroyed) {
      // flown is compared before it is incremented: landings 1, 2 and 3 see 0, 1 and 2 and chain
      // on, while the fourth sees 3 and ends the row. Four missions at most are flown in one
      // visit.
      if (flown++ <= kLastChainedSimulatorRun) {
        // Wraps after the last mission, so 3 is followed by 0. Storing it in nTrainSimMission
        // makes the next simulator visit start there.
        mission = static_cast<int16_t>((mission + 1) % kSimulatorMissions);
        nTrainSimMission = mission;
        continue;
      }
    } else if (bCurrentPlayerDestroyed) {
      Next next;
      // A death in the simulator shows the scene but no retry prompt, and then leads back to the
      // carrier.
      if (Stops(nrvRunCalls.flightScene(kNrvSceneDeath, 0), &next)) return next;
    }
    break;
  }
  NrvPutCampaignBack(gLoop.simulatorBackup);
  nCampaignDataSet = gLoop.simulatorDataSet;
  gLoop.inSimulator = false;
  nTrainSimActive = 0;
  // The simulator's missions replaced the world and the cockpit, so the restored campaign's
  // mission is set up again before the carrier visit.
  if (!SetUpCampaignMission()) return Next::kFailed;
  return VisitNext(kNrvVisitFromSimulator);
}

Next Retry() {
  // The checkpoint goes back first because the mission set up next is read from the restored
  // campaign state.
  SdlRestoreMissionCheckpoint();
  if (!SetUpCampaignMission()) return Next::kFailed;
  bNrvWaitingForEscort = 0;
  nNrvCinemaResult = 0;
  return Next::kLaunch;
}

// The retry prompt: retry, go on (the answer is left in *answer), else the run's end.
Next Prompt(int* answer) {
  *answer = nrvRunCalls.retry(Window(), Renderer(), nrvFlightPalette);
  if (*answer == kNrvRetryMission) return Next::kRetry;
  if (*answer == kNrvContinueStory) return Next::kScore;
  return *answer == kNrvScreenQuit ? Next::kEnd : Next::kFailed;
}

Next Score(bool ejected);

// The flight's outcome: the scenes, the retry prompt and what the player chose.
Next Outcome() {
  Next next;
  int answer = 0;
  gLoop.ejected = false;
  // A destroyed ship outranks an ejection: with both set, the death branch below is taken.
  const bool destroyed = bCurrentPlayerDestroyed != 0;
  if (nArcadeState == kFlightEjected && !destroyed) {
    if (Stops(nrvRunCalls.flightScene(kNrvSceneEjection, 0), &next)) return next;
    // Set again after the scene so that check_stranded starts from an ejection. If it changes the
    // state to stranded, the ejection is not scored and control falls through to the stranded
    // ending below.
    nArcadeState = kFlightEjected;
    check_stranded();
    if (nArcadeState != kFlightStranded) {
      const Next prompted = Prompt(&answer);
      if (answer != kNrvContinueStory) return prompted;
      nArcadeState = kFlightRunning;
      bPlayerEjectedThisMission = 1;
      int16_t& points = stCampaignState.nPromotionPoints;
      // An accepted ejection costs one promotion point but does not go below zero: 3 becomes 2,
      // and 0 stays 0.
      points = static_cast<int16_t>(points > 0 ? points - 1 : 0);
      // The count is raised before the comparison, so the medal is set pending by the first
      // ejection of the campaign and not by later ones.
      if (++stCampaignState.nEjections == 1) nPendingMedalIndex = kMedalAurivex;
      bOfficeVisitPending = 1;
      gLoop.ejected = true;
      return Next::kScore;
    }
  } else if (nArcadeState == kFlightKilled || destroyed) {
    if (Stops(nrvRunCalls.flightScene(kNrvSceneDeath, 0), &next)) return next;
    const Next prompted = Prompt(&answer);
    if (answer != kNrvContinueStory) return prompted;
    // Going on after a death means the funeral and then the title; the mission is not scored.
    if (Stops(Carrier(kNrvVisitPlayerFuneral), &next)) return next;
    return Next::kTitle;
  }
  if (nArcadeState == kFlightStranded) {
    if (Stops(nrvRunCalls.ending(Window(), Renderer(), nrvResourcePath, kNrvEndingStranded), &next)) return next;
    const Next prompted = Prompt(&answer);
    return answer == kNrvContinueStory ? Next::kTitle : prompted;
  }
  return Next::kScore;
}

Next Launch() {
  Next next;
  if (Stops(nrvRunCalls.launch(Window(), Renderer(), stCampaignState.nShipType), &next)) return next;
  const Next flown = Fly();
  // Fly returns kLaunch when the flight reached an outcome; any other value already ends the run.
  if (flown != Next::kLaunch) return flown;
  return Outcome();
}

// A visit after the mission: its result becomes the last result.
bool Visit(int32_t kind, int* last) {
  *last = Carrier(kind);
  // A quit also returns true. The caller has to look at *last to notice it.
  return *last != kNrvScreenFailed;
}

// last holds the latest screen's result. Once it is kNrvScreenQuit, the remaining screens are
// skipped and the run ends. The next mission, series and data set stay in locals until all visits
// are over, so a quit before that does not commit them.
Next Score(bool ejected) {
  Next next;
  int last = kNrvScreenFinished;
  cleanup_objectives();
  // An accepted ejection has no landing, promotion roll or debriefing, but the series, medal,
  // office and funeral steps still apply.
  if (!ejected) {
    last = nrvRunCalls.landing(Window(), Renderer(), stCampaignState.nShipType, evaluate_damage(0));
    if (Stops(last, &next)) return next;
  }
  PostMission();
  const int32_t mission = stCampaignState.cMission;
  const int32_t series = stCampaignState.cSeries;
  int32_t dataSet = nCampaignDataSet;
  int32_t sequence = -1;
  int32_t failed = 0;
  int32_t nextMission = mission;
  int32_t nextSeries = series;
  if (gLoop.full) {
    SeriesRecord record{};
    if (!GetSeriesRecord(series, &record)) {
      SDL_SetError("Invalid NRV campaign mission");
      return Next::kFailed;
    }
    // The converted table holds the remake's "none" as 4, the warp to the next system, so -1
    // comes only from a mission within its series.
    if (mission + 1 >= record.cMissionCount) sequence = record.cPostSeriesSequence;
    // Checked before UpdateSeries, so a full history stops the run with an error. A mission within
    // its series has sequence -1 and passes.
    if (sequence != -1 && stCampaignState.cHistoryCount >= kSeriesHistorySize) {
      SDL_SetError("NRV campaign series history is full");
      return Next::kFailed;
    }
    // Needs the series score as it stands before UpdateSeries. With nScoreNeeded 50 and a series
    // score of 30, a mission score of 15 gives failed = 1, and one of 20 gives 0.
    failed = stCampaignState.nSeriesScore + PlayersMissionScore() < record.nScoreNeeded ? 1 : 0;
    UpdateSeries();
    nPostSeriesSequence = static_cast<int16_t>(sequence);
    nextMission = stCampaignState.cMission;
    nextSeries = stCampaignState.cSeries;
    // UpdateSeries left the next mission and series in the state. The flown ones are put back so
    // that the debriefing and the other visits still refer to the mission just finished.
    stCampaignState.cMission = static_cast<int8_t>(mission);
    stCampaignState.cSeries = static_cast<int8_t>(series);
    if (!ejected) {
      const int32_t roll = RandomBelowOrEqual(4);
      // Luck can bring a promotion forward: 6 points with a roll of 2 reach 8. The points are then
      // spent even if the rank is already at its limit.
      if (stCampaignState.nPromotionPoints + roll >= 8) {
        stCampaignState.nPromotionPoints = 0;
        const int16_t rank = aPilotEntriesList[kPlayerRosterEntry].nRank;
        // Data set 0 promotes up to rank 3, the others up to rank 4, so rank 3 is promoted in data
        // set 1 but not in data set 0.
        bPromotionPending = rank < (dataSet == 0 ? 3 : 4) ? 1 : 0;
        bOfficeVisitPending |= bPromotionPending;
      }
    }
  }

  if (!ejected) {
    const int32_t kept = stCampaignState.anWingmanDeaths[kDrumlokEntry];
    // By now another pilot holds this roster entry, so the value set aside from the former one
    // stands in during the debriefing. The current value goes back right after it, even when the
    // visit fails.
    if (dataSet == 2 && series == 2 && mission == 2) stCampaignState.anWingmanDeaths[kDrumlokEntry] = nNrvDrumlokDeath;
    const bool visited = Visit(kNrvVisitDebriefing, &last);
    stCampaignState.anWingmanDeaths[kDrumlokEntry] = kept;
    if (!visited) return Next::kFailed;
    // Raised after the debriefing, which therefore still sees the old rank.
    if (gLoop.full && last != kNrvScreenQuit && bPromotionPending) ++aPilotEntriesList[kPlayerRosterEntry].nRank;
  }

  if (gLoop.full && last != kNrvScreenQuit && sequence != -1) {
    // Sequence 64 holds the medal ceremony before the transition. Clearing the pending index keeps
    // the ceremony further down from repeating it.
    if (sequence == 64 && nPendingMedalIndex >= 0) {
      nCurrentConversationMedalIndex = nPendingMedalIndex;
      if (!Visit(kNrvVisitCeremony, &last)) return Next::kFailed;
      nPendingMedalIndex = -1;
    }
    // For sequences 65, 0 and 1 the office visit stays pending and takes place after the
    // transition instead.
    if (last != kNrvScreenQuit && bOfficeVisitPending && sequence != 65 && sequence != 0 && sequence != 1) {
      if (!Visit(kNrvVisitOffice, &last)) return Next::kFailed;
      bOfficeVisitPending = 0;
    }
    if (last == kNrvScreenQuit) return Next::kEnd;
    const int32_t value = sequence == 2 || sequence == 4 ? nextSeries : failed;
    last = nrvRunCalls.transition(Window(), Renderer(), sequence, value, nCampaignDataSet);
    if (last == kNrvScreenFailed) return Next::kFailed;
    // nextSeries -1 means the data set has no further series. Data set 2 ends the game; an earlier
    // one leads to series 1, mission 0 of the next set, with a second transition for the change.
    if (last != kNrvScreenQuit && nextSeries == -1) {
      if (dataSet == 2) {
        if (Stops(nrvRunCalls.ending(Window(), Renderer(), nrvResourcePath, kNrvEndingGameOver), &next)) return next;
        return Next::kTitle;
      }
      ++dataSet;
      nextMission = 0;
      last = nrvRunCalls.transition(Window(), Renderer(), -1, 0, dataSet);
      if (last == kNrvScreenFailed) return Next::kFailed;
      nextSeries = 1;
    }
  }

  if (last != kNrvScreenQuit && nCurrentWingmanKilledThisMission) {
    if (!Visit(kNrvVisitWingmanFuneral, &last)) return Next::kFailed;
  }
  if (gLoop.full && last != kNrvScreenQuit && bOfficeVisitPending) {
    if (!Visit(kNrvVisitOffice, &last)) return Next::kFailed;
    if (last == kNrvScreenQuit) return Next::kEnd;
    bOfficeVisitPending = 0;
  }
  if (gLoop.full && last != kNrvScreenQuit && nPendingMedalIndex >= 0) {
    nCurrentConversationMedalIndex = nPendingMedalIndex;
    if (!Visit(kNrvVisitCeremony, &last)) return Next::kFailed;
    if (last == kNrvScreenQuit) return Next::kEnd;
    nPendingMedalIndex = -1;
  }
  if (last == kNrvScreenQuit) return Next::kEnd;
  if (!gLoop.full) return Next::kTitle;

  // The old history belongs to the former data set, so it is emptied, and the table is read again
  // before Campaign validates the new series.
  if (dataSet != nCampaignDataSet) {
    nCampaignDataSet = static_cast<int16_t>(dataSet);
    stCampaignState.nDataSet = static_cast<int16_t>(dataSet);
    stCampaignState.cHistoryCount = 0;
    std::memset(stCampaignState.acHistory, 0, sizeof stCampaignState.acHistory);
    if (!LoadCampaignTable()) return Next::kFailed;
    if (dataSet == 2) NrvRewriteRosterForDataSet2();
  }
  stCampaignState.cMission = static_cast<int8_t>(nextMission);
  stCampaignState.cSeries = static_cast<int8_t>(nextSeries);
  NrvAdvanceCampaignDate(stCampaignState.asDate, nextMission);
  // Mission 1 is the second mission of a series, so the pilot change takes effect after mission 0
  // has been scored.
  if (nCampaignDataSet == 2 && nextMission == 1) NrvRewriteRosterForSeries(nextSeries);
  return Next::kCampaign;
}

}  // namespace

int NrvRunMainLoop(const char* dataPath, bool full) {
  gLoop = MainLoop{};
  gLoop.data = dataPath;
  gLoop.full = full;
  Next next;
  // Quitting the start-up film is a normal end and returns 0.
  if (Stops(nrvRunCalls.startup(Window(), Renderer(), nrvResourcePath, 0), &next)) {
    return next == Next::kEnd ? 0 : -1;
  }
  next = Next::kTitle;
  for (;;) {
    switch (next) {
      case Next::kEnd:
        return 0;
      case Next::kFailed:
        return -1;
      case Next::kTitle:
        next = Title();
        break;
      case Next::kCampaign:
      case Next::kCampaignWithOpening:
        next = Campaign(next == Next::kCampaignWithOpening);
        break;
      case Next::kCarrier:
        next = CarrierVisit();
        break;
      case Next::kSimulator:
        next = Simulator();
        break;
      case Next::kLaunch:
        next = Launch();
        break;
      case Next::kRetry:
        next = Retry();
        break;
      case Next::kScore:
        next = Score(gLoop.ejected);
        break;
    }
  }
}

void NrvEndMainLoop() {
  SDL_free(gLoop.table);
  gLoop.table = nullptr;
  gLoop.tableSize = 0;
  if (gLoop.inSimulator) {
    // Reached when a simulator run ended by a quit or an error, so the campaign is left as it was
    // before the simulator.
    NrvPutCampaignBack(gLoop.simulatorBackup);
    nCampaignDataSet = gLoop.simulatorDataSet;
    gLoop.inSimulator = false;
  }
  gLoop.hasKept = false;
}
