// The carrier visits on the synthetic installation, driven by events pushed from the frame hook
// as the screens show: the rec room's hot spots (a person before a door, Tab skipping an empty
// seat, the talks, the missing simulator, the fly-by), the barracks with a bunk saved and
// loaded, the medal case and the briefing, the fixed visits and every result code.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/nrv_room_data.h"
#include "fixtures/nrv_stage.h"
#include "fixtures/temp_dir.h"
#include "frame_script.h"
#include "game/campaign/campaign_state.h"
#include "game/rooms/training_simulator.h"
#include "game/scenes/scene_shots.h"
#include "remake/campaign/nrv_saves.h"
#include "remake/output/nrv_fonts.h"
#include "remake/output/nrv_options.h"
#include "remake/rooms/nrv_carrier.h"

namespace {

using namespace zv_fixtures;

// Plays whole visits through SdlRunNrvCarrier, which blocks until the visit ends, so the player's
// part is a script of steps: a step waits for a presented frame that its condition recognises,
// then pushes the input that leads to the next. Screens are mostly recognised by a marker pixel in
// one of the fixture's colours. Visit runs such a script, checks that all its steps were taken and
// hands back the result code. Reset gives the campaign a known starting state, and tests with
// several independent cases call it again between them.
uint32_t Colour(int set, int index) {
  const std::array<uint8_t, 3> c = RoomColour(set, index);
  return uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2];
}
// Pixels lie row by row, 320 to a row. The position is not checked, so x must stay below 320 and y
// below 240.
uint32_t At(const Pixels& p, int x, int y) { return p[static_cast<size_t>(y) * 320 + x]; }

// What a presented frame shows, by the fixture's pictures.
bool RecRoom(const Pixels& p) { return At(p, 319, 239) == Colour(0, 15); }
bool Barracks(const Pixels& p) { return At(p, 319, 239) == Colour(1, 18); }
bool MedalCase(const Pixels& p) { return At(p, 319, 239) == Colour(2, 14); }
// The marker's x is three times the seat number: 6 for seat 2, and 3 where the rec room test waits
// for seat 1's talk.
bool SeatTwoTalk(const Pixels& p) { return At(p, 6, 200) == Colour(4, 209); }
bool Commander(const Pixels& p) { return At(p, 0, 18) == Colour(6, SceneShapeIndex(6)); }
bool Officer(const Pixels& p) { return At(p, 0, 87) == Colour(5, SceneShapeIndex(29)); }
bool Desk(const Pixels& p) { return At(p, 0, 33) == Colour(9, SceneShapeIndex(11)); }
bool Office(const Pixels& p) { return At(p, 0, 24) == Colour(13, SceneShapeIndex(8)); }
// Looks at the same pixel and shape as Desk; the picture set, 16 instead of 9, tells the two
// apart.
bool Pinning(const Pixels& p) { return At(p, 0, 33) == Colour(16, SceneShapeIndex(11)); }
bool FuneralShot(const Pixels& p) { return At(p, 0, 57) == Colour(11, SceneShapeIndex(19)); }
// For screens without a marker of their own: it takes the next frame presented, so such a step
// relies on the one before it having led to the right screen.
bool Anything(const Pixels&) { return true; }
// Labels and messages are written in white in the lowest 60 rows. The rec room's picture has no
// white there, so the test can also wait for a message to go away.
bool HasWhite(const Pixels& p) {
  for (int y = 180; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (At(p, x, y) == 0xFFFFFF) return true;
    }
  }
  return false;
}

// The motion comes first, so that the pointer is already at the place when the button goes down,
// as with a real mouse.
void Click(int x, int y) {
  PushRemakeMotion(x, y);
  PushRemakeButton(true, x, y);
  PushRemakeButton(false, x, y);
}
void Key(SDL_Keycode key, uint16_t modifiers = 0) { PushRemakeKeyStroke(key, modifiers); }

