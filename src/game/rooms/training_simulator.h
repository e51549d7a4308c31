// The training simulator: its runs of waves against the clock, the mission menu, the score
// panel of its flights, the high-score table with its rivals and the name entry of a new
// campaign.
#pragma once

#include <cstdint>

#include "game/rooms/room_menus.h"
#include "game/runtime/fixed_math.h"

constexpr int kHighScoreRows = 6;
constexpr int8_t kHighScoreEmpty = -1;
constexpr int8_t kHighScorePlayer = 8;
constexpr int8_t kHighScoreFirstRival = 9;
constexpr int8_t kHighScoreLastName = 14;
constexpr int16_t kTrainSimMissionCount = 4;
constexpr int16_t kTrainSimCockpit = 4;
constexpr int16_t kTrainSimCockpitFile = 21;

// One row of the high-score table: a name index (0-7 a wingman, 8 the player, 9-14 a built-in
// rival, -1 empty) and the stored score (shown with a "0" after it).
struct HighScoreEntry {
  int8_t cName;
  int32_t nScore;
};

// 1 while the training simulator's flights run.
extern int32_t nTrainSimActive;
extern int16_t nTrainSimMission;       // 0-3 the mission flown, 4 when the run is over
extern int16_t nArcadeWave;            // waves cleared in the current mission
extern int32_t nCurrentArcadeScore;    // the run's score
extern int16_t nArcadeTimeRemaining;   // drawn flight frames left
extern int16_t nArcadeBonusCountdown;  // frames the wave bonus shows, counting down
extern int32_t nArcadeWaveBonusValue;  // the bonus of the wave just cleared
extern HighScoreEntry aHighScoreEntriesArray[kHighScoreRows];
extern const char* const apszBuiltInHighScoreNames[kHighScoreLastName - kHighScoreFirstRival + 1];
extern const ShortRect stTrainSimPanelBounds;
extern const char* const szTrainSimTitle;
// The mission menu's four enemy pictures (kind 1) and the end of the list.
extern MenuRegion aTrainSimMissionRegions[5];

// A simulator run: the high scores, the mission menu and the flights; while
// bCampaignStartupMode is set, the staged flight that opens a campaign and the name entry.
void RunTrainSim();
// The enemy-selection menu: 1 with out the mission 0-3, 0 (out -1) when Escape cancelled it.
int16_t SelectTrainSimMission(int16_t* out);
// The high-score table and the rising title, alternating until a key or click.
void ShowTrainSimHighScores();
int16_t DisplayTrainSimHighScoreTable();
int16_t AnimateTrainSimTitle();
// The run's final score into the table, with its panel (or the name entry of a new campaign).
void UpdateTrainSimHighScores(int32_t score);
void EnterPilotNameAndCallsign();
// Puts the name's score into the table and sorts it: the name's row, or -1.
int16_t InsertTrainSimHighScore(int16_t name, int32_t score);
// Reseeds the high-score table (a campaign reset).
void InitializeTrainSimHighScores();
// Adds the other pilots' scores after a completed campaign step.
void AddRandomTrainSimHighScores();

// The time of a wave and the bonus of the wave just cleared.
void FigureArcadeTime();
void GetArcadeBonus();
// The wave bonus and time as a wave ends (the bonus from the time left, then the new time).
void ComputeArcadeWaveBonus();
// Adds the shown wave bonus to the score.
void AddArcadeWaveBonus();
// The score panel with the clock and wave bonuses, once per drawn frame.
void UpdateArcadeScoreDisplay();
// The panel's line at (x, y) in the current text context.
void DrawArcadeScorePanel(int32_t x, int32_t y);
// While the wave's bonus countdown runs, its caption in the middle of the space view, in the
// current text context (whose buffer it fills); nothing else changes.
void DrawArcadeBonusCaption();
// The three zooming captions over the flight world.
int32_t ShowGetReadyScreen();
int32_t ShowVictoryScreen();
int32_t ShowGameOverScreen();

// The simulator's globals and table back to the program start.
void ResetTrainingSimulator();
