// The program entry: options, launcher, validation, start-up in its fixed order, the game's
// message pump and the three ways the program ends.
#include "port/program_entry.h"

#include <SDL.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/campaign/game_entry.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/render/frame_layer.h"
#include "game/runtime/debug_console.h"
#include "game/runtime/game_clock.h"
#include "launcher/launcher_entry.h"
#include "port/audio/audio_devices.h"
#include "port/autosave.h"
#include "port/editions/data_editions.h"
#include "port/editions/german_text.h"
#include "port/editions/towns.h"
#include "port/editions/towns_audio.h"
#include "port/editions/translations.h"
#include "port/editions/voices.h"
#include "port/message_box.h"
#include "port/graphics/hires_hud.h"
#include "port/graphics/interpolation.h"
#include "port/graphics/video.h"
#include "port/input/event_pump.h"
#include "port/input/joystick_devices.h"
#include "port/input/key_bindings.h"
#include "port/input/pad_bindings.h"
#include "port/launcher_options.h"
#include "port/paths.h"
#include "port/registry.h"
#include "port/win32_calls.h"
#include "remake/campaign/nrv_entry.h"
#include "uq/Src/Streamer/uq_streamer.h"

// Carries a run from the command line to its exit status. SdlProgramMain fills one option block
// from the command line or the launcher, and ApplyLauncherOptions checks it and hands the settings
// on. Then either the remake path runs alone, or SDL, the window, the pump and the audio are
// started in that order before GameMain. The globals here hold the switches and the window, which
// the start-up sets and the pump and shut-down code share. While the game runs, PumpWindowMessages
// takes events and updates the tick count; a close request leaves through ShutdownGameWindow, not
// through GameMain's return.
int32_t bLaunchDw15 = 0;
int32_t nLaunchCampaign = 0;
int32_t nPilotTransferState = 0;
int32_t nTarvexDevUnlock = 0;
int32_t bPlayerVulnerable = 1;
int32_t bPlayerCollisionResponse = 1;
// Cleared by a "c" switch word, but after a launcher run the launcher's own choice replaces it.
int32_t bCockpitEnabled = 1;
int32_t bShowFrameRate = 0;
int32_t bShowMazrukaiYornCredits = 0;
// Null outside the window's life; ShutdownGameWindow tests it before destroying the window.
SDL_Window* hMainWindow = nullptr;
int32_t nSessionStartTime = 0;
int32_t nSessionEndTime = 0;
int32_t nTickCount60Hz = 0;
int32_t bWindowMessagePumpActive = 0;
int32_t bMainWindowAlive = 0;
EventManagerPump pCurrentEventManagerPump = nullptr;
// Points into szStartupArgumentText; entries past the last stored word are null.
char* pCurrentStartupArgumentsPtr[kStartupArgumentWords] = {};