// Holds a stage, a temporary data folder and the campaign's globals in a known state. The default
// installation has no simulator to enter; FullCarrier's has.
class Carrier : public ::testing::Test {
 protected:
  explicit Carrier(bool full = false) : stage_(full ? FullRemakeInstall() : RemakeInstallOptions{}) {}
  // The data folder is redirected before Reset touches the save store. The old value is copied,
  // because setenv may invalidate the pointer that getenv returned.
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    oldData_ = old ? old : "";
    setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    Reset();
  }
  // Series 1, mission 0 of data set 0, with no medal pending and the text on. The assignments
  // follow InitCampaignState so that they have the last word. The save store is left unloaded, and
  // a test that saves has to load it first.
  void Reset() {
    InitCampaignState();
    CorrectPointers();
    NrvResetSaves();
    nCampaignDataSet = 0;
    stCampaignState.nDataSet = 0;
    stCampaignState.cSeries = 1;
    stCampaignState.cMission = 0;
    nCurrentConversationMedalIndex = -1;
    nrvOptions.Text = 1;
  }
  // The text option is a global that a test may leave off, and queued events would reach whichever
  // test runs next.
  void TearDown() override {
    nrvOptions.Text = 1;
    NrvResetSaves();
    setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  std::string Data() const { return stage_.root() + "/CMFs/Data.CMF"; }
  // Runs the visit with the script; every step must have been taken.
  int Visit(int32_t kind, std::vector<Step> script) {
    // Counted first, because the move on the next line empties the vector.
    const size_t steps = script.size();
    FrameScript run(std::move(script));
    const int result =
        SdlRunNrvCarrier(stage_.window(), stage_.renderer(), Data().c_str(), stage_.resources().c_str(), kind);
    // A visit can return the expected code and still have ended early; the count of steps taken
    // shows that.
    EXPECT_EQ(run.taken(), steps) << run.Describe();
    // Events pushed by the last step may still be queued, and would otherwise be read by the next
    // visit in the same test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    return result;
  }

  RemakeStage stage_;
  TempDir home_;
  std::string oldData_;
};

// TEST_F builds its fixture without arguments, so the full installation needs a class of its own.
class FullCarrier : public Carrier {
 protected:
  FullCarrier() : Carrier(true) {}
};

// Seat 2's pilot stands in front of the barracks door, so a click on (265, 110) could mean either,
// and the person has to win. The click on (20, 20) clears the choice, which makes the following
// Tab start from the first hot spot, the bartender, instead of going on from seat 2. A step's
// condition is thus the check on the action of the step before it.
TEST_F(Carrier, TheRecRoomsHotSpots) {
  // Seat 1 holds pilot 3 at (140, 100), seat 2 pilot 11 at (260, 100), before the barracks door.
  const int result = Visit(kNrvVisitBeforeMission, {
      {"the rec room", RecRoom, [](const Pixels&) { Click(265, 110); }},
      {"the person before the door talks", SeatTwoTalk, [](const Pixels&) { Key(SDLK_ESCAPE); }},
      {"back at the bar, seat 2 still chosen", RecRoom, [](const Pixels&) { Click(20, 20); }},
      {"nothing chosen", RecRoom, [](const Pixels&) { Key(SDLK_TAB); }},
      {"Tab: the bartender outlined", [](const Pixels& p) { return At(p, 173, 76) == 0xF5E187u; },
       [](const Pixels& p) {
         EXPECT_TRUE(HasWhite(p)) << "its label";
         Key(SDLK_TAB);
       }},
      {"Tab: seat 1 outlined", [](const Pixels& p) { return At(p, 140, 100) == 0xF5E187u; },
       [](const Pixels&) { Key(SDLK_RETURN); }},
      {"Return talks to seat 1", [](const Pixels& p) { return At(p, 3, 200) == Colour(4, 209); },
       [](const Pixels&) { Key(SDLK_ESCAPE); }},
      {"back", RecRoom, [](const Pixels&) {
         nrvOptions.Text = 0;  // the labels off: the message still shows
         Click(30, 120);
       }},
      {"the simulator's message", [](const Pixels& p) { return RecRoom(p) && HasWhite(p); },
       [](const Pixels&) { Key(SDLK_SPACE); }},
      {"the message gone, nothing else", [](const Pixels& p) { return RecRoom(p) && !HasWhite(p); },
       [](const Pixels&) { Key(SDLK_2, KMOD_LSHIFT); }},
      {"the fly-by ship crosses the window", [](const Pixels& p) {
         // The ship is moving, so its x in the frame that arrives is not known; the whole of row
         // 44 is searched for its colour.
         for (int x = 0; x < 320; ++x) {
           if (At(p, x, 44) == Colour(0, 77)) return true;
         }
         return false;
       }, [](const Pixels&) { PushRemakeMotion(290, 40); }},
      {"the lit ranking board", [](const Pixels& p) { return RecRoom(p) && At(p, 265, 25) == Colour(0, 17); },
       [](const Pixels&) { Click(290, 40); }},
      {"the ranking board", [](const Pixels& p) { return At(p, 319, 239) == Colour(0, 13); },
       [](const Pixels&) { Click(10, 10); }},
      {"Escape in the rec room", RecRoom, [](const Pixels&) { Key(SDLK_ESCAPE); }},
  });
  EXPECT_EQ(result, kNrvCarrierToTitle) << SDL_GetError();
}

