// Stand-in for the training simulator until it is built: it never runs.
#include <cstdint>

#include "game/training_simulator.h"

int32_t nTrainSimActive = 0;
