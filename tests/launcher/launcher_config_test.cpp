// The settings file: what the reader takes and refuses, the command line's precedence, the
// writer's lines, the in-flight updater that changes only the flight_fps line, and writes that
// fail leaving the old file whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fixtures/file_limits.h"
#include "fixtures/temp_dir.h"
#include "launcher/launcher_config.h"
#include "launcher/launcher_entry.h"
#include "port/launcher_options.h"

namespace {

using zv1_launcher::apply_launcher_config_text;
using zv1_launcher::FlightFpsUpdate;
using zv_fixtures::ReadWholeFile;
using zv_fixtures::TempDir;

// Every field starts from SdlInitLauncherOptions, so a value the reader refuses shows up in the
// tests as the default it leaves in place, such as 22 for the dead zone or 40 for
// flight_fps_halves.
SdlLauncherOptions Defaults() {
  SdlLauncherOptions options;
  SdlInitLauncherOptions(&options);
  return options;
}

// Parses settings text in memory, without a file. The command-line bits go into the block before
// the text is applied, because the reader consults them while it decides which lines to skip.
SdlLauncherOptions Read(const std::string& text, uint32_t command_line = 0) {
  SdlLauncherOptions options = Defaults();
  options.command_line_settings = command_line;
  apply_launcher_config_text(text, &options);
  return options;
}

// The preference folder of SDL under a private XDG_DATA_HOME for the test's lifetime.
class ScopedDataHome {
 public:
  // home_ is already built when this body runs, so its path can go into the environment. The old
  // value is copied first, since setenv may invalidate the pointer that getenv returned.
  ScopedDataHome() {
    if (const char* previous = std::getenv("XDG_DATA_HOME")) previous_ = previous;
    setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
  }
  // This body runs before home_ is destroyed, so the variable stops naming the temporary folder
  // before that member goes. A variable that was set but empty is put back as unset.
  ~ScopedDataHome() {
    if (previous_.empty()) {
      unsetenv("XDG_DATA_HOME");
    } else {
      setenv("XDG_DATA_HOME", previous_.c_str(), 1);
    }
  }
  std::string Folder() const { return home_.Join("Tarvex Systems/ZV Mazrukai Yorn"); }

