// The launcher window through its accessors: the values of a new window, the computed properties,
// the choosers, check boxes, slider and buttons as a user works them, the change handlers, the
// shared lists and the teardown.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWindow>

#include <string>
#include <vector>

#include "launcher_test_support.h"

using zv1_launcher::CalibrationMessage;
using zv1_launcher::CalibrationStep;
using zv1_launcher::LauncherMessage;
using zv1_launcher::LauncherWindow;
using zv1_launcher::MakeModel;
using zv1_launcher::ProcessUiEvents;
using zv_launcher_tests::Accessible;
using zv_launcher_tests::MakeWindow;

// Reads a window on which nothing has been set or shown. Other tests count from these values: the
// slider test steps up from a dead zone of 22, and the speed chooser starts from a rate of 40.
TEST(LauncherWindow, ANewWindowHoldsTheDocumentedStartingValues) {
  auto window = MakeWindow();
  EXPECT_FALSE(window->window().is_visible());
  EXPECT_EQ(window->window().title(), "Zerovane");
  EXPECT_EQ(window->get_page(), 0);
  EXPECT_EQ(window->get_settings_tab(), 0);
  EXPECT_EQ(window->get_installation_index(), 0);
  EXPECT_EQ(window->get_music_index(), 0);
  EXPECT_EQ(window->get_sound_index(), 0);
  EXPECT_EQ(window->get_language_index(), 0);
  EXPECT_EQ(window->get_joystick_mode_index(), 0);
  EXPECT_EQ(window->get_joystick_axes_index(), 0);
  EXPECT_EQ(window->get_joystick_source_index(), 0);
  // Rates are held in half frames per second so that 20.5 fits a whole number: 40 halves are the
  // 20 FPS of the "Normal" row below. A custom rate of 0 goes with a speed list that has no custom
  // row.
  EXPECT_EQ(window->get_flight_fps_halves(), 40);
  EXPECT_EQ(window->get_custom_flight_fps_halves(), 0);
  EXPECT_EQ(window->get_max_bindings(), 2);
  EXPECT_FLOAT_EQ(window->get_joystick_dead_zone(), 22.0f);
  EXPECT_EQ(window->get_status(), LauncherMessage::ChooseDirectory);
  EXPECT_EQ(window->get_calibration_step(), CalibrationStep::Idle);
  EXPECT_EQ(window->get_calibration_message(), CalibrationMessage::None);
  EXPECT_EQ(window->get_calibration_device(), 0);
  EXPECT_EQ(window->get_pad_slot(), 0);
  EXPECT_EQ(window->get_calibration_stick(), zv1_launcher::kRestingStick);
  // Checked as a distance from the centre, so the line holds whatever centre the resting stick
  // has.
  EXPECT_EQ(window->get_calibration_stick().x_dead_max - window->get_calibration_stick().x_center,
            7278);
  EXPECT_EQ(window->get_pad_device(), zv1_launcher::PadDevice{});
  // A box is named after its flag with "_box" added, for example "autosave_box". The check goes
  // through the box and not the getter, so it covers what the user is shown as well as the flag.
  for (const char* flag :
       {"start_fullscreen", "enhanced_renderer", "ega_dither", "hires_hud_fonts",
        "frame_interpolation", "autosave", "cockpitless_view", "cheat_mode", "joystick_rumble",
        "joystick_mouse_turning", "gyro_aiming"}) {
    QAccessibleInterface* box = window->accessible_interface(std::string(flag) + "_box");
    // Fatal on purpose: the next line dereferences the pointer.
    ASSERT_NE(box, nullptr) << flag;
    EXPECT_FALSE(box->state().checked) << flag;
  }
  EXPECT_FALSE(window->get_autosave());
  EXPECT_FALSE(window->get_path_valid());
  EXPECT_EQ(window->get_game_directory(), "");
  // These three lists are null until the logic supplies them, while the two device lists below
  // exist from the start with two empty rows. Code that reads the lists has to expect both forms.
  EXPECT_EQ(window->get_installations(), nullptr);
  EXPECT_EQ(window->get_pad_codes(), nullptr);
  EXPECT_EQ(window->get_keyboard_bindings(), nullptr);
  for (const auto& names : {window->get_pad_devices(), window->get_calibration_devices()}) {
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->rows(), (std::vector<std::string>{"", ""}));
  }
  ASSERT_NE(window->get_keyboard_rows(), nullptr);
  // Compares pointers and not contents: two calls have to hand out the same table, not equal
  // copies.
  EXPECT_EQ(window->get_keyboard_rows(), window->get_keyboard_rows()) << "one shared table";
  EXPECT_EQ(window->get_installation_prompt(), "No game data found — add a path");
  EXPECT_EQ(window->get_voice_label(), "Sega CD voices");
  EXPECT_EQ(window->get_language_choices(),
            (std::vector<std::string>{"English", "Español", "Français"}));
  EXPECT_EQ(window->get_music_choices(), (std::vector<std::string>{"Digital", "AdLib", "Roland MT-32"}));
  EXPECT_EQ(window->get_speed_choices(),
            (std::vector<std::string>{"Normal (20 FPS)", "Slow (16 FPS)"}));
  EXPECT_EQ(window->item_text("installation_chooser"), "");
  // The geometry is an optional value, dereferenced without a check because the chooser exists
  // from the start, though it is disabled.
  EXPECT_FALSE(window->item_geometry("installation_chooser")->enabled)
      << "the installation chooser waits for installations";
  EXPECT_FALSE(window->item_geometry("music_chooser")->enabled);
  // The sum below is 684, so the least width has to lie from 684 to 800 and the least height from
  // 360 to 660. An upper bound above the preferred size would let a window open smaller than its
  // contents need.
  const zv1_launcher::LayoutInfo layout = window->layout_info();
  // The least size is its pages' (the controller page is 640 wide, in the tab's and the page's
  // insets), and the preferred size holds it.
  EXPECT_GE(layout.min_width, 640 + 16 + 28);
  EXPECT_LE(layout.min_width, 800);
  EXPECT_GE(layout.min_height, 360);
  EXPECT_LE(layout.min_height, 660);
  EXPECT_EQ(layout.preferred_width, 800);
  EXPECT_EQ(layout.preferred_height, 660);
  // The window has its preferred size before it is ever shown.
  EXPECT_EQ(window->window().width(), 800);
  EXPECT_EQ(window->window().height(), 660);
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

