// The training simulator's state that the flight code tests.
#pragma once

#include <cstdint>

// 1 while the training simulator's flight runs.
extern int32_t nTrainSimActive;
