// The game's entry.
#pragma once

#include <cstdint>

// 1 when the game runs from the hard disk: disk prompts are skipped.
extern int16_t bCurrentRunningFromHardDiskFlag;

// Runs the game with its arguments (argv[1..count]). Normally it ends the program itself; it
// returns 1 only when the chosen expansion's data is missing or a developer mission cannot be
// set up.
int GameMain(int count, char** argv);
// The memory-status overlay, drawn when its switch is on.
void ShowMemoryStatusDebug();
