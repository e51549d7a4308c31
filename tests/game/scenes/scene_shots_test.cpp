// The fixed shots on the fixture installation's pictures: the debriefing room's officer and side
// table, the medal case's ribbons and stars, which medals get a ceremony, the dismissal cut
// short, the pinning's two waits, the briefing map shot and the death in flight escaped.
#include "game/scenes/scene_shots.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/flight_world.h"
#include "fixtures/input_events.h"
#include "fixtures/installation.h"
#include "fixtures/raster_data.h"
#include "fixtures/scene_data.h"
#include "fixtures/scene_stage.h"
#include "fixtures/scripted_flight.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/nav_map.h"
#include "game/cockpit/objectives.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/screen_services.h"
#include "game/flight/ship_shapes.h"
#include "game/flight/space_flight.h"
#include "game/render/frame_layer.h"
#include "game/render/palette_colours.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/rooms/scramble.h"
#include "game/runtime/frame_timer.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_load.h"
#include "game/scenes/scene_director.h"
#include "port/input/event_pump.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::DebriefingFrameColour;
using zv_fixtures::MedalSceneColour;
using zv_fixtures::ScreenPixel;

// What each pump of the window's messages saw: whether the frame timer was armed, and one pixel
// of the scene buffer; a click can be pushed at a given pump.
struct PumpSeen {
  bool armed;
  int pixel;
};
std::vector<PumpSeen> gPumps;
int gSampleX = 0;
int gSampleY = 0;
size_t gClickAtPump = 0;  // 0: none

void RecordPump() {
  gPumps.push_back({bFrameTickPendingFlag.load() != 0 && nCurrentFrameTimerIdValue != 0,
                    GetViewportPixel(&stSceneBuffer, gSampleX, gSampleY)});
  if (gPumps.size() == gClickAtPump) {
    zv_fixtures::PushButton(SDL_BUTTON_LEFT, true, 320, 240);
    zv_fixtures::PushButton(SDL_BUTTON_LEFT, false, 320, 240);
  }
}

void WatchPumps(int sampleX, int sampleY, size_t clickAt = 0) {
  gPumps.clear();
  gSampleX = sampleX;
  gSampleY = sampleY;
  gClickAtPump = clickAt;
  pCurrentEventManagerPump = RecordPump;
}

class Shots : public testing::Test {
 protected:
  void SetUp() override {
    InitializeConversationViewport();
    InitializeConversationText();
  }
  void TearDown() override {
    pCurrentEventManagerPump = nullptr;
    FreeSceneShape(&pCurrentConversationBackdropShapePtr);
    FreeSceneShape(&pMedalSceneShape);
    SetMultimediaTimerCallback(0);
    ResetScreenClipToFullHeight();
  }
  static int Scene(int x, int y) { return GetViewportPixel(&stSceneBuffer, x, y); }

  zv_fixtures::SceneStage stage_;
};

// The pan ends where its 48 deltas take the room: left 0 - 30, pilot 80 - 72, podium 344 - 118,
// officer 200 - 166 and right panel 278 - 166 (the sums of max(d, 0), max(d + 1, 0), max(d + 2, 0)
// and max(d + 3, 0) over them). There the officer of the series' personality stands
// (frame 9 for personality 0, else personality + 9) with his side table (frame 6) at (34, 32); a
// dead officer is left out with his table.
TEST_F(Shots, TheDebriefingOfficerStandsWithHisTableUnlessHeIsDead) {
  pCurrentConversationBackdropShapePtr = LoadSceneShape(kBriefingRoomFile, 6);
  DebriefingEstablishingShot("Welcome back.", 0);
  EXPECT_EQ(nDebriefingLeft, -30);
  EXPECT_EQ(nDebriefingPilot, 8);
  EXPECT_EQ(nDebriefingPodium, 226);
  EXPECT_EQ(nDebriefingOfficer, 34);
  EXPECT_EQ(nDebriefingRight, 112);

  struct Case {
    const char* what;
    int16_t personality;
    int32_t death;
    int officerFrame;  // -1: nothing of him
  };
  const Case cases[] = {
      {"personality 0", 0, 0, 9},
      {"personality 2", 2, 0, 11},
      {"personality 2, killed in series 2 mission 1", 2, 9, -1},
      {"personality 0, dead", 0, 5, -1},
  };
  const int room = zv_fixtures::kDebriefingRoomColour;
  for (const Case& c : cases) {
    nDebriefingPersonality = c.personality;
    *CampaignWingmanDeath(c.personality) = c.death;
    ClearViewport(&stSceneBuffer, cBlackColour);
    DrawDebriefingLongShot();
    // The officer's block covers rows 22-41 from column 34, the table rows 42-51 below it.
    EXPECT_EQ(Scene(40, 30), c.officerFrame >= 0 ? DebriefingFrameColour(c.officerFrame) : room)
        << c.what;
    EXPECT_EQ(Scene(40, 46),
              c.officerFrame >= 0 ? DebriefingFrameColour(zv_fixtures::kDebriefingTableFrame) : room)
        << c.what << ": the side table";
    *CampaignWingmanDeath(c.personality) = 0;
  }
  nDebriefingPersonality = 0;
}

