// The remake's main loop: the title and campaign loops, the flight outcomes, the scoring and
// the visits after a mission, the data-set changes and the simulator, with the screens it calls
// reached through one table that tests may script.
#pragma once

#include <cstdint>

#include "game/campaign/campaign_state.h"
#include "remake/output/nrv_screen_result.h"

struct SDL_Renderer;
struct SDL_Window;

// Carrier visit kinds.
constexpr int32_t kNrvVisitBeforeMission = 0;
constexpr int32_t kNrvVisitDebriefing = 1;
constexpr int32_t kNrvVisitPlayerFuneral = 2;
constexpr int32_t kNrvVisitWingmanFuneral = 3;
constexpr int32_t kNrvVisitOffice = 4;
constexpr int32_t kNrvVisitCeremony = 5;
constexpr int32_t kNrvVisitFromSimulator = 6;

// Results of a carrier visit the main loop acts on besides a failure and a quit (any other
// launches the mission).
constexpr int kNrvCarrierSimulator = 3;
constexpr int kNrvCarrierToTitle = 4;
constexpr int kNrvCarrierLoaded = 5;

// One carrier visit: -1 failure ("NRV carrier: %s"), 0 the story goes on, 1 a scene left with
// cancel, 2 quit, 3 the simulator, 4 back to the title, 5 a saved game was loaded.
int SdlRunNrvCarrier(SDL_Window* window, SDL_Renderer* renderer, const char* dataPath, const char* resourcePath,
                     int32_t kind);

// The screens and the flight the main loop calls, each as its own Part gives it.
struct NrvRunCalls {
  int (*credits)(SDL_Window*, SDL_Renderer*, const char* resourcePath);
  int (*startup)(SDL_Window*, SDL_Renderer*, const char* resourcePath, int replay);
  int (*flightScene)(int32_t mode, int32_t continueOffered);
  int (*opening)(SDL_Window*, SDL_Renderer*);
  int (*carrier)(SDL_Window*, SDL_Renderer*, const char* dataPath, const char* resourcePath, int32_t kind);
  int (*launch)(SDL_Window*, SDL_Renderer*, int32_t shipType);
  int (*landing)(SDL_Window*, SDL_Renderer*, int32_t shipType, int32_t condition);
  int (*retry)(SDL_Window*, SDL_Renderer*, const uint8_t* palette);
  int (*ending)(SDL_Window*, SDL_Renderer*, const char* resourcePath, int32_t kind);
  int (*transition)(SDL_Window*, SDL_Renderer*, int32_t sequence, int32_t value, int32_t dataSet);
  // Flies the set-up mission: -1 failed, 0 the window closed, 1 an outcome.
  int (*flight)(int count);
};
// The real ones.
NrvRunCalls NrvDefaultRunCalls();
// What the main loop calls; the real ones unless a test put its own in.
extern NrvRunCalls nrvRunCalls;

// A copy of the running campaign: its state and its roster.
struct NrvCampaignCopy {
  CampaignState state;
  PilotEntry roster[kRosterSize];
};
void NrvTakeCampaign(NrvCampaignCopy* copy);
// Puts the copy back and re-points the state's pointers into it.
void NrvPutCampaignBack(const NrvCampaignCopy& copy);

// The date after a mission: a day, or five when the next mission opens a series; past day 365
// the year turns.
void NrvAdvanceCampaignDate(int16_t date[2], int32_t nextMission);
// The roster records data set 2 rewrites as it begins and as its series 2 and 3 begin.
void NrvRewriteRosterForDataSet2();
// With the next mission 1 of data set 2: series 3 gives record 5 a new pilot, series 2 record 2
// (whose former pilot's death is set aside in nNrvDrumlokDeath).
void NrvRewriteRosterForSeries(int32_t nextSeries);

// Everything after the start-up: the start-up film, the title and the campaign, until the player
// quits (0) or an error stops the run (-1, SDL's error text set). full: "CMFs/Office.CMF" is there.
int NrvRunMainLoop(const char* dataPath, bool full);
// The title loop as the shut-down needs to know it: the campaign table buffer, freed then, and
// whether the run is inside the simulator, whose backup is then put back.
void NrvEndMainLoop();
