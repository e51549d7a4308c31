// The key table in the launcher as the program opens it: its headings stay clear of the rows
// scrolled out of its list and take no clicks for them, and it keeps its place over a change of
// the language.
#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "launcher/launcher_session.h"
#include "launcher_test_support.h"

namespace {

using zv1_launcher::LauncherSession;
using zv1_launcher::LauncherWindow;
using zv1_launcher::ProcessUiEvents;
using zv_launcher_tests::ChooseRow;
using zv_launcher_tests::Click;
using zv_launcher_tests::Press;
using zv_launcher_tests::Shown;
using zv_launcher_tests::Within;
using Geometry = LauncherWindow::ItemGeometry;
using Sandbox = zv_launcher_tests::LauncherHome;

Geometry At(LauncherWindow& window, const std::string& name) {
  const auto geometry = window.item_geometry(name);
  EXPECT_TRUE(geometry.has_value()) << "no element " << name;
  return geometry.value_or(Geometry{});
}

QImage Picture(LauncherWindow& window, const std::string& name) {
  const std::string path = zv_launcher_tests::ArtefactFolder() + "/" + name;
  EXPECT_TRUE(window.window().save_picture(path)) << path;
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

// The language chooser's rows: English, Español, Français; the codes the window keeps for them.
void ChooseLanguage(LauncherWindow& window, int row) {
  const int code = window.get_language_index();
  Press(window, "tab_0");
  ChooseRow(window, "language_chooser", code == 3 ? 2 : code, row);
  ASSERT_EQ(window.get_language_index(), row == 2 ? 3 : row);
}

// The y of a row of the key table on the window, while it exists.
double RowY(LauncherWindow& window, int row) {
  const auto geometry = window.item_geometry("bindings_row_" + std::to_string(row));
  return geometry ? geometry->y : -1e9;
}

// The Keyboard and mouse tab, once its table shows its first rows.
void OpenKeyTable(LauncherWindow& window) {
  Press(window, "tab_3");
  ASSERT_TRUE(Within([&] { return Shown(window, "binding_chip_1_0"); }));
}

TEST(ControlsLayout, RowsScrolledOutOfTheKeyTableStayOffItsHeadingsAndTakeNoClicksThere) {
  Sandbox box;
  LauncherSession session(&box.options);
  session.set_up();
  LauncherWindow& w = session.window();
  ASSERT_NO_FATAL_FAILURE(OpenKeyTable(w));
  const Geometry table = At(w, "bindings_table");
  const Geometry list = At(w, "bindings_list");
  ASSERT_DOUBLE_EQ(list.y, table.y + 33) << "the list starts under the headings and their line";
  const QImage top = Picture(w, "launcher_key_table_top.png");

  // A wheel turn of 70 px: pitch down (row 1, 40 to 80 px down the list) is half above the
  // list, its chip under the headings.
  ASSERT_TRUE(zv_launcher_tests::Wheel(w, "bindings_list", -140));
  ASSERT_TRUE(Within([&] { return RowY(w, 1) == list.y - 30; })) << RowY(w, 1) - list.y;
  const QImage scrolled = Picture(w, "launcher_key_table_scrolled.png");
  // The band of the headings and the line under them shows what it showed at the top.
  int differing = 0;
  std::string first;
  for (int y = static_cast<int>(table.y) + 1; y < static_cast<int>(list.y); ++y) {
    for (int x = static_cast<int>(table.x) + 1; x < static_cast<int>(table.x + table.width) - 1; ++x) {
      if (top.pixel(x, y) == scrolled.pixel(x, y)) continue;
      if (differing++ == 0) first = std::to_string(x) + ", " + std::to_string(y);
    }
  }
  EXPECT_EQ(differing, 0) << "pixels of the heading band drawn over, the first at " << first;

  const Geometry chip = At(w, "binding_chip_1_0");
  const double middle = chip.y + chip.height / 2;
  ASSERT_GT(middle, table.y);
  ASSERT_LT(middle, list.y) << "the chip's middle lies under the headings";
  ASSERT_TRUE(Click(w, "binding_chip_1_0"));
  EXPECT_FALSE(w.item_geometry("capture_dialog")) << "a click on the headings opened a capture";
  // A chip in the list still opens its capture.
  ASSERT_TRUE(Click(w, "binding_chip_3_0"));
  EXPECT_TRUE(w.item_geometry("capture_dialog"));
  zv_launcher_tests::PressKey(w, Qt::Key_Escape);
  zv_launcher_tests::ExpectNoMarkupWarnings(w);
  EXPECT_EQ(session.finish(), 0);
}

TEST(ControlsLayout, TheKeyTableKeepsItsPlaceOverAChangeOfTheLanguage) {
  Sandbox box;
  LauncherSession session(&box.options);
  session.set_up();
  LauncherWindow& w = session.window();
  ASSERT_NO_FATAL_FAILURE(OpenKeyTable(w));
  // How far the list is scrolled: row 10 lies 400 px down its content.
  const auto offset = [&] { return At(w, "bindings_list").y + 400 - RowY(w, 10); };
  for (int notch = 0; notch < 3; ++notch) ASSERT_TRUE(zv_launcher_tests::Wheel(w, "bindings_list", -120));
  ASSERT_TRUE(Within([&] { return offset() == 180; })) << offset();

  ChooseLanguage(w, 2);
  Press(w, "tab_3");
  ProcessUiEvents();
  EXPECT_EQ(w.item_text("key_or_mouse_heading"), "Touche ou souris");
  EXPECT_EQ(offset(), 180) << "the table went back to its top";
  EXPECT_EQ(w.item_text("bindings_row_10/row_caption"), "Roulis à droite");
  zv_launcher_tests::ExpectNoMarkupWarnings(w);
  EXPECT_EQ(session.finish(), 0);
}

}  // namespace