namespace {

constexpr const char* kWindowTitle = "Zerovane SDL2 port";
constexpr const char* kConfigFileName = "ZEROVANE.CFG";
constexpr const char* kYornCreditsWord = "$#YORN.EXE";
constexpr size_t kConfigWordLength = 111;  // longest configuration word; longer ones are cut
constexpr int kConsoleColumns = 60;
constexpr int kConsoleRows = 20;

// The option block lives for the whole run (it is 20 KiB, so not on the stack).
SdlLauncherOptions stLauncherOptions;

// The text area behind pCurrentStartupArgumentsPtr.
char szStartupArgumentText[kStartupArgumentBytes];

// The title of the message box that shows a start-up failure, null for none. A run the launcher
// started has no terminal the player looks at: the launcher's window has closed, and a line on
// standard error alone would leave the player with a program that quietly never starts.
const char* pStartupFailureBoxTitle = nullptr;

int FailStartup(const char* message) {
  SdlReportFailure(message);
  return 1;
}

// The format must hold exactly one %s, which takes SDL's error text; the buffer has room for a
// full path and 256 bytes more, and a longer message is cut.
int FailStartupWithSdlError(const char* format) {
  char message[kSdlPathSize + 256];
  std::snprintf(message, sizeof message, format, SDL_GetError());
  return FailStartup(message);
}

// The words of "ZEROVANE.CFG" in the installation folder: white-space separated, each cut to
// 111 characters. A missing file gives none.
std::vector<std::string> ReadConfigWords() {
  std::vector<std::string> words;
  char path[kSdlPathSize];
  if (!SdlResolvePath(kConfigFileName, path, sizeof path)) return words;
  std::FILE* file = std::fopen(path, "r");
  if (file == nullptr) return words;
  std::string word;
  bool inWord = false;
  for (int c = std::fgetc(file);; c = std::fgetc(file)) {
    // The end of the file counts as white space, so a last word without a newline is still stored.
    if (c == EOF || std::isspace(static_cast<unsigned char>(c))) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      if (c == EOF) break;
      continue;
    }
    inWord = true;
    // Surplus letters are dropped while the word goes on: 120 letters give one word of 111, not a
    // second one of 9.
    if (word.size() < kConfigWordLength) word.push_back(static_cast<char>(c));
  }
  std::fclose(file);
  return words;
}

// Text fields handed back by the launcher are terminated before anything reads them.
void TerminateTextFields(SdlLauncherOptions* o) {
  o->game_directory[sizeof o->game_directory - 1] = '\0';
  o->voice_catalog_path[sizeof o->voice_catalog_path - 1] = '\0';
  o->mt32_roms[sizeof o->mt32_roms - 1] = '\0';
  o->mt32_model[sizeof o->mt32_model - 1] = '\0';
  o->key_bindings[sizeof o->key_bindings - 1] = '\0';
  o->pad_bindings[sizeof o->pad_bindings - 1] = '\0';
}

bool Above(int32_t value, uint32_t highest) {
  return static_cast<uint32_t>(value) > highest;  // negative values count as above
}

