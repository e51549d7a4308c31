// The game's exit routine and its fatal-error path.
#pragma once

// The orderly exit of the game; never returns.
[[noreturn]] void exit_squadron(const char* message);
// The shutdown steps run on every exit: 0.
int LogMemoryUsage();
// Formats a message (at most 255 characters) and leaves through exit_squadron.
[[noreturn]] void FatalErrorAndExit(const char* format, ...) __attribute__((format(printf, 1, 2)));