// In the rows below calibration is available exactly when the path is valid and the data is not
// the remake's. The controls need a valid path too; with the remake's data the status then makes
// no difference, and without it just 16 and 17 open them.
TEST(LauncherWindow, ComputedAvailabilityFollowsTheFolderItsEditionAndTheRemakeFlag) {
  auto window = MakeWindow();
  // The controller page sits on this tab. On another tab it would be hidden for that reason alone,
  // and the visibility check below would say nothing about availability.
  window->set_settings_tab(2);
  struct Case {
    bool path_valid;
    int status;
    bool nrv_demo;
    bool calibration;
    bool controls;
  };
  const Case cases[] = {
      {false, 16, false, false, false}, {false, 17, false, false, false},
      {false, 19, true, false, false},  {false, 0, false, false, false},
      {true, 16, false, true, true},    {true, 17, false, true, true},
      {true, 20, false, true, false},   {true, 18, true, false, true},
      {true, 19, true, false, true},    {true, 0, true, false, true},
      {true, 0, false, true, false},
  };
  for (const Case& c : cases) {
    // All three inputs are set for each row, because the window keeps the values of the row
    // before. No events are run before the checks: the computed properties have to be right as
    // soon as the setters return.
    window->set_path_valid(c.path_valid);
    window->set_status(static_cast<LauncherMessage>(c.status));
    window->set_nrv_demo(c.nrv_demo);
    EXPECT_EQ(window->get_calibration_available(), c.calibration)
        << c.path_valid << " " << c.status << " " << c.nrv_demo;
    EXPECT_EQ(window->get_controls_available(), c.controls)
        << c.path_valid << " " << c.status << " " << c.nrv_demo;
    // This value follows the remake flag alone, so it is 1 even in the row where the path is not
    // valid.
    EXPECT_EQ(window->get_controls_game(), c.nrv_demo ? 1 : 0);
    EXPECT_EQ(window->item_geometry("controller_page")->visible, c.controls);
  }
}

