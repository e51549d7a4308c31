// Stand-in for the training simulator until it is built: it never runs (a campaign opens
// without the staged flight and the name entry, so the player keeps the placeholder name), its
// panel shows nothing, its waves earn no bonus and its table of high scores stays empty.
#include <cstdint>

#include "game/rooms/training_simulator.h"

int32_t nTrainSimActive = 0;
int16_t nArcadeBonusCountdown = 0;
int16_t nArcadeWave = 0;
int32_t nCurrentArcadeScore = 0;

void UpdateArcadeScoreDisplay() {}
void ComputeArcadeWaveBonus() {}
void AddArcadeWaveBonus() {}

void RunTrainSim() {}
void InitializeTrainSimHighScores() {}
void AddRandomTrainSimHighScores() {}
