// The room scenes played: what each shot draws (read back from the room texture), the briefing
// map opening and its markers, the medal pinning and the debriefing desk, the mouth following
// the speech's marks, subtitles, the results of cancel and close by visit kind, and the
// dismissal.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fixtures/nrv_mac_data.h"
#include "fixtures/nrv_room_data.h"
#include "fixtures/nrv_scene_data.h"
#include "fixtures/nrv_stage.h"
#include "game/campaign/campaign_state.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/talking_heads.h"
#include "remake/data/nrv_mission_data.h"
#include "remake/output/nrv_options.h"
#include "remake/rooms/nrv_room.h"
#include "remake/rooms/nrv_scene.h"

namespace {

using namespace zv_fixtures;
using Pixels = std::vector<uint32_t>;

// Gives 0xRRGGBB with the top byte zero: {1, 2, 3} becomes 0x010203. FrameHook leaves its pixels
// in the same form, so the two compare directly.
uint32_t Packed(const std::array<uint8_t, 3>& c) { return uint32_t{c[0]} << 16 | uint32_t{c[1]} << 8 | c[2]; }
// The expected colour comes from the set and the shape's index, so a single sampled pixel tells
// which shape of which set was drawn there.
uint32_t Shape(int set, int id) { return Packed(RoomColour(set, SceneShapeIndex(id))); }
// Pixels lie row by row, 320 to a row, so (10, 2) is element 650. Nothing checks the range: x must
// stay below 320 and y below 240.
uint32_t At(const Pixels& p, int x, int y) { return p[static_cast<size_t>(y) * 320 + x]; }

// Every presented frame goes to the test's function, read back from the window.
std::function<void(const Pixels&)> g_onFrame;
// The hook is a plain function and can capture nothing, so it hands the frame on through
// g_onFrame, where a test puts a lambda that sees its own locals.
void FrameHook(SDL_Renderer* renderer) {
  // The hook stays installed in tests that set no function, and calling an empty std::function
  // would throw.
  if (!g_onFrame) return;
  Pixels pixels(320 * 240);
  SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 320 * 4);
  // Drops the alpha byte, which would otherwise make every comparison with Packed fail.
  for (uint32_t& p : pixels) p &= 0xFFFFFF;
  g_onFrame(pixels);
}

class ScenePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    InitCampaignState();
    CorrectPointers();
    // The briefing's map starts from the player's place and the ships in space: those of the
    // program's start, not whatever an earlier test flew.
    ResetObjectWorld();
    nCampaignDataSet = 0;
    nCurrentConversationMedalIndex = -1;
    nDebriefingPersonality = 0;
    nrvOptions.Text = 1;
    NrvInitRoomContext(&room_, stage_.window(), stage_.renderer(), stage_.resources().c_str());
    // A failure here skips the test's body, but GoogleTest still runs TearDown.
    ASSERT_EQ(NrvCreateRoomSurfaces(&room_), 0) << SDL_GetError();
    pNrvFrameHook = FrameHook;
  }
  // The frame function goes first, since it refers to locals of a test body that has already
  // returned. The flush keeps a key or close event that a scene did not take from ending a scene
  // of the next test.
  void TearDown() override {
    pNrvFrameHook = nullptr;
    g_onFrame = nullptr;
    NrvFreeRoomContext(&room_);
    nrvOptions.Text = 1;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // One shot drawn into the cleared room texture.
  Pixels DrawShot(int32_t visit, int32_t shot, int32_t speaker, int32_t portrait, int32_t mouth, int32_t face,
                  uint32_t elapsed) {
    room_.visitKind = visit;
    // A refused shot leaves -1 here, which would otherwise be read as the next shot's result.
    room_.error = 0;
    // Clearing to black makes 0 mean that nothing was drawn at a pixel. The tests rely on that
    // wherever they expect 0.
    SDL_SetRenderTarget(stage_.renderer(), room_.room);
    SDL_SetRenderDrawColor(stage_.renderer(), 0, 0, 0, 255);
    SDL_RenderClear(stage_.renderer());
    NrvDrawScene(&room_, shot, speaker, portrait, mouth, face, elapsed);
    return stage_.ReadTexture(room_.room);
  }
  // Replaces the story held by the room. The directory has 14 entries for visits 2 and 3 and 10
  // for the others. The copy is made with SDL_malloc because the next call releases it with
  // SDL_free.
  void SetStory(int32_t visit, const std::vector<StorySection>& sections) {
    SDL_free(room_.story);
    const Bytes chunk = BuildStoryChunk(visit == 2 || visit == 3 ? 14 : 10, sections);
    room_.story = static_cast<uint8_t*>(SDL_malloc(chunk.size()));
    std::memcpy(room_.story, chunk.data(), chunk.size());
    room_.storySize = chunk.size();
    room_.visitKind = visit;
  }

  // Declared before room_, so it is destroyed after it. TearDown runs before either, so the room's
  // context is freed while the renderer still exists.
  RemakeStage stage_{FullRemakeInstall()};
  RoomContext room_{};
};

