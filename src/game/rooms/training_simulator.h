// The training simulator's state and the flight hooks of its score panel.
#pragma once

#include <cstdint>

// 1 while the training simulator's flight runs.
extern int32_t nTrainSimActive;
extern int16_t nArcadeBonusCountdown;  // frames the wave bonus shows, counting down
extern int16_t nArcadeWave;            // the simulator's current wave
extern int32_t nCurrentArcadeScore;    // the run's score

// The score panel with the clock and wave bonuses, once per drawn frame.
void UpdateArcadeScoreDisplay();
// The wave bonus and time as a wave ends.
void ComputeArcadeWaveBonus();
// Adds the shown wave bonus to the score.
void AddArcadeWaveBonus();

// A simulator run: the high scores, the mission menu and the flights; while
// bCampaignStartupMode is set, the staged flight that opens a campaign and the name entry.
void RunTrainSim();
// Reseeds the high-score table (a campaign reset).
void InitializeTrainSimHighScores();
// Adds the other pilots' scores after a completed campaign step.
void AddRandomTrainSimHighScores();
