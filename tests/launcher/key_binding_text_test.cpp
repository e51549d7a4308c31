// The key binding text: its encoding, the rows it writes, the launcher's own reading of it, the
// editing handlers that keep the two tables consistent, and round trips of both games' tables
// through the game's own reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/launcher_data.h"
#include "launcher/key_binding_text.h"
#include "launcher_test_support.h"
#include "port/input/key_bindings.h"
#include "port/input/nrv_key_bindings.h"

namespace {

using zv1_launcher::InputBinding;
using zv1_launcher::LauncherWindow;
using zv1_launcher::Model;
using zv_fixtures::Binding;

// A window with both built-in tables filled like the real ones, prepared from the text.
std::shared_ptr<LauncherWindow> Prepared(const std::string& keys = "") {
  auto window = zv_launcher_tests::MakeWindow();
  window->get_keyboard_rows()->set_rows(zv_fixtures::GameKeyTable()->rows());
  window->get_nrv_rows()->set_rows(zv_fixtures::RemakeKeyTable()->rows());
  zv1_launcher::prepare_controls(window, keys);
  return window;
}

int Row(const LauncherWindow& window, const std::string& id, int game = 0) {
  return zv1_launcher::table_row(zv1_launcher::binding_table(window, game), id);
}

// The row's bindings as text, "a,ctrl+e".
std::string Shown(const LauncherWindow& window, const std::string& id, int game = 0) {
  const auto table = zv1_launcher::binding_table(window, game);
  return zv1_launcher::encode_bindings(zv1_launcher::table_bindings(table, Row(window, id, game)));
}

bool Locked(const LauncherWindow& window, const std::string& id, int index) {
  const auto table = zv1_launcher::binding_table(window, 0);
  return zv1_launcher::table_bindings(table, Row(window, id))->rows()[index].locked;
}

TEST(KeyBindingText, InputNamesAreEncodedByteByByte) {
  EXPECT_EQ(zv1_launcher::encode_input("page-down"), "page-down");
  EXPECT_EQ(zv1_launcher::encode_input("+"), "%2b");
  EXPECT_EQ(zv1_launcher::encode_input(","), "%2c");
  EXPECT_EQ(zv1_launcher::encode_input("%"), "%25");
  EXPECT_EQ(zv1_launcher::encode_input("\xC3\xA9"), "%c3%a9");
  EXPECT_EQ(zv1_launcher::encode_input("A ="), "%41%20%3d");
  EXPECT_EQ(zv1_launcher::encode_binding(Binding("ctrl+e")), "ctrl+e");
  EXPECT_EQ(zv1_launcher::encode_binding(InputBinding{}), "");
  const Model<InputBinding> list = zv1_launcher::MakeModel<InputBinding>(
      {Binding("ctrl+e"), InputBinding{}, Binding("+")});
  EXPECT_EQ(zv1_launcher::encode_bindings(list), "ctrl+e,,%2b");
}

TEST(KeyBindingText, OnlyChangedRowsAreWrittenTheGamesFirst) {
  auto window = Prepared();
  EXPECT_EQ(zv1_launcher::changed_key_bindings(*window), "") << "all at their defaults";

  window->invoke_binding_removed(Row(*window, "eject"), 0);
  // The same names in the other order count as a change.
  window->invoke_binding_changed(Row(*window, "pause"), 0, Binding("escape"));
  window->invoke_binding_changed(Row(*window, "pause"), 1, Binding("shift+r"));
  window->invoke_binding_changed(Row(*window, "fire-guns"), 1, Binding("ctrl+e"));
  window->invoke_binding_changed(Row(*window, "next-gun"), 0, Binding("+"));
  window->set_nrv_demo(true);
  window->invoke_binding_changed(Row(*window, "nrv-pause", 1), 0, Binding(","));
  // Full screen is changed in the remake's table and written once, as the game's row.
  window->invoke_binding_changed(Row(*window, "full-screen", 1), 0, Binding("f11"));
  EXPECT_EQ(zv1_launcher::changed_key_bindings(*window),
            "fire-guns=r,ctrl+e\n"
            "next-gun=%2b\n"
            "eject=\n"
            "pause=escape,shift+r\n"
            "full-screen=f11\n"
            "nrv-pause=%2c\n");
}

TEST(KeyBindingText, TheLaunchersReadingOfTheText) {
  struct Case {
    const char* line;
    const char* id;
    std::string bindings;
  };
  const Case cases[] = {
      {"eject=", "eject", ""},
      {"eject=%zz", "eject", "shift+d"},  // nothing valid: the row keeps its defaults
      {"eject=%zz,x", "eject", "x"},
      {"fire-guns=a,b,c", "fire-guns", "a,b"},
      {"fire-guns=,,a", "fire-guns", "a"},
      {"fire-guns=ctrl+mouse-left", "fire-guns", "r"},
      {"fire-guns=mouse-left", "fire-guns", "mouse-left"},
      {"fire-guns=mouse-move", "fire-guns", "mouse-move"},
      {"fire-guns=ctrl++", "fire-guns", "ctrl"},  // the empty part is dropped alone
      {"fire-guns=%2B,%2c", "fire-guns", "%2b,%2c"},
      {"fire-guns=a+b+c", "fire-guns", "r"},
      {"mouse-guns=mouse-right,mouse-left", "mouse-guns", "mouse-right"},
      {"mouse-guns=x", "mouse-guns", "mouse-left"},
      {"mouse-guns=wheel-up", "mouse-guns", "mouse-left"},
      {"mouse-missile=mouse-middle", "mouse-missile", "mouse-left+mouse-right"},  // fixed
      {"full-screen=f11", "full-screen", "f11"},
      {"unknown=a", "fire-guns", "r"},
      {"fire-guns", "fire-guns", "r"},
  };
  for (const Case& c : cases) {
    auto window = Prepared(c.line);
    EXPECT_EQ(Shown(*window, c.id), c.bindings) << c.line;
  }
  // A line applies to both tables where their ids match: "full-screen" sets both.
  auto window = Prepared("full-screen=f11\nnrv-pause=x\npause=y\n");
  EXPECT_EQ(Shown(*window, "full-screen", 1), "f11");
  EXPECT_EQ(Shown(*window, "nrv-pause", 1), "x");
  EXPECT_EQ(Shown(*window, "pause"), "y");
  // A locked default read back stays locked; the same binding typed by the user is not.
  window = Prepared("pause=escape,p\n");  // the fixture's defaults: shift+r, locked escape
  EXPECT_TRUE(Locked(*window, "pause", 0));
  EXPECT_FALSE(Locked(*window, "pause", 1));
}

TEST(KeyBindingText, MouseButtonRowsAndTheirDerivedChords) {
  auto window = Prepared();
  EXPECT_EQ(Shown(*window, "mouse-missile"), "mouse-left+mouse-right");
  EXPECT_EQ(Shown(*window, "mouse-roll"), "mouse-right+mouse-move");
  EXPECT_TRUE(Locked(*window, "mouse-missile", 0));

  // The afterburner button set to the guns' button: the two change places.
  window->invoke_binding_changed(Row(*window, "mouse-afterburner"), 0, Binding("mouse-left"));
  EXPECT_EQ(Shown(*window, "mouse-guns"), "mouse-right");
  EXPECT_EQ(Shown(*window, "mouse-afterburner"), "mouse-left");
  EXPECT_EQ(Shown(*window, "mouse-missile"), "mouse-right+mouse-left");
  EXPECT_EQ(Shown(*window, "mouse-roll"), "mouse-left+mouse-move");

  // Removing the afterburner button empties both derived rows; a guns button then set to the
  // empty row's old input moves it and leaves the guns row empty.
  window->invoke_binding_removed(Row(*window, "mouse-afterburner"), 0);
  EXPECT_EQ(Shown(*window, "mouse-missile"), "");
  EXPECT_EQ(Shown(*window, "mouse-roll"), "");
  window->invoke_binding_changed(Row(*window, "mouse-afterburner"), 0, Binding("mouse-right"));
  EXPECT_EQ(Shown(*window, "mouse-guns"), "");
  EXPECT_EQ(Shown(*window, "mouse-afterburner"), "mouse-right");
  EXPECT_EQ(Shown(*window, "mouse-missile"), "");
  EXPECT_EQ(Shown(*window, "mouse-roll"), "mouse-right+mouse-move");
}

TEST(KeyBindingText, EditsAppendUpToTheLimitAndFullScreenFollowsInBothTables) {
  auto window = Prepared();
  const int eject = Row(*window, "eject");
  window->invoke_binding_changed(eject, 5, Binding("x"));  // beyond the end: appended
  EXPECT_EQ(Shown(*window, "eject"), "shift+d,x");
  window->invoke_binding_changed(eject, 5, Binding("y"));  // at the limit of two: ignored
  EXPECT_EQ(Shown(*window, "eject"), "shift+d,x");
  window->invoke_binding_changed(eject, -1, Binding("y"));
  window->invoke_binding_changed(999, 0, Binding("y"));
  window->invoke_binding_removed(eject, 7);
  window->invoke_binding_removed(-3, 0);
  EXPECT_EQ(Shown(*window, "eject"), "shift+d,x");

  window->invoke_binding_changed(Row(*window, "full-screen"), 0, Binding("f11"));
  EXPECT_EQ(Shown(*window, "full-screen", 1), "f11");
  window->set_nrv_demo(true);
  window->invoke_binding_removed(Row(*window, "full-screen", 1), 0);
  EXPECT_EQ(Shown(*window, "full-screen"), "");
  // A reset of the shown table copies its default full-screen binding into the other table
  // and leaves the rest of the other table as it was.
  window->set_nrv_demo(false);
  window->invoke_bindings_reset();
  EXPECT_EQ(Shown(*window, "eject"), "shift+d");
  EXPECT_EQ(Shown(*window, "full-screen", 1), "alt+enter");
  window->set_nrv_demo(true);
  window->invoke_binding_changed(Row(*window, "nrv-pause", 1), 0, Binding("x"));
  window->set_nrv_demo(false);
  window->invoke_bindings_reset();
  EXPECT_EQ(Shown(*window, "nrv-pause", 1), "x");
}

// The game's parsed bindings of a record, as text.
std::string Parsed(const SdlChangedAction& record) {
  std::string text;
  for (int i = 0; i < record.nCount; ++i) {
    if (i > 0) text += ',';
    const SdlParsedBinding& b = record.aParsed[i];
    if (b.szModifier[0] != '\0') text += zv1_launcher::encode_input(b.szModifier) + "+";
    text += zv1_launcher::encode_input(b.szKey);
  }
  return text;
}

TEST(KeyBindingText, BothTablesRoundTripThroughTheGamesReader) {
  auto window = Prepared();
  // A change in every action row of both tables: a plain key, a chord, an escaped character, a
  // mouse button, an unbound row, a row of two.
  const std::vector<std::string> inputs = {"x", "ctrl+e", "+", "mouse-middle", "", "\xC3\xA9",
                                           "shift+,", "wheel-up", "f12", "page-down"};
  for (int game = 0; game < 2; ++game) {
    window->set_nrv_demo(game == 1);
    const auto table = zv1_launcher::binding_table(*window, game);
    int n = 0;
    for (size_t i = 0; i < table.rows->row_count(); ++i) {
      const auto& row = table.rows->rows()[i];
      if (row.id.empty() || row.fixed) continue;
      const std::string input = inputs[n++ % inputs.size()];
      if (row.mouse_only) {
        window->invoke_binding_changed(static_cast<int>(i), 0, Binding("mouse-forward"));
      } else if (input.empty()) {
        while (table.bindings->rows()[i]->row_count() > 0) {
          window->invoke_binding_removed(static_cast<int>(i), 0);
        }
      } else {
        window->invoke_binding_changed(static_cast<int>(i), 0, Binding(input));
        if (n % 3 == 0) window->invoke_binding_changed(static_cast<int>(i), 1, Binding("f1"));
      }
    }
  }
  const std::string text = zv1_launcher::changed_key_bindings(*window);
  SdlSetKeyBindings(text.c_str());
  const auto expect = [&](const SdlChangedAction& record, const std::string& id, int game) {
    const bool written = ("\n" + text).find("\n" + id + "=") != std::string::npos;
    EXPECT_EQ(record.bPresent != 0, written) << id;
    if (written) {
      EXPECT_EQ(Parsed(record), Shown(*window, id, game)) << id;
    }
  };
  int present = 0;
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    expect(g_aSdlChangedActions[i], g_aSdlKeyActions[i].szId, 0);
    present += g_aSdlChangedActions[i].bPresent;
  }
  for (int i = 0; i < kSdlNrvActionCount; ++i) {
    expect(g_aSdlNrvChangedActions[i], g_aSdlNrvActions[i].szId, 1);
    present += g_aSdlNrvChangedActions[i].bPresent;
  }
  EXPECT_GT(present, kSdlKeyActionCount + kSdlNrvActionCount - 4) << "nearly every row changed";
  expect(g_stSdlGunsButton, "mouse-guns", 0);
  expect(g_stSdlAfterburnerButton, "mouse-afterburner", 0);
  expect(g_stSdlNrvGunsButton, "nrv-mouse-guns", 1);
  expect(g_stSdlNrvAfterburnerButton, "nrv-mouse-afterburner", 1);
  expect(g_stSdlFullscreenBindings, "full-screen", 0);