// Adds the strings to the section and keeps their offsets in the record, so the record is usable
// in that section alone. Tests and face are left at offset 0. A caller that omits speaker and
// portrait gets -1 and -2.
StoryRecord Line(StorySection* s, uint8_t shot, const std::string& subtitle, const std::string& mouth = "",
                 int8_t speaker = -1, int8_t portrait = -2) {
  StoryRecord r;
  r.shot = shot;
  r.speaker = speaker;
  r.portrait = portrait;
  r.tests = 0;
  r.subtitle = s->Add(subtitle);
  r.mouth = s->Add(mouth);
  r.face = 0;
  return r;
}

TEST_F(ScenePlay, EachShotDrawsItsShapesInItsSet) {
  // One sampled pixel and the colour it must have.
  struct Mark {
    int x, y;
    uint32_t colour;
  };
  struct Case {
    const char* name;
    int32_t visit, shot, speaker, portrait, mouth, face;
    uint32_t elapsed;
    std::vector<Mark> marks;
  };
  const uint32_t black = 0;
  // Frames of a shape are told apart by position: frame n marks a pixel 3 x n to the right of
  // frame 0. The podium with mouth 3 is therefore sampled at 90 + 9 = 99, and with the mouth shut
  // at 90. For the commander's head, mouth 2 is frame 3, hence x = 9, and the face is looked for
  // at 42, frame 14.
  const Case cases[] = {
      {"podium", 0, 0, 0, -1, 3, -1, 0, {{0, 3, Shape(5, 1)}, {99, 96, Shape(5, 2)}}},
      {"podium, mouth shut", 0, 1, 0, -1, -1, -1, 0, {{90, 96, Shape(5, 2)}}},
      {"close-up", 0, 2, 0, -1, 4, -1, 0, {{3, 9, Shape(5, 3)}, {40, 62, Shape(5, 4)}, {25, 62, black}}},
      {"map shot before the map", 0, 3, 0, -1, 4, -1, 400, {{3, 9, Shape(5, 3)}, {67, 62, Shape(5, 4)}}},
      {"officer", 0, 5, 0, -1, 2, -1, 0,
       {{0, 87, Shape(5, 29)}, {246, 93, Shape(5, 31)}, {10, 181, Shape(5, 32)}}},
      {"officer silent", 0, 5, 0, -1, -1, -1, 0, {{240, 93, black}}},
      {"ceremony commander", 5, 6, 0, -1, 1, -1, 0, {{0, 63, Shape(15, 21)}, {6, 63, Shape(15, 21)}}},
      {"ceremony long shot", 5, 8, 0, -1, -1, -1, 0, {{0, 72, Shape(14, 24)}}},
      {"office", 4, 9, 0, -1, -1, -1, 0, {{0, 24, Shape(13, 8)}}},
      {"office window", 4, 13, 0, -1, -1, -1, 0, {{0, 54, Shape(13, 18)}}},
      {"funeral", 2, 17, 0, -1, -1, -1, 0, {{0, 57, Shape(11, 19)}}},
      {"head of the commander", 0, 20, 0, 0, 2, 3, 0,
       {{0, 18, Shape(6, 6)}, {0, 123, Packed(RoomColour(6, HeadIndex(1)))},
        {42, 123, Packed(RoomColour(6, HeadIndex(1)))}, {9, 123, Packed(RoomColour(6, HeadIndex(1)))}}},
      {"pilot 9 in the briefing room", 0, 21, 9, 1, -1, -1, 0,
       {{6, 18, Shape(7, 6)}, {0, 126, Packed(RoomColour(7, HeadIndex(2)))}}},
      {"pilot at the second table", 0, 24, 0, 1, -1, -1, 0, {{3, 18, Shape(18, 6)}}},
      {"the bartender", 0, 30, 0, 1, -1, -1, 0,
       {{0, 200, Packed(RoomColour(3, 209))}, {0, 153, Packed(RoomColour(3, HeadIndex(11)))}}},
      {"a pilot at the bar", 0, 31, 0, 3, -1, -1, 0,
       {{3, 200, Packed(RoomColour(4, 209))}, {0, 163, Packed(RoomColour(4, SideHeadIndex(1)))}}},
      {"debriefing head", 1, 22, 0, 10, -1, -1, 0,
       {{3, 45, Shape(10, 15)}, {63, 129, Packed(RoomColour(10, HeadIndex(3)))}, {0, 129, black}}},
      {"funeral speaker", 3, 29, 2, 0, -1, -1, 0, {{3, 60, Shape(11, 20)}}},
      {"ceremony head before the commander's backdrop", 5, 20, 0, 0, -1, -1, 0, {{0, 33, Shape(17, 11)}}},
      {"office head", 4, 25, 0, 8, -1, -1, 0, {{0, 48, Shape(13, 16)}}},
  };
  for (const Case& c : cases) {
    const Pixels p = DrawShot(c.visit, c.shot, c.speaker, c.portrait, c.mouth, c.face, c.elapsed);
    // The error is checked besides the pixels, so a shot that draws its marks and still reports a
    // failure does not pass.
    EXPECT_EQ(room_.error, 0) << c.name << ": " << SDL_GetError();
    for (const Mark& m : c.marks) {
      EXPECT_EQ(At(p, m.x, m.y), m.colour) << c.name << " at " << m.x << ", " << m.y << std::hex << " found "
                                           << At(p, m.x, m.y);
    }
  }
  struct Refused {
    int32_t visit, shot, portrait;
    const char* message;
  };
  // Whether a shot is accepted depends on the visit: 6 and 17 are drawn above in visits 5 and 2
  // and refused here in 0 and 4. Likewise shot 22 takes portrait 10 in visit 1 but refuses 5 and 0
  // in visit 0.
  const Refused refused[] = {{0, 6, -1, "Unsupported NRV carrier shot 6"},
                             {4, 17, -1, "Unsupported NRV carrier shot 17"},
                             {0, 40, -1, "Unsupported NRV carrier shot 40"},
                             {0, 22, 5, "Unsupported NRV carrier portrait 5"},
                             {0, 22, 0, "Unsupported NRV carrier portrait 0"}};
  for (const Refused& r : refused) {
    DrawShot(r.visit, r.shot, 0, r.portrait, -1, -1, 0);
    EXPECT_EQ(room_.error, -1) << r.message;
    EXPECT_STREQ(SDL_GetError(), r.message);
  }
}

