// The monochrome debug driver and the key-wait console of the game.
#pragma once

#include <cstdint>

struct SDL_Window;

constexpr int32_t kConsoleCellWidth = 8;
constexpr int32_t kConsoleCellHeight = 10;
constexpr int32_t kConsoleClosed = 2;
constexpr uint32_t kSoundDebugMessageBytes = 512;

// The key-wait console: a character grid that is never drawn; only its key wait is used.
struct DebugOverlayConsole {
  int32_t nColumns;
  int32_t nRows;
  int32_t nCursorX;
  int32_t nCursorY;
  SDL_Window* pOwnerWindow;
  uint8_t abWorkArea[1024];  // left as the constructor found it
  char* pGrid;               // columns x rows blanks
  uint8_t* pDirtyRows;       // one flag per row, all 1
  int32_t nCellWidth;
  int32_t nCellHeight;
  int32_t bNoSleep;          // 1: the key wait polls without sleeping
  int32_t anSettings[4];     // 0, 0x00FFFFFF, 0, 2
  int64_t qwReserved;
  int32_t bVisible;
  char* pSpinner;            // "-\|/"
  int32_t nState;            // kConsoleClosed once destroyed
};

extern DebugOverlayConsole* pDebugOverlay;  // the global console, null before and after
extern int32_t nDebugOverlayConsoleCount;   // live consoles
// The last game key released and its latch, written by the event pump; the console's wait
// wakes on the key (0 = none).
extern int32_t dwDebugOverlayKey;
extern int32_t dwDebugOverlayKeyLatch;
extern int32_t hMonoDebugDriver;            // -1: the monochrome driver is never available
extern char szSoundDebugMsg[kSoundDebugMessageBytes];

// Opens the monochrome debug driver, which is never available in this system.
void MonoDebug_install();
// Formats into szSoundDebugMsg (cut at 511 characters) and sends nothing: the text's length.
int SoundDebugPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Creates the global key-wait console (never drawn) with the given grid size.
void CreateDebugOverlayConsole(void* parent, SDL_Window* window, int columns, int rows);
// Destroys the global console when there is one.
void DestroyGlobalDebugOverlayConsole();
// The console's key wait: the key, or Escape (0x1B) once the window is gone without one.
int WaitForKey(DebugOverlayConsole* console);
// Waits on the global console for a key and returns it (Escape without a console).
int PumpMessagesDuringWait();
// Clears the console's key and its latch.
void ClearDebugPauseFlags();
