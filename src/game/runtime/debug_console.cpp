// The key-wait console behind the game's blocking key waits, and the monochrome debug driver
// that is never there.
#include "game/runtime/debug_console.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/program_entry.h"
#include "port/win32_calls.h"

// Keeps one global console whose only working part is a blocking key wait. PumpMessagesDuringWait
// hands that console to WaitForKey, which runs the message pump until dwDebugOverlayKey is
// nonzero, then takes the key and zeroes it. ClearDebugPauseFlags drops a key left from earlier,
// which would otherwise end the next wait at once.
DebugOverlayConsole* pDebugOverlay = nullptr;
int32_t nDebugOverlayConsoleCount = 0;
int32_t dwDebugOverlayKey = 0;
int32_t dwDebugOverlayKeyLatch = 0;
int32_t hMonoDebugDriver = -1;
char szSoundDebugMsg[kSoundDebugMessageBytes] = {};

namespace {

constexpr int kEscapeKey = 0x1B;
constexpr const char* kSpinnerText = "-\\|/";

DebugOverlayConsole* ConstructConsole(SDL_Window* window, int columns, int rows, int32_t noSleep) {
  // Tested before the casts to size_t, where a negative size would turn into a huge one. A grid of
  // 80 by 25 takes 2000 bytes.
  if (columns <= 0 || rows <= 0) return nullptr;
  // The zero fill supplies the cursor position, nState and settings 0 and 2, which are not
  // assigned below.
  auto* console = static_cast<DebugOverlayConsole*>(std::calloc(1, sizeof(DebugOverlayConsole)));
  if (console == nullptr) return nullptr;
  console->nColumns = columns;
  console->nRows = rows;
  console->pOwnerWindow = window;
  console->pGrid = static_cast<char*>(std::malloc(static_cast<size_t>(columns) * rows));
  console->pDirtyRows = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(rows)));
  console->pSpinner = static_cast<char*>(std::malloc(std::strlen(kSpinnerText) + 1));
  // One test covers all three blocks, since free accepts null for those that failed. The console
  // is not counted yet, so the count needs no undoing.
  if (console->pGrid == nullptr || console->pDirtyRows == nullptr || console->pSpinner == nullptr) {
    std::free(console->pGrid);
    std::free(console->pDirtyRows);
    std::free(console->pSpinner);
    std::free(console);
    return nullptr;
  }
  std::memset(console->pGrid, ' ', static_cast<size_t>(columns) * rows);
  std::memset(console->pDirtyRows, 1, static_cast<size_t>(rows));
  std::strcpy(console->pSpinner, kSpinnerText);
  console->nCellWidth = kConsoleCellWidth;
  console->nCellHeight = kConsoleCellHeight;
  console->bNoSleep = noSleep;
  console->anSettings[1] = 0x00FFFFFF;
  console->anSettings[3] = 2;
  console->bVisible = 1;
  ++nDebugOverlayConsoleCount;
  return console;
}

void DestroyConsole(DebugOverlayConsole* console) {
  console->nState = kConsoleClosed;
  --nDebugOverlayConsoleCount;
  std::free(console->pGrid);
  std::free(console->pDirtyRows);
  std::free(console->pSpinner);
  std::free(console);
}

}  // namespace

void MonoDebug_install() { hMonoDebugDriver = -1; }

int SoundDebugPrintf(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(szSoundDebugMsg, sizeof szSoundDebugMsg, format, arguments);
  va_end(arguments);
  // Measured from the buffer because vsnprintf returns the uncut length: a 600-character message
  // gives 511 here.
  return static_cast<int>(std::strlen(szSoundDebugMsg));
}

void CreateDebugOverlayConsole(void*, SDL_Window* window, int columns, int rows) {
  // The old console goes first, so its memory is not lost when the pointer is overwritten. If
  // construction then fails, the pointer is null and key waits return Escape.
  DestroyGlobalDebugOverlayConsole();
  pDebugOverlay = ConstructConsole(window, columns, rows, 0);
}

void DestroyGlobalDebugOverlayConsole() {
  if (pDebugOverlay == nullptr) return;
  DestroyConsole(pDebugOverlay);
  pDebugOverlay = nullptr;
}

int WaitForKey(DebugOverlayConsole* console) {
  while (dwDebugOverlayKey == 0) {
    if (!PumpWindowMessages()) {
      // The pump can deliver a key in the same call that reports the end; that key wins over
      // Escape.
      if (dwDebugOverlayKey != 0) break;
      return kEscapeKey;
    }
    // The key is tested again so that one just delivered is returned without a further sleep.
    if (!console->bNoSleep && dwDebugOverlayKey == 0) SdlSleep(1);
  }
  const int key = dwDebugOverlayKey;
  dwDebugOverlayKey = 0;
  return key;
}

int PumpMessagesDuringWait() {
  // Without the console (a run that never made it) there is nothing to wait on: Escape, as once
  // the window is gone.
  if (pDebugOverlay == nullptr) return kEscapeKey;
  return WaitForKey(pDebugOverlay);
}

void ClearDebugPauseFlags() {
  dwDebugOverlayKey = 0;
  dwDebugOverlayKeyLatch = 0;
}
