// Program start-up and shut-down: the program entry, the game's message pump and its endings.
#pragma once

#include <cstdint>

struct SDL_Window;

extern int32_t bLaunchDw15;               // 1 when the 1.5 campaign was chosen
extern int32_t nLaunchCampaign;           // campaign 0..2 (the 1.5 campaign runs as 2)
extern int32_t nPilotTransferState;       // 1 when the run starts with a pilot transfer
extern int32_t nTarvexDevUnlock;          // the cheat (developer) flag
extern int32_t bPlayerVulnerable;         // 0 with cheats or the switch "k"
extern int32_t bPlayerCollisionResponse;  // 0 with cheats or the switch "b"
extern int32_t bCockpitEnabled;           // 0 with the switch "c" or the launcher's setting
extern int32_t bShowFrameRate;            // 1 with the switch "f"
extern int32_t bShowMazrukaiYornCredits;  // 1 with the word "$#YORN.EXE"
extern SDL_Window* hMainWindow;           // the game window; null once closed
extern int32_t nSessionStartTime;         // seconds since 1970 when the game's entry was called
extern int32_t nSessionEndTime;           // seconds since 1970 when the window was closed
extern int32_t nTickCount60Hz;            // 60 Hz ticks since SDL started, refreshed by the pump
extern int32_t bWindowMessagePumpActive;  // re-entry guard of PumpWindowMessages
extern int32_t bMainWindowAlive;          // 1 from SdlStartEventPump until the window closes

// The game's per-frame input routine, called first by every pump; null for none.
using EventManagerPump = void (*)();
extern EventManagerPump pCurrentEventManagerPump;

// The game's argument list: configuration words, then game arguments, in one 256-byte area.
constexpr int kStartupArgumentWords = 30;
constexpr int kStartupArgumentBytes = 256;
extern char* pCurrentStartupArgumentsPtr[kStartupArgumentWords];

// The whole run: option parsing, launcher, validation, start-up, the game and shut-down.
int SdlProgramMain(int argc, char** argv);

// Applies the registry file's cheat flag and the switch words of "ZEROVANE.CFG".
void CheckLauncherAndConfig();
// One game switch word: "$#YORN.EXE" or a letter switch b, c, f or k after an optional "-".
void SdlApplyGameSwitchWord(const char* word);
// Builds pCurrentStartupArgumentsPtr from the configuration words and argv[1..count]; the
// index of the last word, -1 when there is none. Words beyond the area are dropped.
int LoadZerovaneCfgFile(int count, char** argv);

// The window width for the usable display height (960 when unreadable or at least 784, else
// 640); the height is three quarters of it.
int SdlChooseWindowWidth(int boundsReadable, int usableHeight);

// Ends the program at once with status 0 (window closed, quit request, GUI+Q).
[[noreturn]] void ShutdownGameWindow();
// A failure that ends the run: the text as a line on standard error and, when the launcher
// started the run, in a blocking error box titled as the game too, since the player looks at no
// terminal then.
void SdlReportFailure(const char* text);
// A blocking "NOTICE" box with the error icon, then the end of the program.
[[noreturn]] void ShowNoticeMessageBox(const char* text);
// The game's message pump: 1 while the window is alive, 0 after it closed.
int PumpWindowMessages();