TEST_F(Carrier, AnEmptySeatIsSkippedAndCloseEndsWithTwo) {
  // Series 2: seat 1 empty, pilot 12 (wingman 2) in seat 2; a dead wingman empties a seat too.
  stCampaignState.cSeries = 2;
  const int result = Visit(kNrvVisitBeforeMission, {
      {"the rec room", RecRoom, [](const Pixels& p) {
         // A seated pilot is recognised by colour 154 plus his number: 157 for pilot 3, who has
         // this seat in series 1, and 166 for pilot 12.
         EXPECT_NE(At(p, 150, 110), Colour(0, 154 + 3)) << "nobody in seat 1";
         EXPECT_EQ(At(p, 265, 110), Colour(0, 154 + 12));
         Key(SDLK_TAB);
       }},
      {"Tab: the bartender", [](const Pixels& p) { return At(p, 173, 76) == 0xF5E187u; },
       [](const Pixels&) { Key(SDLK_TAB); }},
      {"Tab again: seat 2", [](const Pixels& p) { return At(p, 260, 100) == 0xF5E187u; },
       [](const Pixels&) { PushRemakeWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
  });
  // Closing the window and the quit event of the next visit both end a visit with 2.
  EXPECT_EQ(result, 2);
  // There is no Reset in between, so the second visit is still in series 2, where seat 2 is
  // wingman 2's.
  stCampaignState.anWingmanDeaths[2] = 9;
  EXPECT_EQ(Visit(kNrvVisitBeforeMission, {{"the rec room", RecRoom, [](const Pixels& p) {
                                          EXPECT_NE(At(p, 265, 110), Colour(0, 154 + 12)) << "a dead pilot";
                                          PushRemakeQuit();
                                        }}}),
            2);
}

TEST_F(Carrier, TheBarracksSavesIntoABunkLoadsItAndShowsTheMedalCase) {
  // Makes the store usable, since Reset left it unloaded; the bunk could not be saved into
  // otherwise.
  ASSERT_EQ(SdlLoadNrvSaves(Data().c_str(), 0), 0) << SDL_GetError();
  // The pixel at (5, 58) belongs to bunk 1: it shows the room's background while the bunk is empty
  // and something else once it is occupied. An empty bunk opens on Save, so a single Return saves.
  int result = Visit(kNrvVisitBeforeMission, {
      {"the rec room", RecRoom, [](const Pixels&) { Click(280, 70); }},
      {"the barracks", Barracks, [](const Pixels& p) {
         EXPECT_EQ(At(p, 5, 58), Colour(1, 18)) << "bunk 1 empty";
         Click(20, 80);
       }},
      {"bunk 1's dialog", [](const Pixels& p) { return At(p, 12, 62) == 0x080C10u; },
       [](const Pixels&) { Key(SDLK_RETURN); }},
      {"saved: bunk 1 occupied", [](const Pixels& p) { return Barracks(p) && At(p, 5, 58) != Colour(1, 18); },
       [](const Pixels&) { Click(160, 120); }},
      {"the medal case", MedalCase, [](const Pixels&) { Key(SDLK_RETURN); }},
      {"back in the barracks", Barracks, [](const Pixels&) { Key(SDLK_ESCAPE); }},
      {"Escape: the rec room", RecRoom, [](const Pixels&) { Key(SDLK_ESCAPE); }},
  });
  EXPECT_EQ(result, kNrvCarrierToTitle) << SDL_GetError();
  uint8_t record[828];
  ASSERT_EQ(SdlReadNrvSaveGame(0, record), 1) << "the bunk's slot holds the campaign";

  stCampaignState.cSeries = 2;  // the load brings back series 1
  // The same click and the same Return now load, because an occupied bunk opens with the focus on
  // Load. The load ends the visit at once, without a way back through the rooms.
  result = Visit(kNrvVisitBeforeMission, {
      {"the rec room", RecRoom, [](const Pixels&) { Click(280, 70); }},
      {"the barracks", Barracks, [](const Pixels&) { Click(20, 80); }},
      {"bunk 1's dialog, Load focused", [](const Pixels& p) { return At(p, 12, 62) == 0x080C10u; },
       [](const Pixels&) { Key(SDLK_RETURN); }},
  });
  EXPECT_EQ(result, kNrvCarrierLoaded) << SDL_GetError();
  // Series 2 was set in memory after the save, so 1 can only have come from the bunk.
  EXPECT_EQ(stCampaignState.cSeries, 1);
}

// Without the save store (unusable since the start), saving into a bunk fails, and its error's
// subtitle line, which lies below the dialog's box over the room's "BUNK 1" label and the
// barracks' lettering, shows alone on the dialog's cleared ground: every pixel of the rows it
// covers, inside the box's outline, as the line drawn on that ground alone.
TEST_F(Carrier, ABunksErrorShowsAloneOnTheDialogsGround) {
  // The dialog's background, (8, 12, 16), the same colour the reference below is cleared to. In
  // the steps, x 16 is the left edge of the first button and x 88 that of Save: where Save was
  // lit, the error shows bare ground.
  constexpr uint32_t kGround = 0x080C10u;
  constexpr uint32_t kInk = 0xF5E187u;
  Pixels shown;
  int result = Visit(kNrvVisitBeforeMission, {
      {"the rec room", RecRoom, [](const Pixels&) { Click(280, 70); }},
      {"the barracks", Barracks, [](const Pixels&) { Click(20, 80); }},
      {"bunk 1's dialog, Save focused", [](const Pixels& p) { return At(p, 12, 62) == kGround && At(p, 88, 144) == kInk; },
       [](const Pixels&) { Key(SDLK_RETURN); }},
      {"the error, OK focused", [](const Pixels& p) { return At(p, 16, 144) == kInk && At(p, 88, 144) == kGround; },
       [&](const Pixels& p) {
         // The frame is copied here, as it is compared after the visit has ended.
         shown = p;
         Key(SDLK_RETURN);
       }},
      {"back in the barracks", Barracks, [](const Pixels&) { Key(SDLK_ESCAPE); }},
      {"Escape: the rec room", RecRoom, [](const Pixels&) { Key(SDLK_ESCAPE); }},
  });
  EXPECT_EQ(result, kNrvCarrierToTitle) << SDL_GetError();
  // Makes sure the error's frame was really captured before its pixels are indexed.
  ASSERT_EQ(shown.size(), 320u * 240u);

  // The same line on the ground alone, in the dialog's font.
  SDL_Renderer* r = stage_.renderer();
  NrvTextFont font{};
  ASSERT_EQ(SdlCreateNrvTextFont(r, &font, 14), 0) << SDL_GetError();
  // A null target is the window itself, which is also what SDL_RenderReadPixels reads below.
  ASSERT_EQ(SDL_SetRenderTarget(r, nullptr), 0);
  SDL_SetRenderDrawColor(r, 8, 12, 16, 255);
  SDL_RenderClear(r);
  ASSERT_EQ(SdlDrawNrvRoomSubtitle(r, &font, "NRV saves are unavailable"), 0) << SDL_GetError();
  Pixels alone(320 * 240);
  ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, alone.data(), 320 * 4), 0);
  // Drops the alpha byte, because the script's frames hold bare 0xRRGGBB values.
  for (uint32_t& v : alone) v &= 0xFFFFFF;
  SdlDestroyNrvTextFont(&font);
  // The range starts inside out and closes in on the rows that hold some of the line, so the test
  // does not depend on the font's exact height.
  int top = 240;
  int bottom = -1;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      if (At(alone, x, y) != kGround) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  // The box starts at y 60, and 60 + 135 = 195 is the first row below it. The limit of 237 leaves
  // room for the extra row compared under the line.
  ASSERT_GT(top, 195) << "one line, below the dialog's box of 135 rows";
  ASSERT_LE(bottom, 237);
  int wrong = 0;
  // One row more on either side catches leftovers of the room right above or below the letters.
  // Columns 11 to 308 lie between the outline's sides at 10 and 309, which are checked separately.
  for (int y = top - 1; y <= bottom + 1; ++y) {
    for (int x = 11; x <= 308; ++x) wrong += At(shown, x, y) != At(alone, x, y) ? 1 : 0;
    EXPECT_EQ(At(shown, 10, y), kInk) << "the box's outline reaches row " << y;
    EXPECT_EQ(At(shown, 309, y), kInk) << "the box's outline reaches row " << y;
  }
  EXPECT_EQ(wrong, 0) << "pixels of rows " << top - 1 << " to " << bottom + 1 << " other than the line on its ground";
}

