// Fuzz target of the command line and the configuration file "ZEROVANE.CFG": the input is the
// arguments, each ended by a NUL, an empty argument, then the configuration file. The program
// entry's parser reads the arguments into the option block; a parse that goes on then builds
// the game's word list from the configuration words and the game arguments, reads the game's
// switches from it and applies the configuration's switch words. The option block must hold
// only values of its fields' ranges, with the bits of the options given, and terminated texts;
// the game arguments must be the arguments no option took, in their order; the word list must
// be the configuration's words (cut to 111 characters) and then those arguments, as many as
// fit its 30 words and 256 bytes.

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "game/campaign/game_entry.h"
#include "port/launcher_options.h"
#include "port/program_entry.h"

namespace {

constexpr int kLargestArgumentCount = 64;
constexpr size_t kConfigWordLength = 111;

SdlLauncherOptions stOptions;

bool Terminated(const char* field, size_t size) { return std::memchr(field, '\0', size) != nullptr; }

bool Within(int32_t value, int32_t lowest, int32_t highest) {
  return value >= lowest && value <= highest;
}

bool Flag(int32_t value) { return value == 0 || value == 1; }

void CheckOptions(const SdlLauncherOptions& o) {
  if (!Terminated(o.voice_catalog_path, sizeof o.voice_catalog_path) ||
      !Terminated(o.mt32_roms, sizeof o.mt32_roms) || !Terminated(o.mt32_model, sizeof o.mt32_model)) {
    std::abort();
  }
  if (!Flag(o.fullscreen) || !Flag(o.autosave) || !Flag(o.enhanced_renderer) ||
      !Flag(o.ega_dither) || !Flag(o.hires_hud_fonts) || !Flag(o.frame_interpolation) ||
      !Flag(o.cockpitless_view) || !Flag(o.cheat_mode) || !Flag(o.joystick_rumble) ||
      !Flag(o.joystick_mouse_turning) || !Flag(o.gyro_aiming) || !Flag(o.transfer_pilot) ||
      !Flag(o.credits)) {
    std::abort();
  }
  if (!Within(o.language, 0, 3) || !Within(o.joystick_mode, 0, kSdlJoystickModeCount - 1) ||
      !Within(o.joystick_axes, 0, kSdlJoystickAxesCount - 1) ||
      !Within(o.joystick_dead_zone, 0, kSdlMaxDeadZone) || !Within(o.music_device, 0, 2) ||
      !Within(o.sound_device, -1, 2) || !Within(o.flight_fps_halves, 16, 64) ||
      !Within(o.campaign, 0, 3) || o.joystick_source != 0 || o.nrv_demo != 0) {
    std::abort();
  }
  // A relative ROM folder is stored as an absolute one.
  if (o.mt32_roms[0] != '\0' && o.mt32_roms[0] != '/' && o.mt32_roms[0] != '\\' && o.mt32_roms[1] != ':') {
    std::abort();
  }
}

// Every bit of the command-line set needs an option that sets it among the arguments.
void CheckBits(uint32_t bits, const std::vector<std::string>& arguments) {
  struct Option {
    const char* text;
    bool prefix;
    uint32_t bits;
  };
  const Option options[] = {
      {"--enhanced", false, kSdlCmdEnhanced},     {"--ega", false, kSdlCmdEga},
      {"--joystick-rumble", false, kSdlCmdRumble}, {"--joystick-mode=", true, kSdlCmdJoystickMode},
      {"--joystick-axes=", true, kSdlCmdJoystickAxes}, {"--cheats", false, kSdlCmdCheats},
      {"--fullscreen", false, kSdlCmdFullscreen}, {"--windowed", false, kSdlCmdFullscreen},
      {"--autosave", false, kSdlCmdAutosave},     {"--no-autosave", false, kSdlCmdAutosave},
      {"--language=", true, kSdlCmdLanguage},     {"--joystick-dead-zone=", true, kSdlCmdDeadZone},
      {"--music=", true, kSdlCmdMusic},           {"--mt32-roms=", true, kSdlCmdMt32Roms | kSdlCmdMusic},
      {"--mt32-model=", true, kSdlCmdMt32Model},  {"--hires-hud", false, kSdlCmdHiresHud},
      {"--interpolate", false, kSdlCmdInterpolate}, {"--sound=", true, kSdlCmdSound},
      {"--flight-fps=", true, kSdlCmdFlightFps},  {"--joystick-mouse-turning", false, kSdlCmdMouseTurning},
      {"--gyro-aiming", false, kSdlCmdGyro}};
  uint32_t possible = kSdlCmdCockpitless;
  for (const std::string& argument : arguments) {
    for (const Option& option : options) {
      if (option.prefix ? argument.rfind(option.text, 0) == 0 : argument == option.text) {
        possible |= option.bits;
      }
    }
  }
  if ((bits & ~possible) != 0) std::abort();
}

bool IsCockpitSwitch(const char* argument) {
  return (argument[0] == '-' ? argument[1] : argument[0]) == 'c';
}

// The words of the configuration file as the game reads them.
std::vector<std::string> ConfigWords(const uint8_t* data, size_t size) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || std::isspace(data[i])) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (word.size() < kConfigWordLength) word.push_back(static_cast<char>(data[i]));
  }
  return words;
}

