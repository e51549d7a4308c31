// The calibration page in the launcher's window: its texts in each language and its place in
// the page, and whole launcher calls, run in their own event loop as the program runs them, in
// which the player calibrates an SDL virtual stick: the walk writes "j.cal", which the game's
// own reader then loads; a read-only GAMEDAT folder keeps the old file and says why; a stick
// unplugged mid-calibration ends it; Back and Escape return to the settings with everything the
// player set kept. Pictures of each step for a reviewer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/file_limits.h"
#include "fixtures/installation.h"
#include "fixtures/launcher_data.h"
#include "fixtures/temp_dir.h"
#include "fixtures/virtual_joysticks.h"
#include "game/input/joystick_input.h"
#include "launcher/launcher_entry.h"
#include "launcher/launcher_session.h"
#include "launcher_test_support.h"
#include "port/input/joystick_flight.h"
#include "port/launcher_options.h"

namespace {

namespace fs = std::filesystem;
using zv1_launcher::CalibrationMessage;
using zv1_launcher::CalibrationStep;
using zv1_launcher::LauncherWindow;
using zv1_launcher::ProcessUiEvents;
using zv_launcher_tests::Click;
using zv_launcher_tests::Press;
using zv_launcher_tests::PressKey;

// Names are relative to the calibration page, which keeps the checks short. Elements of the
// settings page have their own prefix and are read through item_text directly.
std::string Text(LauncherWindow& window, const std::string& name) {
  return window.item_text("calibration_view/" + name);
}
bool Exists(LauncherWindow& window, const std::string& name) {
  // Asks whether the page has the element at all. An element that is there but disabled still
  // counts, so the tests read the enabled flag of the geometry for that.
  return window.item_geometry("calibration_view/" + name).has_value();
}

// The window is driven through its setters, with no session and no stick. That allows combinations
// chosen for their texts, here the second step of the walk together with a failed save.
TEST(CalibrationWindow, ThePageInEachLanguageAndItsPlaceInTheWindow) {
  auto window = zv_launcher_tests::MakeWindow();
  LauncherWindow& w = *window;
  w.show();
  // The width matters for the placement checks further down: a 640 px column centred in 1000 px
  // leaves (1000 - 640) / 2 = 180 px on its left.
  w.window().set_size(1000, 700);
  w.set_calibration_devices(zv1_launcher::MakeModel<std::string>({"Pad", ""}));
  w.set_calibration_connected(true);
  w.set_calibration_step(CalibrationStep::LowerRight);
  w.set_calibration_message(CalibrationMessage::SaveFailed);
  // The detail is passed through as it is given, so the same English words close the result text
  // in all three languages below.
  w.set_calibration_message_detail("Permission denied");
  w.set_page(2);
  ProcessUiEvents();

  struct Case {
    const char* language;
    const char* title;
    const char* step;
    const char* chooser;
    const char* result;
    const char* record;
  };
  const Case cases[] = {
      {"en", "Joystick calibration",
       "Move the stick to the lower right, then press a joystick button.", "Joystick 1: Pad",
       "Cannot save the calibration: Permission denied", "Record position"},
      {"es", "Calibración del mando",
       "Lleva la palanca abajo a la derecha y pulsa un botón del mando.", "Mando 1: Pad",
       "No se puede guardar la calibración: Permission denied", "Registrar posición"},
      {"fr", "Calibrage du joystick",
       "Placez le manche en bas à droite, puis appuyez sur un bouton du joystick.",
       "Joystick 1 : Pad", "Impossible d\u2019enregistrer le calibrage : Permission denied",
       "Enregistrer la position"},
  };
  // The window stays open while the language changes, so the loop also checks that texts already
  // on show are replaced. It ends on French, and the checks after it depend on that order.
  for (const Case& c : cases) {
    zv1_launcher::SelectUiTranslation(c.language);
    ProcessUiEvents();
    EXPECT_EQ(w.window().title(), c.title) << c.language;
    EXPECT_EQ(Text(w, "title_text"), c.title) << c.language;
    EXPECT_EQ(Text(w, "step_text"), c.step) << c.language;
    EXPECT_EQ(Text(w, "device_chooser"), c.chooser) << c.language;
    EXPECT_EQ(Text(w, "result_text"), c.result) << c.language;
    EXPECT_EQ(Text(w, "record_button"), c.record) << c.language;
  }
  EXPECT_EQ(Text(w, "back_button"), "Retour");
  EXPECT_EQ(Text(w, "joystick_label"), "Joystick");
  // French sets a space before the percent sign, while the English page in the later tests writes
  // "30%" without one.
  EXPECT_EQ(Text(w, "dead_zone_value"), "22 % (d\u2019origine)");
  EXPECT_EQ(Text(w, "note_text"),
            "Dans la zone ombrée, le manche est sans effet. Désactivez le tir automatique si votre "
            "joystick en possède un. Le calibrage s\u2019applique à ZV1 ; la zone morte, aux deux "
            "jeux.");
  // Back at the idle step with a stored calibration, the page offers the reset and calibrate
  // buttons instead of the ones for recording, and the source note changes to match.
  w.set_calibration_step(CalibrationStep::Idle);
  w.set_calibration_stored(true);
  w.set_calibration_message(CalibrationMessage::Removed);
  ProcessUiEvents();
  EXPECT_EQ(Text(w, "reset_button"), "Réinitialiser");
  EXPECT_EQ(Text(w, "calibrate_button"), "Calibrer");
  EXPECT_EQ(Text(w, "source_note"), "Le calibrage enregistré de ce joystick est utilisé.");
  EXPECT_EQ(Text(w, "result_text"),
            "Calibrage supprimé : le jeu utilise toute la course du joystick.");
  zv1_launcher::SelectUiTranslation("");
  ProcessUiEvents();

  // A 640 px column centred in a wide window; at the least width the page is 480 px wide and the
  // window scrolls.
  auto view = w.item_geometry("calibration_view");
  // The geometry is an optional that the next lines dereference, so a missing page has to stop the
  // test here.
  ASSERT_TRUE(view && view->visible);
  EXPECT_EQ(view->width, 640);
  EXPECT_EQ(view->x, 180);
  EXPECT_EQ(view->y, 0);
  EXPECT_GE(view->height, 700);
  // At 480 px the window is narrower than the 640 px column, so the page takes the full width and
  // its left margin drops from 180 to 0.
  w.window().set_size(480, 360);
  ProcessUiEvents();
  view = w.item_geometry("calibration_view");
  ASSERT_TRUE(view);
  EXPECT_EQ(view->width, 480);
  EXPECT_EQ(view->x, 0);
  EXPECT_GT(view->height, 360) << "as high as the page needs, scrolled";
  const auto column = w.item_geometry("calibration_view/text_column");
  ASSERT_TRUE(column);
  EXPECT_EQ(column->width, 212);
  // The title follows the page: leaving the calibration page for page 0 puts the launcher's own
  // title back.
  w.set_page(0);
  ProcessUiEvents();
  EXPECT_EQ(w.window().title(), "Zerovane");
  zv_launcher_tests::ExpectNoMarkupWarnings(w);
}

// A home folder with an installation in "GOG Games", a preference folder and a working folder of
// the test's own, and a flight stick plugged in.
struct Sandbox : zv_launcher_tests::LauncherHome {
  // The walks compare this file byte for byte, or require that it does not exist when no
  // calibration was completed.
  std::string CalibrationFile() const { return root + "/GAMEDAT/j.cal"; }
  // The stick at a raw position 0..65535.
  void Move(int x, int y) {
    // SDL axes are signed 16-bit values while the page and j.cal count from 0, hence the shift by
    // 32768: a raw 1000 becomes -31768 and 65535 becomes 32767. Positions outside 0..65535 do not
    // fit the axis.
    stick.SetAxis(0, static_cast<int16_t>(x - 32768));
    stick.SetAxis(1, static_cast<int16_t>(y - 32768));
  }