TEST(LauncherWindow, ChoiceListsFollowTheEditionAndTheLanguage) {
  auto window = MakeWindow();
  window->set_has_installations(true);
  EXPECT_EQ(window->get_installation_prompt(), "Select game data…");
  // The Japanese row goes in before French, so French moves from row 2 to row 3. A row number is
  // therefore no fixed language code.
  window->set_towns_data(true);
  EXPECT_EQ(window->get_language_choices(),
            (std::vector<std::string>{"English", "Español", "Japanese (FM Towns)", "Français"}));
  // The German text replaces the whole list, although the FM Towns flag is still set: it takes
  // precedence over the other languages.
  window->set_german_text(true);
  EXPECT_EQ(window->get_language_choices(), (std::vector<std::string>{"German"}));
  // Without "Digital" the list begins with AdLib, so the same row number means another device than
  // before.
  window->set_dos_data(true);
  EXPECT_EQ(window->get_music_choices(), (std::vector<std::string>{"AdLib", "Roland MT-32"}));

  // The number and its text are separate properties and the caller keeps them in step: 41 halves
  // are 20.5 FPS. A number other than 0 brings the third row, and the text fills its label.
  window->set_custom_flight_fps_halves(41);
  window->set_custom_flight_fps("20.5");
  EXPECT_EQ(window->get_speed_choices(),
            (std::vector<std::string>{"Normal (20 FPS)", "Slow (16 FPS)", "Custom (20.5 FPS)"}));

  EXPECT_FALSE(window->get_mt32_chosen());
  window->set_sound_device(2);
  EXPECT_TRUE(window->get_mt32_chosen()) << "MT-32 for the effects alone";
  // The sound device goes back to 0 before the music device is set, so each of the two is shown to
  // be enough by itself.
  window->set_sound_device(0);
  window->set_music_device(2);
  EXPECT_TRUE(window->get_mt32_chosen());

  // The window lives on through the switch, and its lists and labels have to follow without being
  // made anew. The Spanish device names equal the English ones, so the speed labels and the prompt
  // below are what prove the translation.
  zv1_launcher::SelectUiTranslation("es");
  EXPECT_EQ(window->get_music_choices(), (std::vector<std::string>{"AdLib", "Roland MT-32"}));
  window->set_dos_data(false);
  EXPECT_EQ(window->get_music_choices(), (std::vector<std::string>{"Digital", "AdLib", "Roland MT-32"}));
  EXPECT_EQ(window->get_speed_choices(),
            (std::vector<std::string>{"Normal (20 FPS)", "Lenta (16 FPS)", "Personalizada (20.5 FPS)"}));
  EXPECT_EQ(window->get_installation_prompt(), "Selecciona los datos del juego…");
  EXPECT_EQ(window->get_voice_label(), "Voces de Sega CD");
  EXPECT_EQ(window->get_language_choices(), (std::vector<std::string>{"German"})) << "not translated";
  // French has its own word for "Digital", which shows that the device list is translated too and
  // that the chooser's displayed text changes with it.
  zv1_launcher::SelectUiTranslation("fr");
  EXPECT_EQ(window->get_music_choices(), (std::vector<std::string>{"Numérique", "AdLib", "Roland MT-32"}));
  EXPECT_EQ(window->item_text("music_chooser"), "Numérique");
  // The translation is chosen for the process and not for one window, so the test puts English
  // back.
  zv1_launcher::SelectUiTranslation("");
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

TEST(LauncherWindow, TheLanguageChooserMapsItsRowsToLanguageCodes) {
  auto window = MakeWindow();
  std::vector<int> codes;
  // This first handler just records the code and leaves the window alone, to show what the chooser
  // does without an answer.
  window->on_language_selected([&codes](int code) { codes.push_back(code); });

  // The window leaves language_index to the logic, and the chooser keeps showing it.
  zv_launcher_tests::StepChooser(*window, "language_chooser", 1);
  EXPECT_EQ(codes, (std::vector<int>{1}));
  // The chooser sends a request and does not store it: code 1 went out, yet the index is still 0
  // and the text still English until the logic accepts the choice.
  EXPECT_EQ(window->get_language_index(), 0);
  EXPECT_EQ(window->item_text("language_chooser"), "English");

  // As the logic does: the code chosen becomes the language.
  window->on_language_selected([&](int code) {
    codes.push_back(code);
    // The second of two steps starts from the row shown, so it reaches French only because this
    // line has moved the language to Spanish after the first.
    window->set_language_index(code);
  });
  // Without FM Towns data French (code 3) is the third row, and the third row sends 3.
  codes.clear();
  zv_launcher_tests::StepChooser(*window, "language_chooser", 2);
  // One entry per step also shows that the second handler took the place of the first: had both
  // been called, each code would stand here twice.
  EXPECT_EQ(codes, (std::vector<int>{1, 3}));
  EXPECT_EQ(window->item_text("language_chooser"), "Français");

  codes.clear();
  window->set_towns_data(true);
  // Back to English, so that the three steps start at row 0. With all four rows present they pass
  // codes 1, 2 and 3 in turn, the row and the code being equal here.
  window->set_language_index(0);
  zv_launcher_tests::StepChooser(*window, "language_chooser", 3);
  EXPECT_EQ(codes, (std::vector<int>{1, 2, 3}));
  // The other direction: a code set by the logic chooses the row, with no key pressed.
  window->set_language_index(2);
  EXPECT_EQ(window->item_text("language_chooser"), "Japanese (FM Towns)");

  codes.clear();
  window->set_towns_data(false);
  window->set_german_text(true);
  // The index returns to 0 because it still holds 2 from the Japanese row, and the German list has
  // a single row.
  window->set_language_index(0);
  EXPECT_EQ(window->item_text("language_chooser"), "German");
  zv_launcher_tests::StepChooser(*window, "language_chooser", 1);
  EXPECT_TRUE(codes.empty()) << "a one-row list has no next row";
}

// These three choosers store the new row themselves and then call the handler, unlike the language
// chooser, which leaves the storing to the logic.
TEST(LauncherWindow, TheInstallationMusicAndSoundChoosersStoreTheirRowThenTellTheLogic) {
  auto window = MakeWindow();
  // The test keeps its own handle of the list to edit it further down, while the window shows it.
  auto rows = MakeModel<std::string>({"Select game data…", "DOS", "Mazrukai Yorn · Sega CD voices"});
  window->set_installations(rows);
  window->set_has_installations(true);
  // The installation and music choosers are disabled on a new window and could not take the keys,
  // so the list and both flags are set before the first step.
  window->set_music_available(true);
  std::vector<std::string> calls;
  // The handler reads the index back from inside the call, which is what proves the order: a call
  // made before the storing would report the old row. The capture is by reference, so the window
  // holds no handle of itself.
  window->on_installation_selected([&](int index) {
    calls.push_back("installation " + std::to_string(index) + " stored " +
                    std::to_string(window->get_installation_index()));
  });
  window->on_music_selected([&](int index) { calls.push_back("music " + std::to_string(index)); });
  window->on_sound_selected([&](int index) { calls.push_back("sound " + std::to_string(index)); });

  // Two steps make two calls, one for each row passed: "installation 1 stored 1" and then
  // "installation 2 stored 2".
  zv_launcher_tests::StepChooser(*window, "installation_chooser", 2);
  EXPECT_EQ(window->get_installation_index(), 2);
  EXPECT_EQ(window->item_text("installation_chooser"), "Mazrukai Yorn · Sega CD voices");
  zv_launcher_tests::StepChooser(*window, "music_chooser", 1);
  zv_launcher_tests::StepChooser(*window, "sound_chooser", 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"installation 1 stored 1", "installation 2 stored 2",
                                             "music 1", "sound 1", "sound 2"}));
  EXPECT_EQ(window->get_music_index(), 1);
  EXPECT_EQ(window->get_sound_index(), 2);

  // The chooser follows the logic's edits of the list in place.
  rows->set_row_data(2, "Mazrukai Yorn");
  EXPECT_EQ(window->item_text("installation_chooser"), "Mazrukai Yorn");
  rows->remove(2);
  // Row 2, the chosen one, has just been removed, so the logic points the index at a row that
  // still exists.
  window->set_installation_index(1);
  EXPECT_EQ(window->item_text("installation_chooser"), "DOS");

  window->set_music_available(false);
  EXPECT_FALSE(window->item_geometry("music_chooser")->enabled);
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