// The case's ribbons go in rows of four at x 188, 199, 210 and 221 from y 78, each row 3 lower;
// the medals stand 5 below the last row, the three stars with one bar per award, each 2 lower than
// the last, above the star.
TEST_F(Shots, TheMedalCaseLaysOutRibbonsAndTheBarsOfTheStars) {
  pMedalSceneShape = LoadSceneShape(kBriefingRoomFile, 8);
  struct Probe {
    int x;
    int y;
    int colour;
  };
  struct Case {
    const char* what;
    int ribbons;  // ribbons 0 .. ribbons - 1 set
    uint8_t medals[kMedalCount];
    std::vector<Probe> probes;
  };
  const int kCase = 230;
  const Case cases[] = {
      {"nine ribbons: the third row holds one, at x 188",
       9,
       {},
       {{192, 84, MedalSceneColour(13 + 8)}, {203, 85, kCase}, {225, 81, MedalSceneColour(13 + 7)},
        {192, 78, MedalSceneColour(13)}}},
      {"a star awarded twice: two bars above it",
       0,
       {2, 0, 0, 0, 0},
       {{194, 84, MedalSceneColour(25)}, {194, 86, MedalSceneColour(25)}, {194, 88, MedalSceneColour(28)}}},
      {"a star awarded once: one bar",
       0,
       {0, 1, 0, 0, 0},
       {{202, 84, MedalSceneColour(26)}, {202, 86, MedalSceneColour(29)}}},
      {"the Aurivex: no bar",
       0,
       {0, 0, 0, 1, 0},
       {{219, 83, MedalSceneColour(31)}, {219, 82, kCase}}},
      {"five ribbons push the medals below the second row",
       5,
       {1, 0, 0, 0, 0},
       {{194, 86, MedalSceneColour(25)}, {194, 88, MedalSceneColour(28)}, {194, 85, kCase}}},
  };
  for (const Case& c : cases) {
    for (int r = 0; r < kRibbonCount; ++r) stCampaignState.acRibbons[r] = r < c.ribbons ? 1 : 0;
    for (int m = 0; m < kMedalCount; ++m) stCampaignState.acMedals[m] = c.medals[m];
    ClearViewport(&stSceneBuffer, cBlackColour);
    DrawMedals();
    for (const Probe& p : c.probes) {
      EXPECT_EQ(Scene(p.x, p.y), p.colour) << c.what << " at (" << p.x << ", " << p.y << ")";
    }
  }
}

// A ceremony is held for every medal but a second "Aurivex", which is refused without one.
TEST_F(Shots, ASecondAurivexIsNeverAwarded) {
  struct Case {
    const char* what;
    int16_t medal;
    uint8_t held;
    uint8_t after;
    bool ceremony;
  };
  const Case cases[] = {
      {"a second Aurivex", 3, 1, 1, false},
      {"the first Aurivex", 3, 0, 1, true},
      {"a second star of the same kind", 0, 1, 2, true},
  };
  for (const Case& c : cases) {
    stCampaignState.acMedals[c.medal] = c.held;
    nCurrentConversationMedalIndex = -1;
    EXPECT_EQ(AwardCampaignMedal(c.medal), 0);
    EXPECT_EQ(stCampaignState.acMedals[c.medal], c.after) << c.what;
    EXPECT_EQ(nCurrentConversationMedalIndex, c.ceremony ? c.medal : -1) << c.what;
    stCampaignState.acMedals[c.medal] = 0;
  }
  InitializeConversationViewport();
  InitializeConversationText();
}