TEST_F(ScenePlay, TheDebriefingDeskShowsTheLivingDebriefer) {
  // The debriefer picks the frame of shape 13, sampled at 195 + 3 x n: 204 for 3, 207 for 4 and
  // 210 for 5.
  nDebriefingPersonality = 3;
  Pixels p = DrawShot(1, 11, 0, -1, 2, -1, 0);
  EXPECT_EQ(At(p, 0, 33), Shape(9, 11));
  EXPECT_EQ(At(p, 40, 81), Shape(9, 12));
  // Mouth 2 gives frame 3, so x = 140 + 9. Shot 10 below gets the same mouth but is sampled at
  // 140, where frame 0 lies.
  EXPECT_EQ(At(p, 149, 102), Shape(9, 14)) << "mouth + 1 in shot 11";
  EXPECT_EQ(At(p, 204, 79), Shape(9, 13)) << "portrait frame 3";
  p = DrawShot(1, 10, 0, -1, 2, -1, 0);
  EXPECT_EQ(At(p, 140, 102), Shape(9, 14)) << "frame 0 in shot 10";
  // A nonzero entry marks the wingman as dead; the same shot as before must now leave the
  // portrait's pixel black.
  stCampaignState.anWingmanDeaths[3] = 5;
  p = DrawShot(1, 11, 0, -1, 2, -1, 0);
  EXPECT_EQ(At(p, 204, 79), 0u) << "a dead debriefer is not shown";
  // In the second expansion debriefer 5 gives way to another while wingman 5 lives.
  nCampaignDataSet = 2;
  stCampaignState.cSeries = 2;
  nDebriefingPersonality = 5;
  p = DrawShot(1, 11, 0, -1, 2, -1, 0);
  EXPECT_EQ(At(p, 210, 79), 0u);
  stCampaignState.anWingmanDeaths[5] = 9;
  nDebriefingPersonality = 4;
  p = DrawShot(1, 11, 0, -1, 2, -1, 0);
  EXPECT_EQ(At(p, 207, 79), Shape(9, 13));
}