  // And the launcher reads its own text back to the same tables.
  auto again = Prepared(text);
  for (int game = 0; game < 2; ++game) {
    const auto table = zv1_launcher::binding_table(*window, game);
    for (const auto& row : table.rows->rows()) {
      if (row.id.empty()) continue;
      EXPECT_EQ(Shown(*again, row.id, game), Shown(*window, row.id, game)) << row.id;
    }
  }
  EXPECT_EQ(zv1_launcher::changed_key_bindings(*again), text);
  SdlSetKeyBindings("");
}

TEST(KeyBindingText, NamesUpTo23BytesReachTheGame) {
  auto window = Prepared();
  const std::string name23(23, 'k');
  const std::string name24(24, 'k');
  window->invoke_binding_changed(Row(*window, "eject"), 0, Binding(name23));
  window->invoke_binding_changed(Row(*window, "stop"), 0, Binding(name24));
  testing::internal::CaptureStderr();
  SdlSetKeyBindings(zv1_launcher::changed_key_bindings(*window).c_str());
  testing::internal::GetCapturedStderr();
  int eject = 0, stop = 0;
  for (int i = 0; i < kSdlKeyActionCount; ++i) {
    if (std::string(g_aSdlKeyActions[i].szId) == "eject") eject = i;
    if (std::string(g_aSdlKeyActions[i].szId) == "stop") stop = i;
  }
  EXPECT_EQ(Parsed(g_aSdlChangedActions[eject]), name23);
  EXPECT_EQ(g_aSdlChangedActions[stop].nCount, 0) << "a name of 24 bytes is dropped";
  SdlSetKeyBindings("");
}

}  // namespace