// The chooser works in rows and the property in half frames per second, so both mappings are
// tested: from a rate to the row shown, then from a chosen row to the rate stored.
TEST(LauncherWindow, TheSpeedChooserShowsAndStoresTheFlightRate) {
  auto window = MakeWindow();
  window->set_custom_flight_fps_halves(45);
  window->set_custom_flight_fps("22.5");
  struct Case {
    int halves;
    const char* shown;
  };
  // A rate of 36 is none of 40, 32 and 45, yet the chooser falls back to the custom row. Its label
  // comes from the custom text and not from the rate, so it says 22.5 where 36 halves would be 18.
  for (const Case& c : {Case{40, "Normal (20 FPS)"}, Case{32, "Slow (16 FPS)"},
                        Case{45, "Custom (22.5 FPS)"}, Case{36, "Custom (22.5 FPS)"}}) {
    window->set_flight_fps_halves(c.halves);
    EXPECT_EQ(window->item_text("speed_chooser"), c.shown) << c.halves;
  }
  // The loop above ended at 36, which shows the custom row; the steps below have to start from the
  // first row.
  window->set_flight_fps_halves(40);
  // The chooser is on this tab and has to be visible to take the focus.
  window->set_settings_tab(1);
  zv_launcher_tests::StepChooser(*window, "speed_chooser", 1);
  EXPECT_EQ(window->get_flight_fps_halves(), 32);
  zv_launcher_tests::StepChooser(*window, "speed_chooser", 1);
  EXPECT_EQ(window->get_flight_fps_halves(), 45) << "the custom row copies the custom rate";
  // Two steps up from the third row pass the 32 of the second and end at 40.
  zv_launcher_tests::StepChooser(*window, "speed_chooser", -2);
  EXPECT_EQ(window->get_flight_fps_halves(), 40);
}

// A toggle by the user has to change the property, and a property set by the logic has to change
// the box. The later parts turn boxes off through other flags and check that a toggle then changes
// nothing.
TEST(LauncherWindow, CheckBoxesAreTheirPropertiesBothWaysAndDisabledOnesRefuseToggles) {
  auto window = MakeWindow();
  zv_launcher_tests::Toggle(*window, "autosave_box");
  EXPECT_TRUE(window->get_autosave());
  window->set_cheat_mode(true);
  EXPECT_TRUE(Accessible(*window, "cheat_mode_box")->state().checked);
  // The box was checked by the setter and not by a click, so this toggle has to start from the
  // property's value and turn it off.
  zv_launcher_tests::Toggle(*window, "cheat_mode_box");
  EXPECT_FALSE(window->get_cheat_mode());
  zv_launcher_tests::Toggle(*window, "gyro_aiming_box");
  EXPECT_TRUE(window->get_gyro_aiming());

  // Hi-res HUD fonts need the OpenGL renderer and the game's own data.
  zv_launcher_tests::Toggle(*window, "hires_hud_fonts_box");
  // The toggle action can be called on a disabled box without an error, so the refusal shows in
  // the value alone.
  EXPECT_FALSE(window->get_hires_hud_fonts());
  window->set_enhanced_renderer(true);
  zv_launcher_tests::Toggle(*window, "hires_hud_fonts_box");
  EXPECT_TRUE(window->get_hires_hud_fonts());
  // The renderer goes off while the fonts flag is on. The fonts box is then disabled but keeps its
  // tick, so the user's choice is still there when the renderer comes back.
  zv_launcher_tests::Toggle(*window, "enhanced_renderer_box");
  EXPECT_FALSE(window->get_enhanced_renderer());
  EXPECT_TRUE(window->get_hires_hud_fonts()) << "disabling keeps the state";
  EXPECT_FALSE(window->item_geometry("hires_hud_fonts_box")->enabled);
  EXPECT_TRUE(Accessible(*window, "hires_hud_fonts_box")->state().checked);

  // With the remake's data the EGA box is renamed and refuses, whatever it holds.
  EXPECT_EQ(window->item_text("ega_dither_box"), "EGA 16-colour dithering");
  // With the renderer on again, the remake flag is the one thing left that can disable the fonts
  // box in the check further down.
  window->set_enhanced_renderer(true);
  window->set_nrv_demo(true);
  EXPECT_EQ(window->item_text("ega_dither_box"), "EGA dithering (ZV1 only)");
  zv_launcher_tests::Toggle(*window, "ega_dither_box");
  EXPECT_FALSE(window->get_ega_dither());
  EXPECT_FALSE(window->item_geometry("hires_hud_fonts_box")->enabled);
  EXPECT_EQ(window->item_text("start_button"), "Start NRV");
}

