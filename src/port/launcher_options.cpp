// The launcher option block: defaults, the command-line grammar and its two small parsers.
#include "port/launcher_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "port/audio/audio_devices.h"
#include "port/input/joystick_devices.h"
#include "port/paths.h"
#include "remake/campaign/nrv_entry.h"

// Turns a program's command line into a filled SdlLauncherOptions block, leaving the arguments it
// does not know for the game. SdlInitLauncherOptions has to run first, because SdlParseCommandLine
// writes just the fields its options name and ORs bits into command_line_settings. The parser
// walks argv once from left to right, so a later option overrides an earlier one, and the first
// bad value stops it with a message and exit status 1. SdlResolveSoundDevice belongs after the
// last change of the music device. SdlDetectNrvData stands apart and looks only at the installed
// data files.
const char* const kSdlJoystickModeNames[kSdlJoystickModeCount] = {
    "original", "4button-2axis", "4button-4axis", "custom", "steam-deck", "steam-controller"};
// The position of a name is the number stored in joystick_axes, so reordering changes what a
// stored number means. A name too few would leave a null entry, which IndexOfName would hand to
// strcmp.
const char* const kSdlJoystickAxesNames[kSdlJoystickAxesCount] = {
    "twin-stick-roll", "twin-stick-yaw", "hotas-yaw",  "hotas-roll",
    "linear-throttle", "rudder-yaw",     "rudder-roll"};