// The briefing is reached through the barracks, and finishing it ends the visit with 0, without a
// return to the rooms.
TEST_F(Carrier, TheBriefingRoomEndsTheVisitWithTheBriefing) {
  bool mouth = false;
  const int result = Visit(kNrvVisitBeforeMission, {
      {"the rec room", RecRoom, [](const Pixels&) { Click(280, 70); }},
      {"the barracks", Barracks, [](const Pixels&) { Click(245, 100); }},
      {"the commander speaks", [&](const Pixels& p) {
         // The mouth is open in some of the frames only, so what was seen is kept from frame to
         // frame. The Return is held back until it has opened once; pressed earlier, it could end
         // the speech before the recording's mark.
         mouth |= At(p, 3, 123) == Colour(6, HeadIndex(1));
         return Commander(p) && mouth;
       }, [](const Pixels&) { Key(SDLK_RETURN); }},
      {"the officer", Officer, [](const Pixels&) { Key(SDLK_RETURN); }},
      {"the dismissal: the officer's frames 11-13", [](const Pixels& p) {
         // Which of the three frames is showing when the picture arrives is open, so any of them
         // will do. Their marks lie at x 240 + 3 x frame: 273, 276 and 279.
         bool officer = false;
         for (int frame = 11; frame <= 13; ++frame) officer |= At(p, 240 + 3 * frame, 93) == Colour(5, SceneShapeIndex(31));
         return Officer(p) && officer;
       }, [](const Pixels&) { Key(SDLK_RETURN); }},
  });
  EXPECT_EQ(result, 0) << SDL_GetError();
  EXPECT_TRUE(mouth) << "the recording's mark opened the mouth";
}

