// The game-controller page in the launcher's own window: the diagram stands in the Joystick tab
// for a mapped controller in each control mode, with its callout boxes beside the picture, and
// pictures of it for a reviewer (a held A button tinting its row); and pictures of the binding
// chooser opened by a press on the pad in the Custom mode.
#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "launcher/ui/launcher_window.h"
#include "launcher_test_support.h"

namespace {

// Runs the event loop until the element is shown, for at most a minute.
bool ShowsWithin(zv1_launcher::LauncherWindow& window, const char* name) {
  return zv_launcher_tests::Within([&] { return zv_launcher_tests::Shown(window, name); });
}

// A window of the given height on the Joystick tab of a valid DOS installation (whose controls
// can be shown), a mapped controller named "Virtual pad" connected.
std::shared_ptr<zv1_launcher::LauncherWindow> PadWindow(int height) {
  auto window = zv_launcher_tests::MakeWindow();
  window->set_path_valid(true);
  window->set_status(zv1_launcher::LauncherMessage::EditionDos);
  window->set_settings_tab(2);
  window->show();
  window->window().set_size(1000, height);
  zv1_launcher::PadDevice device;
  device.connected = true;
  device.mapped = true;
  device.name = "Virtual pad";
  device.buttons = 11;
  window->set_pad_device(device);
  window->set_pad_devices(zv1_launcher::MakeModel<std::string>({"Virtual pad", ""}));
  return window;
}

TEST(PadPage, TheDiagramInEachModeWithPictures) {
  auto window = PadWindow(1100);
  std::vector<bool> held(68, false);
  held[0] = true;  // A
  window->set_pad_held(zv1_launcher::MakeModel<bool>(held));

  const std::string folder = zv_launcher_tests::ArtefactFolder();
  struct Case {
    int mode;
    const char* name;
    double stick_box_height;
  };
  const Case cases[] = {{0, "original", 68}, {2, "four_axes", 68}, {3, "custom", 90}};
  for (const Case& c : cases) {
    window->set_joystick_mode_index(c.mode);
    // The tab's parts are made on the event loop: wait until the diagram's last box is there.
    ASSERT_TRUE(ShowsWithin(*window, "start_box")) << c.name;
    const auto diagram = window->item_geometry("pad_diagram");
    ASSERT_TRUE(diagram && diagram->visible) << c.name;
    const auto picture = window->item_geometry("pad_picture");
    const auto left = window->item_geometry("left_stick_box");
    const auto right = window->item_geometry("buttons_box");
    ASSERT_TRUE(picture) << c.name;
    ASSERT_TRUE(left) << c.name;
    ASSERT_TRUE(right) << c.name;
    EXPECT_EQ(left->height, c.stick_box_height) << c.name;
    EXPECT_LE(left->x + left->width, picture->x) << c.name << ": the left column beside the picture";
    EXPECT_GE(right->x, picture->x + picture->width) << c.name;
    EXPECT_EQ(window->item_text("device_name"), "Virtual pad") << c.name;
    const std::string path = folder + "/launcher_pad_" + c.name + ".png";
    ASSERT_TRUE(window->window().save_picture(path)) << path;
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull()) << path;
  }
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

TEST(PadPage, PicturesOfTheBindingChooserOpenedByAPressOnThePad) {
  auto window = PadWindow(800);
  window->set_joystick_mode_index(3);
  std::vector<int32_t> codes(68, -1);
  codes[6] = -15;   // the left trigger rolls left
  codes[16] = -13;  // the left stick's x yaws, reversed
  window->set_pad_codes(zv1_launcher::MakeModel<int32_t>(codes));
  ASSERT_TRUE(ShowsWithin(*window, "start_box"));

  const std::string folder = zv_launcher_tests::ArtefactFolder();
  struct Case {
    int control;
    const char* name;
    const char* title;
    bool reversed_box;
  };
  const Case cases[] = {{6, "trigger", "LT", false}, {16, "axis", "Left stick, left and right", true}};
  for (const Case& c : cases) {
    window->invoke_pad_pressed(c.control);
    ASSERT_TRUE(ShowsWithin(*window, "chooser_cancel_button")) << c.name;
    EXPECT_EQ(window->item_text("title_text"), c.title) << c.name;
    EXPECT_EQ(window->item_geometry("reversed_box").has_value(), c.reversed_box) << c.name;
    // The panel in the middle of the controller view, 8 px below its top.
    const auto view = window->item_geometry("controller_page");
    const auto panel = window->item_geometry("chooser_panel");
    ASSERT_TRUE(view && panel) << c.name;
    EXPECT_EQ(panel->width, 440) << c.name;
    EXPECT_EQ(panel->x - view->x, (view->width - 440) / 2) << c.name;
    EXPECT_EQ(panel->y - view->y, 8) << c.name;
    const std::string path = folder + "/launcher_pad_chooser_" + c.name + ".png";
    ASSERT_TRUE(window->window().save_picture(path)) << path;
    EXPECT_FALSE(QImage(QString::fromStdString(path)).isNull()) << path;
    zv_launcher_tests::PressKey(*window, Qt::Key_Escape);
    EXPECT_FALSE(window->item_geometry("chooser_panel")) << c.name << ": Escape closed it";
  }
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

}  // namespace
