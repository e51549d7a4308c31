// The controls view inside the launcher window: the keyboard page's built-in tables as the
// launcher logic reads them (rebuilt after a change of the language or of the Apple keys), the
// capture dialog in each language (pictures for a reviewer), and whole launcher calls in which
// the player changes a key on the Keyboard and mouse tab, or with a game controller attached
// sees its buttons light the diagram's rows and binds one of them in the binding chooser, starts
// the game, finds the binding in the settings file, and the game flies with it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/flight_world.h"
#include "fixtures/input_events.h"
#include "fixtures/installation.h"
#include "fixtures/launcher_data.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/temp_dir.h"
#include "fixtures/virtual_joysticks.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/space_flight.h"
#include "game/input/joystick_input.h"
#include "game/rooms/scramble.h"
#include "game/runtime/install_table.h"
#include "launcher/key_binding_text.h"
#include "launcher/launcher_entry.h"
#include "launcher/launcher_session.h"
#include "launcher_test_support.h"
#include "port/input/joystick_devices.h"
#include "port/input/joystick_flight.h"
#include "port/input/key_bindings.h"
#include "port/input/pad_bindings.h"
#include "port/launcher_options.h"
#include "virtual_devices.h"

namespace {

namespace fs = std::filesystem;
using zv1_launcher::InputRow;
using zv1_launcher::LauncherMessage;
using zv1_launcher::LauncherWindow;
using zv1_launcher::Model;
using zv1_launcher::ProcessUiEvents;
using zv_launcher_tests::Click;
using zv_launcher_tests::MakeWindow;
using zv_launcher_tests::Press;
using zv_launcher_tests::PressKey;
using zv_launcher_tests::Wheel;

std::vector<std::string> Inputs(const Model<InputRow>& table, size_t row, size_t binding) {
  return table->rows()[row].defaults->rows()[binding].inputs->rows();
}

// A window showing a usable DOS installation on its Keyboard and mouse tab.
std::shared_ptr<LauncherWindow> KeyboardTab() {
  auto window = MakeWindow();
  window->set_path_valid(true);
  window->set_dos_data(true);
  window->set_status(LauncherMessage::EditionDos);
  window->set_settings_tab(3);
  window->show();
  ProcessUiEvents();
  return window;
}

TEST(ControlsView, TheLogicReadsTheKeyboardPagesOwnTablesRebuiltAfterALanguageOrAppleKeys) {
  auto window = MakeWindow();
  const Model<InputRow> game = window->get_keyboard_rows();
  const Model<InputRow> remake = window->get_nrv_rows();
  ASSERT_EQ(game->row_count(), 56u);
  ASSERT_EQ(remake->row_count(), 62u);
  EXPECT_EQ(window->get_keyboard_rows(), game) << "nothing changed: the same model";
  EXPECT_EQ(window->get_nrv_rows(), remake);
  EXPECT_EQ(game->rows()[0].section, "Flight");
  EXPECT_EQ(Inputs(game, 55, 0), (std::vector<std::string>{"alt", "enter"}));
  EXPECT_EQ(Inputs(remake, 39, 0), (std::vector<std::string>{"ctrl", "p"}));

  zv1_launcher::SelectUiTranslation("es");
  ProcessUiEvents();
  const Model<InputRow> spanish = window->get_keyboard_rows();
  ASSERT_NE(spanish, game) << "a new table after the language changed";
  EXPECT_EQ(spanish->rows()[0].section, "Vuelo");
  EXPECT_EQ(window->get_nrv_rows()->rows()[28].section, "Mensajes");
  EXPECT_EQ(game->rows()[0].section, "Flight") << "a table taken before keeps its texts";
  for (size_t i = 0; i < game->row_count(); ++i) {
    EXPECT_EQ(spanish->rows()[i].id, game->rows()[i].id) << i;
  }

  window->set_apple_keys(true);
  ProcessUiEvents();
  EXPECT_EQ(Inputs(window->get_keyboard_rows(), 55, 0), (std::vector<std::string>{"meta", "enter"}));
  EXPECT_EQ(Inputs(window->get_nrv_rows(), 39, 0), (std::vector<std::string>{"meta", "p"}));
  EXPECT_EQ(Inputs(window->get_nrv_rows(), 44, 0), (std::vector<std::string>{"meta", "enter"}));
  EXPECT_EQ(Inputs(window->get_nrv_rows(), 37, 0), (std::vector<std::string>{"ctrl", "f1"}));
  EXPECT_EQ(window->get_keyboard_rows()->rows()[0].section, "Vuelo");
  zv1_launcher::SelectUiTranslation("");
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

// Pictures of the capture dialog over the Keyboard and mouse tab in each language, opened as the
// player opens it: a click on a binding.
TEST(ControlsView, PicturesOfTheCaptureDialogInEachLanguage) {
  auto window = KeyboardTab();
  const std::string folder = zv_launcher_tests::ArtefactFolder();
  struct Case {
    const char* language;
    const char* title;
    const char* remove;
  };
  const Case cases[] = {{"en", "Change binding", "Remove"},
                        {"es", "Cambiar asignación", "Quitar"},
                        {"fr", "Changer l\u2019affectation", "Retirer"}};
  for (const Case& c : cases) {
    zv1_launcher::SelectUiTranslation(c.language);
    ProcessUiEvents();
    ASSERT_TRUE(Click(*window, "binding_chip_2_0")) << "pitch up's chip";
    ASSERT_TRUE(window->item_geometry("capture_dialog")) << c.language;
    EXPECT_EQ(window->item_text("capture_title"), c.title);
    EXPECT_EQ(window->item_text("capture_remove_button"), c.remove);
    const std::string path = folder + "/launcher_capture_" + c.language + ".png";
    ASSERT_TRUE(window->window().save_picture(path)) << path;
    PressKey(*window, Qt::Key_Escape);
    EXPECT_FALSE(window->item_geometry("capture_dialog")) << "Escape closed it";
  }
  zv1_launcher::SelectUiTranslation("");
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

// A home folder with an installation in "GOG Games", a preference folder and a working folder of
// the test's own.
using Sandbox = zv_launcher_tests::LauncherHome;

using zv_launcher_tests::Within;

// The list's rows are made or clickable only where they are in sight: the player turns the
// wheel over the list, a notch at a time, until the item is wholly inside it. A scroll view of
// the style glides after each notch, so each turn waits for the item to come in sight a while.
bool ScrollIntoSight(LauncherWindow& window, const std::string& item_name,
                     const std::string& list_name = "bindings_list") {
  const auto in_sight = [&] {
    const auto list = window.item_geometry(list_name);
    const auto item = window.item_geometry(item_name);
    return list && item && item->y >= list->y && item->y + item->height <= list->y + list->height;
  };
  for (int turn = 0; turn < 60; ++turn) {
    if (in_sight()) return true;
    if (!Wheel(window, list_name, -120)) return false;
    if (Within(in_sight, std::chrono::seconds(2))) return true;
  }
  return false;
}

// A flight of the patrol of a flight installation with the key binding text as the game's
// start-up gives it to the key map: taps of J from the fourth frame on. The player's speed on
// the fourth frame and five frames after the last tap.
std::pair<int32_t, int32_t> SpeedsWithFiveTapsOfJ(const char* keys) {
  zv_fixtures::ScopedInput input;
  SdlSetKeyBindings(keys);
  zv_fixtures::TempDir dir;
  const std::string gamedat = zv_fixtures::WriteFlightInstallation(
      dir, "zv", {{4, zv_fixtures::PatrolMission()}}, {1, 2, 8, 29});
  zv_fixtures::ScopedCurrentDir here(gamedat);
  LoadInstallDat();
  zv_fixtures::ResetFlightKernel(5);
  *CampaignShipType() = 1;
  EXPECT_EQ(init_mission(1, 0), 0);
  LaunchPlayerShip();
  std::vector<int32_t> speeds;
  zv_fixtures::FlyScripted([&](int frame) {
    speeds.push_back(anShipSpeed[kPlayerSlot]);
    if (frame >= 3 && frame < 8) {
      zv_fixtures::PushKey(SDL_SCANCODE_J, true);
      zv_fixtures::PushKey(SDL_SCANCODE_J, false);
    }
    if (frame == 12) nArcadeState = kFlightAborted;
  });
  free_Kelvra();
  zv_fixtures::ResetFlightKernel();
  ReleaseInstallTable();
  SdlSetKeyBindings("");
  if (speeds.size() < 13) return {-1, -1};
  return {speeds[3], speeds[12]};
}

TEST(ControlsView, AKeyChangedOnTheKeyboardTabIsSavedAndTheGameFliesWithIt) {
  Sandbox box;
  {
    // The launcher as the program runs it, in its own event loop; the player's steps are taken
    // from inside it, as the window shows them. A step that fails cancels the launcher.
    zv1_launcher::LauncherSession session(&box.options);
    QTimer::singleShot(0, [&session] {
      LauncherWindow& w = session.window();
      const auto player = [&w] {
        Press(w, "tab_3");
        EXPECT_EQ(w.get_settings_tab(), 3);
        // "Speed up" (row 12) shows its defaults, + and the wheel.
        if (!ScrollIntoSight(w, "binding_chip_12_0") || !Click(w, "binding_chip_12_0")) {
          ADD_FAILURE() << "no chip of speed up to click";
          return false;
        }
        if (!w.item_geometry("capture_dialog")) {
          ADD_FAILURE() << "a click on a chip opens the capture";
          return false;
        }
        PressKey(w, Qt::Key_J);
        EXPECT_FALSE(w.item_geometry("capture_dialog"));
        EXPECT_EQ(zv1_launcher::encode_bindings(w.get_keyboard_bindings()->rows()[12]),
                  "j,wheel-up")
            << "the logic stored the key in place of the +";
        return true;
      };
      Press(w, player() ? "start_button" : "cancel_button");
    });
    EXPECT_EQ(session.run(), 1);
  }
  EXPECT_STREQ(box.options.key_bindings, "speed-up=j,wheel-up\n");
  const std::string settings = box.Settings();
  EXPECT_NE(settings.find("\n[keys]\nspeed-up=j,wheel-up\n"), std::string::npos) << settings;

  // In flight J now speeds up.
  testing::internal::CaptureStderr();
  const auto [before, after] = SpeedsWithFiveTapsOfJ(box.options.key_bindings);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(before, 20 * 256);
  EXPECT_EQ(after, 25 * 256) << "five taps of J, each as one of the speed-up key";
}

// The colour the window shows at the right end of row `row` of a callout box (its text stands
// at the left), from a picture of the window kept for a reviewer.
QColor RowFill(LauncherWindow& window, const char* box, int row, const std::string& picture) {
  const auto geometry = window.item_geometry(box);
  if (!geometry || !window.window().save_picture(picture)) return {};
  const QImage image(QString::fromStdString(picture));
  return image.pixelColor(static_cast<int>(geometry->x + geometry->width - 10),
                          static_cast<int>(geometry->y + 20 + 22 * row + 11));
}

bool Near(const QColor& colour, int red, int green, int blue) {
  return std::abs(colour.red() - red) <= 8 && std::abs(colour.green() - green) <= 8 &&
         std::abs(colour.blue() - blue) <= 8;
}

// A flight of the patrol of a flight installation with the joystick settings the launcher handed
// back, pushed as the game's start-up pushes them, and a game controller attached: Y is pressed on
// the fourth frame and let go on the sixth. The player's speed on the fourth and the ninth frame.
std::pair<int32_t, int32_t> SpeedsWithYPressed(const SdlLauncherOptions& options,
                                               const char* pad_bindings) {
  zv_fixtures::ScopedInput input;
  zv_fixtures::ScopedJoysticks joysticks;
  zv_fixtures::TempDir dir;
  const std::string gamedat = zv_fixtures::WriteFlightInstallation(
      dir, "zv", {{4, zv_fixtures::PatrolMission()}}, {1, 2, 8, 29});
  zv_fixtures::ScopedCurrentDir here(gamedat);
  LoadInstallDat();
  zv_fixtures::ResetFlightKernel(5);
  EXPECT_EQ(SdlSetJoystickMode(kSdlJoystickModeNames[options.joystick_mode]), 1);
  EXPECT_EQ(SdlSetJoystickSource(options.joystick_source), 1);
  EXPECT_EQ(SdlSetJoystickAxesMode(kSdlJoystickAxesNames[options.joystick_axes]), 1);
  SdlSetPadBindings(pad_bindings);
  EXPECT_EQ(SdlSetJoystickDeadZone(options.joystick_dead_zone), 1);
  *CampaignShipType() = 1;
  EXPECT_EQ(init_mission(1, 0), 0);
  LaunchPlayerShip();
  zv_fixtures::VirtualDevice pad = zv_fixtures::VirtualDevice::Pad();
  const int32_t band = SdlGetJoystickDeadZoneSteps();
  EXPECT_EQ(LoadJoystickCalibrationFile(9, 9, band, band), 1);
  std::vector<int32_t> speeds;
  zv_fixtures::FlyScripted([&](int frame) {
    speeds.push_back(anShipSpeed[kPlayerSlot]);
    if (frame == 3) pad.SetButton(zv_fixtures::PadButton(SDL_CONTROLLER_BUTTON_Y), true);
    if (frame == 5) pad.SetButton(zv_fixtures::PadButton(SDL_CONTROLLER_BUTTON_Y), false);
    if (frame == 8) nArcadeState = kFlightAborted;
  });
  pad.Detach();
  free_Kelvra();
  zv_fixtures::ResetFlightKernel();
  ReleaseInstallTable();
  SdlSetPadBindings("");
  if (speeds.size() < 9) return {-1, -1};
  return {speeds[3], speeds[8]};
}

TEST(ControlsView, APadsButtonsLightTheDiagramAndOneBoundInTheChooserIsSavedAndFlies) {
  Sandbox box;
  {
    zv_launcher_tests::VirtualJoysticks sdl;
    zv_launcher_tests::VirtualDevice pad = zv_launcher_tests::VirtualDevice::Pad("Virtual pad");
    zv1_launcher::LauncherSession session(&box.options);
    QTimer::singleShot(0, [&session, &pad] {
      LauncherWindow& w = session.window();
      const std::string folder = zv_launcher_tests::ArtefactFolder();
      const auto player = [&] {
        Press(w, "tab_2");
        if (!Within([&w] { return w.item_text("device_name") == "Virtual pad"; })) {
          ADD_FAILURE() << "the Joystick tab shows the pad";
          return false;
        }
        // The first game's own layout, as a player starts: a held button lights its row in the
        // accent at 35 % over the box's grey, and the row goes back to the grey when let go.
        struct Held {
          SDL_GameControllerButton button;
          int code;
          const char* box;
          int row;
          const char* picture;
        };
        const Held held[] = {
            {SDL_CONTROLLER_BUTTON_A, 0, "buttons_box", 3, "/launcher_run_pad_held_a.png"},
            {SDL_CONTROLLER_BUTTON_DPAD_UP, 12, "dpad_box", 0, "/launcher_run_pad_held_up.png"},
        };
        for (const Held& h : held) {
          pad.button(h.button, true);
          if (!Within([&] { return w.get_pad_held() && w.get_pad_held()->rows()[h.code]; })) {
            ADD_FAILURE() << h.box << ": the press reaches the window";
            return false;
          }
          ProcessUiEvents();
          const QColor lit = RowFill(w, h.box, h.row, folder + h.picture);
          EXPECT_TRUE(Near(lit, 156, 189, 220)) << h.box << ": " << lit.name().toStdString();
          pad.button(h.button, false);
          if (!Within([&] { return !w.get_pad_held()->rows()[h.code]; })) return false;
          ProcessUiEvents();
          const QColor plain = RowFill(w, h.box, h.row, folder + "/launcher_run_pad_released.png");
          EXPECT_TRUE(Near(plain, 240, 240, 240)) << h.box << ": " << plain.name().toStdString();
        }
        // The Custom mode: a press of Y opens the chooser for it, and the player picks Stop.
        zv_launcher_tests::StepChooser(w, "mode_chooser", 3);
        if (!Within([&w] { return w.item_geometry("restore_defaults_button").has_value(); })) {
          ADD_FAILURE() << "the Custom mode";
          return false;
        }
        pad.button(SDL_CONTROLLER_BUTTON_Y, true);
        if (!Within([&w] { return w.item_geometry("chooser_panel").has_value(); })) {
          ADD_FAILURE() << "a press of Y opens the chooser";
          return false;
        }
        pad.button(SDL_CONTROLLER_BUTTON_Y, false);
        EXPECT_EQ(w.item_text("title_text"), "Y");
        const std::string stop = "game_input_choice_15";
        EXPECT_EQ(w.item_text(stop), "Stop");
        if (!ScrollIntoSight(w, stop, "choice_scroll") || !Click(w, stop)) {
          ADD_FAILURE() << "no Stop row to click";
          return false;
        }
        EXPECT_FALSE(w.item_geometry("chooser_panel")) << "the choice closed the chooser";
        EXPECT_EQ(w.get_pad_codes()->rows()[3], 15) << "the logic stored Stop for Y";
        return true;
      };
      Press(w, player() ? "start_button" : "cancel_button");
    });
    EXPECT_EQ(session.run(), 1);
  }
  EXPECT_EQ(box.options.joystick_mode, 3);
  const std::string pad = box.options.pad_bindings;
  EXPECT_NE(pad.find("\ny=stop\n"), std::string::npos) << pad;
  const std::string settings = box.Settings();
  const size_t section = settings.find("\n[pad]\n");
  ASSERT_NE(section, std::string::npos) << settings;
  EXPECT_NE(settings.find("\ny=stop\n", section), std::string::npos) << settings;

  // In flight Y now stops the ship; with the Custom mode's own bindings it does not.
  testing::internal::CaptureStderr();
  const auto [before, after] = SpeedsWithYPressed(box.options, box.options.pad_bindings);
  const auto [default_before, default_after] = SpeedsWithYPressed(box.options, "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(before, 20 * 256);
  EXPECT_EQ(after, 0) << "Y, bound to stop, as Backspace";
  EXPECT_EQ(default_before, 20 * 256);
  EXPECT_EQ(default_after, 20 * 256) << "Y's own binding, the next target, keeps the speed";
}

}  // namespace
