// The window's geometry at its preferred size and below its least size, the roles, states and
// actions it offers assistive technology, the note on the in-flight speed keys, and a picture of
// each tab in each language for a reviewer.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher_test_support.h"

using zv1_launcher::LauncherMessage;
using zv1_launcher::LauncherWindow;
using zv1_launcher::ProcessUiEvents;
using zv_launcher_tests::Accessible;
using zv_launcher_tests::MakeWindow;

namespace {

using Geometry = LauncherWindow::ItemGeometry;

Geometry At(LauncherWindow& window, const std::string& name) {
  const auto geometry = window.item_geometry(name);
  EXPECT_TRUE(geometry.has_value()) << "no element " << name;
  return geometry.value_or(Geometry{});
}

std::shared_ptr<LauncherWindow> ShownWindow(int width, int height) {
  auto window = MakeWindow();
  window->show();
  window->window().set_size(width, height);
  ProcessUiEvents();
  return window;
}

// The frame, tab widget and bottom bar are inset 14 px in a page as large as the window or, in a
// smaller window, as large as the page's own minimum.
void ExpectPageFrame(LauncherWindow& window, double page_width, double page_height) {
  const Geometry page = At(window, "settings_page");
  EXPECT_DOUBLE_EQ(page.width, page_width);
  EXPECT_DOUBLE_EQ(page.height, page_height);
  const Geometry frame = At(window, "title_frame");
  EXPECT_DOUBLE_EQ(frame.x, 14);
  EXPECT_DOUBLE_EQ(frame.y, 14);
  EXPECT_DOUBLE_EQ(frame.width, page_width - 28);
  EXPECT_DOUBLE_EQ(frame.height, 64);
  const Geometry artwork = At(window, "title_artwork");
  EXPECT_DOUBLE_EQ(artwork.x, 26);
  EXPECT_DOUBLE_EQ(artwork.y, 19);
  EXPECT_DOUBLE_EQ(artwork.width, page_width - 52);
  EXPECT_DOUBLE_EQ(artwork.height, 54);
  const Geometry tabs = At(window, "tab_widget");
  EXPECT_DOUBLE_EQ(tabs.x, 14);
  EXPECT_DOUBLE_EQ(tabs.y, 14 + 64 + 10);
  EXPECT_DOUBLE_EQ(tabs.width, page_width - 28);
  const Geometry bar = At(window, "bottom_bar");
  EXPECT_DOUBLE_EQ(bar.x, 14);
  EXPECT_DOUBLE_EQ(bar.y, tabs.y + tabs.height + 10);
  EXPECT_DOUBLE_EQ(bar.y + bar.height, page_height - 14);
  EXPECT_DOUBLE_EQ(bar.width, page_width - 28);
  EXPECT_DOUBLE_EQ(bar.height, 34);
  for (const char* button : {"cancel_button", "start_button"}) {
    EXPECT_DOUBLE_EQ(At(window, button).height, 34) << button;
  }
  const Geometry start = At(window, "start_button");
  EXPECT_DOUBLE_EQ(start.x + start.width, bar.x + bar.width) << "at the bar's right end";
  EXPECT_DOUBLE_EQ(At(window, "cancel_button").x + At(window, "cancel_button").width + 8, start.x);
}

// Inside the tab area: the tabs' 8 px insets, the Joystick tab's 34 px rows 8 px apart, and the
// controls views' least widths.
void ExpectTabContents(LauncherWindow& window) {
  const Geometry area = At(window, "tab_area");
  const Geometry group = At(window, "installation_group");
  EXPECT_DOUBLE_EQ(group.x, area.x + 8);
  EXPECT_DOUBLE_EQ(group.y, area.y + 8);
  EXPECT_DOUBLE_EQ(group.width, area.width - 16);
  EXPECT_DOUBLE_EQ(At(window, "chooser_row").height, 34);

  window.set_settings_tab(1);
  const Geometry graphics = At(window, "graphics_group");
  const Geometry gameplay = At(window, "gameplay_group");
  EXPECT_DOUBLE_EQ(graphics.x, area.x + 8);
  EXPECT_DOUBLE_EQ(gameplay.x, graphics.x + graphics.width + 18) << "18 px between the groups";
  EXPECT_DOUBLE_EQ(gameplay.x + gameplay.width, area.x + area.width - 8);
  EXPECT_NEAR(graphics.width, gameplay.width, 0.5);
  EXPECT_DOUBLE_EQ(graphics.height, gameplay.height);
  EXPECT_DOUBLE_EQ(At(window, "autosave_box").height, 26);
  const Geometry first_box = At(window, "start_fullscreen_box");
  EXPECT_DOUBLE_EQ(At(window, "enhanced_renderer_box").y, first_box.y + 26 + 8);

  window.set_settings_tab(2);
  const Geometry mode_row = At(window, "mode_row");
  const Geometry dead_zone_row = At(window, "dead_zone_row");
  const Geometry cell = At(window, "controller_cell");
  EXPECT_DOUBLE_EQ(mode_row.x, area.x + 8);
  EXPECT_DOUBLE_EQ(mode_row.y, area.y + 8);
  EXPECT_DOUBLE_EQ(mode_row.width, area.width - 16);
  EXPECT_DOUBLE_EQ(mode_row.height, 34);
  EXPECT_DOUBLE_EQ(dead_zone_row.y, mode_row.y + 34 + 8);
  EXPECT_DOUBLE_EQ(dead_zone_row.height, 34);
  EXPECT_DOUBLE_EQ(cell.y, dead_zone_row.y + 34 + 8);
  EXPECT_DOUBLE_EQ(cell.width, std::max(640.0, area.width - 16));
  EXPECT_DOUBLE_EQ(cell.y + cell.height, area.y + area.height - 8) << "the rest of the height";
  EXPECT_DOUBLE_EQ(At(window, "mode_gap").width, 6);
  EXPECT_GE(At(window, "dead_zone_value").width, 110);
  EXPECT_DOUBLE_EQ(At(window, "dead_zone_label").height, 34);
  // The mode chooser and the axis-layout chooser share the free width 3 to 2.
  EXPECT_NEAR(At(window, "mode_chooser").width / At(window, "AxisLayoutChoice").width, 1.5, 0.01);
  window.set_joystick_mode_index(4);
  const Geometry note = At(window, "SteamStickNote");
  EXPECT_DOUBLE_EQ(note.x + note.width, mode_row.x + mode_row.width) << "the note ends the row";

  // The Steam Deck diagram's least height may have made the page, and with it the tab area,
  // taller in a small window.
  window.set_settings_tab(3);
  const Geometry keyboard_area = At(window, "tab_area");
  const Geometry keyboard = At(window, "keyboard_cell");
  EXPECT_DOUBLE_EQ(keyboard.x, keyboard_area.x + 8);
  EXPECT_DOUBLE_EQ(keyboard.y, keyboard_area.y + 8);
  EXPECT_DOUBLE_EQ(keyboard.width, std::max(560.0, keyboard_area.width - 16));
  EXPECT_DOUBLE_EQ(keyboard.height, keyboard_area.height - 16);
  window.set_settings_tab(0);
}

}  // namespace