// Steps 3 to 14 of the start-up: validate the block and push its settings in their order.
// 0 to go on, else the exit status after the failure line was written.
int ApplyLauncherOptions(SdlLauncherOptions* o) {
  const bool nrv = o->nrv_demo != 0;
  if (Above(o->campaign, 3) || (o->campaign != 0 && nrv) || (o->campaign == 0 && o->transfer_pilot)) {
    return FailStartup("Invalid campaign for the selected game.");
  }
  if (o->credits && !nrv) return FailStartup("Credits are available only for Nyrovane.");

  bLaunchDw15 = o->campaign == 3 ? 1 : 0;
  // Campaign 3 runs as campaign 2, with bLaunchDw15 telling the two apart; 0 to 2 pass unchanged.
  nLaunchCampaign = o->campaign == 3 ? 2 : o->campaign;
  nPilotTransferState = o->transfer_pilot ? 1 : 0;

  if (Above(o->joystick_mode, kSdlJoystickModeCount - 1) ||
      Above(o->joystick_axes, kSdlJoystickAxesCount - 1)) {
    return FailStartup("Invalid launcher joystick options.");
  }
  SdlSetJoystickMode(kSdlJoystickModeNames[o->joystick_mode]);
  if (!SdlSetJoystickSource(o->joystick_source)) {
    return FailStartup("The GUI returned an invalid joystick source.");
  }
  SdlSetJoystickAxesMode(kSdlJoystickAxesNames[o->joystick_axes]);
  SdlSetPadBindings(o->pad_bindings);
  if (!SdlSetJoystickDeadZone(o->joystick_dead_zone)) {
    return FailStartup("Invalid joystick dead zone.");
  }
  SdlSetKeyBindings(o->key_bindings);

  SdlConfigureAutosave(o->autosave);

  if (Above(o->music_device, 2)) return FailStartup("Invalid music selection.");
  SdlSetMusicDevice(o->music_device);
  if (Above(o->sound_device, 2)) return FailStartup("Invalid sound selection.");
  SdlSetSoundDevice(o->sound_device);

  // The setting counts half frames a second: 16 to 64 means 8 to 32, and 45 gives 22.5.
  if (o->flight_fps_halves < 16 || o->flight_fps_halves > 64) {
    return FailStartup("Invalid spaceflight frame rate.");
  }
  fSpaceFlightFrameRate = static_cast<float>(o->flight_fps_halves) * 0.5f;
  SdlSetFlightFpsSaver(SdlSaveLauncherFlightFps);

  SdlSetMt32Roms(o->mt32_roms, o->mt32_model);

  bool germanText = false;
  if (!nrv) {
    if (o->voice_catalog_path[0] != '\0') {
      if (!SdlLoadVoiceCatalog(o->voice_catalog_path)) {
        return FailStartupWithSdlError("Cannot load voices: %s");
      }
    } else {
      char directory[kSdlPathSize];
      if (getcwd(directory, sizeof directory) == nullptr) {
        SDL_SetError("Cannot read the current directory: %s", std::strerror(errno));
        return FailStartupWithSdlError("Cannot load voices: %s");
      }
      // A voice pack found in the installation is optional: when the program's own catalog for
      // it is missing or damaged the game goes on without voices rather than not starting.
      if (!SdlLoadInstalledVoices(directory)) {
        std::fprintf(stderr, "Cannot load voices: %s\n", SDL_GetError());
      }
    }

    char exePath[kSdlPathSize];
    // Towns data rules out ZV.EXE before it is looked for, and a count of 0 leaves germanText
    // false.
    if (!SdlUsingTownsData() && SdlResolvePath("ZV.EXE", exePath, sizeof exePath) &&
        SdlLoadGermanText(exePath) > 0) {
      germanText = true;
      const bool replaced = o->language == 1 || o->language == 3;
      std::fprintf(stderr, "Using the German text in ZV.EXE%s.\n",
                   replaced ? " instead of the selected language" : "");
    }
  }

  if (!SdlSetTownsLanguage(o->language == 2 ? 1 : 0)) {
    return FailStartupWithSdlError("Cannot load game language: %s");
  }
  int32_t textLanguage = o->language;
  // Language 2 reaches SdlSetLanguage as it is, while 1 and 3 become 0 for the remake, for Towns
  // data or once German text is loaded.
  if (o->language != 2 && (nrv || SdlUsingTownsData() || germanText)) textLanguage = 0;
  if (!SdlSetLanguage(textLanguage)) return FailStartupWithSdlError("Cannot load game language: %s");

  if (o->joystick_rumble) SdlEnableJoystickRumble();
  SdlSetJoystickMouseTurning(o->joystick_mouse_turning);
  SdlSetGyroAiming(o->gyro_aiming);
  if (o->ega_dither && !nrv) SdlEnableEgaDither();
  SdlSetHiResHudFonts(o->hires_hud_fonts && !nrv ? 1 : 0);
  SdlSetFrameInterpolation(o->frame_interpolation);
  if (o->cheat_mode) {
    nTarvexDevUnlock = 1;
    bPlayerVulnerable = 0;
    bPlayerCollisionResponse = 0;
  }
  if (o->enhanced_renderer) SdlSetVideoBackend(1);
  return 0;
}

// Step 15: the whole run on the remake path.
int RunRemakePath(const SdlLauncherOptions& o, bool launcherRan) {
  char missionData[kSdlPathSize];
  if (!SdlFindNrvMissionData(missionData, sizeof missionData)) {
    return FailStartup("NRV needs CMFs/Data.CMF.");
  }
  if (SdlRunNrvMission(missionData, o.cockpitless_view, o.fullscreen, o.credits) == 0) return 0;
  // Copied first, because later SDL calls, the failure box among them, may overwrite SDL's error
  // text.
  std::string error = SDL_GetError();
  std::fprintf(stderr, "Cannot start NRV: %s\n", error.c_str());
  if (launcherRan) SdlShowFailureBox("Nyrovane", error.c_str());
  return 1;
}

