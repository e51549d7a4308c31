// Stand-in for the game's entry until the game is built: it says so and returns; the
// memory-status overlay is never switched on.
#include <cstdio>

#include "game/game_entry.h"

int16_t bCurrentRunningFromHardDiskFlag = 0;

int GameMain(int, char**) {
  std::fprintf(stderr, "The game itself is not available in this build yet.\n");
  return 1;
}

void ShowMemoryStatusDebug() {}