// These visits start directly in their scene, so one step is enough. Escape gives 1 for a funeral,
// while a debriefing ends with 0 whether it is finished or cancelled.
TEST_F(Carrier, FixedVisitsPlayTheirScenes) {
  struct Case {
    const char* name;
    int32_t kind;
    int16_t medal;
    bool (*shows)(const Pixels&);
    SDL_Keycode key;
    int result;
  };
  const Case cases[] = {
      {"debriefing", kNrvVisitDebriefing, -1, Desk, SDLK_RETURN, 0},
      {"debriefing cancelled", kNrvVisitDebriefing, -1, Desk, SDLK_ESCAPE, 0},
      {"a wingman's funeral cancelled", kNrvVisitWingmanFuneral, -1, FuneralShot, SDLK_ESCAPE, 1},
      {"a ceremony", kNrvVisitCeremony, 1, Pinning, SDLK_RETURN, 0},
  };
  for (const Case& c : cases) {
    nCurrentConversationMedalIndex = c.medal;
    // Emptied before each case, so that the ceremony has a medal to give. The check after the loop
    // therefore needs the ceremony to be the last case.
    stCampaignState.acMedals[1] = 0;
    const SDL_Keycode key = c.key;
    EXPECT_EQ(Visit(c.kind, {{c.name, c.shows, [key](const Pixels&) { Key(key); }}}), c.result) << c.name;
  }
  EXPECT_EQ(stCampaignState.acMedals[1], 1) << "the ceremony gave the medal";
}

// The films need no steps: their frames do not match, and the script waits through them until the
// funeral scene appears.
TEST_F(Carrier, FuneralsRunTheirFilmsAndScenes) {
  // A wingman's: eulogy (section 12) and farewell (10), each after its films.
  int result = Visit(kNrvVisitWingmanFuneral, {
      {"the eulogy", FuneralShot, [](const Pixels&) { Key(SDLK_RETURN); }},
      {"the farewell", FuneralShot, [](const Pixels&) { Key(SDLK_RETURN); }},
  });
  EXPECT_EQ(result, 0) << SDL_GetError();
  // The player's: the same, then "THE END" until the player leaves.
  result = Visit(kNrvVisitPlayerFuneral, {
      {"the eulogy", FuneralShot, [](const Pixels&) { Key(SDLK_RETURN); }},
      {"the farewell", FuneralShot, [](const Pixels&) { Key(SDLK_RETURN); }},
      {"the end", [](const Pixels& p) {
         // The letters' exact place does not matter; one pixel of their colour within rows 95 to
         // 113 is enough. Escape is the way out of this screen, so it does not count as cancelling
         // and the result stays 0.
         for (int y = 95; y <= 113; ++y) {
           for (int x = 0; x < 320; ++x) {
             if (At(p, x, y) == Colour(0, 4)) return true;
           }
         }
         return false;
       }, [](const Pixels&) { Key(SDLK_ESCAPE); }},
  });
  EXPECT_EQ(result, 0) << SDL_GetError();
}