// Step 21: the audio back-end of the installed edition.
void StartAudioBackend(const SdlLauncherOptions& o) {
  const bool dos = SdlUsingDosData() != 0;
  const bool towns = SdlUsingTownsData() != 0;
  // With DOS or Towns data bUqAudioEnabled is cleared here, before SdlProgramMain goes on to
  // InitializeAudioSystem.
  if (dos || towns) bUqAudioEnabled = 0;
  // Towns is asked first and would win if both tests held. A back-end that fails costs only a line
  // on standard error; the game starts without it.
  if (towns) {
    if (!SdlInitializeTownsAudio()) {
      std::fprintf(stderr, "FM Towns audio unavailable: %s\n", SDL_GetError());
    }
  } else if (dos) {
    if (!SdlInitializeTarvexFxAudio(1)) std::fprintf(stderr, "DOS audio is unavailable.\n");
  } else if (o.enhanced_renderer || o.music_device != 0 || o.sound_device != 0) {
    if (!SdlInitializeTarvexFxAudio(0)) {
      // Names one reason, music before sound: with both devices set the line says "DOS music", and
      // with neither it was the enhanced renderer that asked for the back-end.
      const char* what = o.music_device != 0   ? "DOS music"
                         : o.sound_device != 0 ? "DOS sound effects"
                                               : "TarvexFX intro music";
      std::fprintf(stderr, "%s is unavailable.\n", what);
    }
  }
}

// Step 26: the entry's own shut-down after the game's entry returned.
void ShutdownAfterGame(SDL_Window* window) {
  SdlSetMouseGrab(0);
  SDL_ShowCursor(SDL_ENABLE);
  DestroyGlobalDebugOverlayConsole();
  if (dwUqStreamerStatus & kUqStreamerInitialised) uq_streamer_destroy();
  ServiceAudioStream();
  SdlShutdownTarvexFxAudio();
  SdlShutdownTownsAudio();
  SdlSetTownsLanguage(0);
  DIBunInstall();
  SdlShutdownJoysticks();
  SDL_DestroyWindow(window);
  hMainWindow = nullptr;
  SdlShutdownTranslations();
  SdlShutdownVoices();
  // Last, because destroying the window above still needs SDL's video system.
  SDL_Quit();
}

}  // namespace

// The height follows as three quarters of the width: 960 by 720 is chosen from a usable height of
// 784 up, and 783 gives 640 by 480. When the bounds cannot be read the large window is used and
// usableHeight is not looked at.
int SdlChooseWindowWidth(int boundsReadable, int usableHeight) {
  return !boundsReadable || usableHeight >= 784 ? 960 : 640;
}

void SdlApplyGameSwitchWord(const char* word) {
  if (std::strcmp(word, kYornCreditsWord) == 0) bShowMazrukaiYornCredits = 1;
  // One leading dash is optional, and only the first letter after it counts, in lower case: "-b"
  // and "b" act alike, while "-B" and an empty word do nothing.
  const char* letters = word[0] == '-' ? word + 1 : word;
  switch (letters[0]) {
    case 'b': bPlayerCollisionResponse = 0; break;
    case 'c': bCockpitEnabled = 0; break;
    case 'f': bShowFrameRate = 1; break;
    case 'k': bPlayerVulnerable = 0; break;
    default: break;
  }
}

// Runs after the launcher's settings were applied and before the command line's switch words. Each
// of these sources can only move a flag away from its default: no switch word sets one back.
void CheckLauncherAndConfig() {
  if (ReadCheaterFlagFromRegistry() != 0) {
    nTarvexDevUnlock = 1;
    bPlayerVulnerable = 0;
    bPlayerCollisionResponse = 0;
  }
  for (const std::string& word : ReadConfigWords()) SdlApplyGameSwitchWord(word.c_str());
}

