// The game's entry: the start-up words, the switches and the developer word, the game's
// start-up, the expansion check, and the main loop over the title and the campaign steps.
#include "game/campaign/game_entry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/campaign/campaign_state.h"
#include "game/campaign/campaign_step.h"
#include "game/flight/mission_setup.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/music/music_scripts.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/rooms/barracks.h"
#include "game/rooms/landing.h"
#include "game/rooms/scramble.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/guarded_memory.h"
#include "game/runtime/install_table.h"
#include "game/scenes/startup_intro.h"
#include "game/scenes/title.h"
#include "port/autosave.h"
#include "port/editions/data_editions.h"
#include "port/graphics/hires_hud.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

// Turns the start-up words into settings, brings the game up and then alternates between the title
// and the campaign steps. GameMain relies on its order: defaults and campaign data first, then the
// switches that override them, then the chosen series and mission into the state. RunMainLoop
// starts a campaign or a pilot transfer and calls GameFlow until it returns 0. The developer's
// single mission branches off before the title.
int16_t bCurrentRunningFromHardDiskFlag = 0;
int8_t nShowMemoryStatus = 0;
int16_t nMusicPlaybackMode = 0;
int32_t bSavedGameExists = 0;
int32_t nPilotTransferCampaign = 0;

namespace {

constexpr int16_t kMusicModeDefault = 4;
constexpr int16_t kMusicModeTwo = 2;
constexpr int16_t kMusicModeOff = 3;
constexpr int16_t kMusicModeOne = 1;
// As a signed 16-bit value this is -32768, the fixed figure the memory overlay prints; nothing is
// measured.
constexpr int16_t kNearMemoryFigure = static_cast<int16_t>(0x8000);

// A signed decimal as the game reads it: leading blanks and a sign, digits up to the first
// other character, 0 without digits.
int32_t ReadNumber(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  // Where long has 64 bits, the clamp keeps the cast in range: 99999999999 becomes 2147483647.
  return static_cast<int32_t>(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

// Handles one word. The developer word is compared whole, before the letters, because its own
// first letter would otherwise select a music mode. It unlocks only the words that follow it: s2
// in front of it is ignored, s2 after it picks series 2. An empty word or unknown letter does
// nothing.
void ReadSwitchWord(const char* word, GameSwitches* out) {
  if (std::strcmp(word, kDeveloperWord) == 0) {
    nTarvexDevUnlock = 1;
    return;
  }
  const bool developer = nTarvexDevUnlock != 0;
  switch (word[0]) {
    case '-':
    case '?':
      if (word[1] == 'm') nShowMemoryStatus = 1;
      // The memory overlay above is open to everyone; the three switches below need the developer
      // word.
      if (!developer) break;
      if (word[1] == 'b') bPlayerCollisionResponse = 0;
      if (word[1] == 'f') bShowFrameRate = 1;
      if (word[1] == 'k') bPlayerVulnerable = 0;
      break;
    case 'A':
    case 'a':
      if (word[1] == 's' || word[1] == 'S') {
        // The number starts at the third character, so as2 gives 2. Any other word beginning with
        // A selects a music mode instead.
        nStartNavPointOverride = static_cast<int16_t>(ReadNumber(word + 2));
      } else {
        nMusicPlaybackMode = kMusicModeTwo;
      }
      break;
    case 'E':
    // E, T and V write the same variable, so the last of them on the command line wins.
    case 'e': bSlowSceneAnimation = 1; break;
    case 'T':
    case 't': bSlowSceneAnimation = 3; break;
    case 'V':
    case 'v': bSlowSceneAnimation = 0; break;
    case 'P':
    case 'p': nMusicPlaybackMode = kMusicModeOff; break;
    case 'R':
    case 'r': nMusicPlaybackMode = kMusicModeOne; break;
    case 'l':
      if (developer) out->singleMission = true;
      break;
    case 'm':
      if (developer) out->mission = ReadNumber(word + 1);
      break;
    case 's':
      if (developer) {
        out->series = ReadNumber(word + 1);
        // Choosing a series also marks the campaign as active, which allows saving; choosing only
        // a mission does not.
        bCampaignActive = 1;
      }
      break;
    case 'w':
      if (developer) {
        out->animationDemo = true;
        out->demo = ReadNumber(word + 1);
      }
      break;
    default: break;
  }
}

int32_t VolumeGain(int32_t setting) {
  // Two neighbouring settings share a level: 4 and 5 both give entry 2. Settings beyond the table
  // end at its first or last entry.
  return anVolumeLevels[std::clamp(setting / 2, 0, kVolumeLevelCount - 1)];
}

// Developer mode: one mission flown outside the campaign, then the game's normal end.
int FlySingleMission(const GameSwitches& switches) {
  if (init_mission(switches.series, switches.mission) != 0) {
    std::fprintf(stderr, "Mission SERIES=%d MISSION=%d is absent or invalid.\n", switches.series,
                 switches.mission);
    return 1;
  }
  SdlBeginHiResHudFlight();
  if (bCockpitEnabled) LaunchPlayerShip();
  // Takes the start point from the As switch, where a campaign flight passes -1. The result is
  // dropped, so no outcome scene or scoring follows.
  RunSpaceFlight(nStartNavPointOverride);
  SdlEndHiResHudFlight();
  QuitSquadron("single mission flown");
}

[[noreturn]] void RunMainLoop() {
  bEscapePressedFlag = 0;
  for (;;) {
    SdlResetAutosave();
    // Set on every round, so the first step after the title or a transfer skips the bar.
    bCampaignStartupMode = 1;
    // A pending transfer opens the barracks in place of the title. The state is cleared when they
    // close, so leaving them without going to the mission brings up the title on the next round.
    if (nPilotTransferState != 0) {
      nPilotTransferCampaign = nLaunchCampaign;
      nPilotTransferState = 1;
      const int16_t result = BarracksScreen();
      nPilotTransferState = 0;
      bEscapePressedFlag = 1;
      if (result != kBarracksToMission) continue;
    } else if (Title_Sequence() == kTitleNewCampaign) {
      // Other title results keep the state as the title left it and go straight to the steps.
      StartNewCampaign(static_cast<int16_t>(nLaunchCampaign));
    }
    // Each completed step leads to the next; 0 ends the run and returns to the title.
    while (GameFlow() != 0) {
    }
  }
}

}  // namespace

void ReadGameSwitches(int count, char* const* words, GameSwitches* out) {
  for (int i = 0; i < count; ++i) {
    // Null entries are skipped. The order counts, since a later word can overwrite an earlier
    // one's setting.
    if (words[i] != nullptr) ReadSwitchWord(words[i], out);
  }
}

int GameMain(int count, char** argv) {
  const int words = LoadZerovaneCfgFile(count, argv) + 1;

  const bool entered = EnterGameDataFolder() != 0;
  LoadInstallDat();
  // The folder is left only if it was entered, while the install table is loaded either way.
  if (entered) LeaveGameDataFolder();
  if (SdlUsingDosData()) bCurrentRunningFromHardDiskFlag = 1;

  bSavedGameExists = 1;
  // Has to precede the switches, which may replace this default.
  nMusicPlaybackMode = kMusicModeDefault;
  bCurrentExpandedMemoryAvail = 1;
  ResetCampaignData();

  GameSwitches switches;
  ReadGameSwitches(words, pCurrentStartupArgumentsPtr, &switches);
  SetCinematicFrameTiming();
  // The template gets the position too, because a reset copies it over the running state and would
  // otherwise lose the chosen series. Without switches both hold series 1, mission 0.
  for (CampaignState* state : {&stCampaignState, &stInitialCampaignState}) {
    state->cSeries = static_cast<int8_t>(switches.series);
    state->cMission = static_cast<int8_t>(switches.mission);
  }

  nVideoMode = kVideoMode320x200x256;
  LoadTarvexFxDrivers();
  nVideoMode = kVideoMode320x200x256;
  if (switches.animationDemo) RunAnimationDemoLoop(switches.demo);

  LoadVolumeSettingsFromRegistry();
  SetSoundEffectsVolume(VolumeGain(nSfxVolumeSetting));
  SetMusicStreamVolume(static_cast<int16_t>(VolumeGain(nMusicVolumeSetting)));

  // Data set 0 is the base game and needs no expansion check. The test comes before the single
  // mission as well, so neither path starts without its data.
  if (nLaunchCampaign != 0 && !SdlHasDarkwake(nLaunchCampaign)) {
    char text[64];
    // Version 1.5 shares data set 2 with the second expansion, so the number alone could not name
    // it in the message.
    if (bLaunchDw15) {
      std::snprintf(text, sizeof text, "Darkwake 1.5 data is missing or unsupported.");
    } else {
      std::snprintf(text, sizeof text, "Darkwake %d data is missing or unsupported.",
                    static_cast<int>(nLaunchCampaign));
    }
    SdlReportFailure(text);
    return 1;
  }
  if (switches.singleMission) return FlySingleMission(switches);
  SdlPlayDosStartupIntro();
  RunMainLoop();
}

int ShowMemoryStatusDebug() {
  if (!nShowMemoryStatus) return 0;
  TextContext* const previous = pCurTextContext;
  // The default context is overwritten for the overlay, so a copy and the current pointer are kept
  // and put back at the end; later text draws as before.
  const TextContext savedDefault = stDefaultTxtContext;
  InitializeTextContextFromFont(&stDefaultTxtContext, 1, cViewportClearColour, cBlackColour);
  char line[64];
  std::snprintf(line, sizeof line, "Current NMem %d.", kNearMemoryFigure);
  DrawTextAt(&stDefaultTxtContext, 0, 176, line, 0);
  // Free memory is the start-up figure less the guarded allocations: 500000 with 120000 allocated
  // prints 380000.
  std::snprintf(line, sizeof line, "Current FMem %ld.", long{nStartupFreeMemory} - nGuardedAllocationBytes);
  DrawTextAt(&stDefaultTxtContext, 0, 184, line, 0);
  std::snprintf(line, sizeof line, "Startup FMem %ld.", long{nStartupFreeMemory});
  DrawTextAt(&stDefaultTxtContext, 0, 0, line, 0);
  stDefaultTxtContext = savedDefault;
  pCurTextContext = previous;
  return 0;
}

// Covers only the globals defined here. What the switches set elsewhere, such as the developer
// unlock or the scene speed, keeps its value.
void ResetGameEntry() {
  bCurrentRunningFromHardDiskFlag = 0;
  nShowMemoryStatus = 0;
  nMusicPlaybackMode = 0;
  bSavedGameExists = 0;
  nPilotTransferCampaign = 0;
}