  // Declared before the stick because members are built in this order and destroyed in reverse:
  // the joystick scope is set up before the device is plugged in and outlives it.
  zv_fixtures::ScopedJoysticks joysticks;
  zv_fixtures::VirtualDevice stick =
      zv_fixtures::VirtualDevice::Stick(2, 2, 0, SDL_JOYSTICK_TYPE_FLIGHT_STICK, "Virtual stick");
};

// One step of the player: it acts once the window shows what it waits for.
struct Step {
  // Names the awaited state, not the action, since it is printed when the wait runs out.
  std::string what;
  // Polled on each tick of the player's timer until it holds, so it may run many times and should
  // only look.
  std::function<bool(LauncherWindow&)> ready;
  // Runs once, in the same tick in which ready first held, so the window is still in the state
  // that was waited for.
  std::function<void(LauncherWindow&)> act;
};

// Runs the launcher as the program runs it and plays the steps from inside its event loop, then
// presses the end button ("start_button" or "cancel_button"). A step that waits in vain for a
// minute (a run gone wrong) fails the test and cancels the launcher. The launcher's result.
int PlayLauncher(Sandbox& box, std::vector<Step> steps, const std::string& end_button) {
  ProcessUiEvents();  // the toolkit's application, which the player's timer needs, is made here
  // The session works on the sandbox's own options, which is why a test can read the player's
  // choices from box.options after the run.
  zv1_launcher::LauncherSession session(&box.options);
  // The timer's function holds this and the other locals by reference. They stay valid because
  // run() does not return until the launcher has ended.
  size_t next = 0;
  auto waiting_since = std::chrono::steady_clock::now();
  QTimer player;
  // A tick plays at most one step, so the launcher's event loop gets to run between an action and
  // the next look at the window.
  player.setInterval(2);
  QObject::connect(&player, &QTimer::timeout, [&] {
    LauncherWindow& w = session.window();
    // The end button gets a tick of its own after the last step. The timer is stopped first, so
    // the button is pressed once even if the launcher takes a while to close.
    if (next == steps.size()) {
      player.stop();
      Press(w, end_button);
      return;
    }
    if (steps[next].ready(w)) {
      steps[next].act(w);
      ++next;
      // The minute is counted afresh for each step, so a long walk does not run out of time while
      // it keeps moving.
      waiting_since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - waiting_since > std::chrono::minutes(1)) {
      // A failure added here does not leave the function, so the lines below still run: stopping
      // the timer keeps the failure from being reported again on each tick, and the cancel lets
      // run() return.
      ADD_FAILURE() << "the window never showed what this step waits for: " << steps[next].what;
      player.stop();
      // The bottom bar's Cancel, which may be off screen with the settings page.
      w.invoke_cancel_requested();
    }
  });
  // Starting the timer before run() is enough, as its timeouts are delivered once the event loop
  // is running.
  player.start();
  return session.run();
}

// For a step whose state the step before it has already waited for. It still gets a tick of its
// own.
bool Always(LauncherWindow&) { return true; }
// For a step that is there for its wait alone, such as the last one before the end button.
void Nothing(LauncherWindow&) {}

// Open the Joystick tab and its calibration page, as the player does.
std::vector<Step> OpenThePage() {
  // Tabs and pages are numbered separately: the Joystick tab is settings tab 2, and the
  // calibration page is page 2 of the window, with the settings as page 0.
  return {
      {"the window shown on a valid folder",
       [](LauncherWindow& w) { return w.window().is_visible() && w.get_path_valid(); },
       [](LauncherWindow& w) { Press(w, "tab_2"); }},
      {"the Joystick tab", [](LauncherWindow& w) { return w.get_settings_tab() == 2; },
       [](LauncherWindow& w) { Press(w, "settings_page/calibrate_button"); }},
      {"the page with the stick connected",
       [](LauncherWindow& w) {
         // The page being open is not enough: the walks click and move the stick straight away, so
         // the stick must be known as connected and its dot drawn.
         return w.get_page() == 2 && w.get_calibration_connected() && Exists(w, "stick_dot");
       },
       Nothing},
  };
}

// Waits for the page to show the stick at a raw position.
std::function<bool(LauncherWindow&)> StickAt(int x, int y) {
  // The position is captured by value because the returned function outlives this call. An exact
  // match is possible since a virtual stick has no jitter: it stays where Move put it.
  return [x, y](LauncherWindow& w) {
    const zv1_launcher::StickView view = w.get_calibration_stick();
    return view.x == x && view.y == y;
  };
}
std::function<bool(LauncherWindow&)> AtStep(CalibrationStep step) {
  return [step](LauncherWindow& w) { return w.get_calibration_step() == step; };
}

void Picture(LauncherWindow& w, const std::string& name) {
  // The name is part of the file name, so two pictures with the same name would overwrite each
  // other. The check covers the saving, not what the picture shows.
  const std::string path =
      zv_launcher_tests::ArtefactFolder() + "/launcher_calibration_" + name + ".png";
  EXPECT_TRUE(w.window().save_picture(path)) << path;
}

// The square's elements in its own coordinates.
struct SquarePlace {
  double x, y, width, height;
};
// Subtracting the square's corner makes the result independent of where the page stands in the
// window. If either element is absent there is no result, so callers test it before use.
std::optional<SquarePlace> InSquare(LauncherWindow& w, const std::string& name) {
  const auto square = w.item_geometry("calibration_view/stick_square");
  const auto item = w.item_geometry("calibration_view/" + name);
  if (!square || !item) return std::nullopt;
  return SquarePlace{item->x - square->x, item->y - square->y, item->width, item->height};
}

// Each value is written low byte first: 1000 (0x03E8) gives E8 03 and 64000 (0xFA00) gives 00 FA.
// The seven values of a calibration therefore make 14 bytes.
std::string CalibrationBytes(std::initializer_list<uint16_t> values) {
  std::string bytes;
  for (uint16_t value : values) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
  }
  return bytes;
}