void CheckWordList(int last, const std::vector<std::string>& words) {
  size_t used = 0;
  int stored = 0;
  for (const std::string& word : words) {
    if (stored == kStartupArgumentWords || used + word.size() + 1 > kStartupArgumentBytes) continue;
    const char* kept = pCurrentStartupArgumentsPtr[stored++];
    if (kept == nullptr || std::memcmp(kept, word.c_str(), word.size() + 1) != 0) std::abort();
    used += word.size() + 1;
  }
  if (last != stored - 1) std::abort();
  for (int i = stored; i < kStartupArgumentWords; ++i) {
    if (pCurrentStartupArgumentsPtr[i] != nullptr) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv_fixtures::EnterFuzzFolder("zv-command-line-fuzz");
  // The registry file the configuration step reads lies in the preference folder below it.
  zv_fixtures::UseFuzzFolderAsHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> arguments;
  size_t at = 0;
  while (at < size && arguments.size() < kLargestArgumentCount) {
    const void* end = std::memchr(data + at, '\0', size - at);
    if (end == nullptr || end == data + at) break;
    const size_t length = static_cast<const uint8_t*>(end) - (data + at);
    arguments.emplace_back(reinterpret_cast<const char*>(data + at), length);
    at += length + 1;
  }
  if (at < size && data[at] == '\0') ++at;
  zv_fixtures::WriteFuzzInput("ZEROVANE.CFG", data + at, size - at);

  // main's vector: the program name, the arguments and room for the null entry.
  std::vector<std::vector<char>> texts;
  texts.push_back({'z', 'v', '\0'});
  for (const std::string& argument : arguments) {
    texts.emplace_back(argument.begin(), argument.end());
    texts.back().push_back('\0');
  }
  std::vector<char*> argv;
  for (std::vector<char>& text : texts) argv.push_back(text.data());
  const std::vector<char*> original = argv;
  argv.push_back(nullptr);
  const int argc = static_cast<int>(texts.size());

  nTarvexDevUnlock = 0;
  bPlayerVulnerable = 1;
  bPlayerCollisionResponse = 1;
  bCockpitEnabled = 1;
  bShowFrameRate = 0;
  bShowMazrukaiYornCredits = 0;
  SdlInitLauncherOptions(&stOptions);
  SdlCommandLineResult result = SdlParseCommandLine(argc, argv.data(), &stOptions);
  CheckOptions(stOptions);
  CheckBits(stOptions.command_line_settings, arguments);
  if (result.action == SdlCommandLineAction::kExit && (result.exitStatus != 1 || result.message.empty())) {
    std::abort();
  }
  if (result.action != SdlCommandLineAction::kContinue) return 0;

  // The game arguments: the arguments no option took, in order.
  const int count = result.gameArgumentCount;
  if (count < 0 || count >= argc || argv[count + 1] != nullptr || argv[0] != original[0]) std::abort();
  bool cockpitless = false;
  size_t next = 1;
  for (int i = 1; i <= count; ++i) {
    while (next < original.size() && original[next] != argv[i]) ++next;
    if (next == original.size() || std::strcmp(argv[i], "--gui") == 0) std::abort();
    cockpitless = cockpitless || IsCockpitSwitch(argv[i]);
    ++next;
  }
  if (cockpitless != (stOptions.cockpitless_view == 1) ||
      cockpitless != ((stOptions.command_line_settings & kSdlCmdCockpitless) != 0)) {
    std::abort();
  }
  SdlResolveSoundDevice(&stOptions);
  if (stOptions.sound_device < 0) std::abort();

  std::vector<std::string> words = ConfigWords(data + at, size - at);
  for (int i = 1; i <= count; ++i) words.emplace_back(argv[i]);
  const int last = LoadZerovaneCfgFile(count, argv.data());
  CheckWordList(last, words);
  GameSwitches switches;
  ReadGameSwitches(last + 1, pCurrentStartupArgumentsPtr, &switches);
  CheckLauncherAndConfig();
  ResetGameEntry();
  return 0;
}