// A click during the podium's slide shows where it ends at once (the room's left panel at the
// screen's left edge, the podium and the right panel gone past the right edge), and the record's
// wait still follows.
TEST_F(Shots, AClickDuringTheDismissalShowsItsEndAndStillWaits) {
  pCurrentConversationBackdropShapePtr = LoadSceneShape(kBriefingRoomFile, 0);
  WatchPumps(0, 0, 1);
  Dismissed("Dismissed.", 30);
  pCurrentEventManagerPump = nullptr;
  ASSERT_GE(gPumps.size(), 2u);
  // Room frame 1 at (0, 0): its border, 211, on both edges of the screen.
  EXPECT_EQ(ScreenPixel(0, 60), 211);
  EXPECT_EQ(ScreenPixel(318, 60), 211);
  int podium = 0;
  for (int y = 24; y <= 151; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint8_t pixel = ScreenPixel(x, y);
      podium += pixel >= zv_fixtures::kPodiumColour && pixel < zv_fixtures::kPodiumColour + 16;
    }
  }
  EXPECT_EQ(podium, 0) << "the podium has left the screen";
  bool waited = false;
  for (size_t p = 1; p < gPumps.size(); ++p) waited = waited || gPumps[p].armed;
  EXPECT_TRUE(waited) << "no pump after the click found the record's wait running";
}

// The pinning shows its hands until the record's duration has passed, then waits that duration
// once more: its last picture stands while the timer runs again.
TEST_F(Shots, ThePinningWaitsTheRecordsDurationAfterItsOwn) {
  pMedalSceneShape = LoadSceneShape(kBriefingRoomFile, 8);
  pCurrentConversationBackdropShapePtr = LoadSceneShape(kBriefingRoomFile, 10);
  WatchPumps(zv_fixtures::kPinLeft + 8, zv_fixtures::kPinTop + 8);
  PinMedal("Congratulations.", 30);
  pCurrentEventManagerPump = nullptr;
  ASSERT_GE(gPumps.size(), 3u);
  // While the hands move every pump sees the next of frames 38-40.
  EXPECT_NE(gPumps[0].pixel, gPumps[1].pixel);
  EXPECT_GE(gPumps[0].pixel, MedalSceneColour(38));
  EXPECT_LE(gPumps[0].pixel, MedalSceneColour(40));
  bool stood = false;
  for (size_t p = 1; p < gPumps.size(); ++p) {
    stood = stood || (gPumps[p].armed && gPumps[p].pixel == gPumps[p - 1].pixel);
  }
  EXPECT_TRUE(stood) << "the shot ended with its own timer, without the record's wait";
}

// Objective i of kind 0 at (x, z) whole units, on the flight path.
void Objective(int i, int32_t x, int32_t z, const char* name) {
  ObjectiveRecord* record = &aMissionObjectivesArray[i];
  SetObjectiveField(record, kObKind, 0, 0);
  SetObjectiveField(record, kObTarget, 0, i);
  SetObjectiveField(record, kObFlags, 0, 0);
  SetObjectiveField(record, kObPosition, 0, x * 256);
  SetObjectiveField(record, kObPosition, 2, z * 256);
  SetObjectiveName(record, name);
  SetObjectiveNote(record, "");
  abFlightPathList[i] = static_cast<uint8_t>(i);
  abFlightPathList[i + 1] = kEndOfList;
  cMissionObjectiveCountValue = static_cast<uint8_t>(i + 1);
}

