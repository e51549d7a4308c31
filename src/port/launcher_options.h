// The launcher option block: every user setting of a run, filled from defaults and the command
// line, edited by the launcher, then validated and pushed by the program entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

constexpr size_t kLauncherTextSize = 4096;     // every path and binding text field
constexpr size_t kLauncherModelSize = 32;      // mt32_model: at most 31 characters

struct SdlLauncherOptions {
  char game_directory[kLauncherTextSize];      // installation chosen in the launcher
  char voice_catalog_path[kLauncherTextSize];  // "--voices="; empty: voices installed with the data
  int32_t fullscreen;             // 0/1 full-screen at desktop resolution
  int32_t autosave;               // 0/1 autosave into the eighth saved-game slot
  int32_t language;               // 0 English, 1 Spanish, 2 Japanese, 3 French
  int32_t enhanced_renderer;      // 0/1 OpenGL renderer
  int32_t ega_dither;             // 0/1
  int32_t hires_hud_fonts;        // 0/1
  int32_t frame_interpolation;    // 0/1
  int32_t cockpitless_view;       // 0/1 fly without the cockpit picture
  int32_t cheat_mode;             // 0/1
  int32_t joystick_rumble;        // 0/1
  int32_t joystick_mode;          // 0..5, index into kSdlJoystickModeNames
  int32_t joystick_source;        // 0..4 (validated by the input layer)
  int32_t joystick_axes;          // 0..6, index into kSdlJoystickAxesNames
  int32_t joystick_dead_zone;     // 0..33 percent
  int32_t joystick_mouse_turning; // 0/1
  int32_t gyro_aiming;            // 0/1
  int32_t music_device;           // 0 default, 1 AdLib, 2 MT-32
  int32_t sound_device;           // as music_device; -1 follows the music device
  int32_t flight_fps_halves;      // 16..64 half frames per second
  char mt32_roms[kLauncherTextSize];   // absolute or drive path of the MT-32 ROM folder
  char mt32_model[kLauncherModelSize]; // MT-32 model name
  int32_t nrv_demo;               // 0/1 the installation holds the remake's data
  int32_t campaign;               // 0 base, 1 first expansion, 2 second expansion, 3 the 1.5 campaign
  int32_t transfer_pilot;         // 0/1
  int32_t credits;                // 0/1 the remake's credits
  char key_bindings[kLauncherTextSize];
  char pad_bindings[kLauncherTextSize];
  uint32_t command_line_settings; // kSdlCmd* bits of the settings the command line gave
};
static_assert(sizeof(SdlLauncherOptions) == 20608, "the option block is 20,608 bytes");

// Bits of command_line_settings (bit 0 is not used).
constexpr uint32_t kSdlCmdEnhanced = 0x2;
constexpr uint32_t kSdlCmdEga = 0x4;
constexpr uint32_t kSdlCmdCockpitless = 0x8;
constexpr uint32_t kSdlCmdRumble = 0x10;
constexpr uint32_t kSdlCmdJoystickMode = 0x20;
constexpr uint32_t kSdlCmdJoystickAxes = 0x40;
constexpr uint32_t kSdlCmdCheats = 0x80;
constexpr uint32_t kSdlCmdFullscreen = 0x100;
constexpr uint32_t kSdlCmdAutosave = 0x200;
constexpr uint32_t kSdlCmdLanguage = 0x400;
constexpr uint32_t kSdlCmdDeadZone = 0x800;
constexpr uint32_t kSdlCmdMusic = 0x1000;
constexpr uint32_t kSdlCmdMt32Roms = 0x2000;
constexpr uint32_t kSdlCmdMt32Model = 0x4000;
constexpr uint32_t kSdlCmdHiresHud = 0x8000;
constexpr uint32_t kSdlCmdInterpolate = 0x10000;
constexpr uint32_t kSdlCmdSound = 0x20000;
constexpr uint32_t kSdlCmdFlightFps = 0x40000;
constexpr uint32_t kSdlCmdMouseTurning = 0x80000;
constexpr uint32_t kSdlCmdGyro = 0x100000;

constexpr int32_t kSdlDefaultDeadZone = 22;
constexpr int32_t kSdlMaxDeadZone = 33;
constexpr int32_t kSdlDefaultFlightFpsHalves = 40;

constexpr int kSdlJoystickModeCount = 6;
constexpr int kSdlJoystickAxesCount = 7;
extern const char* const kSdlJoystickModeNames[kSdlJoystickModeCount];
extern const char* const kSdlJoystickAxesNames[kSdlJoystickAxesCount];

// Zero-fills the block and sets the dead zone 22, the sound device -1 and 40 half frames.
void SdlInitLauncherOptions(SdlLauncherOptions* options);

// "8", "8.5", "020", "32.0" ...: the rate in half frames per second (16..64), or -1.
int32_t SdlParseFlightFps(const char* text);

// Stores the ROM folder, made absolute from the current directory, into options->mt32_roms:
// 1, or 0 for an empty text, an unreadable current directory or a result of 4,096 bytes or more.
int SdlSetMt32RomArgument(const char* text, SdlLauncherOptions* options);

enum class SdlCommandLineAction {
  kContinue,   // go on with the start-up
  kExit,       // end the program with exitStatus after writing message to standard error
  kMt32Check,  // describe the MT-32 ROMs of the options given so far and end
};

struct SdlCommandLineResult {
  SdlCommandLineAction action = SdlCommandLineAction::kContinue;
  int exitStatus = 0;
  bool launcherWanted = false;
  int gameArgumentCount = 0;  // game arguments now in argv[1..count], argv[count + 1] null
  std::string message;        // the error line, without its line feed
};

// Parses the command line into options (which must hold the defaults) and rewrites argv in
// place to the program name followed by the game arguments and a null entry. argv must have
// room for argc + 1 entries, as main's vector has.
SdlCommandLineResult SdlParseCommandLine(int argc, char** argv, SdlLauncherOptions* options);

// After parsing or the launcher: a sound device of -1 follows the music device.
void SdlResolveSoundDevice(SdlLauncherOptions* options);

// The remake-data decision of a start without the launcher: 1 when "CMFs/Data.CMF" is there and
// readable and "GAMEDAT/MODULE.000" is missing or empty, else 0.
int32_t SdlDetectNrvData();