TEST_F(FullCarrier, TheOfficeAndTheSimulator) {
  EXPECT_EQ(Visit(kNrvVisitOffice, {{"the office", Office, [](const Pixels&) { Key(SDLK_ESCAPE); }}}), 1);
  // Set to a value that no choice gives, so that the 0 afterwards shows that the simulator's
  // screens chose the mission.
  nTrainSimMission = -1;
  // The scores are recognised just by not being the rec room, and the two screens after them by
  // coming next. One Return takes each of the three.
  const int result = Visit(kNrvVisitBeforeMission, {
      {"the rec room", RecRoom, [](const Pixels&) { Click(30, 120); }},
      {"the scores", [](const Pixels& p) { return !RecRoom(p); }, [](const Pixels&) { Key(SDLK_RETURN); }},
      {"choose enemy", Anything, [](const Pixels&) { Key(SDLK_RETURN); }},
      {"start", Anything, [](const Pixels&) { Key(SDLK_RETURN); }},
  });
  EXPECT_EQ(result, kNrvCarrierSimulator) << SDL_GetError();
  EXPECT_EQ(nTrainSimMission, 0);
}

// This kind of visit opens on the scores without showing the rec room first; leaving them leads
// into the rooms as in an ordinary visit.
TEST_F(Carrier, BackFromTheSimulatorTheScoresComeFirstThenTheRooms) {
  nCurrentArcadeScore = 0;
  const int result = Visit(kNrvVisitFromSimulator, {
      {"the scores", [](const Pixels& p) { return !RecRoom(p); }, [](const Pixels&) { Key(SDLK_RETURN); }},
      {"then the rec room", RecRoom, [](const Pixels&) { Key(SDLK_ESCAPE); }},
  });
  EXPECT_EQ(result, kNrvCarrierToTitle) << SDL_GetError();
}

TEST_F(Carrier, WithoutFocusTheRoomStaysAndTakesNoInput) {
  const int result = Visit(kNrvVisitBeforeMission, {
      {"the rec room", RecRoom, [](const Pixels&) {
         // The loss of focus is queued ahead of the key and the click, so both arrive while the
         // window is without it. Had the Escape counted, the visit would have ended with
         // kNrvCarrierToTitle; had the click counted, the barracks would have opened.
         PushRemakeWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
         Key(SDLK_ESCAPE);
         Click(280, 70);
       }},
      {"still the rec room, presented again", RecRoom, [](const Pixels&) {
         PushRemakeWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
         Key(SDLK_TAB);
       }},
      {"input again", [](const Pixels& p) { return At(p, 173, 76) == 0xF5E187u; },
       [](const Pixels&) { PushRemakeQuit(); }},
  });
  EXPECT_EQ(result, 2) << "neither the Escape nor the click without focus counted";
}

// Medals 3 and 4 can be held once and medal 0 three times, so each case starts at its limit. The
// visit then has to succeed with 0, leave the count as it is and present nothing.
TEST_F(Carrier, ACeremonyForAMedalThatCannotBeGivenAgainShowsNothing) {
  struct Case {
    int16_t medal;
    uint8_t held;
  };
  for (const Case c : {Case{3, 1}, Case{4, 1}, Case{0, 3}}) {
    nCurrentConversationMedalIndex = c.medal;
    stCampaignState.acMedals[c.medal] = c.held;
    int frames = 0;
    // The condition counts the frames it is asked about. SdlRunNrvCarrier is called directly
    // because Visit insists that all steps are taken, and this one must not be.
    FrameScript none({{"no frame at all", [&](const Pixels&) { return ++frames > 0; }, nullptr}});
    EXPECT_EQ(SdlRunNrvCarrier(stage_.window(), stage_.renderer(), Data().c_str(), stage_.resources().c_str(),
                               kNrvVisitCeremony),
              0);
    EXPECT_EQ(frames, 0) << "medal " << c.medal;
    EXPECT_EQ(stCampaignState.acMedals[c.medal], c.held);
  }
}

