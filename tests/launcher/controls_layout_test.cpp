// The controls pages laid out in the launcher as the program opens it: the key table's headings
// stay clear of the rows scrolled out of its list and take no clicks for them, the table keeps
// its place over a change of the language, the help footer stays inside the Joystick tab in every
// control mode at the preferred size, and the window's least size holds every tab in each
// language without scrolling.
#include <gtest/gtest.h>

#include <QImage>
#include <QObject>
#include <QVariant>
#include <QWindow>

#include <cmath>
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

const char* const kLanguages[] = {"English", "Español", "Français"};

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

// The help footer (with "Restore defaults" beside it in the Custom mode) lies under the page
// and inside the tab area's 8 px inset; where the window is too low for the page at its least,
// the settings page keeps its least height and scrolls.
void ExpectFooterInsideTheTab(LauncherWindow& w, const std::string& where) {
  const Geometry area = At(w, "tab_area");
  const Geometry page = At(w, "controller_page/page_area");
  const Geometry footer = At(w, "controller_page/help_footer");
  EXPECT_GE(footer.y, page.y + page.height + 8 - 0.01) << where;
  EXPECT_LE(footer.y + footer.height, area.y + area.height - 8 + 0.01) << where << ": "
      << footer.y + footer.height - (area.y + area.height - 8) << " px past the tab";
  if (const auto button = w.item_geometry("restore_defaults_button")) {
    EXPECT_LE(button->y + button->height, area.y + area.height - 8 + 0.01) << where;
  }
  const Geometry bar = At(w, "bottom_bar");
  EXPECT_GE(bar.y, area.y + area.height + 10 - 0.01) << where;
  EXPECT_DOUBLE_EQ(At(w, "settings_page").height,
                   std::max<double>(w.window().height(), w.layout_info().min_height))
      << where;
}

TEST(ControlsLayout, TheHelpFooterStaysInsideTheJoystickTabInEveryModeAtThePreferredSize) {
  Sandbox box;
  LauncherSession session(&box.options);
  session.set_up();
  LauncherWindow& w = session.window();
  ASSERT_EQ(w.window().width(), 800);
  ASSERT_EQ(w.window().height(), 660);
  struct Mode {
    const char* what;
    int mode;
    int source;  // in the Custom mode
  };
  const Mode modes[] = {{"Original", 0, 0},         {"ZVRK two axes", 1, 0},
                        {"ZVRK four axes", 2, 0},   {"Custom, Automatic", 3, 0},
                        {"Custom, Gamepad", 3, 1},  {"Custom, Steam Deck", 3, 2},
                        {"Custom, Joystick", 3, 3}, {"Custom, Steam Controller", 3, 4},
                        {"Steam Deck", 4, 0},       {"Steam Controller", 5, 0}};
  for (const int language : {0, 2}) {
    ChooseLanguage(w, language);
    Press(w, "tab_2");
    for (const Mode& m : modes) {
      ChooseRow(w, "mode_chooser", w.get_joystick_mode_index(), m.mode);
      if (m.mode == 3) ChooseRow(w, "SourceChoice", w.get_joystick_source_index(), m.source);
      ProcessUiEvents();
      ASSERT_EQ(w.get_joystick_mode_index(), m.mode) << m.what;
      const std::string where = std::string(kLanguages[language]) + ", " + m.what;
      ExpectFooterInsideTheTab(w, where);
      if (m.mode == 3 && m.source == 0) {
        Picture(w, std::string("launcher_joystick_custom_") + (language == 0 ? "en" : "fr") + ".png");
      }
    }
  }
  zv_launcher_tests::ExpectNoMarkupWarnings(w);
  EXPECT_EQ(session.finish(), 0);
}

// A button's caption is shown whole: the button is as wide as its content wants.
void ExpectWholeCaption(LauncherWindow& w, const char* button, const std::string& where) {
  const QObject* item = w.window().qt_window()->findChild<QObject*>(button);
  ASSERT_NE(item, nullptr) << button;
  EXPECT_GE(item->property("width").toDouble(), item->property("implicitWidth").toDouble())
      << button << " elided, " << where;
}

// The player makes the window as small as it goes (the window manager keeps it at its least size):
// in each language and control mode every tab is then shown whole, nothing scrolls, both
// controls pages keep their least widths inside their tabs and the bottom bar is in view.
TEST(ControlsLayout, TheWindowsLeastSizeHoldsEveryTabWithoutScrolling) {
  Sandbox box;
  LauncherSession session(&box.options);
  session.set_up();
  LauncherWindow& w = session.window();
  for (const int language : {0, 1, 2}) {
    ChooseLanguage(w, language);
    ExpectWholeCaption(w, "add_path_button", std::string(kLanguages[language]) + " at 800 px");
    for (const int mode : {0, 3, 4}) {
      Press(w, "tab_2");
      ChooseRow(w, "mode_chooser", w.get_joystick_mode_index(), mode);
      // The texts wrap anew at the narrower width, which may raise the least height: the
      // window manager follows the least size until it holds.
      for (int pass = 0; pass < 4; ++pass) {
        const zv1_launcher::LayoutInfo least = w.layout_info();
        if (w.window().width() == least.min_width && w.window().height() == least.min_height) break;
        w.window().set_size(static_cast<int>(least.min_width), static_cast<int>(least.min_height));
        ProcessUiEvents();
      }
      EXPECT_GE(w.window().width(), 640 + 16 + 28) << "the controller page with its insets";
      const std::string size = std::to_string(w.window().width()) + " x " +
                               std::to_string(w.window().height());
      for (int tab = 0; tab < 4; ++tab) {
        Press(w, "tab_" + std::to_string(tab));
        const std::string where = std::string(kLanguages[language]) + ", mode " +
                                  std::to_string(mode) + ", tab " + std::to_string(tab) + " at " + size;
        const Geometry page = At(w, "settings_page");
        EXPECT_DOUBLE_EQ(page.width, w.window().width()) << where << ": scrolls sideways";
        EXPECT_DOUBLE_EQ(page.height, w.window().height()) << where << ": scrolls down";
        const Geometry area = At(w, "tab_area");
        const Geometry bar = At(w, "bottom_bar");
        EXPECT_LE(bar.y + bar.height, w.window().height() - 14) << where;
        EXPECT_LE(At(w, "start_button").x + At(w, "start_button").width, w.window().width() - 14)
            << where;
        const char* cell = tab == 2 ? "controller_cell" : tab == 3 ? "keyboard_cell" : nullptr;
        if (cell != nullptr) {
          const Geometry g = At(w, cell);
          EXPECT_LE(g.x + g.width, area.x + area.width - 8 + 0.01) << where;
          EXPECT_LE(g.y + g.height, area.y + area.height - 8 + 0.01) << where;
        }
        if (tab == 2) ExpectFooterInsideTheTab(w, where);
        if (tab == 0) ExpectWholeCaption(w, "add_path_button", where);
      }
      if (language == 2 && mode == 0) Picture(w, "launcher_least_size_fr.png");
      w.window().set_size(800, 660);
      ProcessUiEvents();
    }
  }
  zv_launcher_tests::ExpectNoMarkupWarnings(w);
  EXPECT_EQ(session.finish(), 0);
}

}  // namespace