// The map shot shows the briefing map with its top-left at row 4 (the chart frame from (1, 5),
// the title in the text column above row 24) for the record's duration, and leaves the screen
// black where it was and the screen and scene-buffer viewports as it found them.
TEST_F(Shots, TheBriefingMapShowsFromRowFourAndLeavesNothingBehind) {
  Objective(0, 0, 0, "Nav 1");
  Objective(1, 30000, 20000, "Nav 2");
  set_new_objective(0);
  // The screen as the last pump saw it: the pumps of the record's wait come last.
  std::vector<uint8_t> during;
  static std::vector<uint8_t>* shown = nullptr;
  shown = &during;
  pCurrentEventManagerPump = [] { shown->assign(pDIBImage, pDIBImage + 320 * 200); };
  UpdateMap("Your first nav point is on the map.", 12);
  pCurrentEventManagerPump = nullptr;
  ASSERT_EQ(during.size(), 320u * 200);
  const auto at = [&during](int x, int y) { return during[static_cast<size_t>(y * 320 + x)]; };
  EXPECT_EQ(at(1, 5), zv_fixtures::kNavChartColour) << "the chart frame's corner";
  EXPECT_EQ(at(zv_fixtures::kNavChartWidth, 5 + zv_fixtures::kNavChartHeight - 1),
            zv_fixtures::kNavChartColour);
  EXPECT_EQ(at(1, 4), cBlackColour);
  int title = 0;
  for (int y = 4; y < 24; ++y) {
    for (int x = 155; x < 260; ++x) title += at(x, y) == cDefaultTextColour;
  }
  EXPECT_GT(title, 20) << "\"Briefing Nav Map\" in the text column";

  int left = 0;
  for (int y = 0; y < 152; ++y) {
    for (int x = 0; x < 320; ++x) left += ScreenPixel(x, y) != cBlackColour;
  }
  EXPECT_EQ(left, 0) << "pixels of the map stayed on the screen";
  EXPECT_EQ(stScreenView.top, 24);
  EXPECT_EQ(stScreenView.bottom, 151);
  EXPECT_EQ(stSceneBuffer.right, 319);
  EXPECT_EQ(stSceneBuffer.bottom, 127);
  EXPECT_NE(stSceneBuffer.pPixels, nullptr);
  EXPECT_EQ(pNavMapShape, nullptr);
}

// The death in flight on the patrol's flight, reached as the flight loop ends with the player
// killed. Escape during the cockpit's break-up skips the explosion seen from outside: no world
// update after the Escape, where the whole scene runs 7 in the break-up, 3 before the explosion
// and 57 after it. Either way the screen fades to black and the palette comes back.
class DeathInFlight : public testing::Test {
 protected:
  DeathInFlight()
      : gamedat_(zv_fixtures::WriteFlightInstallation(dir_, "zv", {{4, zv_fixtures::PatrolMission()}},
                                                       {1, 2, 8, 29})),
        here_(gamedat_) {
    LoadInstallDat();
    zv_fixtures::ResetFlightKernel(5);
    DIBwholePaletteFromTriplets(zv_fixtures::DemoPaletteTriplets().data());
    SaveGamePalette();
    InitializeGameTextContexts();
    LoadShapeSet(aCockpitResourceDescriptors, kLoadFlagQuiet, -1);
  }
  ~DeathInFlight() override {
    free_Kelvra();
    zv_fixtures::ResetFlightKernel();
    FreeShapeSet(aCockpitResourceDescriptors, kLoadFlagQuiet);
    stHudMessageTextContext = TextContext{};
    ReleaseInstallTable();
  }

  zv_fixtures::ScopedInput input_;
  zv_fixtures::TempDir dir_;
  std::string gamedat_;
  zv_fixtures::ScopedCurrentDir here_;
};

TEST_F(DeathInFlight, EscapeSkipsTheExplosionAndTheScreenStillFadesToBlack) {
  for (const bool escape : {true, false}) {
    const char* what = escape ? "escaped" : "played";
    *CampaignShipType() = 1;
    ASSERT_EQ(init_mission(1, 0), 0);
    LaunchPlayerShip();
    ASSERT_EQ(zv_fixtures::FlyScripted([](int frame) {
                if (frame == 2) nArcadeState = kFlightKilled;
              }),
              kFlightKilled);
    if (escape) {
      zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, true);
      zv_fixtures::PushKey(SDL_SCANCODE_ESCAPE, false);
    }
    const int16_t before = nCurrentSpaceFrameValue;
    death_sequence();
    EXPECT_EQ(static_cast<int16_t>(nCurrentSpaceFrameValue - before), escape ? 0 : 7 + 3 + 57)
        << what;
    EXPECT_EQ(bEscapePressedFlag, 0) << what;
    const std::vector<uint8_t> frame = zv_fixtures::PresentedFrame();
    int lit = 0;
    for (uint8_t pixel : frame) lit += pixel != cBlackColour;
    EXPECT_EQ(lit, 0) << what << ": the last frame is black";
    free_Kelvra();
  }
}

}  // namespace
