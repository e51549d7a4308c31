// One launcher call in this process, step by step as the event loop would run it: the set-up
// from the block, the settings file and the search; the launch, cancel and close paths and what
// each reads back and saves; the option and installation handlers with a fake folder picker.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixtures/launcher_data.h"
#include "fixtures/temp_dir.h"
#include "launcher/folder_picker.h"
#include "launcher/key_binding_text.h"
#include "launcher/launcher_config.h"
#include "launcher/launcher_entry.h"
#include "launcher/launcher_session.h"
#include "launcher_test_support.h"
#include "port/input/key_bindings.h"
#include "port/launcher_options.h"

namespace {

namespace fs = std::filesystem;
using zv1_launcher::LauncherMessage;
using zv1_launcher::LauncherSession;
using zv1_launcher::PickerResult;
using zv_fixtures::Edition;
using zv_fixtures::ReadWholeFile;
using zv_fixtures::TempDir;
using zv_launcher_tests::ScopedVariable;


// Fakes of the German-text and voice probes: German text in an executable of more than 4
// bytes, voices for folders holding "VOICES".
int FakeGermanText(const char* path) { return fs::file_size(path) > 4 ? 187 : 0; }
// The bool of exists becomes 1 or 0, since the probe's signature answers in an int.
int FakeVoices(const char* folder) { return fs::exists(fs::path(folder) / "VOICES"); }

// A home folder, a preference folder and a working folder of the test's own.
struct Sandbox {
  // Swaps the process-wide probes for the fakes and keeps the former set for the destructor.
  // Members are built in declaration order, so the variables and the working folder are already
  // the sandbox's own when the probes change. The first probe answers 0 for every path.
  Sandbox() : previous_probes(zv1_launcher::set_installation_probes(
                  {[](const char*) { return 0; }, FakeGermanText, FakeVoices})) {
    SdlInitLauncherOptions(&options);
    // The chosen translation is process-wide too, and the language test below changes it, so each
    // sandbox selects it afresh.
    zv1_launcher::SelectUiTranslation("");
  }
  // The destructor's body runs before the members go, so the probes are back before the variables
  // and folders are undone. Two sandboxes alive at once must end in reverse order, as locals do;
  // otherwise the older one's fakes would be left in place.
  ~Sandbox() { zv1_launcher::set_installation_probes(previous_probes); }

  // Writes a validation installation below the home folder and gives its canonical path. The tests
  // compare this string with what the window reports, so a symbolic link in the temporary path
  // must be resolved here. fs::canonical throws if the folder does not exist.
  std::string Install(const std::string& folder, Edition edition = Edition::kDos) {
    return fs::canonical(zv_fixtures::WriteValidationInstallation(home, folder, edition)).string();
  }
  // The first part, data, is the folder XDG_DATA_HOME names through data_variable; the two must
  // change together or the launcher would read and write another file.
  std::string SettingsPath() const {
    return home.Join("data/Tarvex Systems/ZV Mazrukai Yorn/launcher.ini");
  }
  // Replaces the whole file. An ofstream does not create missing folders and would fail silently,
  // so they are made first.
  void WriteSettings(const std::string& text) const {
    fs::create_directories(fs::path(SettingsPath()).parent_path());
    std::ofstream(SettingsPath(), std::ios::binary) << text;
  }
  std::string Settings() const { return ReadWholeFile(SettingsPath()); }