TEST(CalibrationWalk, TheCornersAndCentreGoToJcalWhichTheGameReads) {
  Sandbox box;
  // Pixels per raw step: the square is 220 px wide for the range 0..65535, so a raw 1000 lies
  // about 3.36 px from its edge.
  const double unit = 220.0 / 65535;
  std::vector<Step> steps = OpenThePage();
  const std::vector<Step> walk = {
      {"the idle page", Always,
       [](LauncherWindow& w) {
         Picture(w, "idle");
         EXPECT_EQ(w.window().title(), "Joystick calibration");
         EXPECT_EQ(Text(w, "device_chooser"), "Joystick 1: Virtual stick");
         EXPECT_EQ(Text(w, "step_text"), "Press Calibrate and follow the steps.");
         EXPECT_EQ(Text(w, "source_note"), "Using the joystick's full range.");
         EXPECT_EQ(Text(w, "reading_text"), "The game reads X 0 and Y 0, from \u22129 to 9.");
         EXPECT_FALSE(Exists(w, "result_text"));
         // With no file to remove, the reset button stays on the page but is disabled, so its
         // geometry can be read here.
         EXPECT_FALSE(w.item_geometry("calibration_view/reset_button")->enabled)
             << "nothing stored";
         EXPECT_TRUE(Click(w, "calibration_view/calibrate_button"));
       }},
      {"step 1", AtStep(CalibrationStep::UpperLeft),
       [&box](LauncherWindow& w) {
         // The chooser is locked during the walk, so all three positions come from the same stick.
         EXPECT_FALSE(w.item_geometry("calibration_view/device_chooser")->enabled);
         EXPECT_FALSE(Exists(w, "calibrate_button"));
         // The stick moves in one step and is recorded in the next, after StickAt has seen the new
         // position. Pressing at once could record the stick where it was before.
         box.Move(1000, 2000);
       }},
      {"the stick in the upper left", StickAt(1000, 2000),
       [&box, unit](LauncherWindow& w) {
         Picture(w, "upper_left");
         EXPECT_EQ(Text(w, "step_text"),
                   "Move the stick to the upper left, then press a joystick button.");
         // The range being recorded has grown to the stick; the dot is on it.
         const auto range = InSquare(w, "range_box");
         const auto dot = InSquare(w, "stick_dot");
         // A failed ASSERT leaves this step's function only, before the joystick button is
         // pressed. The player still counts the step as done, and the next one then waits out its
         // minute and cancels the launcher.
         ASSERT_TRUE(range && dot);
         EXPECT_NEAR(range->x, 1000 * unit, 1e-6);
         EXPECT_NEAR(range->y, 2000 * unit, 1e-6);
         // The dot's box starts 6 px left of and above the stick's position. Here that is 3.36 -
         // 6, so the dot reaches over the square's edge.
         EXPECT_NEAR(dot->x + 6, 1000 * unit, 1e-6);
         EXPECT_NEAR(dot->y + 6, 2000 * unit, 1e-6);
         // Read through the full range while recording: (32767 - 1000) / 3639 and
         // (32767 - 2000) / 3639 whole steps.
         EXPECT_EQ(Text(w, "reading_text"), "The game reads X -8 and Y -8, from \u22129 to 9.");
         box.stick.SetButton(0, true);
       }},
      {"step 2", AtStep(CalibrationStep::LowerRight),
       [&box](LauncherWindow& w) {
         // The button is let go once the step has changed, so that pressing it again at the centre
         // is a new press.
         box.stick.SetButton(0, false);
         box.Move(64000, 61000);
         EXPECT_EQ(Text(w, "step_text"),
                   "Move the stick to the lower right, then press a joystick button.");
       }},
      {"the stick in the lower right", StickAt(64000, 61000),
       [unit](LauncherWindow& w) {
         Picture(w, "lower_right");
         const auto range = InSquare(w, "range_box");
         ASSERT_TRUE(range);
         EXPECT_NEAR(range->x, 1000 * unit, 1e-6) << "the upper left stays where it was taken";
         EXPECT_NEAR(range->x + range->width, 64000 * unit, 1e-6);
         EXPECT_NEAR(range->y + range->height, 61000 * unit, 1e-6);
         // The page's own button confirms as a joystick button does.
         EXPECT_TRUE(Click(w, "calibration_view/record_button"));
       }},
      {"step 3", AtStep(CalibrationStep::Center),
       [&box](LauncherWindow&) { box.Move(33000, 32000); }},
      {"the stick centred", StickAt(33000, 32000),
       [&box](LauncherWindow& w) {
         Picture(w, "center");
         EXPECT_EQ(Text(w, "step_text"), "Center the stick, then press a joystick button.");
         EXPECT_EQ(Text(w, "cancel_button"), "Cancel");
         box.stick.SetButton(0, true);
       }},
      {"saved",
       [](LauncherWindow& w) {
         // The wizard is also idle before it starts, so the step alone would not tell a finished
         // walk. The message does.
         return w.get_calibration_step() == CalibrationStep::Idle &&
                w.get_calibration_message() == CalibrationMessage::Saved;
       },
       [&box](LauncherWindow& w) {
         box.stick.SetButton(0, false);
         EXPECT_EQ(Text(w, "result_text"), "Calibration saved in GAMEDAT/j.cal.");
         EXPECT_EQ(Text(w, "step_text"), "Press Calibrate and follow the steps.");
         EXPECT_TRUE(w.item_geometry("calibration_view/device_chooser")->enabled);
       }},
      {"the saved calibration in use",
       [](LauncherWindow& w) {
         // A step of its own, because the note depends on the stored calibration being taken into
         // use and not on the message about the save.
         return Text(w, "source_note") == "Using this joystick's saved calibration.";
       },
       [unit](LauncherWindow& w) {
         Picture(w, "saved");
         EXPECT_TRUE(w.item_geometry("calibration_view/reset_button")->enabled);
         // The square now shows the stored range: steps of (33000 - 1000) / 9 = 3555 to the left,
         // (64000 - 33000) / 9 = 3444 to the right, the centre line at 33000.
         const auto centre = InSquare(w, "center_x_line");
         const auto range = InSquare(w, "range_box");
         ASSERT_TRUE(centre && range);
         EXPECT_NEAR(centre->x, 33000 * unit, 1e-6);
         // Whole steps lose the remainder: 33000 - 9 * 3555 = 1005, not the recorded 1000, and on
         // the right 33000 + 9 * 3444 = 63996, not 64000.
         EXPECT_NEAR(range->x, (33000 - 9 * 3555) * unit, 1e-6);
         EXPECT_NEAR(range->x + range->width, (33000 + 9 * 3444) * unit, 1e-6);
         EXPECT_TRUE(Click(w, "calibration_view/back_button"));
       }},
      {"the settings again", [](LauncherWindow& w) { return w.get_page() == 0; }, Nothing},
  };
  steps.insert(steps.end(), walk.begin(), walk.end());
  EXPECT_EQ(PlayLauncher(box, steps, "start_button"), 1);
  // The order in the file is the stick's index, then x and y of the upper left, the lower right
  // and the centre.
  EXPECT_EQ(zv_fixtures::ReadWholeFile(box.CalibrationFile()),
            CalibrationBytes({0, 1000, 2000, 64000, 61000, 33000, 32000}));

  // The game started in the installation loads it for the same stick.
  zv_fixtures::ScopedCurrentDir gamedat(box.root + "/GAMEDAT");
  // The loader is given no path, so the working folder set above decides which j.cal it reads. The
  // scales checked below mean nothing unless it succeeded.
  ASSERT_EQ(LoadJoystickCalibrationFile(9, 9, SdlGetJoystickDeadZoneSteps(),
                                        SdlGetJoystickDeadZoneSteps()),
            1);
  EXPECT_EQ(nCurrentActiveInputDevice, 0);
  EXPECT_EQ(nJoystickCentreX, 33000);
  EXPECT_EQ(nJoystickCentreY, 32000);
  EXPECT_EQ(nCurrentJoystickLeftScale, 3555);
  EXPECT_EQ(nJoystickRightScale, 3444);
  // The vertical scales are 30000 / 9 = 3333 upwards and 29000 / 9 = 3222 downwards, so the two
  // halves of an axis are scaled separately.
  EXPECT_EQ(nJoystickUpScale, (32000 - 2000) / 9);
  EXPECT_EQ(nJoystickDownScaleValue, (61000 - 32000) / 9);
  EXPECT_EQ(nStickMinimumPositionX, 33000 - 9 * 3555);
  EXPECT_EQ(nStickMaxY, 32000 + 9 * ((61000 - 32000) / 9));
  // The upper-left corner that was recorded reads as full deflection.
  box.Move(1000, 2000);
  // No launcher loop is running any more to take in the move, so the device is updated by hand
  // before it is read.
  zv_fixtures::VirtualDevice::Update();
  ASSERT_EQ(ReadCalibratedJoystick(), 1);
  // The corner lies just beyond nine whole steps: (1000 - 33000) / 3555 and (2000 - 32000) / 3333
  // are both slightly past -9, and the reading stays at -9.
  EXPECT_EQ(aInputDevSamples[0].x, -9);
  EXPECT_EQ(aInputDevSamples[0].y, -9);
}