// Tests the rounding through the value interface, which accepts fractions that the keys cannot
// produce.
TEST(LauncherWindow, TheDeadZoneSliderStoresTheNearestWholeNumber) {
  auto window = MakeWindow();
  struct Case {
    double moved_to;
    float stored;
    const char* shown;
  };
  // A half goes up, so 12.5 becomes 13 while 12.4 becomes 12. The label adds "(original)" at 22,
  // and 21.6 gets it as well because the label is made from the rounded value. 33 and 0 are the
  // two ends of the range.
  const Case cases[] = {
      {12.5, 13, "13%"}, {12.4, 12, "12%"}, {21.6, 22, "22% (original)"},
      {33, 33, "33%"},   {0, 0, "0%"},
  };
  for (const Case& c : cases) {
    zv_launcher_tests::MoveSlider(*window, "dead_zone_slider", c.moved_to);
    EXPECT_FLOAT_EQ(window->get_joystick_dead_zone(), c.stored) << c.moved_to;
    // The slider itself has to move to the rounded value. If it stayed at 12.5 while 13 was
    // stored, the handle and the label would disagree.
    EXPECT_DOUBLE_EQ(Accessible(*window, "dead_zone_slider")->valueInterface()->currentValue().toDouble(),
                     c.stored)
        << "the slider shows what was stored";
    EXPECT_EQ(window->item_text("dead_zone_value"), c.shown) << c.moved_to;
  }
  // The logic's value moves the slider, and the calibration page shares it.
  window->set_joystick_dead_zone(5);
  EXPECT_DOUBLE_EQ(Accessible(*window, "dead_zone_slider")->valueInterface()->currentValue().toDouble(), 5);
  // The label follows a value that comes from the logic in the same way as one that comes from the
  // user.
  EXPECT_EQ(window->item_text("dead_zone_value"), "5%");
}

// The keys and the increase and decrease actions of assistive technology move the slider a whole
// percent at a time, as far as its ends.
TEST(LauncherWindow, TheDeadZoneSliderStepsByOneFromTheKeysAndAssistiveTechnology) {
  auto window = MakeWindow();
  // The slider takes the focus only while its tab is the one shown.
  window->set_settings_tab(2);
  zv_launcher_tests::Focus(*window, "dead_zone_slider");
  QAccessibleInterface* slider = Accessible(*window, "dead_zone_slider");
  EXPECT_DOUBLE_EQ(slider->valueInterface()->minimumStepSize().toDouble(), 1);
  // An action may post events, so they are run before the caller reads the value, as the helpers
  // do for keys and presses.
  const auto act = [&](const QString& action) {
    slider->actionInterface()->doAction(action);
    ProcessUiEvents();
  };
  // The keys and the actions work on one value. It starts at 22 and goes to 23 and 24 by the keys
  // and to 25 by the action; three decreases bring it back to 22, and the left key then gives 21.
  zv_launcher_tests::PressKey(*window, Qt::Key_Right);
  EXPECT_FLOAT_EQ(window->get_joystick_dead_zone(), 23);
  zv_launcher_tests::PressKey(*window, Qt::Key_Right);
  EXPECT_FLOAT_EQ(window->get_joystick_dead_zone(), 24);
  act(QAccessibleActionInterface::increaseAction());
  EXPECT_FLOAT_EQ(window->get_joystick_dead_zone(), 25);
  EXPECT_EQ(window->item_text("dead_zone_value"), "25%");
  for (int i = 0; i < 3; ++i) act(QAccessibleActionInterface::decreaseAction());
  EXPECT_FLOAT_EQ(window->get_joystick_dead_zone(), 22);
  EXPECT_EQ(window->item_text("dead_zone_value"), "22% (original)");
  zv_launcher_tests::PressKey(*window, Qt::Key_Left);
  EXPECT_FLOAT_EQ(window->get_joystick_dead_zone(), 21);

  // Setting the value straight to the end saves the steps. One more increase would give 34, which
  // has to be held at 33; the lower end is tried the same way with the key.
  window->set_joystick_dead_zone(33);
  act(QAccessibleActionInterface::increaseAction());
  EXPECT_FLOAT_EQ(window->get_joystick_dead_zone(), 33) << "the top end";
  window->set_joystick_dead_zone(0);
  zv_launcher_tests::PressKey(*window, Qt::Key_Left);
  EXPECT_FLOAT_EQ(window->get_joystick_dead_zone(), 0) << "the bottom end";
}

// All the handlers write into one list, so the final comparison checks which buttons acted, in
// what order and with what arguments.
TEST(LauncherWindow, ButtonsRaiseTheirCallbacksOnlyWhileEnabled) {
  auto window = MakeWindow();
  std::vector<std::string> calls;
  window->on_browse_requested([&] { calls.push_back("browse"); });
  window->on_cancel_requested([&] { calls.push_back("cancel"); });
  window->on_calibration_requested([&] { calls.push_back("calibrate"); });
  window->on_launch_requested([&](int campaign, bool transfer) {
    calls.push_back("launch " + std::to_string(campaign) + (transfer ? " transfer" : ""));
  });
  // Both presses go to disabled buttons. Nothing is recorded, and the helper reports no failure,
  // because the elements and their actions do exist.
  zv_launcher_tests::Press(*window, "start_button");
  zv_launcher_tests::Press(*window, "calibrate_button");
  EXPECT_TRUE(calls.empty()) << "no valid folder yet";
  window->set_path_valid(true);
  zv_launcher_tests::Press(*window, "add_path_button");
  zv_launcher_tests::Press(*window, "cancel_button");
  zv_launcher_tests::Press(*window, "calibrate_button");
  zv_launcher_tests::Press(*window, "start_button");
  // The remake's data disables calibration but not the start.
  window->set_nrv_demo(true);
  zv_launcher_tests::Press(*window, "calibrate_button");
  zv_launcher_tests::Press(*window, "start_button");
  // Of the six presses made after the path became valid five are recorded: the second press of the
  // calibrate button is the one missing between the two launches.
  EXPECT_EQ(calls, (std::vector<std::string>{"browse", "cancel", "calibrate", "launch 0", "launch 0"}));
}

