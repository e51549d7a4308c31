// The window's eighteen conditional panels: each present exactly while its condition holds, and
// what the MT-32 row, the status row, the joystick rows, the notes and the bar buttons show and
// raise.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher_test_support.h"

using zv1_launcher::LauncherMessage;
using zv1_launcher::LauncherWindow;
using zv1_launcher::ProcessUiEvents;
using zv_launcher_tests::MakeWindow;

namespace {

// The scenes fill these fields by position, so the order of the fields is part of the table below:
// a field added or moved in the middle shifts the values after it without a compile error wherever
// the types still fit. Values left out at the end of a scene keep the defaults given here.
struct Scene {
  const char* name;
  bool path_valid = false;
  bool picker_error = false;
  // Kept as a plain number so that the table and the conditions can use the codes directly; Apply
  // casts it to LauncherMessage. The scenes use 16 for DOS, 17 for the re-release, 18 and 19 for
  // the remake and 20 for FM Towns.
  int status = 0;
  bool music_available = false;
  int music_device = 0;
  int sound_device = 0;
  int mode = 0;
  bool nrv_demo = false;
  bool nrv_credits = false;
  bool dw1 = false;
  bool dw2 = false;
  bool dw15 = false;
};

// Writes every field except the name, also those at their defaults. One window goes through all
// the scenes, so a setter left out here would let a value from the scene before leak into the next
// one.
void Apply(LauncherWindow& window, const Scene& s) {
  window.set_path_valid(s.path_valid);
  window.set_picker_error(s.picker_error);
  window.set_status(static_cast<LauncherMessage>(s.status));
  window.set_music_available(s.music_available);
  window.set_music_device(s.music_device);
  window.set_sound_device(s.sound_device);
  window.set_joystick_mode_index(s.mode);
  window.set_nrv_demo(s.nrv_demo);
  window.set_nrv_credits(s.nrv_credits);
  window.set_dw1_data(s.dw1);
  window.set_dw2_data(s.dw2);
  window.set_dw15_data(s.dw15);
}

// The conditions of the panels 0 to 17, as the window's description words them.
std::vector<bool> ExpectedPanels(const Scene& s) {
  // A valid folder alone is not enough. FM Towns (status 20, nrv_demo false) gives false, so both
  // notes stand there; the remake (status 19, nrv_demo true) gives true by its flag, not by its
  // status.
  const bool controls = s.path_valid && (s.status == 16 || s.status == 17 || s.nrv_demo);
  // One of the two devices at 2 is enough, but the row also needs music_available: the scene with
  // the failed picker has both devices at 2 and no music, and so has no MT-32 row.
  const bool mt32 = s.music_device == 2 || s.sound_device == 2;
  // The position in this list is the panel number handed to panel_present, so the entries must
  // stay in the window's own order.
  return {
      true,                                    // "Game installation" title
      s.music_available && mt32,               // MT-32 row
      s.picker_error || !s.path_valid,         // status row
      true,                                    // "Graphics" title
      true,                                    // "Gameplay" title
      s.mode < 3 || s.nrv_demo,                // axis-layout label
      s.mode < 3 || s.nrv_demo,                // axis-layout chooser
      s.mode == 3 && !s.nrv_demo,              // source label
      s.mode == 3 && !s.nrv_demo,              // source chooser
      s.mode >= 4 && !s.nrv_demo,              // Steam stick note
      !controls,                               // note over the controller page
      !controls,                               // note over the key and mouse page
      s.path_valid && s.dw1,                   // Transfer pilot to DW1…
      s.path_valid && s.dw2,                   // Transfer pilot to DW2…
      s.path_valid && s.dw1,                   // Start DW1
      s.path_valid && s.dw2,                   // Start DW2
      s.path_valid && s.dw15,                  // Start DW1.5
      s.path_valid && s.nrv_demo && s.nrv_credits,  // Credits
  };
}

}  // namespace