TEST_F(ScenePlay, TheMedalIsPinnedBesideTheRibbonsHeld) {
  // Selects the medal being pinned, which is kept apart from the counts of medals already held in
  // acMedals.
  nCurrentConversationMedalIndex = 1;
  std::memset(stCampaignState.acMedals, 0, sizeof stCampaignState.acMedals);
  std::memset(stCampaignState.acRibbons, 0, sizeof stCampaignState.acRibbons);
  stCampaignState.acMedals[1] = 1;
  stCampaignState.acMedals[0] = 4;
  stCampaignState.acRibbons[2] = 1;
  Pixels p = DrawShot(5, 7, 0, -1, -1, -1, 0);
  EXPECT_EQ(At(p, 0, 33), Shape(16, 11));
  // Ribbon n is frame n + 1 of shape 22, so ribbon 2 lies at x = 9 and the absent ribbon 1 would
  // lie at 6. The medals follow further right in the same shape, the new one at 51, frame 17.
  EXPECT_EQ(At(p, 9, 66), Shape(16, 22)) << "ribbon 2";
  EXPECT_EQ(At(p, 6, 66), 0u) << "no ribbon 1";
  EXPECT_EQ(At(p, 48, 66), Shape(16, 22)) << "the medal held";
  EXPECT_EQ(At(p, 51, 66), 0u) << "the new one not yet";
  EXPECT_EQ(At(p, 45, 66), Shape(16, 22)) << "medal 0 held four times";
  EXPECT_EQ(At(p, 42, 66), Shape(16, 22));
  EXPECT_EQ(At(p, 39, 66), Shape(16, 22));
  EXPECT_EQ(At(p, 3, 69), 0u) << "no hand at first";
  p = DrawShot(5, 7, 0, -1, -1, -1, 1300);  // u = 7: the hand on its way back, the medal on
  EXPECT_EQ(At(p, 51, 66), Shape(16, 22));
  EXPECT_EQ(At(p, 12, 69), Shape(16, 23)) << "hand frame 11 - 7";
  // On the way out the hand's frame is u itself, hence x = 3; on the way back it is 11 - u, so u =
  // 7 gave frame 4 at x = 12. The picture depends on the elapsed time passed in, so the times may
  // be drawn in any order.
  p = DrawShot(5, 7, 0, -1, -1, -1, 300);  // u = 1
  EXPECT_EQ(At(p, 3, 69), Shape(16, 23));
}

