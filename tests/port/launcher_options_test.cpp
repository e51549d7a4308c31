// The command-line grammar: every option of the table, its values, bits and messages, the
// game-argument rewrite and the two small parsers.
#include "port/launcher_options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "fixtures/temp_dir.h"
#include "port/input/joystick_devices.h"

namespace {

// Runs the command-line parser on argument lists and checks the options record, the bits that mark
// which settings were given, the outcome and the arguments left for the game. Parse does the
// common work: it builds a null-terminated argv, fills the record with defaults, calls the parser
// and collects the remaining arguments. The defaults have to come first, since the parser changes
// just what the arguments name. The later tests call the helper functions directly, and some of
// them depend on the current directory or on a global flag.
struct Parsed {
  SdlLauncherOptions options;
  SdlCommandLineResult result;
  std::vector<std::string> gameArguments;  // argv[1..] after the rewrite, up to the null entry
};

// Returns everything by value, so nothing in the result for the game arguments points into the
// temporary argv.
Parsed Parse(const std::vector<std::string>& arguments) {
  Parsed parsed;
  // A copy, because the parser takes writable strings and the caller's list is const.
  std::vector<std::string> storage = arguments;
  storage.insert(storage.begin(), "zerovane");
  std::vector<char*> argv;
  // The pointers lead into storage, which must not grow or be reordered from here on. The program
  // name is therefore inserted before this loop.
  for (std::string& s : storage) argv.push_back(s.data());
  // The closing null entry is not part of the count passed to the parser, which is storage.size().
  argv.push_back(nullptr);
  SdlInitLauncherOptions(&parsed.options);
  parsed.result = SdlParseCommandLine(static_cast<int>(storage.size()), argv.data(), &parsed.options);
  // The rewritten argv is read only when the parse goes on to the game; after another outcome
  // gameArguments stays empty.
  if (parsed.result.action == SdlCommandLineAction::kContinue) {
    // The program name stays at index 0, so n game arguments fill 1 to n and the null entry
    // belongs at n + 1.
    EXPECT_EQ(argv[parsed.result.gameArgumentCount + 1], nullptr);
    for (int i = 1; i <= parsed.result.gameArgumentCount; ++i) parsed.gameArguments.push_back(argv[i]);
  }
  return parsed;
}

// An argument list with its effect on the record. The bits are compared as a whole, so a case also
// fails when an option sets a bit that is not its own.
struct OptionCase {
  std::vector<std::string> arguments;
  // A bit says that a setting was given, not what its value is: --windowed after --fullscreen
  // leaves kSdlCmdFullscreen set while the field is 0. It is 0 for options without a bit, such as
  // --credits or --campaign.
  uint32_t bits;                                        // expected command_line_settings
  std::function<bool(const SdlLauncherOptions&)> check;  // the record fields the case sets
};

TEST(LauncherOptions, DefaultsBeforeParsing) {
  SdlLauncherOptions options;
  // Filling the record with a nonzero pattern first makes a field that the initialisation forgets
  // show up as a wrong value, where zeroed memory could hide it.
  std::memset(&options, 0x5A, sizeof options);
  SdlInitLauncherOptions(&options);
  EXPECT_EQ(options.joystick_dead_zone, 22);
  // -1 means that no sound device was chosen yet; SdlResolveSoundDevice replaces it later.
  EXPECT_EQ(options.sound_device, -1);
  // Counted in half frames per second, so 40 is a rate of 20.
  EXPECT_EQ(options.flight_fps_halves, 40);
  EXPECT_EQ(options.fullscreen, 0);
  EXPECT_EQ(options.autosave, 0);
  EXPECT_EQ(options.campaign, 0);
  EXPECT_EQ(options.command_line_settings, 0u);
  EXPECT_EQ(options.key_bindings[0], '\0');
}

TEST(LauncherOptions, EveryOptionSetsItsFieldAndBit) {
  using O = const SdlLauncherOptions&;
  // Some rows fix less obvious rules. The dead zone accepts a leading blank and a plus sign, and
  // -0 as 0. Giving a ROM folder also selects music device 2 and sets the music bit, but an
  // explicit --music wins whether it stands before or after. Paths starting with a drive or a
  // backslash count as absolute and stay unchanged. A model name may have up to 31 characters. An
  // argument that is no option, such as -x, changes neither field nor bits.
  const std::vector<OptionCase> cases = {
      {{"--transfer-pilot"}, 0, [](O o) { return o.transfer_pilot == 1; }},
      {{"--credits"}, 0, [](O o) { return o.credits == 1; }},
      {{"--campaign=zv1"}, 0, [](O o) { return o.campaign == 0; }},
      {{"--campaign=dw1"}, 0, [](O o) { return o.campaign == 1; }},
      {{"--campaign=dw2"}, 0, [](O o) { return o.campaign == 2; }},
      {{"--campaign=dw15"}, 0, [](O o) { return o.campaign == 3; }},
      {{"--voices=/v/segacd.dat"}, 0,
       [](O o) { return std::string(o.voice_catalog_path) == "/v/segacd.dat"; }},
      {{"--fullscreen"}, kSdlCmdFullscreen, [](O o) { return o.fullscreen == 1; }},
      {{"--fullscreen", "--windowed"}, kSdlCmdFullscreen, [](O o) { return o.fullscreen == 0; }},
      {{"--autosave"}, kSdlCmdAutosave, [](O o) { return o.autosave == 1; }},
      {{"--autosave", "--no-autosave"}, kSdlCmdAutosave, [](O o) { return o.autosave == 0; }},
      {{"--language=en"}, kSdlCmdLanguage, [](O o) { return o.language == 0; }},
      {{"--language=es"}, kSdlCmdLanguage, [](O o) { return o.language == 1; }},
      {{"--language=ja"}, kSdlCmdLanguage, [](O o) { return o.language == 2; }},
      {{"--language=fr"}, kSdlCmdLanguage, [](O o) { return o.language == 3; }},
      {{"--enhanced"}, kSdlCmdEnhanced, [](O o) { return o.enhanced_renderer == 1; }},
      {{"--cheats"}, kSdlCmdCheats, [](O o) { return o.cheat_mode == 1; }},
      {{"--joystick-rumble"}, kSdlCmdRumble, [](O o) { return o.joystick_rumble == 1; }},
      {{"--joystick-mouse-turning"}, kSdlCmdMouseTurning,
       [](O o) { return o.joystick_mouse_turning == 1; }},
      {{"--gyro-aiming"}, kSdlCmdGyro, [](O o) { return o.gyro_aiming == 1; }},
      {{"--joystick-mode=original"}, kSdlCmdJoystickMode, [](O o) { return o.joystick_mode == 0; }},
      {{"--joystick-mode=4button-2axis"}, kSdlCmdJoystickMode,
       [](O o) { return o.joystick_mode == 1; }},
      {{"--joystick-mode=4button-4axis"}, kSdlCmdJoystickMode,
       [](O o) { return o.joystick_mode == 2; }},
      {{"--joystick-mode=custom"}, kSdlCmdJoystickMode, [](O o) { return o.joystick_mode == 3; }},
      {{"--joystick-mode=steam-deck"}, kSdlCmdJoystickMode,
       [](O o) { return o.joystick_mode == 4; }},
      {{"--joystick-mode=steam-controller"}, kSdlCmdJoystickMode,
       [](O o) { return o.joystick_mode == 5; }},
      {{"--joystick-axes=twin-stick-roll"}, kSdlCmdJoystickAxes,
       [](O o) { return o.joystick_axes == 0; }},
      {{"--joystick-axes=twin-stick-yaw"}, kSdlCmdJoystickAxes,
       [](O o) { return o.joystick_axes == 1; }},
      {{"--joystick-axes=hotas-yaw"}, kSdlCmdJoystickAxes, [](O o) { return o.joystick_axes == 2; }},
      {{"--joystick-axes=hotas-roll"}, kSdlCmdJoystickAxes,
       [](O o) { return o.joystick_axes == 3; }},
      {{"--joystick-axes=linear-throttle"}, kSdlCmdJoystickAxes,
       [](O o) { return o.joystick_axes == 4; }},
      {{"--joystick-axes=rudder-yaw"}, kSdlCmdJoystickAxes,
       [](O o) { return o.joystick_axes == 5; }},
      {{"--joystick-axes=rudder-roll"}, kSdlCmdJoystickAxes,
       [](O o) { return o.joystick_axes == 6; }},
      {{"--joystick-dead-zone=33"}, kSdlCmdDeadZone, [](O o) { return o.joystick_dead_zone == 33; }},
      {{"--joystick-dead-zone=0"}, kSdlCmdDeadZone, [](O o) { return o.joystick_dead_zone == 0; }},
      {{"--joystick-dead-zone= +7"}, kSdlCmdDeadZone, [](O o) { return o.joystick_dead_zone == 7; }},
      {{"--joystick-dead-zone=-0"}, kSdlCmdDeadZone, [](O o) { return o.joystick_dead_zone == 0; }},
      {{"--music=default"}, kSdlCmdMusic, [](O o) { return o.music_device == 0; }},
      {{"--music=adlib"}, kSdlCmdMusic, [](O o) { return o.music_device == 1; }},
      {{"--music=mt32"}, kSdlCmdMusic, [](O o) { return o.music_device == 2; }},
      {{"--sound=default"}, kSdlCmdSound, [](O o) { return o.sound_device == 0; }},
      {{"--sound=adlib"}, kSdlCmdSound, [](O o) { return o.sound_device == 1; }},
      {{"--sound=mt32"}, kSdlCmdSound, [](O o) { return o.sound_device == 2; }},
      {{"--flight-fps=8"}, kSdlCmdFlightFps, [](O o) { return o.flight_fps_halves == 16; }},
      {{"--flight-fps=32.0"}, kSdlCmdFlightFps, [](O o) { return o.flight_fps_halves == 64; }},
      {{"--mt32-roms=/roms"}, kSdlCmdMt32Roms | kSdlCmdMusic,
       [](O o) { return std::string(o.mt32_roms) == "/roms" && o.music_device == 2; }},
      {{"--mt32-roms=C:\\MT32"}, kSdlCmdMt32Roms | kSdlCmdMusic,
       [](O o) { return std::string(o.mt32_roms) == "C:\\MT32"; }},
      {{"--mt32-roms=\\roms"}, kSdlCmdMt32Roms | kSdlCmdMusic,
       [](O o) { return std::string(o.mt32_roms) == "\\roms"; }},
      {{"--music=adlib", "--mt32-roms=/roms"}, kSdlCmdMt32Roms | kSdlCmdMusic,
       [](O o) { return o.music_device == 1; }},
      {{"--mt32-roms=/roms", "--music=adlib"}, kSdlCmdMt32Roms | kSdlCmdMusic,
       [](O o) { return o.music_device == 1; }},
      {{"--mt32-model=" + std::string(31, 'm')}, kSdlCmdMt32Model,
       [](O o) { return std::strlen(o.mt32_model) == 31; }},
      {{"--ega"}, kSdlCmdEga, [](O o) { return o.ega_dither == 1; }},
      {{"--hires-hud"}, kSdlCmdHiresHud, [](O o) { return o.hires_hud_fonts == 1; }},
      {{"--interpolate"}, kSdlCmdInterpolate, [](O o) { return o.frame_interpolation == 1; }},
      {{"-c"}, kSdlCmdCockpitless, [](O o) { return o.cockpitless_view == 1; }},
      {{"cockpit"}, kSdlCmdCockpitless, [](O o) { return o.cockpitless_view == 1; }},
      {{"-x"}, 0, [](O o) { return o.cockpitless_view == 0; }},
  };
  for (const OptionCase& c : cases) {
    // Names the case by its first two arguments, which is enough as no row has more.
    std::string name = c.arguments.front() + (c.arguments.size() > 1 ? " " + c.arguments[1] : "");
    Parsed parsed = Parse(c.arguments);
    EXPECT_EQ(parsed.result.action, SdlCommandLineAction::kContinue) << name;
    // A single argument is enough to skip the launcher, as long as it is not --gui.
    EXPECT_FALSE(parsed.result.launcherWanted) << name;
    EXPECT_EQ(parsed.options.command_line_settings, c.bits) << name;
    EXPECT_TRUE(c.check(parsed.options)) << name;
  }
}

TEST(LauncherOptions, ErrorsWriteTheirLineAndEndWithStatusOne) {
  struct ErrorCase {
    std::string argument;
    std::string message;
  };
  // Several rows sit just past a limit that the table of valid options reaches: dead zone 34 after
  // 33, a model name of 32 characters after 31. Where the value is empty, the message keeps its
  // place empty, which gives the double blank in the dead zone line.
  const std::vector<ErrorCase> cases = {
      {"--campaign=dw3", "Unknown campaign: dw3 (use zv1, dw1, dw2 or dw15)."},
      {"--voices=", "Invalid voice catalog path."},
      {"--voices=" + std::string(4096, 'v'), "Invalid voice catalog path."},
      {"--language=de", "Unknown language: de (use en, es, ja or fr)."},
      {"--check", "The --check runtime mode has been removed."},
      {"--joystick-mode=arcade", "Unknown joystick mode: arcade"},
      {"--joystick-axes=", "Unknown joystick axes mode: "},
      {"--joystick-dead-zone=34",
       "Invalid joystick dead zone: 34 (use 0 to 33 percent; the original is 22)."},
      {"--joystick-dead-zone=",
       "Invalid joystick dead zone:  (use 0 to 33 percent; the original is 22)."},
      {"--joystick-dead-zone=5x",
       "Invalid joystick dead zone: 5x (use 0 to 33 percent; the original is 22)."},
      {"--joystick-dead-zone=-1",
       "Invalid joystick dead zone: -1 (use 0 to 33 percent; the original is 22)."},
      {"--music=gus", "Unknown music: gus (use default, adlib or mt32)"},
      {"--sound=MT32", "Unknown sound: MT32 (use default, adlib or mt32)"},
      {"--flight-fps=32.5", "Invalid spaceflight frame rate: 32.5 (8 to 32, in half steps)"},
      {"--mt32-roms=", "Invalid MT-32 ROM folder: "},
      {"--mt32-model=" + std::string(32, 'm'), "Invalid MT-32 model: " + std::string(32, 'm')},
  };
  for (const ErrorCase& c : cases) {
    // The bad argument stands between a valid option and --check, which has an error of its own.
    // Getting the message of the middle one shows that parsing stops at the first error.
    Parsed parsed = Parse({"--fullscreen", c.argument, "--check"});
    EXPECT_EQ(parsed.result.action, SdlCommandLineAction::kExit) << c.argument;
    EXPECT_EQ(parsed.result.exitStatus, 1) << c.argument;
    EXPECT_EQ(parsed.result.message, c.message) << c.argument;
  }
}

TEST(LauncherOptions, CheckIsRefusedAfterValidOptions) {
  Parsed parsed = Parse({"--enhanced", "--campaign=dw1", "--check"});
  EXPECT_EQ(parsed.result.action, SdlCommandLineAction::kExit);
  EXPECT_EQ(parsed.result.message, "The --check runtime mode has been removed.");
}

TEST(LauncherOptions, LauncherWantedWithoutArgumentsOrWithGui) {
  SdlLauncherOptions options;
  SdlInitLauncherOptions(&options);
  // A writable array, since argv holds char* and a string literal may not be modified.
  char name[] = "zerovane";
  char* argv[] = {name, nullptr};
  // The count of 1 covers the program name alone, so there are no arguments.
  SdlCommandLineResult alone = SdlParseCommandLine(1, argv, &options);
  EXPECT_TRUE(alone.launcherWanted);
  EXPECT_EQ(alone.gameArgumentCount, 0);

  Parsed gui = Parse({"--cheats", "--gui", "--language=fr"});
  EXPECT_TRUE(gui.result.launcherWanted);
  EXPECT_EQ(gui.options.language, 3);  // options after --gui are still parsed
  EXPECT_EQ(gui.options.command_line_settings, kSdlCmdCheats | kSdlCmdLanguage);
}

TEST(LauncherOptions, GameArgumentsMoveDownInOrder) {
  // Of the six arguments, --ega and --music=adlib are taken out and the other four close up in
  // their order. Option names are case-sensitive, so --Fullscreen goes to the game without an
  // error.
  Parsed parsed = Parse({"-k", "--ega", "$#YORN.EXE", "--music=adlib", "f", "--Fullscreen"});
  EXPECT_EQ(parsed.result.gameArgumentCount, 4);
  EXPECT_EQ(parsed.gameArguments,
            (std::vector<std::string>{"-k", "$#YORN.EXE", "f", "--Fullscreen"}));
  EXPECT_EQ(parsed.options.ega_dither, 1);
  EXPECT_EQ(parsed.options.music_device, 1);
}

TEST(LauncherOptions, Mt32CheckStopsTheParseWithTheOptionsBeforeIt) {
  // The model before --mt32-check is kept, while the one after it is not read. The closing --check
  // would otherwise turn the outcome into an error.
  Parsed parsed = Parse({"--mt32-model=CM-32L", "--mt32-check", "--mt32-model=MT-32", "--check"});
  EXPECT_EQ(parsed.result.action, SdlCommandLineAction::kMt32Check);
  EXPECT_STREQ(parsed.options.mt32_model, "CM-32L");
}

TEST(LauncherOptions, JoystickDebugTurnsTheLogOnAtOnce) {
  // The flag is a global and not part of the options record, so it is cleared before the parse and
  // again at the end, to keep the log off for tests that run later in the same process.
  g_bSdlJoystickDebug = 0;
  Parse({"--joystick-debug"});
  EXPECT_EQ(g_bSdlJoystickDebug, 1);
  g_bSdlJoystickDebug = 0;
}

TEST(LauncherOptions, SoundDeviceFollowsMusicDevice) {
  struct Case {
    std::vector<std::string> arguments;
    int32_t sound;
  };
  // Without --sound the device follows the music: 2 for mt32 and 0 otherwise, so adlib music does
  // not bring adlib sound. An explicit --sound is kept, as in the last row.
  const std::vector<Case> cases = {
      {{"--music=mt32"}, 2}, {{"--music=adlib"}, 0}, {{"-x"}, 0}, {{"--music=mt32", "--sound=adlib"}, 1}};
  for (const Case& c : cases) {
    Parsed parsed = Parse(c.arguments);
    // Runs after the parse, when both devices have their final values from the command line.
    SdlResolveSoundDevice(&parsed.options);
    EXPECT_EQ(parsed.options.sound_device, c.sound) << c.arguments.front();
  }
}

TEST(LauncherOptions, FlightFpsTexts) {
  struct Case {
    const char* text;
    int32_t halves;
  };
  // The result is twice the rate, or -1 for a refused text: 8.5 gives 17, and 32.5 would be 65,
  // above the limit of 64. Up to three digits are taken, so 020 passes and 0020 does not, and the
  // only fractions are .0 and .5 with a single digit. Signs and blanks are refused, unlike for the
  // dead zone.
  const Case cases[] = {{"8", 16},     {"8.5", 17},   {"20", 40},    {"020", 40},   {"32.0", 64},
                        {"32", 64},    {"7.5", -1},   {"32.5", -1},  {"20.50", -1}, {"20.", -1},
                        {"", -1},      {"+20", -1},   {" 20", -1},   {"0020", -1},  {"20.1", -1},
                        {"20.0 ", -1}, {"1000", -1},  {"7", -1},     {".5", -1}};
  for (const Case& c : cases) EXPECT_EQ(SdlParseFlightFps(c.text), c.halves) << '"' << c.text << '"';
}

TEST(LauncherOptions, RelativeRomFolderIsMadeAbsolute) {
  zv_fixtures::TempDir dir;
  // Declared after dir and so destroyed before it, which ends the stay in the directory before the
  // directory object goes.
  zv_fixtures::ScopedCurrentDir inside(dir.path());
  Parsed parsed = Parse({"--mt32-roms=roms"});
  char cwd[4096];
  // The expected path is built from getcwd and not from dir.path(), as getcwd resolves symbolic
  // links and the two texts may differ.
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(parsed.options.mt32_roms), std::string(cwd) + "/roms");
  EXPECT_EQ(parsed.options.music_device, 2);