 private:
  TempDir home_;
  std::string previous_;
};

TEST(LauncherConfig, IntegerValuesAreWholeNumbersWithinTheirRange) {
  struct Case {
    const char* line;
    // A pointer to member lets each row name the field to check; a row whose line is refused
    // expects that field's default.
    int32_t SdlLauncherOptions::*field;
    int32_t expected;
  };
  const SdlLauncherOptions defaults = Defaults();
  // The long numbers are picked for what they would wrap to: 18446744073709551618 is 2^64 + 2 and
  // would become language 2, and 4294967301 is 2^32 + 5 and would become mode 5. Leading zeros do
  // not count as length, so thirty digits ending in 2 still read as 2. The dead zone ends at 33,
  // and 34 leaves 22.
  const Case cases[] = {
      {"fullscreen = 1", &SdlLauncherOptions::fullscreen, 1},
      {"\tfullscreen=1 \r", &SdlLauncherOptions::fullscreen, 1},
      {"fullscreen=2", &SdlLauncherOptions::fullscreen, 0},
      {"fullscreen=+1", &SdlLauncherOptions::fullscreen, 0},
      {"fullscreen=1x", &SdlLauncherOptions::fullscreen, 0},
      {"fullscreen=1 1", &SdlLauncherOptions::fullscreen, 0},
      {"fullscreen=", &SdlLauncherOptions::fullscreen, 0},
      {"language=03", &SdlLauncherOptions::language, 3},
      {"language=-0", &SdlLauncherOptions::language, 0},
      {"language=000000000000000000000000000002", &SdlLauncherOptions::language, 2},
      // A long digit string is out of range, not wrapped round into it.
      {"language=18446744073709551618", &SdlLauncherOptions::language, 0},
      {"joystick_mode=4294967301", &SdlLauncherOptions::joystick_mode, 0},
      {"joystick_dead_zone=33", &SdlLauncherOptions::joystick_dead_zone, 33},
      {"joystick_dead_zone=34", &SdlLauncherOptions::joystick_dead_zone, 22},
      {"joystick_dead_zone=-5", &SdlLauncherOptions::joystick_dead_zone, 22},
      {"sound_device=-1", &SdlLauncherOptions::sound_device, -1},
      {"sound_device=2", &SdlLauncherOptions::sound_device, 2},
      {"joystick_axes=6", &SdlLauncherOptions::joystick_axes, 6},
      {"joystick_source=4", &SdlLauncherOptions::joystick_source, 4},
      {"gyro_aiming=1", &SdlLauncherOptions::gyro_aiming, 1},
      {"unknown_key=1", &SdlLauncherOptions::fullscreen, 0},
  };
  for (const Case& c : cases) {
    // The header is needed in front of each line, since a setting outside [launcher] is ignored.
    const SdlLauncherOptions read = Read(std::string("[launcher]\n") + c.line + "\n");
    EXPECT_EQ(read.*c.field, c.expected) << c.line;
  }
  // Pins the 22 that the two refused dead-zone rows rely on.
  EXPECT_EQ(defaults.joystick_dead_zone, 22);
}

// A rate is stored as twice its value, so 20.5 becomes 41 and an integer field holds it exactly.
TEST(LauncherConfig, FlightRatesInHalfFramesPerSecond) {
  struct Case {
    const char* value;
    int32_t halves;  // 40 (the default) where the value is refused
  };
  // The accepted range is 8 to 32, or 16 to 64 halves; 7.5 and 32.5 would be 15 and 65, one step
  // outside at each end. The only fraction taken is ".5": "0016.0" stays at the default 40 instead
  // of becoming 32, while "16.5" gives 33. Leading zeros are allowed, as "008" shows.
  const Case cases[] = {{"20", 40},   {"20.5", 41}, {"8", 16},     {"008", 16},  {"32", 64},
                        {"20.0", 40}, {"7.5", 40},  {"32.5", 40},  {"20.25", 40}, {"20.", 40},
                        {".5", 40},   {"+20", 40},  {"1000", 40},  {"0016.0", 40}, {"16.5", 33}};
  for (const Case& c : cases) {
    EXPECT_EQ(Read(std::string("[launcher]\nflight_fps=") + c.value + "\n").flight_fps_halves,
              c.halves)
        << c.value;
  }
  // The text form adds ".5" for an odd count and nothing for an even one. It must not write
  // "20.0", because the reader refuses a fraction of ".0".
  EXPECT_EQ(zv1_launcher::flight_fps_text(40), "20");
  EXPECT_EQ(zv1_launcher::flight_fps_text(41), "20.5");
  EXPECT_EQ(zv1_launcher::flight_fps_text(16), "8");
}

TEST(LauncherConfig, PathsAreAbsoluteValidUtf8WithOnePairOfQuotesRemoved) {
  struct Case {
    std::string value;
    std::string path;  // empty: refused
  };
  // The last two rows mark the length limit: a slash and 4,094 letters make 4,095 bytes and are
  // accepted, while one byte more is refused outright, not cut short. Quotes inside a path are
  // ordinary characters; only a pair around the whole value is removed.
  const Case cases[] = {
      {"\"/games/zv\"", "/games/zv"},
      {"/games/zv", "/games/zv"},
      {"\" /games/zv \"", ""},  // the blank after the quote makes it relative
      {"\"/games/zv \"", "/games/zv "},
      {"/games/\"zv\"", "/games/\"zv\""},
      {"\"\"/games\"\"", ""},  // one pair removed leaves a quote in front
      {"games/zv", ""},
      {"\"\"", ""},
      {"\"", ""},
      {"/caf\xC3\xA9", "/caf\xC3\xA9"},
      {"/caf\xE9", ""},          // Latin-1, not UTF-8
      {"/\xC0\xAF", ""},         // an over-long slash
      {"/\xED\xA0\x80", ""},     // a surrogate
      {"/a\rb", ""},
      {"/" + std::string(4094, 'a'), "/" + std::string(4094, 'a')},
      {"/" + std::string(4095, 'a'), ""},
  };
  for (const Case& c : cases) {
    // Both path settings go through the same table, so a rule changed for one must hold for the
    // other as well.
    const SdlLauncherOptions read = Read("[launcher]\ngame_directory=" + c.value + "\n");
    // The failure message shows at most 40 bytes of the value, which keeps the rows of about 4 KB
    // readable.
    EXPECT_EQ(read.game_directory, c.path) << c.value.substr(0, 40);
    const SdlLauncherOptions roms = Read("[launcher]\nmt32_roms=" + c.value + "\n");
    EXPECT_EQ(roms.mt32_roms, c.path) << c.value.substr(0, 40);
  }
}

TEST(LauncherConfig, SectionsCommentsAndTheLinesTheReaderSkips) {
  // This is an array and not a pointer, so that sizeof knows its full length despite the NUL byte
  // in the middle.
  const char raw[] =
      "fullscreen=1\n"  // before any header
      "[Launcher]\n"
      "ega_dither=1\n"  // an unknown header's setting
      "[launcher]\n"
      "# cheat_mode=1\n"
      "; cheat_mode=1\n"
      "autosave\n"  // no "="
      "enhanced_renderer=1\n"
      "hires_hud_fonts=1\0\n"  // a NUL byte
      "[other]\n"
      "cheat_mode=1\n"
      "[launcher]\n"
      "mt32_model=cm32l\n"
      "mt32_model=CM-32L\n"  // refused: the earlier one stays
      "language=1\n"
      "language=3\n";  // the last accepted line wins
  // The length is passed explicitly because a string built from the bare pointer would end at the
  // embedded NUL and lose the lines after it. The 1 taken off is the literal's own terminator.
  const SdlLauncherOptions read = Read(std::string(raw, sizeof raw - 1));
  EXPECT_EQ(read.fullscreen, 0);
  EXPECT_EQ(read.ega_dither, 0);
  EXPECT_EQ(read.cheat_mode, 0);
  // This line follows one without "=", so a skipped line does not end the section.
  EXPECT_EQ(read.enhanced_renderer, 1);
  EXPECT_EQ(read.hires_hud_fonts, 0);
  // The model comes from the second [launcher] section: a section may be reopened, and its
  // settings count again.
  EXPECT_STREQ(read.mt32_model, "cm32l");
  EXPECT_EQ(read.language, 3);
}

TEST(LauncherConfig, ByteOrderMarkAndWindowsLineEndsReadAlike) {
  const std::string plain =
      "[launcher]\nfullscreen=1\nflight_fps=20.5\n[keys]\nfire-guns=space,ctrl+x\n[pad]\na=pause\n";
  std::string crlf;
  // Turns each line feed into a carriage return and line feed and copies the other characters
  // unchanged.
  for (char c : plain) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  // With a byte-order mark the first line no longer starts with "[". Unless the reader drops the
  // mark, the header goes unrecognised and fullscreen and the rate stay at their defaults.
  for (const std::string& text : {plain, "\xEF\xBB\xBF" + plain, crlf, "\xEF\xBB\xBF" + crlf}) {
    const SdlLauncherOptions read = Read(text);
    EXPECT_EQ(read.fullscreen, 1);
    EXPECT_EQ(read.flight_fps_halves, 41);
    // The collected text ends each line with a bare line feed even when the file used carriage
    // returns.
    EXPECT_STREQ(read.key_bindings, "fire-guns=space,ctrl+x\n");
    EXPECT_STREQ(read.pad_bindings, "a=pause\n");
  }
}

TEST(LauncherConfig, CommandLineSettingsWinExceptTheFolderAndTheJoystickSource) {
  const std::string text =
      "[launcher]\ngame_directory=/games/zv\nfullscreen=1\njoystick_source=3\nmt32_roms=/roms\n"
      "mt32_model=cm32l\nflight_fps=16\nmusic_device=1\n";
  // The bits say which settings the command line gave, but no values are set for them here. The
  // block therefore keeps its defaults, and a default in the result proves that the file's line
  // was passed over.
  const SdlLauncherOptions given =
      Read(text, kSdlCmdFullscreen | kSdlCmdMt32Roms | kSdlCmdMt32Model | kSdlCmdFlightFps |
                     kSdlCmdMusic);
  EXPECT_EQ(given.fullscreen, 0);
  EXPECT_STREQ(given.mt32_roms, "");
  EXPECT_STREQ(given.mt32_model, "");
  EXPECT_EQ(given.flight_fps_halves, 40);
  EXPECT_EQ(given.music_device, 0);
  EXPECT_STREQ(given.game_directory, "/games/zv");
  EXPECT_EQ(given.joystick_source, 3);
  // The same text without the bit does set the field, so the 0 above is the bit's doing and not a
  // refused line.
  EXPECT_EQ(Read(text).fullscreen, 1);
}

TEST(LauncherConfig, BindingLinesAreCollectedWholeWithinTheirCharacters) {
  const std::string text =
      "[keys]\n"
      "fire-guns=space,ctrl+x\n"
      "Fire=space\n"       // capital letter
      "fire guns=space\n"  // blank inside the key
      "eject=\n"
      "pause=%2b\n"
      "music=a b\n"        // blank inside the value
      "[pad]\n"
      "a=fire-guns\n"
      "b=ctrl+x\n"         // "+" is not a pad value's character
      "right-stick-x=-yaw\n";
  const SdlLauncherOptions read = Read(text);
  // Accepted lines keep their file order and each ends in a line feed. A key with nothing after
  // "=" is kept too.
  EXPECT_STREQ(read.key_bindings, "fire-guns=space,ctrl+x\neject=\npause=%2b\n");
  EXPECT_STREQ(read.pad_bindings, "a=fire-guns\nright-stick-x=-yaw\n");

  // Lines are kept while the text stays within 4,095 bytes; one that does not fit is dropped and
  // a shorter one after it may still fit.
  const std::string long_line = "a=" + std::string(4087, 'x') + "\n";  // 4,090 bytes
  // After the 4,090 bytes, "bb=yy" and its line feed need 6 more and would make 4,096, so that
  // line is dropped; "c=yy" needs 5 and lands exactly on 4,095.
  const SdlLauncherOptions full = Read("[keys]\n" + long_line + "bb=yy\nc=yy\n");
  // Comparing inside EXPECT_TRUE keeps a failure from printing two texts of 4 KB.
  EXPECT_TRUE(std::string(full.key_bindings) == long_line + "c=yy\n");
  EXPECT_EQ(std::strlen(full.key_bindings), 4095u);
}

TEST(LauncherConfig, TheBindingTextsAlwaysComeFromTheFile) {
  SdlLauncherOptions options = Defaults();
  std::strcpy(options.key_bindings, "eject=\n");
  std::strcpy(options.pad_bindings, "a=pause\n");
  // The text has neither [keys] nor [pad], yet both presets must go: the reader clears the binding
  // texts before it collects, so old bindings do not mix with the file's.
  apply_launcher_config_text("[launcher]\nfullscreen=1\n", &options);
  EXPECT_STREQ(options.key_bindings, "");
  EXPECT_STREQ(options.pad_bindings, "");

  // A missing file empties them too; an empty path leaves the block as it is.
  TempDir dir;
  // Filled again because the call above emptied it; otherwise the empty-path check could not tell
  // "left alone" from "cleared".
  std::strcpy(options.key_bindings, "eject=\n");
  zv1_launcher::load_launcher_config("", &options);
  EXPECT_STREQ(options.key_bindings, "eject=\n");
  zv1_launcher::load_launcher_config(dir.Join("missing.ini"), &options);
  EXPECT_STREQ(options.key_bindings, "");
}

TEST(LauncherConfig, TheWriterWritesEverySettingAndTheReaderReadsItBack) {
  SdlLauncherOptions options = Defaults();
  // The blank at the end survives the round trip only because the writer puts quotes round paths;
  // the reader trims blanks around an unquoted value.
  std::strcpy(options.game_directory, "/games/zv ");
  std::strcpy(options.mt32_roms, "/roms");
  std::strcpy(options.mt32_model, "cm32l");
  options.language = 3;
  options.joystick_dead_zone = 30;
  options.sound_device = 2;
  options.flight_fps_halves = 41;
  // The missing line feed is deliberate input: the writer has to add one, or the next header would
  // run on as "eject=[pad]" and the pad section would be lost.
  std::strcpy(options.key_bindings, "eject=");
  std::strcpy(options.pad_bindings, "a=pause\n");
  // The comparison is exact, so a new setting or a changed order in the writer has to be carried
  // over here.
  EXPECT_EQ(zv1_launcher::launcher_config_text(options),
            "[launcher]\n"
            "game_directory=\"/games/zv \"\n"
            "mt32_roms=\"/roms\"\n"
            "mt32_model=cm32l\n"
            "language=3\nfullscreen=0\nautosave=0\nenhanced_renderer=0\nega_dither=0\n"
            "hires_hud_fonts=0\nframe_interpolation=0\ncockpitless_view=0\ncheat_mode=0\n"
            "joystick_rumble=0\njoystick_mode=0\njoystick_source=0\njoystick_axes=0\n"
            "joystick_dead_zone=30\njoystick_mouse_turning=0\ngyro_aiming=0\nmusic_device=0\n"
            "sound_device=2\n"
            "flight_fps=20.5\n"
            "[keys]\neject=\n"
            "[pad]\na=pause\n");

  TempDir dir;
  const std::string path = dir.Join("launcher.ini");
  ASSERT_TRUE(zv1_launcher::save_launcher_config(path, options));
  // What a write killed before its rename left goes when the settings are next read.
  const std::string stale = dir.WriteFile("launcher.ini.00beef", "[launcher]\n");
  SdlLauncherOptions read = Defaults();
  zv1_launcher::load_launcher_config(path, &read);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_STREQ(read.game_directory, "/games/zv ");
  EXPECT_STREQ(read.mt32_roms, "/roms");
  EXPECT_STREQ(read.mt32_model, "cm32l");
  EXPECT_EQ(read.language, 3);
  EXPECT_EQ(read.joystick_dead_zone, 30);
  EXPECT_EQ(read.sound_device, 2);
  EXPECT_EQ(read.flight_fps_halves, 41);
  // Reads back with the line feed that the writer added, not as the text was set above.
  EXPECT_STREQ(read.key_bindings, "eject=\n");
  EXPECT_STREQ(read.pad_bindings, "a=pause\n");

  // An empty folder is written (and read back as no folder); a model the reader would refuse,
  // and no ROM folder, write no line at all.
  SdlLauncherOptions plain = Defaults();
  std::strcpy(plain.mt32_model, "CM-32L");
  const std::string written = zv1_launcher::launcher_config_text(plain);
  // rfind with position 0 only matches at the start, so this means "begins with". The language
  // line following the folder directly shows that no ROM or model line came between them.
  EXPECT_EQ(written.rfind("[launcher]\ngame_directory=\"\"\nlanguage=0\n", 0), 0u) << written;
  EXPECT_EQ(written.find("mt32"), std::string::npos);
}

TEST(LauncherConfig, AWriteThatFailsLeavesTheOldFileWhole) {
  TempDir dir;
  // The file gets a folder of its own, which can be made read-only and whose entries can be
  // counted at the end.
  const std::string path = dir.WriteFile("prefs/launcher.ini", "[launcher]\nfullscreen=1\n");
  SdlLauncherOptions options = Defaults();

  // A line break inside a path would add lines of its own to the file: refused before writing.
  std::strcpy(options.game_directory, "/games\n[launcher]\ncheat_mode=1");
  EXPECT_FALSE(zv1_launcher::save_launcher_config(path, options));
  // Made valid again, so that the next refusal is due to the carriage return in the ROM path
  // alone.
  std::strcpy(options.game_directory, "/games");
  std::strcpy(options.mt32_roms, "/roms\r");
  EXPECT_FALSE(zv1_launcher::save_launcher_config(path, options));
  EXPECT_FALSE(zv1_launcher::save_launcher_config("", options));
  // From here on the options are valid, and the failures below come from the file system and not
  // from the text.
  std::strcpy(options.mt32_roms, "");

  // Root may write into a read-only folder, so the checks below mean something only while that
  // override is dropped.
  zv_fixtures::ScopedPermissionChecks checks;
  // GTEST_SKIP returns from the test, so the disk-full case and the closing checks are skipped
  // along with the read-only one.
  if (!checks.active()) GTEST_SKIP() << "root's permission override could not be dropped";
  {
    zv_fixtures::ScopedReadOnlyFolder read_only(dir.Join("prefs"));
    // Confirms that the folder really refuses new files before a failed save is taken as proof of
    // anything.
    ASSERT_TRUE(read_only.RefusesNewFiles());
    EXPECT_FALSE(zv1_launcher::save_launcher_config(path, options));
    // 50 is within 16 to 64, so Failed here reports the write and not the rate.
    EXPECT_EQ(zv1_launcher::save_launcher_flight_fps(path, 50), FlightFpsUpdate::Failed);
  }
  // A disk that fills up part way.
  bool saved = true;
  // The header line alone takes 11 bytes and the folder line passes 16, so the write is cut off in
  // the middle of the new text.
  ASSERT_TRUE(zv_fixtures::WithFileSizeLimit(
      16, [&] { saved = zv1_launcher::save_launcher_config(path, options); }));
  EXPECT_FALSE(saved);
  // The old 24 bytes are still there after every failed attempt, which requires new text to be
  // written elsewhere and put in place only once complete.
  EXPECT_EQ(ReadWholeFile(path), "[launcher]\nfullscreen=1\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Join("prefs")),
                          std::filesystem::directory_iterator()),
            1)
      << "no temporary file is left behind";
}