  // The order of these members matters: both folders come before the variables and the
  // working-folder guard that use their paths, and are therefore destroyed after them.
  TempDir home;
  TempDir work;
  ScopedVariable home_variable{"HOME", home.path()};
  ScopedVariable data_variable{"XDG_DATA_HOME", home.Join("data")};
  zv_fixtures::ScopedCurrentDir cwd{work.path()};
  zv1_launcher::InstallationProbes previous_probes;
  SdlLauncherOptions options;
};

// Follows one value from each source into the window: the folder from the search, the flight rate
// from the settings and the music device from the command line. It then ends without a launch to
// show that neither the block nor the file takes anything back.
TEST(LauncherSession, SetUpFillsTheWindowFromTheBlockTheSettingsAndTheSearch) {
  Sandbox box;
  const std::string gog = box.Install("GOG Games/Zerovane");
  // music_device=1 is there to lose: the command line below asks for 2, and 2 is what the window
  // must show.
  box.WriteSettings(
      "[launcher]\nfullscreen=1\njoystick_dead_zone=30\nflight_fps=20.5\nmusic_device=1\n"
      "[keys]\neject=\n");
  box.options.music_device = 2;
  box.options.command_line_settings = kSdlCmdMusic;  // --music=mt32; the sound follows it
  // Kept to compare byte for byte after finish, so even a rewrite with equal meaning would show.
  const std::string before = box.Settings();
  LauncherSession session(&box.options);
  session.set_up();
  zv1_launcher::LauncherWindow& w = session.window();
  EXPECT_TRUE(w.window().is_visible());
  EXPECT_EQ(w.get_game_directory(), gog);
  EXPECT_TRUE(w.get_path_valid());
  EXPECT_EQ(w.get_status(), LauncherMessage::EditionDos);
  EXPECT_EQ(w.get_installations()->rows(),
            (std::vector<std::string>{"Select game data\u2026", "DOS \u2014 " + gog}));
  // Row 0 is the prompt, so the first installation found is row 1.
  EXPECT_EQ(w.get_installation_index(), 1);
  EXPECT_TRUE(w.get_has_installations());
  EXPECT_TRUE(w.get_start_fullscreen());
  EXPECT_TRUE(w.get_autosave()) << "autosave is on unless the command line said otherwise";
  EXPECT_FLOAT_EQ(w.get_joystick_dead_zone(), 30.0f);
  // The rate is held in half frames per second: 20.5 * 2 = 41, which keeps the half in an integer.
  EXPECT_EQ(w.get_flight_fps_halves(), 41);
  EXPECT_EQ(w.get_custom_flight_fps_halves(), 41);
  EXPECT_EQ(w.get_custom_flight_fps(), "20.5");
  EXPECT_EQ(w.get_music_device(), 2);
  EXPECT_EQ(w.get_sound_device(), 2);
  EXPECT_EQ(w.get_music_index(), 1) << "DOS data: the second row is the MT-32";
  EXPECT_FALSE(w.get_mt32_roms_set());
  EXPECT_EQ(w.get_title_artwork().width, 374);
  EXPECT_EQ(w.get_pad_codes()->row_count(), 68u);

  // Closing without a launch: nothing read back, nothing written.
  EXPECT_EQ(session.finish(), 0);
  EXPECT_FALSE(w.window().is_visible());
  EXPECT_EQ(box.Settings(), before);
  // The block keeps what set-up merged into it: autosave on, the sound device following the music
  // device 2, and the [keys] section as bare lines without its header.
  EXPECT_EQ(box.options.autosave, 1);
  EXPECT_EQ(box.options.sound_device, 2);
  EXPECT_EQ(box.options.music_device, 2);
  EXPECT_STREQ(box.options.key_bindings, "eject=\n");
  EXPECT_EQ(fs::current_path(), box.work.path());
}

// Three starts: nothing found, so the working folder is used; a configured folder that is not
// itself an installation, so the first one found is used; and a valid configured folder, which
// wins over the search.
TEST(LauncherSession, TheFolderItStartsOn) {
  {
    Sandbox box;  // no installation anywhere
    // The flag marks autosave as settled by the command line, so the block's own value stands,
    // here off. Without the flag set-up turns it on, as the test above shows.
    box.options.command_line_settings = kSdlCmdAutosave;
    LauncherSession session(&box.options);
    session.set_up();
    EXPECT_EQ(session.window().get_game_directory(), box.work.path());
    EXPECT_EQ(session.window().get_status(), LauncherMessage::NoGameData);
    EXPECT_EQ(session.window().get_installations()->rows(),
              (std::vector<std::string>{"No game data found \u2014 add a path"}));
    EXPECT_FALSE(session.window().get_autosave());
    session.finish();
  }
  Sandbox box;
  const std::string gog = box.Install("GOG Games/ZV1");
  // This folder only contains the installation one level down. Set-up does not accept it as a game
  // folder and falls back to the search.
  std::strcpy(box.options.game_directory, box.home.Join("GOG Games").c_str());
  LauncherSession session(&box.options);
  session.set_up();
  EXPECT_EQ(session.window().get_game_directory(), gog) << "the first installation, not a folder that holds none";
  session.finish();

  Sandbox other;
  // The search does not list this folder by itself. Row 0 is the prompt, row 1 the installation
  // found under GOG Games, and this one is appended as row 2.
  const std::string chosen = other.Install("elsewhere/zv", Edition::kReRelease);
  other.Install("GOG Games/ZV1");
  std::strcpy(other.options.game_directory, chosen.c_str());
  LauncherSession kept(&other.options);
  kept.set_up();
  EXPECT_EQ(kept.window().get_game_directory(), chosen);
  EXPECT_EQ(kept.window().get_installation_index(), 2) << "added after the one found";
  kept.finish();
}

// The launch request checks the choice, hides the window and enters the game folder; finish then
// reports 1. The test looks at the block and then loads the file into a second block, so that both
// outputs are checked separately.
TEST(LauncherSession, ALaunchReadsTheWindowBackAndSavesTheSettings) {
  Sandbox box;
  const std::string gog = box.Install("GOG Games/Zerovane");
  // Adds expansion 1 alone. Campaign 1 can therefore be launched further down, while campaign 2 is
  // refused.
  zv_fixtures::AddValidationExpansion(box.home, "GOG Games/Zerovane", 1);
  box.WriteSettings("[launcher]\ncheat_mode=1\n[pad]\na=pause\n");
  LauncherSession session(&box.options);
  session.set_up();
  zv1_launcher::LauncherWindow& w = session.window();
  // Requests the data or the rules refuse are dropped without a word.
  w.invoke_launch_requested(0, true);
  w.invoke_launch_requested(4, false);
  w.invoke_launch_requested(-1, false);
  w.invoke_launch_requested(2, false);
  w.invoke_credits_requested();
  EXPECT_FALSE(session.launched());
  EXPECT_TRUE(w.window().is_visible());
  // A refused request must leave the working folder alone as well; changing it before the checks
  // would fail here.
  EXPECT_EQ(fs::current_path(), box.work.path());

  // These values need adjusting on the way back: 22.5 is rounded to 23, 70 half frames are limited
  // to 64, which is 32 frames per second, and source index 9 comes back as 4. Language 3 passes
  // unchanged.
  w.set_joystick_dead_zone(22.5f);
  w.set_flight_fps_halves(70);
  w.set_language_index(3);
  w.set_joystick_source_index(9);
  w.invoke_launch_requested(1, true);
  EXPECT_TRUE(session.launched());
  EXPECT_FALSE(w.window().is_visible());
  // The folder has changed already at the request, before finish is called.
  EXPECT_EQ(fs::current_path(), gog) << "the game runs in the chosen folder";
  EXPECT_EQ(session.finish(), 1);
  const SdlLauncherOptions& o = box.options;
  EXPECT_STREQ(o.game_directory, gog.c_str());
  EXPECT_EQ(o.campaign, 1);
  EXPECT_EQ(o.transfer_pilot, 1);
  EXPECT_EQ(o.credits, 0);
  EXPECT_EQ(o.cheat_mode, 1);
  EXPECT_EQ(o.joystick_dead_zone, 23);
  EXPECT_EQ(o.flight_fps_halves, 64);
  EXPECT_EQ(o.language, 3);
  EXPECT_EQ(o.joystick_source, 4);
  EXPECT_EQ(o.nrv_demo, 0);
  // The settings' pad text made the bindings the player's own: all 68 lines are written, the
  // player's first.
  const std::string pad = o.pad_bindings;
  // rfind with position 0 can match only at the start, so this is a starts-with test that does not
  // scan the long text.
  EXPECT_EQ(pad.rfind("a=pause\nb=fire-missile\n", 0), 0u) << pad;
  EXPECT_EQ(std::count(pad.begin(), pad.end(), '\n'), 68);
  // A fresh block, so that a value can only come from the file and not from the launch's own
  // block.
  SdlLauncherOptions saved;
  SdlInitLauncherOptions(&saved);
  zv1_launcher::load_launcher_config(box.SettingsPath(), &saved);
  EXPECT_STREQ(saved.game_directory, gog.c_str());
  EXPECT_EQ(saved.cheat_mode, 1);
  EXPECT_EQ(saved.autosave, 1);
  EXPECT_EQ(saved.joystick_dead_zone, 23);
  EXPECT_EQ(saved.flight_fps_halves, 64);
  EXPECT_EQ(std::string(saved.pad_bindings), pad);
}

// Two ways out without a launch, the cancel request and the window system's close. Both must give
// 0 and create no settings file.
TEST(LauncherSession, CancelAndTheWindowsCloseButtonWriteNothing) {
  Sandbox box;
  box.Install("GOG Games/Zerovane");
  {
    LauncherSession session(&box.options);
    session.set_up();
    // A change made in the window before cancelling, to prove that it is dropped and not read back
    // into the block.
    session.window().set_cheat_mode(true);
    session.window().invoke_cancel_requested();
    EXPECT_EQ(session.finish(), 0);
    EXPECT_EQ(box.options.cheat_mode, 0);
    EXPECT_FALSE(fs::exists(box.SettingsPath()));
  }
  LauncherSession session(&box.options);
  session.set_up();
  zv1_launcher::LauncherWindow& w = session.window();
  w.invoke_calibration_requested();
  EXPECT_EQ(w.get_page(), 2);
  // No event loop runs in the test, so pending events are processed by hand before the window's
  // state is read.
  w.window().qt_window()->close();
  zv1_launcher::ProcessUiEvents();
  EXPECT_FALSE(w.window().is_visible());
  EXPECT_EQ(w.get_page(), 0) << "the calibration page was closed";
  EXPECT_EQ(session.finish(), 0);
  EXPECT_FALSE(fs::exists(box.SettingsPath()));
  EXPECT_EQ(fs::current_path(), box.work.path());
}

// A session whose window's tables hold the fixture's rows, one plain default per action, in
// place of the built-in ones.
struct TablesSession {
  // The rows are replaced after set_up so that the fixture's are the ones in use. The session
  // holds a pointer to the sandbox's options, so the sandbox must outlive this object.
  explicit TablesSession(Sandbox& box) : session(&box.options) {
    session.set_up();
    session.window().get_keyboard_rows()->set_rows(zv_fixtures::GameKeyTable()->rows());
    session.window().get_nrv_rows()->set_rows(zv_fixtures::RemakeKeyTable()->rows());
  }
  // Gives the row index that the binding handlers expect for an action's id, or -1 if the table
  // has no such action. It searches the rows as they are now, so it does not depend on the
  // fixture's order.
  int Row(const std::string& id) {
    const auto rows = session.window().get_keyboard_rows()->rows();
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].id == id) return static_cast<int>(i);
    }
    return -1;
  }
  LauncherSession session;
};

