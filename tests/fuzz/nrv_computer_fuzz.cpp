// Fuzz target of the remake's nav map and in-flight computer art: on a remake flight set up once
// as its start-up sets one up, the input is written as "CMFs/ComputerInflight.CMF" and read as
// the data file too, from which the first mission of series 1 is set up (the fixtures' own
// mission when the input's is refused); the nav map is built in both layouts and the computer
// is opened, each of its five pages drawn in turn with a step on each, and closed. The markers
// stay within the map's table, rows and right edge; the computer closes as asked or says why it
// could not open or draw.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_files.h"
#include "fuzz/fuzz_stages.h"
#include "game/cockpit/objectives.h"
#include "game/flight/mission_records.h"
#include "remake/data/nrv_mission_data.h"
#include "remake/flight/nrv_computer.h"
#include "remake/flight/nrv_flight.h"
#include "remake/flight/nrv_mission_start.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_options.h"

// The computer paces its passes with a 16 ms wait; here its passes go as fast as they are drawn,
// each the next step of the script below.
extern "C" void SDL_Delay(Uint32) {}

namespace {

constexpr const char* kInput = "CMFs/ComputerInflight.CMF";
constexpr int kLabelRows = 17;

void Check(bool holds) {
  if (!holds) std::abort();
}

zv_fixtures::NrvFlightStage& Stage() { return zv_fixtures::FuzzFlightStage("nrv_computer_fuzz"); }

const NrvTextFont& Font() {
  static NrvTextFont font = [] {
    NrvTextFont made{};
    if (SdlCreateNrvTextFont(Stage().renderer(), &made, 10) != 0) std::abort();
    return made;
  }();
  return font;
}

void CheckMap(const NrvMap& map, const NrvMapLayout& layout) {
  Check(map.nCount >= 0 && map.nCount <= kNrvMapMarkers);
  const int32_t rowHeight = layout.nHeight / kLabelRows + 1;
  const int32_t right = layout.x + layout.nExtraX + layout.nWidth;
  for (int i = 0; i < map.nCount; ++i) {
    const NrvMapMarker& m = map.aMarkers[i];
    const int32_t row = m.nLabelY - layout.y - 8;
    Check(row >= 0 && row % rowHeight == 0 && row / rowHeight < kLabelRows);
    Check(m.nLabelX + SdlNrvTextWidth(&Font(), m.szLabel) <= right);
    Check(m.nKind >= 0 && m.nKind <= 4);
    Check(m.nObjective >= -1 && m.nObjective < cMissionObjectiveCountValue);
  }
}

// What each presented page asks next: a step on it and the next page; the last one closes.
int gPage = 0;

void NextStep(SDL_Renderer*) {
  const int page = gPage++;
  if (page >= kNrvComputerPages - 1) {
    zv_fixtures::PushRemakeQuit();
    return;
  }
  zv_fixtures::PushRemakeKeyStroke(page == 2 ? SDLK_TAB : SDLK_RIGHT);
  zv_fixtures::PushRemakeKeyStroke(SDLK_DOWN);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv_fixtures::NrvFlightStage& stage = Stage();
  zv_fixtures::WriteFuzzInput(kInput, data, size);
  if (SdlLoadNrvMissionData(kInput, 1, 0) != 0 && SdlLoadNrvMissionData("CMFs/Data.CMF", 1, 0) != 0) std::abort();
  bNrvWaitingForEscort = 0;
  nNrvCinemaResult = 0;
  if (NrvStartMissionShips() < 0) return 0;
  static NrvMap map;
  SdlBuildNrvMap(&map, &Font(), 0);
  CheckMap(map, kNrvBriefingMapLayout);
  SdlBuildNrvMap(&map, &Font(), 1);
  CheckMap(map, kNrvComputerMapLayout);

  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  nrvComputerPage = 0;
  gPage = 0;
  pNrvFrameHook = NextStep;
  SDL_ClearError();
  const int result = SdlShowNrvComputer(stage.window(), stage.renderer(), nrvResourcePath);
  pNrvFrameHook = nullptr;
  Check(result == 0 || result == 2 || (result == -1 && SDL_GetError()[0] != '\0'));
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  return 0;
}