TEST(LauncherConfig, TheUpdaterChangesOnlyTheFlightRateLine) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  // The rate written is 50 halves, hence 25. In the first row the replaced line is rewritten
  // whole: it loses its blanks and its carriage return, while the lines around it keep theirs, the
  // blank one included.
  const Case cases[] = {
      {"every other byte kept",
       "; my settings\r\n[launcher]\r\n  fullscreen = 1 \r\nflight_fps = 16\r\n\r\n[keys]\neject=\n",
       "; my settings\r\n[launcher]\r\n  fullscreen = 1 \r\nflight_fps=25\n\r\n[keys]\neject=\n"},
      {"added at the end of [launcher], before the next header",
       "[launcher]\nfullscreen=1\n[keys]\neject=\n",
       "[launcher]\nfullscreen=1\nflight_fps=25\n[keys]\neject=\n"},
      {"added at the end of the file", "[keys]\neject=\n[launcher]\nfullscreen=1\n",
       "[keys]\neject=\n[launcher]\nfullscreen=1\nflight_fps=25\n"},
      {"the first of two replaced", "[launcher]\nflight_fps=16\nflight_fps=17\n",
       "[launcher]\nflight_fps=25\nflight_fps=17\n"},
      {"a line in another section kept", "[pad]\nflight_fps=16\n[launcher]\n",
       "[pad]\nflight_fps=16\n[launcher]\nflight_fps=25\n"},
      {"a last line without a line feed gets one", "[launcher]\nfullscreen=1",
       "[launcher]\nfullscreen=1\nflight_fps=25\n"},
      {"a byte-order mark kept, its header recognised",
       "\xEF\xBB\xBF[launcher]\r\nflight_fps=20\r\n", "\xEF\xBB\xBF[launcher]\r\nflight_fps=25\n"},
  };
  for (const Case& c : cases) {
    std::string updated;
    ASSERT_TRUE(zv1_launcher::update_flight_fps_text(c.before, 50, &updated)) << c.what;
    EXPECT_EQ(updated, c.after) << c.what;
    // A second update changes nothing more: no blank line grows at the end.
    std::string again;
    ASSERT_TRUE(zv1_launcher::update_flight_fps_text(updated, 50, &again)) << c.what;
    EXPECT_EQ(again, updated) << c.what;
  }
  // Preset so that the last check can show that a refused update leaves the output string
  // untouched.
  std::string unchanged = "kept";
  EXPECT_FALSE(zv1_launcher::update_flight_fps_text("[keys]\neject=\n", 50, &unchanged));
  EXPECT_FALSE(zv1_launcher::update_flight_fps_text("", 50, &unchanged));
  EXPECT_EQ(unchanged, "kept");

  // After the reader takes the last of two lines: the updated first one loses to the second.
  SdlLauncherOptions read = Read("[launcher]\nflight_fps=25\nflight_fps=17\n");
  // 17 frames are 34 halves; an updated first line of 25 would have given 50.
  EXPECT_EQ(read.flight_fps_halves, 34);
}