TEST_F(ScenePlay, TheMapOpensFromItsMiddleAndShowsTheMissionsMarkers) {
  // The mission must be loaded and its objective list built before the first map shot, since the
  // markers checked below come from them.
  ASSERT_EQ(SdlLoadNrvMissionData((stage_.root() + "/CMFs/Data.CMF").c_str(), 1, 0), 0) << SDL_GetError();
  Build_objective_list();
  // Shot 3 at 100 ms past its delay: t = 3, the band of rows 118 to 131.
  Pixels p = DrawShot(0, 3, 0, -1, -1, -1, 900);
  EXPECT_EQ(At(p, 0, 9), Shape(8, 3));
  EXPECT_EQ(At(p, 100, 124), Shape(8, 27));
  EXPECT_EQ(At(p, 100, 118), Shape(8, 27));
  // Rows 117 and 132 lie just outside the band, so together with 118 this pins where the opening
  // stands at t = 3. The time runs at 30 steps a second: 100 ms gives 3 and 1100 ms gives 33.
  EXPECT_EQ(At(p, 100, 117), 0u);
  EXPECT_EQ(At(p, 100, 132), 0u);
  EXPECT_EQ(At(p, 43, 101), 0u) << "no frame 1 while opening";
  // Open: the whole window, the markers and frame 1.
  p = DrawShot(0, 3, 0, -1, -1, -1, 800 + 2000);
  EXPECT_EQ(At(p, 100, 30), Shape(8, 27));
  EXPECT_EQ(At(p, 228, 230), Shape(8, 27));
    EXPECT_EQ(At(p, 43, 101), Shape(8, 27)) << "frame 1 of shape 27 lies at (43, 101)";
  ASSERT_GT(room_.map.nCount, 0);
  // The fixture's two objectives share their place: the last drawn is on top.
  const NrvMapMarker& m = room_.map.aMarkers[room_.map.nCount - 1];
  const std::array<uint8_t, 3> texture = RoomColour(8, SceneShapeIndex(28));
  const std::array<uint8_t, 3> tint = RoomColour(8, m.nColour);
  // Sampled one pixel in from the marker's place. This colour then serves as the reference for the
  // blinking checks.
  const uint32_t shown = At(p, m.nScreenX + 1, m.nScreenY + 1);
  for (int i = 0; i < 3; ++i) {
    const int component = static_cast<int>(shown >> (16 - 8 * i) & 0xFF);
    // Each component is the texture's multiplied by the tint's and divided by 255: 200 under a
    // tint of 128 gives 100. The tolerance of 1 allows for the renderer's rounding.
    EXPECT_NEAR(component, texture[i] * tint[i] / 255, 1) << "tinted marker, component " << i;
  }
  // Shot 4 blinks the objective the portrait names during its first second.
  const int32_t objective = m.nObjective;
  ASSERT_GE(objective, 0);
  p = DrawShot(0, 4, 0, objective, -1, -1, 100);  // t = 3: hidden
  // The other objective at the same place can show through when this one is hidden, so the check
  // asks for a different colour and not for black.
  EXPECT_NE(At(p, m.nScreenX + 1, m.nScreenY + 1), shown);
  p = DrawShot(0, 4, 0, objective, -1, -1, 0);  // t = 0: shown
  EXPECT_EQ(At(p, m.nScreenX + 1, m.nScreenY + 1), shown);
  p = DrawShot(0, 4, 0, objective, -1, -1, 1100);  // t = 33: past the first second
  EXPECT_EQ(At(p, m.nScreenX + 1, m.nScreenY + 1), shown);
  p = DrawShot(0, 4, 0, objective - 1, -1, -1, 100);
  EXPECT_EQ(At(p, m.nScreenX + 1, m.nScreenY + 1), shown) << "another objective stays";
}

