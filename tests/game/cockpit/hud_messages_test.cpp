// The VDUs' blinking message slots and the timed message over the space view.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "fixtures/cockpit_flight.h"
#include "fixtures/mission_builder.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/vdu_modes.h"
#include "game/flight/space_flight.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"
#include "game/render/viewport.h"
#include "game/rooms/training_simulator.h"
#include "port/program_entry.h"

namespace {

// Drives the two kinds of cockpit message by hand, with no flight loop running. Slot messages live
// by the global 60 Hz tick: a test sets the tick, calls update_VDUs and looks at the slot's text
// pointer or remaining blinks. The space-view message counts down one step per check_message, and
// its drawing is checked by counting coloured pixels in the space buffer. All of this state is
// global, so a cockpit must be loaded before a message is posted.
class HudMessages : public testing::Test {
 protected:
  void SetUp() override {
    flight_.LoadCockpit(0, 1);
    // Tick 40 starts an on-phase, so the blink counts below begin from a known point.
    nTickCount60Hz = 40;
  }
  // The first 60 Hz tick from now at which the slot is empty after a refresh, ticking one at a
  // time (at most limit ticks).
  static int32_t TickWhenGone(int slot, int32_t limit) {
    // The tick counter is left where the search stopped, and the starting tick itself gets a
    // refresh too.
    const int32_t from = nTickCount60Hz;
    for (int32_t tick = from; tick < from + limit; ++tick) {
      nTickCount60Hz = tick;
      update_VDUs();
      if (aCockpitHudMessageSlotsTable[slot].pText == nullptr) return tick;
    }
    return -1;
  }
  // Pixels of the space view buffer with the colour.
  static int BufferCount(uint8_t colour) {
    const Viewport& buffer = stSpaceBufferViewport;
    // The viewport's right and bottom are inclusive, hence the + 1 on both; the scan takes the
    // rows as lying end to end from pPixels.
    const int size = (buffer.right + 1) * (buffer.bottom + 1);
    int count = 0;
    for (int i = 0; i < size; ++i) count += buffer.pPixels[i] == colour;
    return count;
  }
  zv_fixtures::CockpitFlight flight_{zv_fixtures::PatrolMission()};
};

TEST(BlinkColour, OffForOnePhaseOfThreeOnForTwo) {
  // A cycle is 120 ticks: 0 to 39 give colour 0, 40 to 119 the colour asked for, and 120 starts
  // again. The cases sit on both sides of each switch.
  const struct {
    int32_t tick;
    int16_t colour;
  } cases[] = {{0, 0}, {39, 0}, {40, 71}, {119, 71}, {120, 0}, {159, 0}, {160, 71}};
  for (const auto& c : cases) EXPECT_EQ(BlinkColourAt(c.tick, 71), c.colour) << c.tick;
}

// Set during an on-phase at tick 40, three blinks end at the third switch to off, tick 360.
TEST_F(HudMessages, ASlotMessageShowsForItsBlinksAndGoes) {
  static const char kText[] = "ONE";
  CockpitMessage(kText, cYellowColour, 3);
  EXPECT_EQ(TickWhenGone(1, 1000), 360);
}

TEST_F(HudMessages, AMessageUntilReplacedKeepsBlinking) {
  static const char kText[] = "KEPT";
  CockpitMessage(kText, cYellowColour, kMessageUntilReplaced);
  // Ticks 40 to 1039 hold eight switches to off, at 120, 240 and so on to 960, and none of them
  // may use the message up.
  EXPECT_EQ(TickWhenGone(1, 1000), -1);
  EXPECT_EQ(aCockpitHudMessageSlotsTable[1].pText, kText);
}

TEST_F(HudMessages, TheSameTextAgainDoesNotRestartItsBlinks) {
  static const char kText[] = "SAME";
  CockpitMessage(kText, cYellowColour, 3);
  // Tick 120 is the first switch to off, which takes the count from 3 to 2. A restart would show
  // as a 3 again.
  nTickCount60Hz = 120;
  update_VDUs();
  ASSERT_EQ(aCockpitHudMessageSlotsTable[1].cDuration, 2);
  CockpitMessage(kText, cYellowColour, 3);
  EXPECT_EQ(aCockpitHudMessageSlotsTable[1].cDuration, 2);
  // A second array has its own address, and the slot compares addresses, not characters.
  static const char kOther[] = "SAME";
  CockpitMessage(kOther, cYellowColour, 3);
  EXPECT_EQ(aCockpitHudMessageSlotsTable[1].cDuration, 3) << "another text, though it reads alike";
}

TEST_F(HudMessages, ComponentMessagesNeedTheLeftVduOnAndNoSimulator) {
  ShowComponentHitHudMessage("Ion drive HIT", cRedColour, 5);
  EXPECT_STREQ(szComponentHitMessage, "Ion drive HIT");
  // Empties the slot, so that the null checks below show a refused message and not one that was
  // never posted.
  ClearHudGunReadouts();
  nTrainSimActive = 1;
  ShowComponentHitHudMessage("Power plant HIT", cRedColour, 5);
  // Back to 0 before the next refusal, which must come from the left VDU being out and not from
  // the simulator.
  nTrainSimActive = 0;
  EXPECT_EQ(aCockpitHudMessageSlotsTable[0].pText, nullptr);
  vdu_malf(kLeftVdu, kNoSound);
  ShowComponentHitHudMessage("Power plant HIT", cRedColour, 5);
  EXPECT_EQ(aCockpitHudMessageSlotsTable[0].pText, nullptr);
}

TEST_F(HudMessages, AComponentMessageKeepsToItsFortyCharacters) {
  // 60 characters are cut to 39 plus the terminator. The slot points at the global copy, so it
  // does not depend on the caller's string staying alive.
  const std::string longText(60, 'X');
  ShowComponentHitHudMessage(longText.c_str(), cRedColour, 5);
  EXPECT_EQ(std::strlen(szComponentHitMessage), 39u);
  EXPECT_EQ(aCockpitHudMessageSlotsTable[0].pText, szComponentHitMessage);
}

TEST_F(HudMessages, TheSpaceViewMessageCountsDownAndANewOneEndsTheOld) {
  static const char kFirst[] = "FIRST MESSAGE";
  static const char kSecond[] = "SECOND";
  SetHudMessageText(kFirst, cRedColour, 3);
  EXPECT_EQ(message_showing(), 1);
  // Setting the text only makes it pending; this call draws it and records it as the displayed
  // one, which the next SetHudMessageText needs in order to erase it.
  overlay_head_up_display();
  const int drawn = BufferCount(cRedColour);
  EXPECT_GT(drawn, 0) << "the message is drawn over the view";
  EXPECT_EQ(pszDisplayedHudMessage, kFirst);
  SetHudMessageText(kSecond, cRedColour, 2);
  EXPECT_EQ(BufferCount(cRedColour), 0) << "the old message is painted over in the background";
  EXPECT_EQ(pszPendingHudMessage, kSecond);
  // The second message has a time of 2: one check leaves it showing, the next ends it and clears
  // the pending pointer.
  check_message();
  EXPECT_EQ(message_showing(), 1);
  check_message();
  EXPECT_EQ(message_showing(), 0);
  EXPECT_EQ(pszPendingHudMessage, nullptr) << "ended when its time ran out";
}

// Without the art, the simulator's cockpit (4) shows no space-view message; it still counts.
TEST_F(HudMessages, TheSimulatorsCockpitWithoutArtDrawsNoMessage) {
  // The fixture's cockpit is released before the simulator's is loaded in its place.
  free_cockpit();
  InitializeCockpitResources(kSimulatorCockpit);
  bCockpitlessView = 1;
  cScreenViewMode = kNoScreenViewMode;
  initialize_cockpit(0);
  static const char kText[] = "UNSEEN";
  SetHudMessageText(kText, cRedColour, 1);
  overlay_head_up_display();
  EXPECT_EQ(BufferCount(cRedColour), 0);
  check_message();
  EXPECT_EQ(message_showing(), 0);
  // A global flag, put back for the tests that follow; the EXPECT checks above do not return
  // early, so this line is reached.
  bCockpitlessView = 0;
}

// A space is replaced by the break, so the text keeps its length, while a word without spaces has
// breaks inserted and grows: 12 letters at width 5 become 14 characters. A width of 0 leaves the
// text as it is.
TEST(BreakMessageLines, BreaksAtTheLastSpaceOrAfterTheWidth) {
  const struct {
    const char* text;
    int32_t width;
    const char* lines;
  } cases[] = {
      {"AAAA BBBB CCCC", 10, "AAAA BBBB\nCCCC"},
      {"ABCDEFGHIJKL", 5, "ABCDE\nFGHIJ\nKL"},
      // The space already turned into a break is the most recent one at the next multiple.
      {"AB CDEFGHIJKLM", 5, "AB\nCDEFGHIJKLM"},
      {"SHORT", 0, "SHORT"},
  };
  for (const auto& c : cases) {
    char out[64];
    BreakMessageLines(c.text, c.width, out, sizeof out);
    EXPECT_STREQ(out, c.lines) << c.text;
  }
}

}  // namespace