TEST(LauncherLayout, ThePreferredSize) {
  auto window = ShownWindow(800, 660);
  ExpectPageFrame(*window, 800, 660);
  ExpectTabContents(*window);
  const Geometry area = At(*window, "tab_area");
  EXPECT_DOUBLE_EQ(At(*window, "tab_widget").height, 660 - 28 - 64 - 34 - 20);
  EXPECT_DOUBLE_EQ(area.width, 772);
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

// A window below its least size (a screen too small for it, or a window manager that ignores the
// least size) scrolls its pages.
TEST(LauncherLayout, AWindowBelowItsLeastSizeScrollsAPageThatKeepsItsOwnMinimum) {
  auto window = ShownWindow(480, 360);
  // The tab widget is as wide as the Joystick tab's dead-zone row at its least (more than the
  // 576 it is at least); the page is that plus its insets, and at least its column's minimum
  // high, and the window scrolls over it.
  const Geometry page = At(*window, "settings_page");
  EXPECT_GT(page.width, 576 + 28);
  EXPECT_GT(page.height, 360);
  ExpectPageFrame(*window, page.width, page.height);
  ExpectTabContents(*window);
  // The dead-zone row fills the tab area to its inset; both controls pages fit in it.
  window->set_settings_tab(2);
  const Geometry area = At(*window, "tab_area");
  const Geometry button = At(*window, "calibrate_button");
  EXPECT_DOUBLE_EQ(button.x + button.width, area.x + area.width - 8);
  const Geometry cell = At(*window, "controller_cell");
  EXPECT_DOUBLE_EQ(cell.width, std::max(640.0, area.width - 16));
  window->set_settings_tab(3);
  const Geometry keyboard = At(*window, "keyboard_cell");
  EXPECT_DOUBLE_EQ(area.x + area.width - (keyboard.x + keyboard.width), 8);

  // The calibration page is laid out at least 480 wide, its view at most 640 and centred.
  window->window().set_size(1000, 700);
  ProcessUiEvents();
  window->set_page(2);
  const Geometry view = At(*window, "calibration_view");
  EXPECT_DOUBLE_EQ(view.width, 640);
  EXPECT_DOUBLE_EQ(view.x, (1000 - 640) / 2);
  EXPECT_DOUBLE_EQ(view.height, 700);
  window->window().set_size(480, 360);
  ProcessUiEvents();
  EXPECT_DOUBLE_EQ(At(*window, "calibration_view").width, 480);
  EXPECT_DOUBLE_EQ(At(*window, "calibration_view").x, 0);
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

// However narrow the window, the Joystick tab's dead-zone slider keeps its least width of 100
// and "Calibrate…" ends inside the tab area: the page keeps the tab's least width and scrolls.
// At the preferred width nothing scrolls in any language.
TEST(LauncherLayout, TheDeadZoneRowKeepsItsLeastWidthInANarrowWindow) {
  for (const char* language : {"en", "es", "fr"}) {
    for (const int width : {800, 700, 640, 480}) {
      auto window = MakeWindow();
      zv1_launcher::SelectUiTranslation(language);
      window->set_settings_tab(2);
      window->show();
      window->window().set_size(width, 660);
      ProcessUiEvents();
      const std::string where = std::string(language) + " at " + std::to_string(width);
      const Geometry page = At(*window, "settings_page");
      const Geometry area = At(*window, "tab_area");
      const Geometry slider = At(*window, "dead_zone_slider");
      const Geometry button = At(*window, "calibrate_button");
      EXPECT_GE(slider.width, 100) << where;
      EXPECT_LE(button.x + button.width, area.x + area.width - 8) << where;
      if (page.width > width) {
        EXPECT_DOUBLE_EQ(slider.width, 100) << where << ": the page is at its least width";
        EXPECT_DOUBLE_EQ(button.x + button.width, area.x + area.width - 8) << where;
      } else {
        EXPECT_DOUBLE_EQ(page.width, width) << where;
      }
      if (width == 800) {
        EXPECT_DOUBLE_EQ(page.width, 800) << where << ": no scrolling";
      }
      if (width <= 640) {
        EXPECT_GT(page.width, width) << where << ": the page scrolls";
      }
    }
  }
  zv1_launcher::SelectUiTranslation("");
}

TEST(LauncherLayout, RolesNamesStatesAndActionsForAssistiveTechnology) {
  auto window = MakeWindow();
  window->set_path_valid(true);
  window->set_status(LauncherMessage::EditionDos);
  struct Case {
    const char* element;
    QAccessible::Role role;
    const char* name;
  };
  const Case cases[] = {
      {"title_artwork", QAccessible::Graphic, ""},
      {"tab_bar", QAccessible::PageTabList, ""},
      {"tab_0", QAccessible::PageTab, "Installation"},
      {"tab_3", QAccessible::PageTab, "Keyboard and mouse"},
      {"installation_tab", QAccessible::Pane, "Installation"},
      {"joystick_tab", QAccessible::Pane, "Joystick"},
      {"installation_group", QAccessible::Grouping, "Game installation"},
      {"graphics_group", QAccessible::Grouping, "Graphics"},
      {"gameplay_group", QAccessible::Grouping, "Gameplay"},
      {"installation_chooser", QAccessible::ComboBox, ""},
      {"language_chooser", QAccessible::ComboBox, "English"},
      {"music_chooser", QAccessible::ComboBox, "Digital"},
      {"sound_chooser", QAccessible::ComboBox, "Digital"},
      {"speed_chooser", QAccessible::ComboBox, "Normal (20 FPS)"},
      {"mode_chooser", QAccessible::ComboBox, "Original — two axes / two buttons"},
      {"add_path_button", QAccessible::Button, "Add path…"},
      {"calibrate_button", QAccessible::Button, "Calibrate…"},
      {"cancel_button", QAccessible::Button, "Cancel"},
      {"start_button", QAccessible::Button, "Start ZV1"},
      {"start_fullscreen_box", QAccessible::CheckBox, "Start in fullscreen"},
      {"gyro_aiming_box", QAccessible::CheckBox, "Gyro aiming"},
      {"dead_zone_slider", QAccessible::Slider, ""},
      {"language_label", QAccessible::StaticText, "Language"},
      {"speed_label", QAccessible::StaticText, "Speed"},
      {"mode_label", QAccessible::StaticText, "Control mode"},
      {"dead_zone_label", QAccessible::StaticText, "Dead zone"},
      {"dead_zone_value", QAccessible::StaticText, "22% (original)"},
      {"cheat_note", QAccessible::StaticText, "Invulnerability and no collisions"},
  };
  for (const Case& c : cases) {
    QAccessibleInterface* element = Accessible(*window, c.element);
    if (element == nullptr) continue;
    EXPECT_EQ(element->role(), c.role) << c.element;
    EXPECT_EQ(element->text(QAccessible::Name).toStdString(), c.name) << c.element;
  }
  // Frames, containers and the bar have no role of their own.
  for (const char* element : {"settings_page", "title_frame", "bottom_bar", "mode_row"}) {
    EXPECT_EQ(window->accessible_interface(element), nullptr) << element;
  }
  EXPECT_EQ(Accessible(*window, "tab_bar")->childCount(), 4);

  // A check box offers its toggle, which changes the property as a click does.
  QAccessibleInterface* box = Accessible(*window, "cockpitless_view_box");
  EXPECT_TRUE(box->state().checkable);
  EXPECT_TRUE(box->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  zv_launcher_tests::Toggle(*window, "cockpitless_view_box");
  EXPECT_TRUE(window->get_cockpitless_view());
  EXPECT_TRUE(box->state().checked);
  EXPECT_FALSE(Accessible(*window, "start_button")->state().checked);
  // The slider's range; a tab is selectable and tells which one is selected.
  QAccessibleValueInterface* slider = Accessible(*window, "dead_zone_slider")->valueInterface();
  EXPECT_EQ(slider->minimumValue().toDouble(), 0);
  EXPECT_EQ(slider->maximumValue().toDouble(), 33);
  EXPECT_TRUE(Accessible(*window, "tab_0")->state().selectable);
  EXPECT_TRUE(Accessible(*window, "tab_0")->state().selected);
  zv_launcher_tests::Press(*window, "tab_2");
  EXPECT_TRUE(Accessible(*window, "tab_2")->state().selected);
  EXPECT_EQ(window->get_settings_tab(), 2);

  zv1_launcher::SelectUiTranslation("fr");
  EXPECT_EQ(Accessible(*window, "gameplay_group")->text(QAccessible::Name).toStdString(), "Jeu");
  EXPECT_EQ(Accessible(*window, "tab_3")->text(QAccessible::Name).toStdString(), "Clavier et souris");
  zv1_launcher::SelectUiTranslation("");
}

// Each of the six choosers is a combo box whose name and value are the row it shows and whose
// label is the text beside it; it is expandable, its press and show-menu actions open its list
// (expanded while open), and a disabled one offers neither.
TEST(LauncherLayout, TheChoosersShowTheirRowAndOpenTheirListForAssistiveTechnology) {
  auto window = MakeWindow();
  window->set_installations(zv1_launcher::MakeModel<std::string>(
      {"Select game data…", "DOS — /games/zv"}));
  window->set_has_installations(true);
  window->set_installation_index(1);
  window->set_music_available(true);
  window->set_sound_index(2);
  window->set_flight_fps_halves(32);
  window->set_joystick_mode_index(1);
  window->show();
  ProcessUiEvents();
  struct Case {
    const char* chooser;
    int tab;
    const char* shown;
    const char* label;  // the label element, none for the installation chooser
  };
  const Case cases[] = {
      {"installation_chooser", 0, "DOS — /games/zv", nullptr},
      {"language_chooser", 0, "English", "language_label"},
      {"music_chooser", 0, "Digital", "music_label"},
      {"sound_chooser", 0, "Roland MT-32", "sound_label"},
      {"speed_chooser", 1, "Slow (16 FPS)", "speed_label"},
      {"mode_chooser", 2, "ZVRK — four buttons / two axes", "mode_label"},
  };
  for (const Case& c : cases) {
    window->set_settings_tab(c.tab);
    ProcessUiEvents();
    QAccessibleInterface* chooser = Accessible(*window, c.chooser);
    if (chooser == nullptr) continue;
    EXPECT_EQ(chooser->text(QAccessible::Value).toStdString(), c.shown) << c.chooser;
    EXPECT_EQ(chooser->text(QAccessible::Name).toStdString(), c.shown) << c.chooser;
    const auto labels = chooser->relations(QAccessible::Label);
    if (c.label == nullptr) {
      EXPECT_TRUE(labels.isEmpty()) << c.chooser;
    } else if (labels.size() != 1) {
      ADD_FAILURE() << c.chooser << " has " << labels.size() << " labels";
    } else {
      EXPECT_EQ(labels[0].first->object(), Accessible(*window, c.label)->object()) << c.chooser;
    }
    EXPECT_TRUE(chooser->state().expandable) << c.chooser;
    EXPECT_FALSE(chooser->state().expanded) << c.chooser;
    ASSERT_NE(chooser->actionInterface(), nullptr) << c.chooser;
    for (const QString& action : {QAccessibleActionInterface::pressAction(),
                                  QAccessibleActionInterface::showMenuAction()}) {
      EXPECT_TRUE(chooser->actionInterface()->actionNames().contains(action)) << c.chooser;
      chooser->actionInterface()->doAction(action);
      ProcessUiEvents();
      EXPECT_TRUE(chooser->state().expanded) << c.chooser << " " << action.toStdString();
      zv_launcher_tests::PressKey(*window, Qt::Key_Escape);
      EXPECT_FALSE(chooser->state().expanded) << c.chooser << " closed again";
    }
    // The interface stays in the tree of the window's elements.
    QAccessibleInterface* parent = chooser->parent();
    ASSERT_NE(parent, nullptr) << c.chooser;
    EXPECT_EQ(parent->child(parent->indexOfChild(chooser)), chooser) << c.chooser;
  }

  // A chooser follows its row, and a disabled one cannot be opened.
  window->set_settings_tab(0);
  window->set_music_index(1);
  QAccessibleInterface* music = Accessible(*window, "music_chooser");
  EXPECT_EQ(music->text(QAccessible::Value).toStdString(), "AdLib");
  window->set_music_available(false);
  EXPECT_TRUE(music->state().disabled);
  EXPECT_FALSE(music->actionInterface()->actionNames().contains(
      QAccessibleActionInterface::pressAction()));
  music->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  ProcessUiEvents();
  EXPECT_FALSE(music->state().expanded);
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

TEST(LauncherLayout, TheNoteOnTheSpeedKeysNamesTheBracketKeysInEveryLanguage) {
  auto window = MakeWindow();
  const char* const notes[][2] = {
      {"", "In flight, [ and ] (the two keys right of P) slow the game down or speed it up."},
      {"es", "En vuelo, [ y ] (las dos teclas a la derecha de la P) ralentizan o aceleran el juego."},
      {"fr", "En vol, [ et ] (les deux touches à droite du P) ralentissent ou accélèrent le jeu."},
  };
  for (const auto& note : notes) {
    zv1_launcher::SelectUiTranslation(note[0]);
    EXPECT_EQ(window->item_text("speed_note"), note[1]) << "\"" << note[0] << "\"";
  }
  zv1_launcher::SelectUiTranslation("");
}

TEST(LauncherLayout, PicturesOfEachTabInEachLanguage) {
  auto window = ShownWindow(800, 660);
  // A DOS installation with both expansions and the 1.5 campaign, the MT-32 chosen for music
  // without its ROMs, and a title picture of 320 x 23 pixels with a pattern that shows how it is
  // scaled.
  zv1_launcher::Image artwork;
  artwork.width = 320;
  artwork.height = 23;
  auto pixels = std::make_shared<std::vector<uint8_t>>(320 * 23 * 4);
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 320; ++x) {
      uint8_t* p = pixels->data() + (y * 320 + x) * 4;
      const bool lit = ((x / 8) + (y / 4)) % 2 == 0;
      p[0] = static_cast<uint8_t>(lit ? 240 : 40);
      p[1] = static_cast<uint8_t>(x * 255 / 319);
      p[2] = static_cast<uint8_t>(y * 255 / 22);
      p[3] = 255;
    }
  }
  artwork.rgba = pixels;
  window->set_title_artwork(artwork);
  window->set_installations(zv1_launcher::MakeModel<std::string>(
      {"Select game data…", "DOS · Sega CD voices", "Mazrukai Yorn"}));
  window->set_has_installations(true);
  window->set_installation_index(1);
  window->set_path_valid(true);
  window->set_status(LauncherMessage::EditionDos);
  window->set_dos_data(true);
  window->set_dw1_data(true);
  window->set_dw2_data(true);
  window->set_dw15_data(true);
  window->set_music_available(true);
  window->set_music_device(2);
  window->set_music_index(1);
  window->set_mt32_roms_set(true);
  window->set_mt32_detail("/home/pilot/roms has no matching pair of a control ROM and a PCM ROM.");
  window->set_autosave(true);
  window->set_joystick_mode_index(2);

  const std::string folder = zv_launcher_tests::ArtefactFolder();
  const char* const tabs[] = {"installation", "options", "joystick", "keyboard"};
  for (const char* language : {"en", "es", "fr"}) {
    zv1_launcher::SelectUiTranslation(language);
    for (int tab = 0; tab < 4; ++tab) {
      window->set_settings_tab(tab);
      ProcessUiEvents();
      const std::string path =
          folder + "/launcher_" + tabs[tab] + "_" + language + ".png";
      ASSERT_TRUE(window->window().save_picture(path)) << path;
      const QImage picture(QString::fromStdString(path));
      EXPECT_EQ(picture.width(), 800) << path;
      EXPECT_EQ(picture.height(), 660) << path;
    }
  }
  zv1_launcher::SelectUiTranslation("");
  // The title band is dark and the artwork lies inside it, drawn without smoothing.
  const QImage picture(QString::fromStdString(folder + "/launcher_installation_en.png"));
  EXPECT_EQ(picture.pixelColor(16, 16), QColor("#000018"));
  EXPECT_NE(picture.pixelColor(400, 46), QColor("#000018"));
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}