  SdlLauncherOptions options;
  SdlInitLauncherOptions(&options);
  // The limit applies to the joined path: folder, slash and name. With a current directory of 20
  // characters the name has 4075, which makes 20 + 1 + 4075 = 4096 and is refused. The next line
  // ends at 4094 and is accepted, and the last one shows that an absolute path of 4096 is refused
  // too.
  EXPECT_EQ(SdlSetMt32RomArgument(std::string(4096 - std::strlen(cwd) - 1, 'r').c_str(), &options), 0);
  EXPECT_EQ(SdlSetMt32RomArgument(std::string(4094 - std::strlen(cwd) - 1, 'r').c_str(), &options), 1);
  EXPECT_EQ(SdlSetMt32RomArgument(("/" + std::string(4095, 'r')).c_str(), &options), 0);
}

TEST(LauncherOptions, RemakeDataDecision) {
  struct Case {
    bool cmf;
    const char* module;  // null: no MODULE.000
    int32_t expected;
  };
  // The answer is 1 only when the cmf file is there and the module file is missing or empty. The
  // second row has an empty module, which counts as none; in the third, any content makes the
  // answer 0.
  const Case cases[] = {{true, nullptr, 1}, {true, "", 1}, {true, "data", 0}, {false, nullptr, 0}};
  for (const Case& c : cases) {
    // A new directory for each case, so that files written for one row cannot decide the next.
    zv_fixtures::TempDir dir;
    if (c.cmf) dir.WriteFile("cmfs/data.cmf", "CMF1");
    if (c.module != nullptr) dir.WriteFile("GameDat/module.000", c.module);
    // SdlDetectNrvData takes no path and looks from the current directory, so the case's directory
    // has to be entered before the call.
    zv_fixtures::ScopedCurrentDir inside(dir.path());
    EXPECT_EQ(SdlDetectNrvData(), c.expected) << c.cmf << " " << (c.module ? c.module : "none");
  }
}

}  // namespace