TEST_F(ScenePlay, TheMouthFollowsTheSpeechMarksElseItsTextAndOnlyTheSpeakerTalks) {
  // Record 0 speaks "AIFF/camp.0/05/05000000.AIF" (series 1, mission 1): shape 0 from the
  // start, shape 6 from one second. Its mouth text would show shape 1 instead.
  stCampaignState.cSeries = 1;
  stCampaignState.cMission = 1;
  AiffSpec spec;
  spec.rate = ExtendedRate(22050);
  // Two seconds of silence at two bytes a sample, 88200 bytes, so the sound is still playing when
  // the second mark is reached at sample 22050.
  spec.samples = Bytes(2 * 22050 * 2, 0);
  spec.markers = {{0, "AAAAAA"}, {22050, "MMMMMM"}};
  stage_.dir().WriteFile("Nyrovane/AIFF/camp.0/05/05000000.AIF", AsString(BuildAiff(spec)));
  StorySection s;
  // The later records leave speaker and portrait at Line's defaults, yet record 1 is still
  // expected to show the head that record 0 chose. Their mouth text m20 stands for shape 5.
  s.records = {Line(&s, 20, "Listen up, pilots.", "e20", 0, 0), Line(&s, 20, "Without a recording.", "m20"),
               Line(&s, 21, "Someone else talks.", "m20"), StoryRecord{kNrvSceneEndShot}};
  SetStory(0, {s});
  const uint32_t head1 = Packed(RoomColour(6, HeadIndex(1)));
  const uint32_t head2 = Packed(RoomColour(6, HeadIndex(2)));
  // One set of the mouth frames seen for each record; sets, because the same frame is presented
  // many times.
  std::vector<std::set<int>> mouths(3);
  int record = 0;
  bool subtitled = false;
  g_onFrame = [&](const Pixels& p) {
    // Shot 21's head marks row 126 and shot 20's row 123, so a coloured pixel at the start of row
    // 126 shows that the third record is on screen.
    const bool second = At(p, 0, 126) == head2;
    if (second) record = 2;
    const int row = record == 2 ? 126 : 123;
    const uint32_t colour = record == 2 ? head2 : head1;
    // Starts at 1 because frame 0 is the head itself. Mouth shape n is frame n + 1, so shape 6 is
    // found at x = 21. The range ends before the face frames, such as 14.
    for (int frame = 1; frame <= 10; ++frame) {
      if (At(p, 3 * frame, row) == colour) mouths[record].insert(frame);
    }
    for (int y = 200; y < 240 && !subtitled; ++y) {
      for (int x = 0; x < 320; ++x) subtitled |= At(p, x, y) == 0xFFFFFF;
    }
    // Each record is passed on once it showed what it is for.
    if ((record == 0 && mouths[0].count(7) != 0) || (record == 1 && mouths[1].count(6) != 0)) {
      // The count moves on as the key is pushed, so the test relies on the scene taking the key
      // before it presents another frame; a late frame of record 0 would put 7 into the second
      // set. The third record gets no key and must end by itself.
      ++record;
      PushRemakeKeyStroke(SDLK_RETURN);
    }
  };
  ASSERT_EQ(NrvPlayRoomScene(&room_, 0), 0) << SDL_GetError();
  EXPECT_EQ(mouths[0], (std::set<int>{1, 7})) << "the marks' shapes 0 and 6, never the text's";
  EXPECT_EQ(mouths[1], (std::set<int>{6})) << "the text's m (shape 5)";
  EXPECT_TRUE(mouths[2].empty()) << "shot 21 is not speaker 0's head";
  EXPECT_TRUE(subtitled);
}

