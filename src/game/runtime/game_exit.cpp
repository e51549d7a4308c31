// The exit routine: the shutdown steps, then status 1 with the message for a fatal error, or
// status 0 for the game's normal end.
#include "game/runtime/game_exit.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/runtime/debug_console.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/guarded_memory.h"
#include "port/program_entry.h"
#include "port/win32_calls.h"

namespace {

[[noreturn]] void EndGame(const char* message, const char* cause, int status) {
  LogMemoryUsage();
  SdlOutputDebugString("[SYSTEM] exit_squadron");
  SdlOutputDebugString(message != nullptr ? message : "");
  // The game sent a fatal error's text only to the debug output, which shows nothing, and
  // ended with status 0 as if all were well; the reason goes to standard error (and to a box
  // after the launcher) and the run ends as a failure.
  if (status != 0) {
    std::string text = message != nullptr ? message : "";
    if (cause != nullptr && cause[0] != '\0') {
      if (!text.empty()) text.push_back('\n');
      text.append(cause);
    }
    if (!text.empty()) SdlReportFailure(text.c_str());
  }
  ClearDebugPauseFlags();
  AbortToDesktop();
  std::fflush(nullptr);
  std::exit(status);
}

constexpr size_t kFatalMessageBytes = 256;  // the game's buffer: longer text is cut

[[noreturn]] void EndWithFatalError(const char* message, const char* cause) {
  ShutdownEventManager();
  EndGame(message, cause, 1);
}

}  // namespace

void exit_squadron(const char* message) { EndGame(message, nullptr, 1); }

void QuitSquadron(const char* message) { EndGame(message, nullptr, 0); }

int LogMemoryUsage() {
  EMShutDown();
  LeaveGameDataFolder();
  return 0;
}

void FatalErrorAndExit(const char* format, ...) {
  char message[kFatalMessageBytes];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  EndWithFatalError(message, nullptr);
}

void FatalErrorWithCauseAndExit(const char* cause, const char* format, ...) {
  char message[kFatalMessageBytes];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  EndWithFatalError(message, cause);
}

int AbortToDesktop() {
  char text[128];
  std::snprintf(text, sizeof text, "Current: %i\nMax    : %i\nTotal : %i\n", nGuardedAllocationBytes,
                nGuardedAllocationPeakBytes, nGuardedAllocationTotalBytes);
  SdlOutputDebugString("Memory Info:\n");
  SdlOutputDebugString(text);
  return 0;
}