TEST(CalibrationWalk, AReadOnlyGamedatSaysWhyAndKeepsTheOldFile) {
  zv_fixtures::ScopedPermissionChecks checks;
  // Root may write into a read-only folder, so with its override in force the save would succeed
  // and the test would prove nothing.
  if (!checks.active()) GTEST_SKIP() << "root's permission override could not be dropped";
  Sandbox box;
  // None of these positions is used in the walk below, so a file that had been overwritten could
  // not pass for the old one.
  const std::string old = CalibrationBytes({0, 10000, 10000, 60000, 60000, 30000, 30000});
  // The file has to be written before the next line makes its folder read-only.
  box.home.WriteFile("GOG Games/Zerovane/GAMEDAT/j.cal", old);
  zv_fixtures::ScopedReadOnlyFolder read_only(box.root + "/GAMEDAT");
  ASSERT_TRUE(read_only.RefusesNewFiles());
  std::vector<Step> steps = OpenThePage();
  const std::vector<Step> walk = {
      {"the old calibration in use", Always,
       [](LauncherWindow& w) {
         EXPECT_EQ(Text(w, "source_note"), "Using this joystick's saved calibration.");
         EXPECT_TRUE(Click(w, "calibration_view/calibrate_button"));
       }},
      {"step 1", AtStep(CalibrationStep::UpperLeft),
       [&box](LauncherWindow&) { box.Move(500, 500); }},
      {"the upper left", StickAt(500, 500),
       [](LauncherWindow& w) { EXPECT_TRUE(Click(w, "calibration_view/record_button")); }},
      {"step 2", AtStep(CalibrationStep::LowerRight),
       [&box](LauncherWindow&) { box.Move(65000, 65000); }},
      {"the lower right", StickAt(65000, 65000),
       [](LauncherWindow& w) { EXPECT_TRUE(Click(w, "calibration_view/record_button")); }},
      {"step 3", AtStep(CalibrationStep::Center),
       [&box](LauncherWindow&) { box.Move(32768, 32768); }},
      {"centred", StickAt(32768, 32768),
       [](LauncherWindow& w) { EXPECT_TRUE(Click(w, "calibration_view/record_button")); }},
      {"the failure shown", [](LauncherWindow& w) { return Exists(w, "result_text"); },
       [](LauncherWindow& w) {
         Picture(w, "save_failed");
         EXPECT_EQ(w.get_calibration_message(), CalibrationMessage::SaveFailed);
         // The reason is the system's own text for EACCES, so the expected text is built from
         // strerror and not spelled out.
         EXPECT_EQ(Text(w, "result_text"),
                   std::string("Cannot save the calibration: ") + std::strerror(EACCES));
         EXPECT_EQ(Text(w, "source_note"), "Using this joystick's saved calibration.")
             << "the old calibration is still the one in use";
         // Nor can it be removed.
         EXPECT_TRUE(Click(w, "calibration_view/reset_button"));
         // There is no waiting step here: the new message is expected as soon as the click
         // returns, in place of the one about saving.
         EXPECT_EQ(Text(w, "result_text"),
                   std::string("Cannot remove the calibration: ") + std::strerror(EACCES));
       }},
  };
  steps.insert(steps.end(), walk.begin(), walk.end());
  EXPECT_EQ(PlayLauncher(box, steps, "cancel_button"), 0);
  EXPECT_EQ(zv_fixtures::ReadWholeFile(box.CalibrationFile()), old);
  EXPECT_EQ(fs::directory_entry(box.root + "/GAMEDAT").is_directory(), true);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(box.root + "/GAMEDAT")) {
    (void)entry;
    ++files;
  }
  // The old j.cal is one of the four entries. A temporary file left by the failed save would make
  // a fifth.
  EXPECT_EQ(files, 4u) << "no temporary file left beside it";
}