// The selected tab and the page are plain properties, so a user's press and a setter have to lead
// to the same state.
TEST(LauncherWindow, TabsAndPagesAreTheWindowStateBothWays) {
  auto window = MakeWindow();
  zv_launcher_tests::Press(*window, "tab_3");
  EXPECT_EQ(window->get_settings_tab(), 3);
  window->set_settings_tab(1);
  EXPECT_TRUE(Accessible(*window, "tab_1")->state().selected);
  // Selecting one tab has to clear the mark of the other; otherwise assistive technology would
  // report two as selected.
  EXPECT_FALSE(Accessible(*window, "tab_3")->state().selected);
  EXPECT_TRUE(window->item_geometry("options_tab")->visible);
  EXPECT_FALSE(window->item_geometry("keyboard_tab")->visible);

  // The calibration page takes over the window: it changes the title and hides the bottom bar with
  // its buttons.
  window->set_page(2);
  EXPECT_EQ(window->window().title(), "Joystick calibration");
  EXPECT_FALSE(window->item_geometry("bottom_bar")->visible);
  EXPECT_TRUE(window->item_geometry("calibration_view")->visible);
  // The title is computed like any other text, so a switch of the language changes it while the
  // page is open.
  zv1_launcher::SelectUiTranslation("es");
  EXPECT_EQ(window->window().title(), "Calibración del mando");
  zv1_launcher::SelectUiTranslation("");
  window->set_page(1);
  EXPECT_EQ(window->window().title(), "Zerovane");
  EXPECT_FALSE(window->item_geometry("settings_page")->visible);
  EXPECT_FALSE(window->item_geometry("calibration_view")->visible);
  // The page changes have left the selected tab alone: tab 1 was chosen before them and is shown
  // again now.
  window->set_page(0);
  EXPECT_TRUE(window->item_geometry("options_tab")->visible) << "the tab chosen before";
}