// Builds pCurrentStartupArgumentsPtr, configuration words first and then argv[1] to argv[count].
// The words are copied into szStartupArgumentText, so the pointers outlast the local list. Returns
// the index of the last stored word: 3 words give 2, and none gives -1.
int LoadZerovaneCfgFile(int count, char** argv) {
  std::vector<std::string> words = ReadConfigWords();
  for (int i = 1; i <= count; ++i) words.emplace_back(argv[i]);
  std::memset(pCurrentStartupArgumentsPtr, 0, sizeof pCurrentStartupArgumentsPtr);
  size_t used = 0;
  int stored = 0;
  int dropped = 0;
  for (const std::string& word : words) {
    // The 1 is the terminator. A word that does not fit is passed over without ending the loop, so
    // a shorter one after it may still be stored.
    if (stored == kStartupArgumentWords || used + word.size() + 1 > sizeof szStartupArgumentText) {
      ++dropped;
      continue;
    }
    std::memcpy(szStartupArgumentText + used, word.c_str(), word.size() + 1);
    pCurrentStartupArgumentsPtr[stored++] = szStartupArgumentText + used;
    used += word.size() + 1;
  }
  if (dropped > 0) {
    std::fprintf(stderr, "Ignoring %d game arguments beyond the %d-word, %d-byte list.\n", dropped,
                 kStartupArgumentWords, kStartupArgumentBytes);
  }
  return stored - 1;
}

int SdlProgramMain(int argc, char** argv) {
  SdlLauncherOptions* options = &stLauncherOptions;
  SdlInitLauncherOptions(options);
  SdlCommandLineResult parsed = SdlParseCommandLine(argc, argv, options);
  if (parsed.action == SdlCommandLineAction::kExit) {
    std::fprintf(stderr, "%s\n", parsed.message.c_str());
    return parsed.exitStatus;
  }
  if (parsed.action == SdlCommandLineAction::kMt32Check) {
    char text[kSdlMt32DescriptionSize] = {};
    int found = SdlDescribeMt32Roms(options->mt32_roms, options->mt32_model, text, sizeof text);
    text[sizeof text - 1] = '\0';
    std::printf("%s\n", text);
    std::fflush(stdout);
    return found ? 0 : 1;
  }

  const bool launcherRan = parsed.launcherWanted;
  if (launcherRan) {
    int result = SdlRunLauncherGui(options);
    // Only 1 goes on to the game; 0 ends the run as a success and any other answer as a failure.
    if (result == 0) return 0;
    if (result != 1) return 1;
    TerminateTextFields(options);
    // Set only now, so that failures from here on also show a box; without a launcher run they go
    // to standard error alone.
    pStartupFailureBoxTitle = options->nrv_demo ? "Nyrovane" : "Zerovane";
  } else {
    options->nrv_demo = SdlDetectNrvData();
  }
  SdlResolveSoundDevice(options);

  if (int status = ApplyLauncherOptions(options)) return status;
  if (options->nrv_demo) return RunRemakePath(*options, launcherRan);

  // Tells SDL that the program's own main has done the set-up SDL_main would do, which has to come
  // before SDL_Init.
  SDL_SetMainReady();
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER |
               SDL_INIT_EVENTS) != 0) {
    return FailStartupWithSdlError("SDL initialization failed: %s");
  }
  uint32_t windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options->fullscreen) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!SdlConfigureVideoWindow(&windowFlags)) {
    // Reported before SDL_Quit, while SDL's error text is still there to read.
    FailStartupWithSdlError("SDL video configuration failed: %s");
    SDL_Quit();
    return 1;
  }
  SDL_Rect usable;
  const bool boundsReadable = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  const int width = SdlChooseWindowWidth(boundsReadable, boundsReadable ? usable.h : 0);
  SDL_Window* window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                        SDL_WINDOWPOS_CENTERED_DISPLAY(0), width, width * 3 / 4,
                                        windowFlags);
  if (window == nullptr) {
    FailStartupWithSdlError("SDL window creation failed: %s");
    SDL_Quit();
    return 1;
  }
  if (SdlUsingTownsJapanese()) SDL_StopTextInput();
  if (launcherRan) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_PumpEvents();
  }
  if (options->enhanced_renderer) {
    std::fprintf(stderr, "Experimental enhanced rendering enabled (GL sharp bilinear).\n");
  }

  DIBinstall(window);
  hMainWindow = window;
  SdlStartEventPump();
  CheckLauncherAndConfig();
  StartAudioBackend(*options);

  for (int i = 1; i <= parsed.gameArgumentCount; ++i) SdlApplyGameSwitchWord(argv[i]);
  // Comes after the switch words, so the launcher's choice wins: a "-c" in ZEROVANE.CFG is undone
  // when cockpitless_view is 0.
  if (launcherRan) bCockpitEnabled = options->cockpitless_view ? 0 : 1;

  MonoDebug_install();
  InitializeAudioSystem(window);
  InitializeAudioStreamer(window);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  InitGameClockEpoch();
  CreateDebugOverlayConsole(nullptr, window, kConsoleColumns, kConsoleRows);
  nSessionStartTime = static_cast<int32_t>(std::time(nullptr));
  pCurrentEventManagerPump = nullptr;
  SDL_ShowCursor(SDL_DISABLE);

  int result = GameMain(parsed.gameArgumentCount, argv);
  // Reached only when GameMain returns; a close request exits inside ShutdownGameWindow instead.
  ShutdownAfterGame(window);
  return result;
}

