// The raw joystick inputs page in the launcher as the program runs it: a flight stick with a hat
// and 17 buttons (an SDL virtual joystick) plugged in, the player opens the Joystick tab with the
// default settings and sees the stick itself, its axes move live and the buttons and hat
// directions held light their rows; a picture of the page for a reviewer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTimer>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "fixtures/installation.h"
#include "fixtures/launcher_data.h"
#include "fixtures/temp_dir.h"
#include "launcher/launcher_session.h"
#include "launcher_test_support.h"
#include "port/launcher_options.h"
#include "virtual_devices.h"

namespace {

using zv1_launcher::LauncherWindow;

// A home folder with an installation in "GOG Games" for the launcher to find.
using Sandbox = zv_launcher_tests::LauncherHome;

// The event loop runs the pad preview's timer.
using zv_launcher_tests::Within;

double FillWidth(LauncherWindow& w, int axis) {
  const auto fill = w.item_geometry("axis_row_" + std::to_string(axis) + "_bar_fill");
  return fill ? fill->width : -1;
}

bool Near(const QColor& colour, int r, int g, int b) {
  return std::abs(colour.red() - r) <= 3 && std::abs(colour.green() - g) <= 3 &&
         std::abs(colour.blue() - b) <= 3;
}

TEST(RawPage, TheLaunchersJoystickTabShowsAFlightStickLive) {
  Sandbox box;
  zv_launcher_tests::VirtualJoysticks sdl;
  zv_launcher_tests::VirtualDevice stick = zv_launcher_tests::VirtualDevice::Stick(
      "Virtual flight stick", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 4, 17, 1);
  const std::string picture_path = zv_launcher_tests::ArtefactFolder() + "/launcher_raw_inputs.png";
  zv1_launcher::LauncherSession session(&box.options);
  // The player's steps, taken inside the launcher's own event loop; whatever they find, the
  // launcher is cancelled after them.
  const auto steps = [&](LauncherWindow& w) {
    zv_launcher_tests::Press(w, "tab_2");
    ASSERT_TRUE(Within([&] {
      const auto page = w.item_geometry("raw_inputs_page");
      return page && page->visible && w.item_geometry("button_row_16");
    })) << "the raw page stands in for the diagram";
    EXPECT_EQ(w.item_text("device_name"), "Virtual flight stick");
    EXPECT_EQ(w.item_text("device_details"), "Joystick \u00b7 17 buttons \u00b7 1 hat \u00b7 4 axes");
    EXPECT_TRUE(w.item_geometry("axis_row_3"));
    EXPECT_FALSE(w.item_geometry("axis_row_4"));
    EXPECT_TRUE(w.item_geometry("hat_section_0"));
    EXPECT_FALSE(w.item_geometry("hat_section_1"));
    // 17 buttons in three columns of 6, 6 and 5.
    const auto first = w.item_geometry("button_row_0");
    const auto seventh = w.item_geometry("button_row_6");
    const auto thirteenth = w.item_geometry("button_row_12");
    ASSERT_TRUE(first && seventh && thirteenth);
    EXPECT_EQ(seventh->y, first->y);
    EXPECT_GT(seventh->x, first->x);
    EXPECT_EQ(thirteenth->y, first->y);
    EXPECT_GT(thirteenth->x, seventh->x);
    EXPECT_EQ(w.item_geometry("button_row_16")->y, first->y + 4 * 22);
    EXPECT_EQ(FillWidth(w, 0), 0);

    // The stick pushed fully right and half forward, the fifth button and the hat's left held.
    stick.axis(0, 32767);
    stick.axis(1, -16384);
    stick.button(4, true);
    stick.hat(0, SDL_HAT_LEFT);
    EXPECT_TRUE(Within([&] { return FillWidth(w, 0) == 26 && std::abs(FillWidth(w, 1) - 13) < 0.1; }))
        << FillWidth(w, 0) << " " << FillWidth(w, 1);
    const auto right = w.item_geometry("axis_row_0_bar_fill");
    const auto left = w.item_geometry("axis_row_1_bar_fill");
    const auto bar = w.item_geometry("axis_row_1_bar");
    ASSERT_TRUE(right && left && bar);
    EXPECT_EQ(right->x, bar->x + 26) << "the first axis fills right of the centre";
    EXPECT_NEAR(left->x, bar->x + 13, 0.1) << "the second left of it";
    EXPECT_EQ(FillWidth(w, 2), 0);

    // What is held is tinted with the accent colour over the section's background.
    const auto tinted = [&](const std::string& row) {
      const auto geometry = w.item_geometry(row);
      if (!geometry || !w.window().save_picture(picture_path)) return QColor();
      const QImage picture(QString::fromStdString(picture_path));
      return picture.pixelColor(static_cast<int>(geometry->x + geometry->width - 4),
                                static_cast<int>(geometry->y + 11));
    };
    // #005FB8 at 35 % over #F0F0F0.
    EXPECT_TRUE(Within([&] { return Near(tinted("button_row_4"), 156, 189, 220); }))
        << tinted("button_row_4").name().toStdString();
    EXPECT_TRUE(Near(tinted("hat_row_0_2"), 156, 189, 220)) << tinted("hat_row_0_2").name().toStdString();
    EXPECT_TRUE(Near(tinted("button_row_5"), 0xf0, 0xf0, 0xf0))
        << tinted("button_row_5").name().toStdString();
    EXPECT_TRUE(Near(tinted("hat_row_0_0"), 0xf0, 0xf0, 0xf0));

    stick.button(4, false);
    EXPECT_TRUE(Within([&] { return Near(tinted("button_row_4"), 0xf0, 0xf0, 0xf0); }))
        << "released";
    stick.button(4, true);
    EXPECT_TRUE(Within([&] { return Near(tinted("button_row_4"), 156, 189, 220); }));
    EXPECT_FALSE(QImage(QString::fromStdString(picture_path)).isNull());

    // Another language: every text of the page at once.
    zv1_launcher::SelectUiTranslation("fr");
    EXPECT_TRUE(Within([&] {
      return w.item_text("device_details") == "Joystick \u00b7 17 boutons \u00b7 1 chapeau \u00b7 4 axes";
    })) << w.item_text("device_details");
    EXPECT_EQ(w.item_text("hat_section_0_title"), "Chapeau 1");
    EXPECT_EQ(w.item_text("buttons_section_title"), "Boutons");
    EXPECT_EQ(w.item_text("button_row_0_action"), "tirer au canon");
    zv1_launcher::SelectUiTranslation("");
    zv_launcher_tests::ExpectNoMarkupWarnings(w);
  };
  QTimer::singleShot(0, [&] {
    steps(session.window());
    zv_launcher_tests::Press(session.window(), "cancel_button");
  });
  EXPECT_EQ(session.run(), 0);
}

}  // namespace
