// The remake's whole program as the program entry starts it: the start-up (data, window,
// renderer, the shared tables replaced, sound and music), the credits-only run or the main loop,
// and the shut-down that puts back the shared game state found at entry.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "game/campaign/campaign_state.h"
#include "game/flight/object_types.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/input/mouse_cursor.h"
#include "game/render/frame_layer.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "port/input/joystick_devices.h"
#include "port/input/joystick_flight.h"
#include "port/input/polled_input.h"
#include "port/message_box.h"
#include "port/paths.h"
#include "port/program_entry.h"
#include "remake/campaign/nrv_campaign.h"
#include "remake/campaign/nrv_entry.h"
#include "remake/campaign/nrv_saves.h"
#include "remake/data/nrv_mac_pictures.h"
#include "remake/data/nrv_mission_data.h"
#include "remake/data/nrv_resources.h"
#include "remake/flight/nrv_cockpit.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_flight_loop.h"
#include "remake/flight/nrv_mission_start.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_sound.h"
#include "remake/rooms/nrv_sequences.h"

namespace {

// The shared game state the run changes, as it was at entry.
struct SavedSharedState {
  void* campaignInfo;
  uint32_t campaignInfoBytes;
  Viewport spaceViewport;
  Viewport* cursorViewport;
  // The event pump in place before the run, put back by ShutDown.
  EventManagerPump pump;
  int32_t cockpitless;
  std::vector<uint8_t> objectTypes;  // empty until the remake's table replaced it
  int cursorShown;
};

void Save(SavedSharedState* s) {
  s->campaignInfo = pMissionCampaignInfo;
  s->campaignInfoBytes = nMissionCampaignInfoBytes;
  s->spaceViewport = stSpaceBufferViewport;
  s->cursorViewport = stMouseCursorState.pViewport;
  s->pump = pCurrentEventManagerPump;
  s->cockpitless = bCockpitlessView;
  // -1 marks the cursor state as not asked yet. StartUp fills it once SDL is running, and ShutDown
  // leaves the cursor alone while it is negative.
  s->cursorShown = -1;
}

// Returns non-zero at the first step that fails and undoes nothing itself; SdlRunNrvMission calls
// ShutDown in either case, which checks which parts exist.
int StartUp(const char* dataPath, int cockpitless, int fullscreen, bool* full, SavedSharedState* saved) {
  NrvFreeFlightImages();
  NrvInitCharacters();
  nNrvDrumlokDeath = 0;
  nCampaignDataSet = 0;
  // Data, paths and palette are checked before SDL starts, so missing files end the run without
  // opening a window.
  if (SdlLoadNrvMissionData(dataPath, 1, 0) != 0) return -1;
  char path[kSdlPathSize];
  *full = SdlResolveReadable("CMFs/Office.CMF", path, sizeof path) != 0;
  // Office.CMF is optional and its absence just leaves *full false, so an error text from the
  // search must not linger.
  SDL_ClearError();
  if (!SdlResolvePath("CMFs/Spaceflight.CMF", path, sizeof path)) {
    return SDL_SetError("Cannot find the NRV space flight file CMFs/Spaceflight.CMF");
  }
  if (NrvCMOpen(path, &nrvSpaceCmf) != 0) return -1;
  if (!SdlFindNrvResources(nullptr, nrvResourcePath, sizeof nrvResourcePath) ||
      NrvReadPalette(nrvResourcePath, 251, nrvFlightPalette) != 0) {
    return SDL_SetError(
        "Cannot read the NRV palette. Keep the application with its resource fork (a MacBinary copy also works) "
        "or place the raw fork beside the CMFs directory.");
  }
  // Tells SDL that the program supplies its own entry point; it has to come before SDL_Init.
  SDL_SetMainReady();
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
    return -1;
  }
  // Asked after SDL_Init, so that ShutDown can put back the visibility found here.
  saved->cursorShown = SDL_ShowCursor(SDL_QUERY);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  uint32_t flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  nrvCinemaWindow = SDL_CreateWindow("Nyrovane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, flags);
  if (nrvCinemaWindow == nullptr) return -1;
  nrvCinemaRenderer = SdlCreateNrvRenderer(nrvCinemaWindow);
  // Drawing uses 320 by 240 coordinates, which SDL scales to the window: the initial 960 by 720 is
  // exactly three times that.
  if (nrvCinemaRenderer == nullptr || SDL_RenderSetLogicalSize(nrvCinemaRenderer, 320, 240) != 0) return -1;
  if (NrvCreateFlightCanvas(nrvCinemaRenderer) != 0) return -1;
  if (NrvStartFlightSession(stCampaignState.nShipType, cockpitless, &saved->objectTypes) < 0) return -1;
  // Failing saves do not stop the game. The player sees a message, and the error is cleared so it
  // cannot pass for a later one.
  if (SdlLoadNrvSaves(dataPath, *full ? 1 : 0) != 0) {
    SdlShowMessageBox(SDL_MESSAGEBOX_ERROR, "NRV saves unavailable", SDL_GetError(), nrvCinemaWindow);
    SDL_ClearError();
  }
  if (NrvStartFlightOutput() != 0) return -1;
  return 0;
}

int ShutDown(int result, const SavedSharedState& saved) {
  char error[256];
  // Copied first because the clean-up calls below may overwrite SDL's error text. It is set again
  // at the end if the run failed.
  SDL_strlcpy(error, SDL_GetError(), sizeof error);
  // The shared pointer leaves the remake's campaign table before NrvEndMainLoop frees that buffer.
  pMissionCampaignInfo = saved.campaignInfo;
  nMissionCampaignInfoBytes = saved.campaignInfoBytes;
  NrvEndMainLoop();
  NrvStopFlightOutput();
  if (nrvFlightActive) SetCinematicFrameTiming();
  stSpaceBufferViewport = saved.spaceViewport;
  stMouseCursorState.pViewport = saved.cursorViewport;
  pCurrentEventManagerPump = saved.pump;
  bCockpitlessView = saved.cockpitless;
  bCampaignActive = 0;
  // The globals are emptied while locals keep the handles, so code called from here on no longer
  // finds a window or renderer through them.
  SDL_Window* window = nrvCinemaWindow;
  SDL_Renderer* renderer = nrvCinemaRenderer;
  nrvCinemaWindow = nullptr;
  nrvCinemaRenderer = nullptr;
  NrvEndFlightSession(saved.objectTypes);
  if (window != nullptr) SDL_SetWindowGrab(window, SDL_FALSE);
  if (saved.cursorShown >= 0) SDL_ShowCursor(saved.cursorShown);
  // The order matters from here: presentation before the renderer, renderer before its window, and
  // joysticks before SDL_Quit.
  NrvFreeFlightPresentation();
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  SdlShutdownJoysticks();
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_Quit();
  NrvCMClose(&nrvSpaceCmf);
  NrvCMClose(&nrvCockpitCmf);
  if (result != 0) SDL_SetError("%s", error);
  return result;
}

}  // namespace

int SdlRunNrvMission(const char* missionDataPath, int cockpitless, int fullscreen, int credits) {
  SavedSharedState saved;
  Save(&saved);
  bool full = false;
  // StartUp's result is reduced to 0 or -1. The credits run and the main loop are both skipped
  // after a failure, but ShutDown still runs.
  int result = StartUp(missionDataPath, cockpitless, fullscreen, &full, &saved) == 0 ? 0 : -1;
  if (result == 0 && credits) {
    // Leaving the credits by a quit counts as a normal end; a failed screen alone gives -1.
    result = nrvRunCalls.credits(nrvCinemaWindow, nrvCinemaRenderer, nrvResourcePath) == kNrvScreenFailed ? -1 : 0;
  } else if (result == 0) {
    result = NrvRunMainLoop(missionDataPath, full);
  }
  return ShutDown(result, saved);
}