// Ends the program from within a running game, as when SdlPumpEvents meets SDL's quit request. It
// shuts down the streamer, the window and SDL itself and exits with status 0, so neither its
// caller nor ShutdownAfterGame goes on.
void ShutdownGameWindow() {
  nSessionEndTime = static_cast<int32_t>(std::time(nullptr));
  bMainWindowAlive = 0;
  if (dwUqStreamerStatus & kUqStreamerInitialised) uq_streamer_destroy();
  ServiceAudioStream();
  DestroyGlobalDebugOverlayConsole();
  DIBunInstall();
  SdlShutdownJoysticks();
  if (hMainWindow != nullptr) {
    SDL_DestroyWindow(hMainWindow);
    hMainWindow = nullptr;
  }
  SDL_Quit();
  std::exit(0);
}

// Standard error comes first, so the message is already out while the box blocks.
void SdlReportFailure(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  if (pStartupFailureBoxTitle != nullptr) SdlShowFailureBox(pStartupFailureBoxTitle, text);
}

void ShowNoticeMessageBox(const char* text) {
  DIBpositionWindow();
  SdlMessageBoxA(hMainWindow, text, "NOTICE", kSdlMbIconError);
  // The notice reports an error the game cannot get past, so the run ends as a failure.
  std::exit(1);
}

// Returns 1 at once when called again from inside its own work, so neither the manager's pump nor
// SDL's events are entered twice; the outer call clears the guard. The tick count multiplies
// before it divides: 1000 ms give 60, 17 ms give 1 and 16 ms still give 0. The answer is 0 once
// bMainWindowAlive is cleared.
int PumpWindowMessages() {
  if (bWindowMessagePumpActive) return 1;
  bWindowMessagePumpActive = 1;
  if (pCurrentEventManagerPump != nullptr) pCurrentEventManagerPump();
  SdlPumpEvents();
  // Taken in 64 bits: the 32-bit product of the original wrapped after about 19.9 hours.
  nTickCount60Hz = static_cast<int32_t>(SDL_GetTicks64() * 60 / 1000);
  bWindowMessagePumpActive = 0;
  return bMainWindowAlive;
}
