// The game's entry.
#pragma once

// Runs the game with its arguments (argv[1..count]). Normally it ends the program itself; it
// returns 1 only when the chosen expansion's data is missing or a developer mission cannot be
// set up.
int GameMain(int count, char** argv);