TEST(LauncherConfig, TheUpdaterOnFiles) {
  TempDir dir;
  const std::string path = dir.WriteFile("launcher.ini", "[launcher]\nflight_fps=20\n");
  EXPECT_EQ(zv1_launcher::save_launcher_flight_fps(path, 41), FlightFpsUpdate::Written);
  EXPECT_EQ(ReadWholeFile(path), "[launcher]\nflight_fps=20.5\n");
  // 15 and 65 lie one half frame outside the accepted 16 to 64, and are refused before the file
  // changes.
  EXPECT_EQ(zv1_launcher::save_launcher_flight_fps(path, 15), FlightFpsUpdate::Failed);
  EXPECT_EQ(zv1_launcher::save_launcher_flight_fps(path, 65), FlightFpsUpdate::Failed);
  EXPECT_EQ(zv1_launcher::save_launcher_flight_fps("", 40), FlightFpsUpdate::Failed);
  EXPECT_EQ(ReadWholeFile(path), "[launcher]\nflight_fps=20.5\n");

  // The updater never creates the file, and leaves one without [launcher] alone.
  EXPECT_EQ(zv1_launcher::save_launcher_flight_fps(dir.Join("none.ini"), 40),
            FlightFpsUpdate::NoFile);
  EXPECT_FALSE(std::filesystem::exists(dir.Join("none.ini")));
  const std::string keys = dir.WriteFile("keys.ini", "[keys]\neject=\n");
  // Has its own result, apart from NoFile, because callers treat the two differently: the game's
  // saver is silent about a missing file but reports this one.
  EXPECT_EQ(zv1_launcher::save_launcher_flight_fps(keys, 40), FlightFpsUpdate::NoLauncherSection);
  EXPECT_EQ(ReadWholeFile(keys), "[keys]\neject=\n");
}