// Four launches on one block. The first never opens the controls, the second opens them unchanged,
// and the last two fill the text to 4,095 and 4,096 bytes to find the exact limit.
TEST(LauncherSession, KeyBindingsAreRewrittenOnlyOnceTheTablesWerePreparedAndWhenTheyFit) {
  Sandbox box;
  box.Install("GOG Games/Zerovane");
  box.WriteSettings("[keys]\neject=\n");
  {
    // The tables never opened: the text stays what the file gave.
    TablesSession s(box);
    s.session.window().invoke_launch_requested(0, false);
    EXPECT_EQ(s.session.finish(), 1);
    EXPECT_STREQ(box.options.key_bindings, "eject=\n");
  }
  {
    // Opening the window's own tables rebuilds the text from them: the unbound eject is all
    // that differs from the defaults.
    LauncherSession session(&box.options);
    session.set_up();
    session.window().invoke_controls_requested();
    session.window().invoke_launch_requested(0, false);
    EXPECT_EQ(session.finish(), 1);
    EXPECT_STREQ(box.options.key_bindings, "eject=\n");
  }
  // Rows of two long escaped names until the text is within 100 bytes of the target, then one
  // row whose name ends it exactly there.
  const auto fill = [](TablesSession& s, size_t target) {
    zv1_launcher::LauncherWindow& w = s.session.window();
    w.invoke_controls_requested();
    w.invoke_controls_requested();  // a second request resets nothing
    // Each percent sign is escaped to three bytes in the text, so 23 of them take 69. That makes
    // long rows out of short names.
    const std::string many(23, '%');
    for (int i = 0; i < kSdlKeyActionCount; ++i) {
      const std::string id = g_aSdlKeyActions[i].szId;
      if (id == "pause" || id == "eject") continue;  // rows that are not one plain default
      const int row = s.Row(id);
      // Measured anew each round, because the rows changed so far are part of the length.
      const size_t length = zv1_launcher::changed_key_bindings(w).size();
      // The id, two bytes for the equals sign and the line end, then two escaped names of 69 with
      // one separator: an id of 4 letters gives 4 + 2 + 69 + 1 + 69 = 145.
      const size_t full = id.size() + 2 + 69 + 1 + 69;
      // A full row is added only if at least 100 bytes stay free after it. That leaves the closing
      // row room for its id, its two fixed bytes and a name, so the unsigned subtraction below
      // does not wrap for ids of ordinary length.
      if (length + full + 100 <= target) {
        w.invoke_binding_changed(row, 0, zv_fixtures::Binding(many));
        w.invoke_binding_changed(row, 1, zv_fixtures::Binding(many));
        continue;
      }
      // The letter k is not escaped, so each one adds exactly one byte. With target 4095, length
      // 3900 and an id of 4 letters, the name gets 4095 - 3900 - 4 - 2 = 189 letters; the row is
      // then 195 bytes and the text ends at 4095.
      w.invoke_binding_changed(row, 0,
                               zv_fixtures::Binding(std::string(target - length - id.size() - 2, 'k')));
      break;
    }
    return zv1_launcher::changed_key_bindings(w);
  };
  {
    TablesSession s(box);
    const std::string text = fill(s, 4095);
    // Asserted rather than expected: at any other size the launch below would say nothing about
    // the limit.
    ASSERT_EQ(text.size(), 4095u);
    s.session.window().invoke_launch_requested(0, false);
    EXPECT_EQ(s.session.finish(), 1);
    EXPECT_EQ(std::string(box.options.key_bindings), text);
  }
  // The launch before left its 4,095 bytes in the block and saved them, so both are reset;
  // otherwise the long text would be loaded again.
  std::strcpy(box.options.key_bindings, "");
  box.WriteSettings("[keys]\neject=\n");
  {
    TablesSession s(box);
    ASSERT_EQ(fill(s, 4096).size(), 4096u);
    // Capturing starts before the request because the key text is rebuilt while the launch is
    // handled, not in finish.
    testing::internal::CaptureStderr();
    s.session.window().invoke_launch_requested(0, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Too many changed keys to keep.\n");
    EXPECT_EQ(s.session.finish(), 1) << "the launch goes ahead";
    // A text one byte too long is not cut short: the block keeps its former bindings as a whole.
    EXPECT_STREQ(box.options.key_bindings, "eject=\n");
  }
}

// Covers both sources of custom pad text: lines loaded from the settings, and a change made in the
// window after switching from mode 0 to mode 3. In either case all 68 codes are written, with the
// defaults filling those the player left alone.
TEST(LauncherSession, CustomPadBindingsAreWrittenBackWhenTheTablesCanNameThem) {
  Sandbox box;
  box.Install("GOG Games/Zerovane");
  box.WriteSettings("[launcher]\njoystick_mode=3\n[pad]\na=pause\n");
  {
    // The window's own table names the actions: the custom mode's text is written whole.
    LauncherSession session(&box.options);
    session.set_up();
    session.window().invoke_launch_requested(0, false);
    EXPECT_EQ(session.finish(), 1);
    const std::string pad = box.options.pad_bindings;
    EXPECT_EQ(pad.rfind("a=pause\nb=fire-missile\n", 0), 0u) << pad;
    EXPECT_EQ(std::count(pad.begin(), pad.end(), '\n'), 68);
  }
  box.WriteSettings("[launcher]\njoystick_mode=0\n");
  TablesSession s(box);
  zv1_launcher::LauncherWindow& w = s.session.window();
  w.set_joystick_mode_index(3);
  w.invoke_custom_pad_requested();
  // Pad row 0 is the code a, as the first line of the result shows. The second argument is the
  // action's place in the keyboard table, which is why Row supplies it.
  w.invoke_pad_code_changed(0, s.Row("eject"));
  w.invoke_launch_requested(0, false);
  EXPECT_EQ(s.session.finish(), 1);
  const std::string pad = box.options.pad_bindings;
  EXPECT_EQ(pad.rfind("a=eject\nb=fire-missile\n", 0), 0u) << pad;
  EXPECT_EQ(std::count(pad.begin(), pad.end(), '\n'), 68);
  EXPECT_EQ(box.options.joystick_mode, 3);
}

// Moves one session between three editions. The device numbers stay the same while the list rows
// that stand for them change with the edition, and a language the new data cannot offer falls back
// to index 0.
TEST(LauncherSession, MusicSoundAndLanguageChoices) {
  Sandbox box;
  const std::string dos = box.Install("GOG Games/Zerovane");
  const std::string yorn = box.Install("GOG Games/ZV1", Edition::kReRelease);
  const std::string towns = box.Install("GOG Games/ZERV", Edition::kTowns);
  box.options.music_device = 1;
  std::strcpy(box.options.game_directory, dos.c_str());
  LauncherSession session(&box.options);
  session.set_up();
  zv1_launcher::LauncherWindow& w = session.window();
  // The rows in the library's sorted order: FM Towns, the re-release, DOS.
  ASSERT_EQ(w.get_game_directory(), dos);
  // The order matches the byte order of the folder names, where capitals come before small
  // letters: ZERV is row 1, ZV1 row 2 and Zerovane row 3.
  ASSERT_EQ(w.get_installation_index(), 3);
  EXPECT_EQ(w.get_music_index(), 0);
  // With DOS data row 0 covers devices 0 and 1. Choosing it keeps device 1 if that is set already;
  // coming from device 2 it gives 0, as the second choice of row 0 below shows.
  w.invoke_music_selected(0);
  EXPECT_EQ(w.get_music_device(), 1) << "the first row keeps the AdLib";
  w.invoke_music_selected(1);
  EXPECT_EQ(w.get_music_device(), 2);
  EXPECT_EQ(w.get_music_index(), 1);
  w.invoke_music_selected(0);
  EXPECT_EQ(w.get_music_device(), 0);
  w.invoke_sound_selected(1);
  EXPECT_EQ(w.get_sound_device(), 2);
  EXPECT_EQ(w.get_sound_index(), 1);

  w.invoke_installation_selected(2);  // the re-release: three rows
  ASSERT_EQ(w.get_game_directory(), yorn);
  // The sound device is still 2, but its row moved from 1 to 2 because this edition lists three
  // rows. The index must be worked out again whenever the data changes.
  EXPECT_EQ(w.get_sound_index(), 2);
  w.invoke_music_selected(2);
  EXPECT_EQ(w.get_music_device(), 2);
  EXPECT_EQ(w.get_music_index(), 2);
  // There is no row 7, so the choice is ignored and the device stays 2.
  w.invoke_music_selected(7);
  EXPECT_EQ(w.get_music_device(), 2);

  w.invoke_language_selected(2);
  EXPECT_EQ(w.get_language_index(), 0) << "Japanese needs FM Towns data";
  w.invoke_language_selected(1);
  EXPECT_EQ(w.get_language_index(), 1);
  // Changing the language must leave the installation rows in their places, since the selections
  // below still go by index.
  EXPECT_EQ(w.get_installations()->rows()[3], "DOS \u2014 " + dos);
  EXPECT_EQ(zv1_launcher::CurrentUiLanguage(), zv1_launcher::UiLanguage::Spanish);

  w.invoke_installation_selected(1);
  ASSERT_EQ(w.get_game_directory(), towns);
  EXPECT_EQ(w.get_language_index(), 1);
  w.invoke_language_selected(2);
  EXPECT_EQ(w.get_language_index(), 2);
  // Japanese game text has no menus to match here, so the interface goes back from Spanish to
  // English.
  EXPECT_EQ(zv1_launcher::CurrentUiLanguage(), zv1_launcher::UiLanguage::English);
  w.invoke_installation_selected(3);
  EXPECT_EQ(w.get_language_index(), 0) << "no Japanese without FM Towns data";

  // German text in the DOS executable: every language is its own text, in English menus.
  w.invoke_language_selected(3);
  // These 6 bytes pass the fake probe's limit of 4. Selecting row 3 again, although it is already
  // chosen, makes the launcher examine the folder anew.
  box.home.WriteFile("GOG Games/Zerovane/ZV.EXE", "German");
  w.invoke_installation_selected(3);
  EXPECT_TRUE(w.get_german_text());
  EXPECT_EQ(w.get_language_index(), 0);
  EXPECT_EQ(zv1_launcher::CurrentUiLanguage(), zv1_launcher::UiLanguage::English);
  w.invoke_language_selected(1);
  EXPECT_EQ(w.get_language_index(), 0);
  session.finish();
}

TEST(LauncherSession, InstallationRowsAndTheChosenFolder) {
  Sandbox box;
  const std::string gog = box.Install("GOG Games/Zerovane");
  // Written before set_up, because the row's label is made when the search lists the installation.
  box.home.WriteFile("GOG Games/Zerovane/VOICES", "pack");
  LauncherSession session(&box.options);
  session.set_up();
  zv1_launcher::LauncherWindow& w = session.window();
  EXPECT_EQ(w.get_installations()->rows()[1],
            "DOS \u00B7 Sega CD voices \u2014 " + gog);

  // The prompt row keeps the folder and only refreshes it; a valid folder not yet listed is
  // added and chosen; one that is not valid chooses the prompt row.
  const std::string typed = box.Install("typed/zv", Edition::kReRelease);
  // Setting the property only changes the text, as typing would; the request for row 0 that
  // follows is what examines the folder.
  w.set_game_directory(typed);
  w.invoke_installation_selected(0);
  EXPECT_EQ(w.get_game_directory(), typed);
  EXPECT_EQ(w.get_installation_index(), 2);
  EXPECT_EQ(w.get_installations()->row_count(), 3u);
  // This folder has an installation just below it, yet a typed path is judged as it stands. The
  // folder picker, tested further down, does look inside.
  w.set_game_directory(box.home.Join("typed"));
  w.invoke_installation_selected(0);
  EXPECT_EQ(w.get_installation_index(), 0);
  EXPECT_EQ(w.get_status(), LauncherMessage::NoGameData);
  EXPECT_FALSE(w.get_path_valid());
  // With three rows index 9 does not exist, so the folder stays as it was.
  w.invoke_installation_selected(9);
  EXPECT_EQ(w.get_game_directory(), box.home.Join("typed"));
  w.invoke_installation_selected(1);
  EXPECT_EQ(w.get_game_directory(), gog);
  session.finish();
}

// A folder picker that answers as the test says and remembers what it was asked.
class FakePicker : public zv1_launcher::FolderPickerBackend {
 public:
  FakePicker() : previous_(zv1_launcher::SetFolderPickerBackend(this)) {}
  ~FakePicker() override { zv1_launcher::SetFolderPickerBackend(previous_); }
  bool init(std::string* error) override {
    ++inits;
    *error = "no portal here";
    return init_ok;
  }
  PickerResult pick_folder(const std::string& start, std::string* path,
                           std::string* error) override {
    starts.push_back(start);
    *path = chosen;
    *error = "the chooser broke";
    return result;
  }
  void quit() override { ++quits; }

  // The first three fields are the answers a test sets beforehand; the others record the calls
  // made.
  bool init_ok = true;
  PickerResult result = PickerResult::Cancel;
  std::string chosen;
  int inits = 0;
  int quits = 0;
  std::vector<std::string> starts;

 private:
  zv1_launcher::FolderPickerBackend* previous_;
};

// One session meets each answer of the picker in turn: no backend, cancel, error, a folder above
// an installation, a folder without one, and the MT-32 folder. The init count must stop at 2, one
// failure and one success.
TEST(LauncherSession, TheFolderPickerHandlers) {
  Sandbox box;
  const std::string gog = box.Install("GOG Games/Zerovane");
  FakePicker picker;
  LauncherSession session(&box.options);
  session.set_up();
  zv1_launcher::LauncherWindow& w = session.window();

  picker.init_ok = false;
  w.invoke_browse_requested();
  EXPECT_EQ(w.get_status(), LauncherMessage::PickerUnavailable);
  EXPECT_EQ(w.get_status_detail(), "no portal here");
  EXPECT_TRUE(w.get_picker_error());
  // When init fails, the chooser itself must not be opened.
  EXPECT_TRUE(picker.starts.empty());
  picker.init_ok = true;

  // A cancelled chooser still closes an open calibration page.
  w.invoke_calibration_requested();
  ASSERT_EQ(w.get_page(), 2);
  w.invoke_browse_requested();
  EXPECT_EQ(picker.starts, (std::vector<std::string>{gog})) << "it opens on the game folder";
  EXPECT_EQ(w.get_page(), 0);
  EXPECT_EQ(picker.inits, 2) << "initialised once it worked";

  picker.result = PickerResult::Error;
  w.invoke_browse_requested();
  EXPECT_EQ(w.get_status(), LauncherMessage::PickerFailed);
  EXPECT_EQ(w.get_status_detail(), "the chooser broke");
  EXPECT_EQ(w.get_game_directory(), gog);

  // A folder above an installation chooses the installation in it.
  const std::string disc = box.Install("disc/DOS", Edition::kReRelease);
  picker.result = PickerResult::Okay;
  picker.chosen = box.home.Join("disc");
  w.invoke_browse_requested();
  EXPECT_EQ(w.get_game_directory(), disc);
  EXPECT_EQ(w.get_installation_index(), 2);
  EXPECT_FALSE(w.get_picker_error());
  // One without any stays chosen, with the reason it cannot be used.
  picker.chosen = box.home.Join("empty");
  fs::create_directory(picker.chosen);
  w.invoke_browse_requested();
  EXPECT_EQ(w.get_game_directory(), picker.chosen);
  EXPECT_EQ(w.get_status(), LauncherMessage::NoGameData);
  EXPECT_EQ(picker.inits, 2);

  // The MT-32 folder: a path of 4,096 bytes is ignored; a chosen one is described.
  picker.chosen = "/" + std::string(4095, 'r');
  w.invoke_mt32_browse_requested();
  EXPECT_FALSE(w.get_mt32_roms_set());
  // This folder is never created. The choice is kept all the same, and the detail text says why it
  // is not ready.
  picker.chosen = box.home.Join("roms");
  w.invoke_mt32_browse_requested();
  EXPECT_TRUE(w.get_mt32_roms_set());
  EXPECT_FALSE(w.get_mt32_ready());
  EXPECT_EQ(w.get_mt32_detail(), "Cannot open the ROM folder " + picker.chosen + ".");
  EXPECT_EQ(picker.starts.back(), "") << "no ROM folder yet: no default folder";

  // The game folder is still the empty one picked above, which cannot be launched, so the valid
  // installation in row 1 is chosen first.
  w.invoke_installation_selected(1);
  w.invoke_launch_requested(0, false);
  EXPECT_EQ(session.finish(), 1);
  // Two init calls, one of them failed, are matched by a single quit.
  EXPECT_EQ(picker.quits, 1);
  EXPECT_STREQ(box.options.mt32_roms, picker.chosen.c_str());
}

// The expected scales fit the smaller of width / 800 and height / 660, rounded down to a step of
// 0.05 and kept between 0.50 and 4.00. For 1280 x 800 that is the smaller of 1.6 and 1.212, so
// 1.20.
TEST(LauncherSession, GamescopeScaleAndDetection) {
  struct Case {
    int width, height;
    const char* scale;
  };
  // 840 x 693 is exactly 1.05 both ways and catches a floating-point result just below the step
  // falling to 1.00. 399 x 329 and 8000 x 8000 reach the lower and upper limits.
  const Case cases[] = {{1280, 800, "1.20"}, {1920, 1080, "1.60"}, {3840, 2160, "3.25"},
                        {640, 400, "0.60"},  {399, 329, "0.50"},   {800, 660, "1.00"},
                        {840, 693, "1.05"},  {8000, 8000, "4.00"}};
  for (const Case& c : cases) {
    EXPECT_EQ(zv1_launcher::GamescopeScaleText(c.width, c.height), c.scale)
        << c.width << " x " << c.height;
  }
  // The tests may themselves run inside Gamescope, so its variable is removed before the desktop
  // name is tried alone.
  unsetenv("GAMESCOPE_WAYLAND_DISPLAY");
  {
    // The name is compared with its case: the capital G must not match.
    ScopedVariable desktop("XDG_CURRENT_DESKTOP", "Gamescope");
    EXPECT_FALSE(zv1_launcher::RunningUnderGamescope());
  }
  {
    ScopedVariable desktop("XDG_CURRENT_DESKTOP", "gamescope");
    EXPECT_TRUE(zv1_launcher::RunningUnderGamescope());
  }
  // The display variable is a sign of its own, without the desktop name set in the block above.
  ScopedVariable display("GAMESCOPE_WAYLAND_DISPLAY", "");
  EXPECT_TRUE(zv1_launcher::RunningUnderGamescope());
}

// A null block is answered with -1, apart from the 0 and 1 that finish returns.
TEST(LauncherSession, NoBlockNoLauncher) { EXPECT_EQ(SdlRunLauncherGui(nullptr), -1); }

}  // namespace