// Sharing one window between the scenes also tests that panels go away again when their condition
// ends, not just that they appear.
TEST(LauncherPanels, EachPanelIsPresentExactlyWhileItsConditionHolds) {
  auto window = MakeWindow();
  // In the second scene the invalid folder outweighs the data flags: the MT-32 row, the status
  // row, the source label and chooser (mode 3) and both controls notes are expected, yet no
  // transfer, start or credits button. The last scene does the same for the remake's flags.
  const Scene scenes[] = {
      {"a new window"},
      {"no folder yet, every data flag", false, false, 16, true, 2, 2, 3, false, true, true, true, true},
      {"DOS with both expansions and 1.5", true, false, 16, true, 1, 0, 0, false, false, true, true, true},
      {"re-release, first expansion", true, false, 17, true, 0, 2, 1, false, false, true},
      {"picker failed on a valid folder", true, true, 17, false, 2, 2, 2},
      {"custom mode, game data", true, false, 16, false, 0, 0, 3},
      {"Steam Deck mode", true, false, 16, false, 0, 0, 4},
      {"Steam Controller mode", true, false, 17, false, 0, 0, 5},
      {"FM Towns", true, false, 20, true, 2, 0, 4},
      {"remake with credits, custom mode", true, false, 19, false, 0, 0, 3, true, true},
      {"remake demo without credits, Steam mode", true, false, 18, false, 0, 0, 5, true, false},
      {"remake flags on a folder that failed", false, false, 19, false, 0, 0, 0, true, true, true},
  };
  for (const Scene& scene : scenes) {
    Apply(*window, scene);
    const std::vector<bool> expected = ExpectedPanels(scene);
    // The 18 must equal the length of the list from ExpectedPanels, as the index into it is not
    // checked.
    for (int panel = 0; panel < 18; ++panel) {
      EXPECT_EQ(window->panel_present(panel), expected[static_cast<size_t>(panel)])
          << "panel " << panel << ", " << scene.name;
    }
  }
  // Asked after the last scene, when each conditional panel has had its turn on this window.
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

TEST(LauncherPanels, TheMt32RowTellsTheStateOfTheRomsAndOpensTheFolderChoice) {
  auto window = MakeWindow();
  // The row is there only with music available and a device at 2, so both are set before its texts
  // are read.
  window->set_music_available(true);
  window->set_sound_device(2);
  window->set_mt32_detail("mt32_ctrl.rom and mt32_pcm.rom (mt32)");
  struct Case {
    bool ready;
    bool roms_set;
    const char* detail;
    const char* mark;
  };
  // The detail stays the same for the three cases, so only the two flags choose the text. A ready
  // device shows it after "MT-32:", ROMs that are set but not ready show it after the AdLib
  // notice, and with neither flag it is left out and the text asks for a folder.
  const Case cases[] = {
      {true, false, "MT-32: mt32_ctrl.rom and mt32_pcm.rom (mt32)", "●"},
      {false, true, "The AdLib plays instead: mt32_ctrl.rom and mt32_pcm.rom (mt32)", "!"},
      {false, false,
       "Choose the folder with your MT-32 or CM-32L ROMs; until then the AdLib plays instead.", "!"},
  };
  for (const Case& c : cases) {
    window->set_mt32_ready(c.ready);
    window->set_mt32_roms_set(c.roms_set);
    EXPECT_EQ(window->item_text("mt32_detail"), c.detail);
    EXPECT_EQ(window->item_text("mt32_mark"), c.mark);
  }
  // The prefix stays when there is no detail. The French check below reads the same state, where
  // the colon has a space before it.
  window->set_mt32_ready(true);
  window->set_mt32_detail("");
  EXPECT_EQ(window->item_text("mt32_detail"), "MT-32: ");

  int asked = 0;
  window->on_mt32_browse_requested([&asked] { ++asked; });
  zv_launcher_tests::Press(*window, "mt32_button");
  EXPECT_EQ(asked, 1);

  // The language changes while the window is alive, and its texts must follow without a new
  // window.
  zv1_launcher::SelectUiTranslation("fr");
  EXPECT_EQ(window->item_text("mt32_button"), "ROM du MT-32…");
  EXPECT_EQ(window->item_text("mt32_detail"), "MT-32 : ");
  // The language is selected by a free function, not on this window, so French must not stay
  // selected: tests further down compare with English texts.
  zv1_launcher::SelectUiTranslation("");
}

TEST(LauncherPanels, TheStatusRowShowsTheStatusTextAndGrowsAsItWraps) {
  auto window = MakeWindow();
  // A new window has no valid folder, which is why the status row is already present here.
  EXPECT_EQ(window->item_text("status_detail"), "Choose a Zerovane directory.");
  EXPECT_EQ(window->item_text("status_mark"), "●");
  window->set_path_valid(true);
  // With the folder now valid, only the picker error keeps the row present; without this line
  // there would be no row to read.
  window->set_picker_error(true);
  window->set_status(LauncherMessage::PickerFailed);
  window->set_status_detail("No desktop portal");
  EXPECT_EQ(window->item_text("status_detail"), "The folder picker failed: No desktop portal");
  EXPECT_EQ(window->item_text("status_mark"), "!");

  // A long text wraps in a narrow window, and the row and its group grow with it.
  window->show();
  // The wide size comes first to get the height of the unwrapped text as a base. Events are
  // processed after each resize so that the layout has taken the new size before a height is read.
  window->window().set_size(1600, 660);
  ProcessUiEvents();
  window->set_status_detail(std::string(60, 'x') + " the desktop portal did not answer in time");
  const double one_line = window->item_geometry("StatusRow")->height;
  const double group = window->item_geometry("installation_group")->height;
  window->window().set_size(480, 660);
  ProcessUiEvents();
  const double wrapped = window->item_geometry("StatusRow")->height;
  EXPECT_GT(wrapped, one_line);
  // Compares growth with growth: whatever the row gains the group must gain too, within half a
  // unit for rounding. A group of fixed height would fail here even if the row itself wrapped.
  EXPECT_NEAR(window->item_geometry("installation_group")->height - group, wrapped - one_line, 0.5);
}

TEST(LauncherPanels, TheJoystickRowPanelsFollowTheModeAndKeepTheIndexes) {
  auto window = MakeWindow();
  window->set_settings_tab(2);
  // Mode 2 has the chooser enabled. Mode 0 further down still has it, as the panel is present
  // below mode 3, but disabled.
  window->set_joystick_mode_index(2);
  EXPECT_TRUE(window->item_geometry("AxisLayoutChoice")->enabled);
  zv_launcher_tests::StepChooser(*window, "AxisLayoutChoice", 6);
  EXPECT_EQ(window->get_joystick_axes_index(), 6);
  EXPECT_EQ(window->item_text("AxisLayoutChoice"), "Rudder roll");
  window->set_joystick_mode_index(0);
  EXPECT_FALSE(window->item_geometry("AxisLayoutChoice")->enabled) << "shown greyed";

  // Mode 3 takes the axis-layout chooser away and puts the source chooser in its place, so the
  // chosen layout has to survive in the window and not in the chooser.
  window->set_joystick_mode_index(3);
  zv_launcher_tests::StepChooser(*window, "SourceChoice", 4);
  EXPECT_EQ(window->get_joystick_source_index(), 4);
  // Back from custom: a new axis-layout chooser shows the layout chosen before.
  window->set_joystick_mode_index(1);
  EXPECT_EQ(window->item_text("AxisLayoutChoice"), "Rudder roll");
  EXPECT_EQ(window->get_joystick_source_index(), 4);
  // The other direction: an index set on the window must reach a chooser that already exists.
  window->set_joystick_axes_index(2);
  EXPECT_EQ(window->item_text("AxisLayoutChoice"), "HOTAS yaw");

  // Modes 4 and 5 share one note panel, so the text, not the panel's presence, tells them apart.
  window->set_joystick_mode_index(4);
  EXPECT_EQ(window->item_text("SteamStickNote"), "Left: roll + speed · Right: yaw + pitch");
  window->set_joystick_mode_index(5);
  EXPECT_EQ(window->item_text("SteamStickNote"), "Stick: roll + speed · Right pad: yaw + pitch");
  zv1_launcher::SelectUiTranslation("es");
  EXPECT_EQ(window->item_text("SteamStickNote"),
            "Palanca: alabeo + velocidad · Panel der.: guiñada + cabeceo");
  zv1_launcher::SelectUiTranslation("");

  // The remake's data: the axis layout in every mode, enabled from mode 2 on.
  window->set_nrv_demo(true);
  EXPECT_TRUE(window->item_geometry("AxisLayoutChoice")->enabled);
  // Without the remake's data mode 3 would show the source chooser instead; nrv_demo overrules
  // that.
  window->set_joystick_mode_index(3);
  EXPECT_TRUE(window->item_geometry("AxisLayoutChoice")->enabled);
  window->set_joystick_mode_index(1);
  EXPECT_FALSE(window->item_geometry("AxisLayoutChoice")->enabled);

  // The source list's "Joystick" is not the tab's: in Spanish the tab is "Mando".
  window->set_nrv_demo(false);
  window->set_joystick_mode_index(3);
  window->set_joystick_source_index(3);
  zv1_launcher::SelectUiTranslation("es");
  EXPECT_EQ(window->item_text("SourceChoice"), "Joystick");
  EXPECT_EQ(window->item_text("tab_2"), "Mando");
  zv1_launcher::SelectUiTranslation("");
  zv_launcher_tests::ExpectNoMarkupWarnings(*window);
}

TEST(LauncherPanels, BarButtonsStandInOrderAndRaiseTheirCampaigns) {
  auto window = MakeWindow();
  window->set_path_valid(true);
  window->set_status(LauncherMessage::EditionDos);
  window->set_dw1_data(true);
  window->set_dw2_data(true);
  window->set_dw15_data(true);
  // Left to right. The gap is listed as well, which pins the transfer buttons to its left and the
  // cancel and start buttons to its right.
  const std::vector<std::string> order = {"TransferDw1Button", "TransferDw2Button", "bottom_gap",
                                          "cancel_button",     "start_button",      "StartDw1Button",
                                          "StartDw2Button",    "StartDw15Button"};
  // Starts below zero so that an item at x 0 passes. Each round keeps the last unit an item
  // covers: one at x 0 with width 100 gives 99, so a neighbour at 100 passes and one at 99
  // overlaps and fails.
  double right = -1;
  for (const std::string& name : order) {
    const auto geometry = window->item_geometry(name);
    ASSERT_TRUE(geometry.has_value()) << name;
    EXPECT_GT(geometry->x, right) << name << " stands right of the one before";
    right = geometry->x + geometry->width - 1;
  }
  const auto bar = *window->item_geometry("bottom_bar");
  const auto last = *window->item_geometry("StartDw15Button");
  EXPECT_DOUBLE_EQ(last.x + last.width, bar.x + bar.width) << "the buttons end at the bar's end";
  EXPECT_DOUBLE_EQ(window->item_geometry("TransferDw1Button")->x, bar.x);
  EXPECT_DOUBLE_EQ(window->item_geometry("StartDw1Button")->x,
                   window->item_geometry("start_button")->x +
                       window->item_geometry("start_button")->width + 8);
  EXPECT_EQ(window->item_text("TransferDw2Button"), "Transfer pilot to DW2…");

  std::vector<std::string> calls;
  // A transfer is told from a start only by the flag: the campaign number is the same for both.
  // StartDw15Button raises 3 and the plain start button 0.
  window->on_launch_requested([&](int campaign, bool transfer) {
    calls.push_back(std::to_string(campaign) + (transfer ? " transfer" : ""));
  });
  window->on_credits_requested([&] { calls.push_back("credits"); });
  for (const char* name : {"TransferDw1Button", "TransferDw2Button", "StartDw1Button",
                           "StartDw2Button", "StartDw15Button"}) {
    zv_launcher_tests::Press(*window, name);
  }
  // The start buttons of the expansions go away, so that the credits button is the last in the bar
  // for the check of its right edge below.
  window->set_dw1_data(false);
  window->set_dw2_data(false);
  window->set_dw15_data(false);
  window->set_nrv_demo(true);
  window->set_nrv_credits(true);
  zv_launcher_tests::Press(*window, "CreditsButton");
  zv_launcher_tests::Press(*window, "start_button");
  EXPECT_EQ(calls, (std::vector<std::string>{"1 transfer", "2 transfer", "1", "2", "3", "credits", "0"}));
  EXPECT_DOUBLE_EQ(window->item_geometry("CreditsButton")->x + window->item_geometry("CreditsButton")->width,
                   bar.x + bar.width);

  zv1_launcher::SelectUiTranslation("es");
  EXPECT_EQ(window->item_text("CreditsButton"), "Créditos");
  EXPECT_EQ(window->item_text("start_button"), "Iniciar NRV");
  zv1_launcher::SelectUiTranslation("");
}

TEST(LauncherPanels, TheControlsNotesStandInForTheViewsAtTheirWidths) {
  auto window = MakeWindow();
  // Geometry is read from a shown window of a known width, as the widths checked below depend on
  // that of the tab area.
  window->show();
  window->window().set_size(480, 660);
  ProcessUiEvents();
  window->set_settings_tab(2);
  const auto area = *window->item_geometry("tab_area");
  const auto joystick_note = *window->item_geometry("JoystickControlsNote");
  // The note keeps a minimum width and may be wider than the area: if the area is 480 wide, 480 -
  // 16 is 464, so 640 wins. The 16 is the margin of 8 on both sides, which the x check below
  // confirms for the left one.
  EXPECT_DOUBLE_EQ(joystick_note.width, std::max(640.0, area.width - 16))
      << "as wide as the controller page it replaces";
  EXPECT_DOUBLE_EQ(joystick_note.x, area.x + 8);
  window->set_settings_tab(3);
  const auto keyboard_note = *window->item_geometry("KeyboardControlsNote");
  EXPECT_DOUBLE_EQ(keyboard_note.width, std::max(560.0, area.width - 16));
  EXPECT_DOUBLE_EQ(keyboard_note.y, area.y + 8);
  // Until here the folder was not valid, which kept both notes present. A valid re-release folder
  // makes the controls available, so panel 11 must go and the real page take over.
  window->set_path_valid(true);
  window->set_status(LauncherMessage::EditionRerelease);
  EXPECT_FALSE(window->panel_present(11));
  EXPECT_TRUE(window->item_geometry("keyboard_page")->visible);
}
