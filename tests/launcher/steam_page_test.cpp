// The Steam diagrams through a whole launcher call in this process: a game controller named like a
// Steam Deck, with its four back paddles, plugged in as an SDL virtual device; the player opens the
// Joystick tab and chooses the Steam Deck and then the Steam Controller control mode, the diagram
// of each stands in the tab, and the controls held on the pad light their markers and rows on the
// drawn window. Pictures of both go to the artefacts for a reviewer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "fixtures/launcher_data.h"
#include "fixtures/temp_dir.h"
#include "launcher/launcher_session.h"
#include "launcher_test_support.h"
#include "port/launcher_options.h"
#include "virtual_devices.h"

namespace {

namespace fs = std::filesystem;
using zv1_launcher::LauncherWindow;
using zv1_launcher::ProcessUiEvents;
using zv_launcher_tests::VirtualDevice;


// A home folder with an installation in "GOG Games" and a working folder of the test's own.
using Sandbox = zv_launcher_tests::LauncherHome;

// The event loop runs the pad preview's timer.
using zv_launcher_tests::Within;
using zv_launcher_tests::Shown;

bool Held(LauncherWindow& window, int code) {
  const auto held = window.get_pad_held();
  return held && static_cast<size_t>(code) < held->row_count() && held->rows()[code];
}

// How much bluer than red an element is drawn on the picture, on average over its pixels: the
// accent tint of a lit marker or row raises it, the grey panels and black or white lines do not.
double Blueness(const QImage& picture, LauncherWindow& window, const char* name) {
  const auto g = window.item_geometry(name);
  if (!g) {
    ADD_FAILURE() << "no element " << name;
    return 0;
  }
  double sum = 0;
  int count = 0;
  for (int y = static_cast<int>(g->y + 1); y < static_cast<int>(g->y + g->height - 1); ++y) {
    for (int x = static_cast<int>(g->x + 1); x < static_cast<int>(g->x + g->width - 1); ++x) {
      if (!picture.valid(x, y)) continue;
      const QColor c = picture.pixelColor(x, y);
      sum += c.blue() - c.red();
      ++count;
    }
  }
  EXPECT_GT(count, 20) << name << " lies on the picture";
  return count > 0 ? sum / count : 0;
}

QImage Picture(LauncherWindow& window, const std::string& path) {
  EXPECT_TRUE(window.window().save_picture(path)) << path;
  QImage image(QString::fromStdString(path));
  EXPECT_FALSE(image.isNull()) << path;
  return image.convertToFormat(QImage::Format_RGB32);
}

TEST(SteamPage, TheDeckAndControllerDiagramsShowTheControlsHeldOnAVirtualDeck) {
  Sandbox box;
  zv_launcher_tests::VirtualJoysticks sdl;
  VirtualDevice deck = VirtualDevice::Pad("Steam Deck");
  zv1_launcher::LauncherSession session(&box.options);
  session.set_up();
  LauncherWindow& w = session.window();
  w.window().set_size(1000, 1100);
  const std::string folder = zv_launcher_tests::ArtefactFolder();

  zv_launcher_tests::Press(w, "tab_2");
  zv_launcher_tests::StepChooser(w, "mode_chooser", 4);
  ASSERT_EQ(w.get_joystick_mode_index(), 4) << "Steam Deck";
  ASSERT_TRUE(Within([&] { return Shown(w, "deck_left_rear_box") && w.get_pad_device().connected; }));
  EXPECT_FALSE(w.item_geometry("pad_diagram")) << "the Deck's diagram stands in the tab alone";
  EXPECT_FALSE(Shown(w, "steam_controller_view"));
  EXPECT_EQ(w.get_pad_device().name, "Steam Deck");

  ASSERT_TRUE(Within([&] { return !Held(w, 0); }));
  const QImage before = Picture(w, folder + "/launcher_steam_deck_at_rest.png");
  // A and the first paddle, which the Deck's layout reads as its R4, the D-pad's left.
  deck.button(SDL_CONTROLLER_BUTTON_A, true);
  deck.button(SDL_CONTROLLER_BUTTON_PADDLE1, true);
  ASSERT_TRUE(Within([&] { return Held(w, 0) && Held(w, 14); }));
  ProcessUiEvents();
  const QImage after = Picture(w, folder + "/launcher_steam_deck.png");
  for (const char* name : {"deck_face_marker_A", "deck_back_marker_R4", "deck_buttons_box_row_3",
                           "deck_right_rear_box_row_0", "deck_dpad_box_row_2"}) {
    EXPECT_GT(Blueness(after, w, name), Blueness(before, w, name) + 20) << name << " lights";
  }
  for (const char* name : {"deck_face_marker_B", "deck_back_marker_R5", "deck_buttons_box_row_2"}) {
    EXPECT_NEAR(Blueness(after, w, name), Blueness(before, w, name), 3) << name << " stays dark";
  }

  // The Steam Controller mode, the right shoulder held.
  deck.button(SDL_CONTROLLER_BUTTON_A, false);
  deck.button(SDL_CONTROLLER_BUTTON_PADDLE1, false);
  zv_launcher_tests::StepChooser(w, "mode_chooser", 1);
  ASSERT_EQ(w.get_joystick_mode_index(), 5) << "Steam Controller";
  ASSERT_TRUE(Within([&] { return Shown(w, "controller_right_grip_box") && !Held(w, 0); }));
  EXPECT_FALSE(Shown(w, "steam_deck_view"));
  const QImage rest = Picture(w, folder + "/launcher_steam_controller_at_rest.png");
  deck.button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  ASSERT_TRUE(Within([&] { return Held(w, 5); }));
  ProcessUiEvents();
  const QImage lit = Picture(w, folder + "/launcher_steam_controller.png");
  for (const char* name : {"controller_shoulder_marker_5", "controller_right_shoulder_box_row_1"}) {
    EXPECT_GT(Blueness(lit, w, name), Blueness(rest, w, name) + 20) << name << " lights";
  }
  EXPECT_NEAR(Blueness(lit, w, "controller_shoulder_marker_4"),
              Blueness(rest, w, "controller_shoulder_marker_4"), 3);
  zv_launcher_tests::ExpectNoMarkupWarnings(w);
  EXPECT_EQ(session.finish(), 0);
}

}  // namespace
