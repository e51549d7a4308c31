// Stages of the fuzz targets that run the remake's screens: SDL's dummy drivers, a private
// working folder that is also the home and preference folder, and the fixtures' installation.
#pragma once

#include "fixtures/nrv_flight_stage.h"
#include "fixtures/nrv_stage.h"

namespace zv_fixtures {

// The flight of FixtureNrvFlightMission, set up once on the first call, its window made as small
// as the logical screen so that a frame draws quickly; aborts when it cannot be set up.
NrvFlightStage& FuzzFlightStage(const char* prefix);
// The carrier screens' stage, made once on the first call.
RemakeStage& FuzzRemakeStage(const char* prefix);

}  // namespace zv_fixtures