namespace {

// The order is that of the numbers in the language field: "ja" is at index 2, Japanese.
const char* const kLanguageCodes[] = {"en", "es", "ja", "fr"};
const char* const kDeviceNames[] = {"default", "adlib", "mt32"};
const char* const kCampaignNames[] = {"zv1", "dw1", "dw2", "dw15"};

// N is deduced from the table, so a name added to a table is searched without further change. The
// match is exact and case-sensitive: "mt32" gives 2 in kDeviceNames, "MT32" gives -1.
template <size_t N>
int IndexOfName(const char* const (&names)[N], const char* value) {
  for (size_t i = 0; i < N; ++i) {
    if (std::strcmp(names[i], value) == 0) return static_cast<int>(i);
  }
  return -1;
}

// The value after a prefix option such as "--music=", or null when argument is another option.
const char* PrefixValue(const char* argument, const char* prefix) {
  size_t length = std::strlen(prefix);
  // An option with nothing after its "=" yields a pointer to an empty text, not null, so its own
  // branch still takes it and judges the empty value.
  return std::strncmp(argument, prefix, length) == 0 ? argument + length : nullptr;
}

// Copies text into a fixed field; false (field untouched) when it does not fit.
bool CopyField(char* field, size_t size, const char* text) {
  size_t length = std::strlen(text);
  // The terminator needs a byte too: the 32-byte mt32_model takes 31 characters and refuses 32.
  if (length >= size) return false;
  std::memcpy(field, text, length + 1);
  return true;
}

// The format must hold exactly one %s. A value too long for the buffer is cut short in the
// message, not overrun.
std::string Format(const char* format, const char* value) {
  char buffer[kLauncherTextSize + 256];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The dead zone as a whole base-10 value 0..33, or -1. Leading blanks and one sign are
// accepted, as the C library's integer reader accepts them.
int32_t ParseDeadZone(const char* text) {
  if (*text == '\0') return -1;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good number.
  errno = 0;
  long value = std::strtol(text, &end, 10);
  // The whole text must be used up: "12%" stops at the percent sign and is refused, as is "0x10",
  // which stops at the x.
  if (end == text || *end != '\0' || errno != 0) return -1;
  // The range is checked on the long, before narrowing could turn a huge value into a small one.
  if (value < 0 || value > kSdlMaxDeadZone) return -1;
  return static_cast<int32_t>(value);
}

// A game argument whose first character after one optional "-" is c.
bool IsCockpitSwitch(const char* argument) {
  // "-c", "c" and "cockpit" all match; an unknown "--c" does not, because one dash is left in
  // front.
  const char* word = argument[0] == '-' ? argument + 1 : argument;
  return word[0] == 'c';
}

}  // namespace

// The block is plain data, so zero bytes give empty texts, switches off and no command-line bits.
// The -1 marks a sound device nobody has chosen yet.
void SdlInitLauncherOptions(SdlLauncherOptions* options) {
  std::memset(options, 0, sizeof *options);
  options->joystick_dead_zone = kSdlDefaultDeadZone;
  options->sound_device = -1;
  options->flight_fps_halves = kSdlDefaultFlightFpsHalves;
}

// Works in whole half frames, without floating point: "12.5" gives 12 * 2 + 1 = 25, and "020"
// gives 40.
int32_t SdlParseFlightFps(const char* text) {
  if (text == nullptr) return -1;
  int digits = 0;
  int32_t whole = 0;
  while (text[digits] >= '0' && text[digits] <= '9') {
    // A fourth digit is refused, leading zeros included, which also keeps whole at 999 or less and
    // the doubling far from overflow.
    if (digits == 3) return -1;
    whole = whole * 10 + (text[digits] - '0');
    ++digits;
  }
  if (digits == 0) return -1;
  int32_t halves = whole * 2;
  const char* rest = text + digits;
  if (rest[0] == '.') {
    if (rest[1] == '5') {
      halves += 1;
    } else if (rest[1] != '0') {
      // Also catches "8.", where rest[1] is the terminator, before rest moves on by two and past
      // the end.
      return -1;
    }
    rest += 2;
  }
  // Just one decimal is allowed, so "8.50" fails here on its last zero.
  if (*rest != '\0') return -1;
  // "7.5" becomes 15 and "32.5" becomes 65, both just outside the limits.
  return halves >= 16 && halves <= 64 ? halves : -1;
}

int SdlSetMt32RomArgument(const char* text, SdlLauncherOptions* options) {
  if (text == nullptr || options == nullptr || text[0] == '\0') return 0;
  // Reading text[1] is within bounds because the empty text has already been turned away.
  if (text[0] == '/' || text[0] == '\\' || text[1] == ':') {
    return CopyField(options->mt32_roms, sizeof options->mt32_roms, text) ? 1 : 0;
  }
  char directory[kSdlPathSize];
  if (getcwd(directory, sizeof directory) == nullptr) return 0;
  char joined[kSdlPathSize * 2];
  int length = std::snprintf(joined, sizeof joined, "%s/%s", directory, text);
  // snprintf returns the length it wanted to write, so a value of the buffer size or more means
  // the path was cut.
  if (length < 0 || static_cast<size_t>(length) >= sizeof joined) return 0;
  return CopyField(options->mt32_roms, sizeof options->mt32_roms, joined) ? 1 : 0;
}

// Only MT-32 music carries over; with AdLib or default music the sound device becomes the default
// one. Once the -1 is replaced, a later change of music no longer affects it.
void SdlResolveSoundDevice(SdlLauncherOptions* options) {
  if (options->sound_device == -1) {
    options->sound_device = options->music_device == kSdlAudioDeviceMt32 ? kSdlAudioDeviceMt32
                                                                          : kSdlAudioDeviceDefault;
  }
}

SdlCommandLineResult SdlParseCommandLine(int argc, char** argv, SdlLauncherOptions* options) {
  SdlCommandLineResult result;
  if (argc <= 1) {
    result.launcherWanted = true;
    // With an argc of 0 the vector has room for one entry only, so argv[1] must not be touched.
    if (argc == 1) argv[1] = nullptr;
    return result;
  }
  // Returns a copy of the result for the caller to return at once. Options read before the bad one
  // stay in the block, and argv may be partly rewritten without its closing null.
  auto fail = [&result](std::string message) {
    result.action = SdlCommandLineAction::kExit;
    result.exitStatus = 1;
    result.message = std::move(message);
    return result;
  };
  SdlLauncherOptions& o = *options;
  int kept = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const char* v = nullptr;
    if (std::strcmp(a, "--gui") == 0) {
      result.launcherWanted = true;
    } else if (std::strcmp(a, "--transfer-pilot") == 0) {
      o.transfer_pilot = 1;
    } else if (std::strcmp(a, "--credits") == 0) {
      o.credits = 1;
    } else if ((v = PrefixValue(a, "--campaign="))) {
      int index = IndexOfName(kCampaignNames, v);
      if (index < 0) return fail(Format("Unknown campaign: %s (use zv1, dw1, dw2 or dw15).", v));
      o.campaign = index;
    } else if ((v = PrefixValue(a, "--voices="))) {
      if (v[0] == '\0' || !CopyField(o.voice_catalog_path, sizeof o.voice_catalog_path, v)) {
        return fail("Invalid voice catalog path.");
      }
    } else if (std::strcmp(a, "--fullscreen") == 0) {
      o.fullscreen = 1;
      o.command_line_settings |= kSdlCmdFullscreen;
    } else if (std::strcmp(a, "--windowed") == 0) {
      o.fullscreen = 0;
      // --windowed sets the same bit as --fullscreen, so a 0 asked for can be told from the
      // default 0.
      o.command_line_settings |= kSdlCmdFullscreen;
    } else if (std::strcmp(a, "--autosave") == 0) {
      o.autosave = 1;
      o.command_line_settings |= kSdlCmdAutosave;
    } else if (std::strcmp(a, "--no-autosave") == 0) {
      o.autosave = 0;
      o.command_line_settings |= kSdlCmdAutosave;
    } else if ((v = PrefixValue(a, "--language="))) {
      int index = IndexOfName(kLanguageCodes, v);
      if (index < 0) return fail(Format("Unknown language: %s (use en, es, ja or fr).", v));
      o.language = index;
      o.command_line_settings |= kSdlCmdLanguage;
    } else if (std::strcmp(a, "--check") == 0) {
      // Without this branch the argument would fall through to the end and be kept for the game.
      return fail("The --check runtime mode has been removed.");
    } else if (std::strcmp(a, "--enhanced") == 0) {
      o.enhanced_renderer = 1;
      o.command_line_settings |= kSdlCmdEnhanced;
    } else if (std::strcmp(a, "--cheats") == 0) {
      o.cheat_mode = 1;
      o.command_line_settings |= kSdlCmdCheats;
    } else if (std::strcmp(a, "--joystick-debug") == 0) {
      // Takes effect at once, even if a later argument fails, and leaves no trace in the option
      // block.
      SdlEnableJoystickDebug();
    } else if (std::strcmp(a, "--joystick-rumble") == 0) {
      o.joystick_rumble = 1;
      o.command_line_settings |= kSdlCmdRumble;
    } else if (std::strcmp(a, "--joystick-mouse-turning") == 0) {
      o.joystick_mouse_turning = 1;
      o.command_line_settings |= kSdlCmdMouseTurning;
    } else if (std::strcmp(a, "--gyro-aiming") == 0) {
      o.gyro_aiming = 1;
      o.command_line_settings |= kSdlCmdGyro;
    } else if ((v = PrefixValue(a, "--joystick-mode="))) {
      int index = IndexOfName(kSdlJoystickModeNames, v);
      if (index < 0) return fail(Format("Unknown joystick mode: %s", v));
      o.joystick_mode = index;
      o.command_line_settings |= kSdlCmdJoystickMode;
    } else if ((v = PrefixValue(a, "--joystick-axes="))) {
      int index = IndexOfName(kSdlJoystickAxesNames, v);
      if (index < 0) return fail(Format("Unknown joystick axes mode: %s", v));
      o.joystick_axes = index;
      o.command_line_settings |= kSdlCmdJoystickAxes;
    } else if ((v = PrefixValue(a, "--joystick-dead-zone="))) {
      int32_t zone = ParseDeadZone(v);
      if (zone < 0) {
        char message[kLauncherTextSize + 128];
        std::snprintf(message, sizeof message,
                      "Invalid joystick dead zone: %s (use 0 to %d percent; the original is %d).", v,
                      kSdlMaxDeadZone, kSdlDefaultDeadZone);
        return fail(message);
      }
      o.joystick_dead_zone = zone;
      o.command_line_settings |= kSdlCmdDeadZone;
    } else if ((v = PrefixValue(a, "--music="))) {
      int index = IndexOfName(kDeviceNames, v);
      if (index < 0) return fail(Format("Unknown music: %s (use default, adlib or mt32)", v));
      o.music_device = index;
      o.command_line_settings |= kSdlCmdMusic;
    } else if ((v = PrefixValue(a, "--sound="))) {
      int index = IndexOfName(kDeviceNames, v);
      if (index < 0) return fail(Format("Unknown sound: %s (use default, adlib or mt32)", v));
      o.sound_device = index;
      o.command_line_settings |= kSdlCmdSound;
    } else if ((v = PrefixValue(a, "--flight-fps="))) {
      int32_t halves = SdlParseFlightFps(v);
      if (halves < 0) {
        return fail(Format("Invalid spaceflight frame rate: %s (8 to 32, in half steps)", v));
      }
      o.flight_fps_halves = halves;
      o.command_line_settings |= kSdlCmdFlightFps;
    } else if ((v = PrefixValue(a, "--mt32-roms="))) {
      if (!SdlSetMt32RomArgument(v, options)) return fail(Format("Invalid MT-32 ROM folder: %s", v));
      o.command_line_settings |= kSdlCmdMt32Roms;
      // A ROM folder implies the MT-32 unless a music device was named before it.
      if ((o.command_line_settings & kSdlCmdMusic) == 0) {
        o.music_device = kSdlAudioDeviceMt32;
        // Marks the implied device as given on the command line. A later --music still replaces
        // it: "--mt32-roms=/roms --music=adlib" ends with AdLib.
        o.command_line_settings |= kSdlCmdMusic;
      }
    } else if ((v = PrefixValue(a, "--mt32-model="))) {
      if (!CopyField(o.mt32_model, sizeof o.mt32_model, v)) {
        return fail(Format("Invalid MT-32 model: %s", v));
      }
      o.command_line_settings |= kSdlCmdMt32Model;
    } else if (std::strcmp(a, "--mt32-check") == 0) {
      // Stops right here, so options after --mt32-check are not read and argv is not closed with a
      // null.
      result.action = SdlCommandLineAction::kMt32Check;
      return result;
    } else if (std::strcmp(a, "--ega") == 0) {
      o.ega_dither = 1;
      o.command_line_settings |= kSdlCmdEga;
    } else if (std::strcmp(a, "--hires-hud") == 0) {
      o.hires_hud_fonts = 1;
      o.command_line_settings |= kSdlCmdHiresHud;
    } else if (std::strcmp(a, "--interpolate") == 0) {
      o.frame_interpolation = 1;
      o.command_line_settings |= kSdlCmdInterpolate;
    } else {
      // The switch is noted in the block but also stays among the game arguments. Unknown options
      // are kept as well, not refused.
      if (IsCockpitSwitch(a)) {
        o.cockpitless_view = 1;
        o.command_line_settings |= kSdlCmdCockpitless;
      }
      // kept is at most i - 1 before the step, so the write cannot reach an argument still to be
      // read.
      argv[++kept] = argv[i];
    }
  }
  // If all arguments are kept this is argv[argc], the extra entry the vector must have.
  argv[kept + 1] = nullptr;
  result.gameArgumentCount = kept;
  return result;
}

// The remake's mission data must be found first; without it the answer is 0 whatever else is
// installed.
int32_t SdlDetectNrvData() {
  char missionData[kSdlPathSize];
  if (!SdlFindNrvMissionData(missionData, sizeof missionData)) return 0;
  int descriptor = SdlOpen("GAMEDAT/MODULE.000", kDosOpenRead | kDosOpenBinary, 0);
  if (descriptor < 0) return 1;
  int64_t length = SdlFileLength(descriptor);
  close(descriptor);
  // The descriptor is closed before the verdict, so neither outcome leaks it.
  return length <= 0 ? 1 : 0;
}