// The stick goes after the first corner has been recorded, so there is a half-finished calibration
// to drop.
TEST(CalibrationWalk, AStickUnpluggedMidCalibrationEndsIt) {
  Sandbox box;
  std::vector<Step> steps = OpenThePage();
  const std::vector<Step> walk = {
      {"the idle page", Always,
       [](LauncherWindow& w) { EXPECT_TRUE(Click(w, "calibration_view/calibrate_button")); }},
      {"step 1", AtStep(CalibrationStep::UpperLeft),
       [&box](LauncherWindow&) { box.Move(100, 100); }},
      {"the upper left", StickAt(100, 100),
       [](LauncherWindow& w) { EXPECT_TRUE(Click(w, "calibration_view/record_button")); }},
      {"step 2", AtStep(CalibrationStep::LowerRight),
       [&box](LauncherWindow&) { box.stick.Detach(); }},
      {"the stick gone",
       [](LauncherWindow& w) { return !w.get_calibration_connected() && !Exists(w, "stick_dot"); },
       [](LauncherWindow& w) {
         Picture(w, "unplugged");
         EXPECT_EQ(w.get_calibration_step(), CalibrationStep::Idle);
         // Losing the stick ends the walk without a result message. The step text and the chooser
         // tell the player instead.
         EXPECT_EQ(w.get_calibration_message(), CalibrationMessage::None);
         EXPECT_EQ(Text(w, "step_text"), "Connect a joystick.");
         EXPECT_EQ(Text(w, "device_chooser"), "Joystick 1: not connected");
         for (const char* name :
              {"reading_text", "source_note", "cancel_button", "record_button"}) {
           EXPECT_FALSE(Exists(w, name)) << name;
         }
         const auto calibrate = w.item_geometry("calibration_view/calibrate_button");
         ASSERT_TRUE(calibrate);
         // The calibrate button is back because the wizard has ended, but it cannot be used
         // without a stick.
         EXPECT_FALSE(calibrate->enabled);
         EXPECT_TRUE(Exists(w, "reset_button"));
         PressKey(w, Qt::Key_Escape);
       }},
      {"the settings again", [](LauncherWindow& w) { return w.get_page() == 0; }, Nothing},
  };
  steps.insert(steps.end(), walk.begin(), walk.end());
  EXPECT_EQ(PlayLauncher(box, steps, "cancel_button"), 0);
  // The corner already recorded was not written: a walk that is broken off leaves no file behind.
  EXPECT_FALSE(fs::exists(box.CalibrationFile()));
}

