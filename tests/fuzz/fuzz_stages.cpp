// Stages of the fuzz targets that run the remake's screens.
#include "fuzz/fuzz_stages.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "fixtures/nrv_flight_data.h"
#include "fuzz/fuzz_files.h"

namespace zv_fixtures {

namespace {

// Has to run before SDL starts, which reads the driver variables when it initialises. The home is
// taken from the current folder, so it follows EnterFuzzFolder.
void EnterPrivateHome(const char* prefix) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EnterFuzzFolder(prefix);
  const std::string here = std::filesystem::current_path().string();
  setenv("HOME", here.c_str(), 1);
  setenv("XDG_DATA_HOME", here.c_str(), 1);
}

}  // namespace

// The static's initialiser runs on the first call only, so a later call's prefix is ignored. The
// stage is never deleted and keeps its state from one input to the next.
NrvFlightStage& FuzzFlightStage(const char* prefix) {
  static NrvFlightStage* stage = [prefix] {
    EnterPrivateHome(prefix);
    RemakeInstallOptions options;
    options.missions[{1, 0}] = FixtureNrvFlightMission();
    auto* made = new NrvFlightStage(options);
    if (!made->ok()) std::abort();
    SDL_SetWindowSize(made->window(), 320, 240);
    return made;
  }();
  return *stage;
}

RemakeStage& FuzzRemakeStage(const char* prefix) {
  static RemakeStage* stage = [prefix] {
    EnterPrivateHome(prefix);
    return new RemakeStage();
  }();
  return *stage;
}

}  // namespace zv_fixtures