TEST(LauncherWindow, TheTabBarTakesArrowKeysEnterAndTheWheel) {
  auto window = MakeWindow();
  // Keys reach an element through the window's focus, so the window is shown and its events are
  // run before any key is sent.
  window->show();
  ProcessUiEvents();
  QWindow* toplevel = window->window().qt_window();
  auto key = [toplevel](Qt::Key code) {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QGuiApplication::sendEvent(toplevel, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QGuiApplication::sendEvent(toplevel, &release);
    ProcessUiEvents();
  };
  // Focus is given to the tab without pressing it, so the selected tab stays 0 and any later
  // change comes from the keys.
  Accessible(*window, "tab_0")->actionInterface()->doAction(
      QAccessibleActionInterface::setFocusAction());
  ProcessUiEvents();
  // Two presses carry the focus from tab 0 to tab 2 while the selection stays behind. Focus and
  // selection are separate until Return joins them.
  key(Qt::Key_Right);
  key(Qt::Key_Right);
  EXPECT_EQ(window->get_settings_tab(), 0) << "the arrows move the focus only";
  EXPECT_TRUE(Accessible(*window, "tab_2")->state().focused);
  key(Qt::Key_Return);
  EXPECT_EQ(window->get_settings_tab(), 2);
  // From tab 2 the first press reaches tab 3 and the other two find no further tab. A bar that
  // wrapped round would end at tab 1. Enter on the number pad selects just as Return does.
  for (int i = 0; i < 3; ++i) key(Qt::Key_Right);
  key(Qt::Key_Enter);
  EXPECT_EQ(window->get_settings_tab(), 3) << "clamped at the last tab";

  const auto bar = *window->item_geometry("tab_bar");
  auto wheel = [&](int angle) {
    // The point lies near the bar's left end, half way down, and stays there while the selection
    // moves: the wheel works on the selection and not on the tab under the pointer.
    const QPointF at(bar.x + 10, bar.y + bar.height / 2);
    QWheelEvent event(at, toplevel->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(toplevel, &event);
    ProcessUiEvents();
  };
  wheel(120);  // up: the previous tab
  EXPECT_EQ(window->get_settings_tab(), 2);
  // Two notches down from tab 2: the first selects tab 3, the second has no further tab to go to.
  wheel(-120);
  wheel(-120);
  EXPECT_EQ(window->get_settings_tab(), 3);
  // 8 is a small part of a notch's 120. Had it counted as a full turn up, the selection would have
  // gone back to 2.
  wheel(8);  // a touchpad's small step
  EXPECT_EQ(window->get_settings_tab(), 3);
}

// The Tab key enters the tab bar at the selected tab and leaves it at the next control, the
// bar being one stop; a tab reached by the keyboard wears a focus mark, and Space selects it.
TEST(LauncherWindow, TheTabBarIsOneTabStopAtTheSelectedTabWithAFocusMark) {
  auto window = MakeWindow();
  // A tab other than the first is selected, so that entering at the selected tab can be told from
  // entering at the start of the bar.
  window->set_settings_tab(2);
  window->show();
  ProcessUiEvents();
  const auto focused = [&](const char* name) { return Accessible(*window, name)->state().focused; };
  const std::string folder = zv_launcher_tests::ArtefactFolder();
  // The picture is written to a file and read back, so the pixels compared below are the same ones
  // a person finds in the artefact folder.
  const auto picture = [&](const std::string& name) {
    const std::string path = folder + "/" + name;
    EXPECT_TRUE(window->window().save_picture(path));
    return QImage(QString::fromStdString(path));
  };
  // Taken before the first Tab key, while the bar has no focus yet: the picture the marked one is
  // compared with.
  const QImage unfocused = picture("launcher_tab_unfocused.png");

  zv_launcher_tests::PressKey(*window, Qt::Key_Tab);
  EXPECT_TRUE(focused("tab_2")) << "the bar is entered at the selected tab";
  const QImage marked = picture("launcher_tab_focus.png");
  // The mark: a frame of one colour just inside the tab's four edges, where the tab without the
  // focus shows something else.
  const auto tab = *window->item_geometry("tab_2");
  // The points lie two units inside the edges. A tab at x 100 that is 80 wide gives left 102,
  // right 178 and middle 140. Window units are used as pixel positions, which needs a picture at a
  // scale of 1.
  const int left = static_cast<int>(tab.x + 2);
  const int right = static_cast<int>(tab.x + tab.width - 2);
  const int top = static_cast<int>(tab.y + 2);
  const int bottom = static_cast<int>(tab.y + tab.height - 2);
  const int middle_x = static_cast<int>(tab.x + tab.width / 2);
  const int middle_y = static_cast<int>(tab.y + tab.height / 2);
  // No colour is written down here: the one found on the left edge is the reference, and the other
  // three sides have to match it, so a change of theme does not break the test.
  const QColor mark = marked.pixelColor(left, middle_y);
  for (const auto& [x, y] : {std::pair{left, middle_y}, std::pair{right, middle_y},
                             std::pair{middle_x, top}, std::pair{middle_x, bottom}}) {
    EXPECT_EQ(marked.pixelColor(x, y), mark) << x << "," << y;
    // Without this comparison a tab filled with one plain colour would pass as a frame.
    EXPECT_NE(unfocused.pixelColor(x, y), mark) << x << "," << y << " is marked without the focus";
  }

  zv_launcher_tests::PressKey(*window, Qt::Key_Tab);
  for (const char* name : {"tab_0", "tab_1", "tab_2", "tab_3"}) {
    EXPECT_FALSE(focused(name)) << "the next stop is not another tab but " << name;
  }
  EXPECT_TRUE(focused("mode_chooser")) << "the first control of the tab";
  // Shift and Tab together reach an application as the Backtab key with the shift modifier, so
  // both are given here.
  zv_launcher_tests::PressKey(*window, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(focused("tab_2")) << "back to the selected tab";

  // An arrow moves the focus, Tab still leaves the bar, and Space selects the focused tab.
  zv_launcher_tests::PressKey(*window, Qt::Key_Left);
  EXPECT_TRUE(focused("tab_1"));
  // The selection is still tab 2 although the focus has moved to tab 1, and this difference is
  // what the next steps build on.
  EXPECT_EQ(window->get_settings_tab(), 2);
  zv_launcher_tests::PressKey(*window, Qt::Key_Tab);
  EXPECT_TRUE(focused("mode_chooser"));
  zv_launcher_tests::PressKey(*window, Qt::Key_Backtab, Qt::ShiftModifier);
  // Coming back has put the focus on the selected tab 2 and not on tab 1, where it was last. That
  // is why one step to the right arrives at tab 3; from tab 1 it would arrive at tab 2.
  zv_launcher_tests::PressKey(*window, Qt::Key_Right);
  EXPECT_TRUE(focused("tab_3"));
  zv_launcher_tests::PressKey(*window, Qt::Key_Space);
  EXPECT_EQ(window->get_settings_tab(), 3);
}

TEST(LauncherWindow, RunShowsTheWindowUntilTheLoopEndsThenHidesIt) {
  auto window = MakeWindow();
  // A value the logic sets before the window is shown acts once the loop runs.
  window->set_joystick_mode_index(3);
  bool shown_when_asked = false;
  // The handler is attached after the mode was set and is still called, because the change is
  // reported by the event loop and not by the setter.
  window->on_custom_pad_requested([&] {
    shown_when_asked = window->window().is_visible();
    // Ends the loop from inside, which lets run() return to the test. The visibility is read
    // before this, while the loop is still running.
    zv1_launcher::QuitUiEventLoop();
  });
  window->run();
  EXPECT_TRUE(shown_when_asked);
  // run() hides the window itself once the loop has ended; the test does not ask for it.
  EXPECT_FALSE(window->window().is_visible());
}

TEST(LauncherWindow, ChangeHandlersAreSilentAtCreationAndActOncePerChangeOnTheEventLoop) {
  auto window = MakeWindow();
  std::vector<std::string> calls;
  window->on_pad_live_changed([&](bool live) { calls.push_back(live ? "live" : "not live"); });
  window->on_controls_requested([&] { calls.push_back("controls"); });
  window->on_custom_pad_requested([&] { calls.push_back("custom"); });
  // Gives any change left over from the creation its turn, so that the empty list really means
  // silence.
  ProcessUiEvents();
  EXPECT_TRUE(calls.empty());

  window->set_settings_tab(3);
  EXPECT_TRUE(calls.empty()) << "never inside the setter";
  ProcessUiEvents();
  // Setting the value the tab already has is no change, so "controls" stays a single entry.
  window->set_settings_tab(3);
  ProcessUiEvents();
  EXPECT_EQ(calls, (std::vector<std::string>{"controls"}));

  calls.clear();
  // The record below traces these steps: tab 2 gives "live", the calibration page "not live", the
  // return to page 0 "live" again, tab 0 "not live", and tab 3 "controls". The events are run
  // after each step, since changes made together could cancel each other out.
  window->set_settings_tab(2);
  ProcessUiEvents();
  window->set_page(2);  // the calibration page, opened from the Joystick tab
  ProcessUiEvents();
  window->set_page(0);
  ProcessUiEvents();
  // Press runs the events itself, so "not live" is recorded before the next tab is set.
  zv_launcher_tests::Press(*window, "tab_0");
  window->set_settings_tab(3);
  ProcessUiEvents();
  EXPECT_EQ(calls, (std::vector<std::string>{"live", "not live", "live", "not live", "controls"}));

  calls.clear();
  window->set_joystick_mode_index(3);
  ProcessUiEvents();
  // The loop compares the value with the one it last reported: 3, then 0, then 3 again leaves
  // nothing to report, and the list keeps its single entry.
  window->set_joystick_mode_index(3);
  window->set_joystick_mode_index(0);
  window->set_joystick_mode_index(3);  // set back before the loop ran: no change
  ProcessUiEvents();
  EXPECT_EQ(calls, (std::vector<std::string>{"custom"}));

  // Starts from another mode, on the tab that holds the chooser. The events are run and the list
  // is cleared after, because the change of tab makes an entry of its own.
  window->set_joystick_mode_index(5);
  window->set_settings_tab(2);
  ProcessUiEvents();
  calls.clear();
  // Two steps up go from 5 through 4 to 3. The handler is called on the arrival at 3 and not for
  // the 4 in between.
  zv_launcher_tests::StepChooser(*window, "mode_chooser", -2);
  EXPECT_EQ(window->get_joystick_mode_index(), 3);
  EXPECT_EQ(calls, (std::vector<std::string>{"custom"})) << "chosen by the user";
}

TEST(LauncherWindow, PadPressesGoToTheControllerPageUnlessAHandlerTakesThem) {
  auto window = MakeWindow();
  window->invoke_pad_pressed(12);  // the stand-in page ignores it
  std::vector<int> codes;
  window->on_pad_pressed([&codes](int code) { codes.push_back(code); });
  window->invoke_pad_pressed(4);
  // The press of 12 came before the handler was attached and is not delivered to it later.
  EXPECT_EQ(codes, (std::vector<int>{4}));
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

// Lists are shared between the logic and the window and not copied, so either side may go first.
// This test lets the window go first.
TEST(LauncherWindow, RecordsAndListsReachTheViewsAndOutliveTheWindow) {
  auto window = MakeWindow();
  zv1_launcher::PadDevice pad;
  pad.connected = true;
  pad.name = "Stick";
  pad.buttons = 4;
  window->set_pad_device(pad);
  EXPECT_EQ(window->get_pad_device(), pad);
  // The test keeps handles of these two lists, because it edits them after the window is gone.
  auto held = MakeModel<bool>({false, true});
  // A list of lists: one row that holds one binding, whose two inputs "ctrl" and "e" are joined by
  // the "+".
  auto bindings = MakeModel<zv1_launcher::Model<zv1_launcher::InputBinding>>(
      {MakeModel<zv1_launcher::InputBinding>({{MakeModel<std::string>({"ctrl", "e"}), "+", "", false}})});
  window->set_pad_held(held);
  window->set_keyboard_bindings(bindings);
  window->set_installations(MakeModel<std::string>({"a"}));
  // Compares the handles: the window gives back the very list it was given, which is why later
  // edits by the logic reach its views.
  EXPECT_EQ(window->get_keyboard_bindings(), bindings);

  // Bindings reach the logic as a binding with its own inputs.
  std::vector<zv1_launcher::InputBinding> changed;
  window->on_binding_changed([&](int, int, zv1_launcher::InputBinding binding) {
    changed.push_back(std::move(binding));
  });

  // Showing the window and running the events lets the views attach to the lists; otherwise there
  // would be little to detach from them.
  window->show();
  ProcessUiEvents();
  window.reset();
  // Work that was put off until the event loop runs gets its turn before the lists are edited.
  ProcessUiEvents();
  // The logic still holds its lists and edits them: nothing of the window hears it any more.
  held->set_row_data(0, true);
  // The inner list is edited first, because the next line empties the outer one and row 0 is gone
  // after that.
  bindings->rows()[0]->push({MakeModel<std::string>({"f1"}), "", "", false});
  bindings->set_rows({});
  EXPECT_TRUE(changed.empty());
}

TEST(LauncherWindow, AHandlerMayDropTheLastHandleWhileTheWindowRunsIt) {
  auto window = MakeWindow();
  // A weak handle watches the window without keeping it alive, so it can tell at the end whether
  // anything still holds it.
  std::weak_ptr<LauncherWindow> weak = window;
  bool cancelled = false;
  window->on_cancel_requested([&] {
    // The flag is a local of the test and not part of the window, so it can be read whatever
    // happens to the window.
    cancelled = true;
    window.reset();
  });
  window->set_settings_tab(3);
  // Resetting a handle that is already empty does nothing, so it does not matter which of the two
  // handlers comes first.
  window->on_controls_requested([&] { window.reset(); });
  // The helper takes a reference and goes on using the window after the handler has returned. The
  // second handle keeps the window alive for that time, while the handler empties the first.
  auto keep = window;
  zv_launcher_tests::Press(*keep, "cancel_button");
  EXPECT_TRUE(cancelled);
  keep.reset();
  // With both handles empty nothing else may own the window: a handler or a waiting change that
  // held a handle would keep it alive and fail here.
  EXPECT_TRUE(weak.expired());
  ProcessUiEvents();  // the change handler's turn comes after the window went
}