// Today's fault: the page had no way back but closing the window, which lost everything the
// player had set. Back and Escape now return to the Joystick tab, and a start saves it all.
TEST(CalibrationWalk, BackAndEscapeReturnWithEverySettingKept) {
  Sandbox box;
  std::vector<Step> steps = OpenThePage();
  const std::vector<Step> walk = {
      {"the page", Always,
       [](LauncherWindow& w) {
         // The slider is put between two whole percents on purpose: 29.6 must come out as 30 on
         // both pages, in the options and in the settings file.
         zv_launcher_tests::MoveSlider(w, "calibration_view/dead_zone_slider", 29.6);
         EXPECT_EQ(Text(w, "dead_zone_value"), "30%");
         EXPECT_TRUE(Click(w, "calibration_view/back_button"));
       }},
      {"back on the Joystick tab", [](LauncherWindow& w) { return w.get_page() == 0; },
       [](LauncherWindow& w) {
         EXPECT_EQ(w.get_settings_tab(), 2);
         EXPECT_EQ(w.window().title(), "Zerovane");
         EXPECT_FLOAT_EQ(w.get_joystick_dead_zone(), 30.0f);
         EXPECT_EQ(w.item_text("settings_page/dead_zone_value"), "30%")
             << "one value with the tab's";
         // A second setting is changed on the tab between the two visits, so the return from the
         // page is checked with choices made in both places.
         zv_launcher_tests::Toggle(w, "joystick_rumble_box");
         EXPECT_TRUE(w.get_joystick_rumble());
         Press(w, "settings_page/calibrate_button");
       }},
      {"the page again, the choices the same",
       [](LauncherWindow& w) { return w.get_page() == 2 && Exists(w, "stick_dot"); },
       [](LauncherWindow& w) {
         EXPECT_EQ(Text(w, "dead_zone_value"), "30%");
         // The wizard is started so that Escape is tried in the middle of a walk. Back was used on
         // the idle page before.
         EXPECT_TRUE(Click(w, "calibration_view/calibrate_button"));
       }},
      {"a wizard step", AtStep(CalibrationStep::UpperLeft),
       [](LauncherWindow& w) { PressKey(w, Qt::Key_Escape); }},
      {"Escape back on the Joystick tab", [](LauncherWindow& w) { return w.get_page() == 0; },
       [](LauncherWindow& w) {
         EXPECT_EQ(w.get_calibration_step(), CalibrationStep::Idle) << "leaving ends the wizard";
         EXPECT_EQ(w.get_settings_tab(), 2);
         EXPECT_TRUE(w.get_joystick_rumble());
         EXPECT_FLOAT_EQ(w.get_joystick_dead_zone(), 30.0f);
         // Escape on the settings does not bring the page back or end the launcher.
         PressKey(w, Qt::Key_Escape);
         EXPECT_EQ(w.get_page(), 0);
       }},
  };
  steps.insert(steps.end(), walk.begin(), walk.end());
  EXPECT_EQ(PlayLauncher(box, steps, "start_button"), 1);
  EXPECT_EQ(box.options.joystick_dead_zone, 30);
  const std::string settings = box.Settings();
  // The line end belongs to the search: without it, a value such as 300 would match as well.
  EXPECT_NE(settings.find("joystick_dead_zone=30\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("joystick_rumble=1\n"), std::string::npos) << settings;
  EXPECT_FALSE(fs::exists(box.CalibrationFile())) << "nothing calibrated";
}

}  // namespace