// Each case starts from a good state and spoils one thing. The script is empty because the visit
// has to fail before it needs any input, and the message has to carry both the carrier's prefix
// and the particular reason.
TEST_F(Carrier, EachFailingStepNamesItself) {
  struct Case {
    const char* name;
    std::function<void()> set;
    int32_t kind;
    const char* message;
  };
  const Case cases[] = {
      {"kind 7", [] {}, 7, "NRV carrier: Unsupported NRV carrier visit"},
      {"medal 5", [] { nCurrentConversationMedalIndex = 5; }, kNrvVisitCeremony,
       "NRV carrier: Invalid NRV ceremony medal"},
      {"data set 3", [] { nCampaignDataSet = 3; }, kNrvVisitBeforeMission, "NRV carrier: Invalid NRV story data set"},
      {"mission 1 of a one-mission series", [] { stCampaignState.cMission = 1; }, kNrvVisitBeforeMission,
       "NRV carrier: Invalid NRV carrier mission"},
      {"a funeral in series 0", [] { stCampaignState.cSeries = 0; }, kNrvVisitWingmanFuneral,
       "NRV carrier: Invalid NRV funeral series"},
  };
  for (const Case& c : cases) {
    Reset();
    c.set();
    EXPECT_EQ(Visit(c.kind, {}), -1) << c.name;
    EXPECT_STREQ(SDL_GetError(), c.message) << c.name;
  }
  Reset();
  // Read after Reset, which may set the pointer itself. The visit is ended by a quit to show that
  // leaving early also puts it back.
  void* const before = pMissionCampaignInfo;
  EXPECT_EQ(Visit(kNrvVisitDebriefing, {{"the desk", Desk, [](const Pixels&) { PushRemakeQuit(); }}}), 2);
  EXPECT_EQ(pMissionCampaignInfo, before) << "the campaign table pointer as it was";
}

// Four bytes, lowest first, as the data file stores its numbers: 104 becomes 68 00 00 00 in
// hexadecimal.
std::string Le32(uint32_t v) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(v >> (8 * i));
  return bytes;
}

// A damaged bar roster in the data file: the visit's pair cut off, or a seat that names nobody the
// bar knows.
TEST_F(Carrier, ADamagedRosterNamesItself) {
  const std::string data = Data();
  const std::string original = zv_fixtures::ReadWholeFile(data);
  // Data set 0's roster (the first in the file): series 1 mission 0 seats pilots 3 and 11.
  const size_t roster = original.find(std::string("\x03\x0B") + std::string(7, '\xFF') + "\x0C");
  // The search text is five pairs of seats, one byte a seat and FF for an empty one: 3 and 11 for
  // series 1 mission 0, three empty pairs, then FF and 12 for series 2 mission 0. This is the
  // seating that the tests above meet.
  ASSERT_NE(roster, std::string::npos);
  // A directory entry is three numbers: 3, the roster's offset and its length of 104 bytes. The
  // length therefore starts 8 bytes in.
  const size_t entry = original.find(Le32(3) + Le32(static_cast<uint32_t>(roster)) + Le32(104));
  ASSERT_NE(entry, std::string::npos) << "the roster's directory entry";
  std::string cut = original;
  // A length of 1 cuts the first pair in half, while the bytes of the roster stay where they are.
  cut.replace(entry + 8, 4, Le32(1));
  std::string stranger = original;
  // Pilot 20 takes seat 1 in place of pilot 3; the length is untouched, so the roster is read and
  // then refused for its content.
  stranger[roster] = 20;
  const std::pair<const std::string*, const char*> cases[] = {
      {&cut, "NRV carrier: Truncated NRV carrier roster"},
      {&stranger, "NRV carrier: Invalid NRV bar pilot"},
  };
  for (const auto& [bytes, message] : cases) {
    Reset();
    {
      // The stream's block ends before the visit, so the file is closed and complete when the
      // visit reads it.
      std::ofstream out(data, std::ios::binary | std::ios::trunc);
      out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    }
    EXPECT_EQ(Visit(kNrvVisitBeforeMission, {}), -1) << message;
    EXPECT_STREQ(SDL_GetError(), message);
  }
  // Puts the undamaged file back. The loop uses EXPECT and not ASSERT, so a failing case still
  // gets here.
  std::ofstream(data, std::ios::binary | std::ios::trunc) << original;
}

}  // namespace
