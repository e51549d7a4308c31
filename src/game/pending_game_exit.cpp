// Stand-in for the game's exit routine until the game's start-up and exit are built: a fatal
// error writes its message on standard error and ends the run as a failure.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "game/game_exit.h"

void exit_squadron(const char* message) {
  if (message != nullptr && message[0] != '\0') std::fprintf(stderr, "%s\n", message);
  std::exit(1);
}

int LogMemoryUsage() { return 0; }

void FatalErrorAndExit(const char* format, ...) {
  char message[256];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  exit_squadron(message);
}