TEST(LauncherConfig, TheGamesSaverUsesThePreferenceFolderAndReportsALostRate) {
  // Must come before the path is asked for, since the preference folder is looked up through
  // XDG_DATA_HOME.
  ScopedDataHome home;
  const std::string path = zv1_launcher::launcher_config_path();
  EXPECT_EQ(path, home.Folder() + "/launcher.ini");

  // No settings file yet (a start without the launcher): nothing to say.
  testing::internal::CaptureStderr();
  SdlSaveLauncherFlightFps(50);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(std::filesystem::exists(path));

  // A file the launcher saved with a byte-order mark in front of its header keeps the new rate.
  {
    // The stream creates no folders, so the preference folder has to exist by now although the
    // settings file does not. The block closes the stream, which puts the bytes on disk before the
    // saver reads them.
    std::ofstream file(path, std::ios::binary);
    file << "\xEF\xBB\xBF[launcher]\nflight_fps=20\n";
  }
  testing::internal::CaptureStderr();
  SdlSaveLauncherFlightFps(51);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ReadWholeFile(path), "\xEF\xBB\xBF[launcher]\nflight_fps=25.5\n");

  // A rate that cannot be kept is said on standard error.
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // Without a [launcher] header there is no place for the rate, which makes the saver report a
    // failure.
    file << "[keys]\neject=\n";
  }
  testing::internal::CaptureStderr();
  SdlSaveLauncherFlightFps(51);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot save launcher settings: " + path + "\n");
}

}  // namespace