TEST_F(ScenePlay, CancelAndCloseEndTheSceneByVisitKind) {
  struct Case {
    int32_t visit;
    SDL_Keycode key;  // 0: the window is closed
    int result;
  };
  // Cancelling gives 0 in visits 0 and 1 and 1 in visits 2 to 5, while closing the window gives 2
  // in both visits tried.
  const Case cases[] = {{0, SDLK_ESCAPE, 0}, {1, SDLK_BACKSPACE, 0}, {2, SDLK_ESCAPE, 1}, {3, SDLK_ESCAPE, 1},
                        {4, SDLK_ESCAPE, 1}, {5, SDLK_ESCAPE, 1},    {0, 0, 2},           {3, 0, 2}};
  for (const Case& c : cases) {
    StorySection s;
    s.records = {Line(&s, 9, "A line that lasts."), StoryRecord{kNrvSceneEndShot}};
    SetStory(c.visit, {s});
    int frames = 0;
    g_onFrame = [&](const Pixels&) {
      // Acts on the third frame alone, when the scene is surely running, so that one event is sent
      // per case.
      if (++frames != 3) return;
      if (c.key != 0) {
        PushRemakeKeyStroke(c.key);
      } else {
        PushRemakeWindowEvent(SDL_WINDOWEVENT_CLOSE);
      }
    };
    EXPECT_EQ(NrvPlayRoomScene(&room_, 0), c.result) << "visit " << c.visit << " key " << c.key;
    // An event the scene left in the queue would otherwise reach the next case.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
}

TEST_F(ScenePlay, AnEmptySubtitleIsPassedOverAndTextOffHidesTheSubtitle) {
  nrvOptions.Text = 0;
  StorySection s;
  // The two records use different shots, so the frames tell which of them was shown: shot 9 by
  // shape 8, shot 13 by shape 18.
  s.records = {Line(&s, 9, ""), Line(&s, 13, "Shown."), StoryRecord{kNrvSceneEndShot}};
  SetStory(4, {s});
  bool office = false;
  bool window = false;
  bool subtitled = false;
  g_onFrame = [&](const Pixels& p) {
    office |= At(p, 0, 24) == Shape(13, 8);
    window |= At(p, 0, 54) == Shape(13, 18);
    for (int y = 200; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) subtitled |= At(p, x, y) == 0xFFFFFF;
    }
    // Return is sent only once shot 13 has appeared, so if the first record were shown it would be
    // seen before any key could pass it on.
    if (window) PushRemakeKeyStroke(SDLK_RETURN);
  };
  ASSERT_EQ(NrvPlayRoomScene(&room_, 0), 0) << SDL_GetError();
  EXPECT_FALSE(office) << "the record without a subtitle is not shown";
  EXPECT_TRUE(window);
  EXPECT_FALSE(subtitled);
}

TEST_F(ScenePlay, TheDismissalWalksBothPilotsOutUnlessSkipped) {
  room_.visitKind = 0;
  // Each frame overwrites the one before, so the checks see the state in which the walk ends.
  Pixels last;
  g_onFrame = [&](const Pixels& p) { last = p; };
  ASSERT_EQ(NrvPlayDismissal(&room_, 0), 0) << SDL_GetError();
  EXPECT_EQ(At(last, 0, 87), Shape(5, 29));
  EXPECT_EQ(At(last, 240 + 3 * 13, 93), Shape(5, 31)) << "the officer's last frame, 2 + 11";
  EXPECT_EQ(At(last, 5 + 27, 99), Shape(5, 33)) << "walker 2 at its frame 9";
  EXPECT_EQ(At(last, 85 + 30, 95), Shape(5, 30)) << "walker 1 at its frame 10";
  // The officer's shot has shape 32 at this pixel, so black means it is no longer drawn.
  EXPECT_EQ(At(last, 10, 181), 0u) << "the figure has gone";
  int frames = 0;
  g_onFrame = [&](const Pixels&) {
    if (++frames == 2) PushRemakeKeyStroke(SDLK_SPACE);
  };
  EXPECT_EQ(NrvPlayDismissal(&room_, 0), 1);
  // The quit is queued before the dismissal starts. The frame function is still set, but its count
  // has passed 2, so it sends no second key.
  PushRemakeQuit();
  EXPECT_EQ(NrvPlayDismissal(&room_, 0), 2);
}

}  // namespace
