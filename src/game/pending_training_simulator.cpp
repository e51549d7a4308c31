// Stand-in for the training simulator until it is built: it never runs, its panel shows
// nothing and its waves earn no bonus.
#include <cstdint>

#include "game/training_simulator.h"

int32_t nTrainSimActive = 0;
int16_t nArcadeBonusCountdown = 0;
int16_t nArcadeWave = 0;
int32_t nCurrentArcadeScore = 0;

void UpdateArcadeScoreDisplay() {}
void ComputeArcadeWaveBonus() {}
void AddArcadeWaveBonus() {}
