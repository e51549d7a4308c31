// The game's text formatter (its codes against the characters they give and the context fields
// they set) and the campaign tokens of scene texts.
#include "game/scenes/formatted_text.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>
#include <string>

#include "game/campaign/campaign_state.h"
#include "game/campaign/mission_scoring.h"
#include "game/combat/damage.h"
#include "game/flight/mission_records.h"
#include "game/render/text_fonts.h"
#include "game/scenes/scene_shots.h"

namespace {

// Collect has no parameter for a destination, so the characters gather here; Format empties it
// before each run and returns a copy.
std::string gProduced;
void Collect(int32_t character) { gProduced += static_cast<char>(character); }

std::string Format(const char* format, ...) {
  gProduced.clear();
  va_list arguments;
  va_start(arguments, format);
  FormatTextTokens(Collect, format, arguments);
  va_end(arguments);
  return gProduced;
}

TEST(FormattedText, CodesGiveTheirCharacters) {
  EXPECT_EQ(Format("%d", -5), "-5");
  EXPECT_EQ(Format("%u", 65535), "65535");
  EXPECT_EQ(Format("%x", 255), "FF");
  // The low 16 bits count: 70000 - 65536 = 4464.
  EXPECT_EQ(Format("%d", 70000), "4464") << "an int16 argument";
  // Variable arguments are not converted to the type a code reads, so the 64-bit codes get values
  // of an explicit 64-bit type. The one for %U is above the int64 maximum, so a signed reading
  // would show.
  EXPECT_EQ(Format("%D", int64_t{-5000000000}), "-5000000000");
  EXPECT_EQ(Format("%U", uint64_t{18000000000000000000u}), "18000000000000000000");
  EXPECT_EQ(Format("%c%s!", 'H', "ello"), "Hello!");
  EXPECT_EQ(Format("%Q%d", 7), "Q7") << "a percent sign before Q consumes no argument";
  EXPECT_EQ(Format("100%%"), "100%");
  EXPECT_EQ(Format("end%"), "end") << "a percent sign that ends the format gives nothing";
}

TEST(FormattedText, ContextCodesSetTheCurrentContextAndProduceNothing) {
  TextContext context = {};
  pCurTextContext = &context;
  EXPECT_EQ(Format("%X%Y%F%B%Ja", 12, 160, 71, 255, 2), "a");
  EXPECT_EQ(context.nCursorX, 12);
  EXPECT_EQ(context.nCursorY, 160);
  EXPECT_EQ(context.cForeground, 71);
  EXPECT_EQ(context.cBackground, 255);
  EXPECT_EQ(context.cAlignment, 2);
  // The context is local to this test, so the global pointer must let go of it; the check below
  // also needs it null.
  pCurTextContext = nullptr;
  EXPECT_EQ(Format("%X%db", 3, 4), "4b") << "without a context the codes still take arguments";
}

class SceneTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCampaignState();
    PilotEntry& player = aPilotEntriesList[kPlayerRosterEntry];
    std::memset(player.szName, 0, sizeof player.szName);
    std::memset(player.szCallSign, 0, sizeof player.szCallSign);
    std::strcpy(player.szName, "HARLAN");
    std::strcpy(player.szCallSign, "VIPER");
    player.nRank = 4;
    // The day is stored first but printed last, padded to three digits: 5 and 2654 give 2654.005
    // for $D. The saved date below, 120 and 2655, gives 2655.120 for $E.
    stCampaignState.asDate[0] = 5;
    stCampaignState.asDate[1] = 2654;
    stCampaignState.acClock[0] = 7;
    stCampaignState.acClock[1] = 3;
    stSavedCampaignDate[0] = 120;
    stSavedCampaignDate[1] = 2655;
    nPlayerKillTotal = 3;
    nWingmanKillCount = 0;
    nCurrentConversationMedalIndex = 1;
    std::memset(abSeriesAuxData, 0, sizeof abSeriesAuxData);
    std::strcpy(reinterpret_cast<char*>(abSeriesAuxData), "Tyvo");
  }
  void TearDown() override {
    InitCampaignState();
    // The medal index is put back by hand; ATextLongerThanTheWorkspaceIsCut leaves it at 9.
    nCurrentConversationMedalIndex = -1;
  }
};

TEST_F(SceneTokens, EachTokenGivesItsCampaignData) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // An unknown letter is swallowed with its dollar sign, so $Y and $Z give nothing. In $$N the
  // second dollar sign is that unknown letter, and the N stays as plain text.
  const Case cases[] = {
      {"$N, aka $C.", "HARLAN, aka VIPER."},
      {"$P", "HARLAN"},
      {"$R $N.", "LT. COL. HARLAN."},
      // The rank's own period is dropped before the text's.
      {"Well done, $R.", "Well done, LT. COL."},
      {"$K kills, $L for your wingman", "3 kills, 0 for your wingman"},
      {"dateline $D", "dateline 2654.005"},
      {"earned $E", "earned 2655.120"},
      {"at $T", "at 07:03"},
      {"the $A", "the Silver Star"},
      {"$S system", "Tyvo system"},
      {"$W3 and $W0", "MERIK and ORVESK"},
      {"year $Y.", "year ."},
      {"$Zend", "end"},
      {"cost $", "cost "},
      {"$$N", "N"},
  };
  for (const Case& c : cases) EXPECT_STREQ(AddPCName(c.text), c.expected) << c.text;
}

// Mended: the digit after "$W" named one of ten roster entries (the roster has nine), and a
// "$W" at the end of a text read past its terminator.
TEST_F(SceneTokens, AWingmanPastTheRosterGivesNothing) {
  // Index 8 is the last roster entry and holds the player, hence HARLAN. Index 9 is the first one
  // past the roster; it gives no name, but its digit is still consumed.
  EXPECT_STREQ(AddPCName("[$W8][$W9]"), "[HARLAN][]");
  // A character after $W that is not a digit is kept, so the closing bracket survives.
  EXPECT_STREQ(AddPCName("[$W]"), "[]");
  EXPECT_STREQ(AddPCName("x$W"), "x");
}

TEST_F(SceneTokens, ATextLongerThanTheWorkspaceIsCut) {
  const std::string text(600, 'a');
  // The length shows that the cut text fills the buffer up to its last byte, which holds the
  // terminator. The 600 letters must be enough to fill it.
  EXPECT_EQ(std::strlen(AddPCName(text.c_str())), sizeof szTxtWorkspaceBuffer - 1);
  nCurrentConversationMedalIndex = 9;
  EXPECT_STREQ(AddPCName("the $A"), "the ") << "a medal outside the five gives no name";
}

}  // namespace
