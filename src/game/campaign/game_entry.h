// The game's entry: the start-up words and switches, the game's start-up and the main loop over
// the title and the campaign steps.
#pragma once

#include <cstdint>

constexpr const char* kDeveloperWord = "Pelmak";

// 1 when the game runs from the hard disk: disk prompts are skipped.
extern int16_t bCurrentRunningFromHardDiskFlag;
extern int8_t nShowMemoryStatus;        // 1: the memory-status overlay is drawn
extern int16_t nMusicPlaybackMode;      // 0 and 3 no music, otherwise music plays
extern int32_t bSavedGameExists;        // set at entry
extern int32_t nPilotTransferCampaign;  // the expansion a pending transfer goes to

// What the start-up words asked for.
struct GameSwitches {
  int32_t series = 1;
  int32_t mission = 0;
  bool singleMission = false;
  bool animationDemo = false;
  int32_t demo = 0;
};

// Reads the start-up words in order (developer word, letter switches) into the globals and out.
void ReadGameSwitches(int count, char* const* words, GameSwitches* out);
// Runs the game with the start-up words built from argv[1..count]. Normally it ends the program
// itself; it returns 1 only when the chosen expansion's data is missing or a developer mission
// cannot be set up.
int GameMain(int count, char** argv);
// The memory-status overlay, drawn when its switch is on: 0.
int ShowMemoryStatusDebug();
// Puts the entry's globals back to the program start.
void ResetGameEntry();
