// One visit to the carrier: the rec room and barracks with their hot spots, animations, music and
// furniture, or a fixed visit played as scenes, and the code that tells the main loop what next.
#include "remake/rooms/nrv_carrier.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/campaign/campaign_state.h"
#include "game/campaign/mission_scoring.h"
#include "game/runtime/random.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/talking_heads.h"
#include "port/paths.h"
#include "remake/data/nrv_chunk_file.h"
#include "remake/data/nrv_mission_data.h"
#include "remake/output/nrv_fonts.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_sound.h"
#include "remake/rooms/nrv_bunks.h"
#include "remake/rooms/nrv_films.h"
#include "remake/rooms/nrv_room.h"
#include "remake/rooms/nrv_scene.h"
#include "remake/rooms/nrv_scores.h"
#include "remake/rooms/nrv_sequences.h"

// Runs one carrier visit from set-up to clean-up. SdlRunNrvCarrier builds the room context and a
// Visit, which carries the loaded data, seats, cursors and barracks animation through the
// functions here. RunVisit loads the story first, because LoadMission reads the roster from the
// file LoadStory opened, then plays a fixed scene or enters RoomLoop. RoomLoop turns a frame's
// input into the next room and hot spot, advances the animations by elapsed ticks, draws into the
// room texture and presents it. Result codes travel back up unchanged, and clean-up happens in
// SdlRunNrvCarrier alone.
const MenuRegion nrvBarRegions[kNrvBarRegions + 1] = {{0, 173, 76, 216, 106},  {1, 137, 99, 182, 191},
                                                      {2, 254, 103, 307, 193}, {3, 250, 65, 318, 127},
                                                      {4, 268, 26, 320, 65},   {5, 0, 90, 70, 145},
                                                      {-1, 0, 0, 0, 0}};
// The two "Talk to %s" entries are patterns. RunVisit copies them as they stand, and LoadMission
// then writes the pilot's call sign into the copy or empties it when nobody sits there.
const char* const nrvBarLabels[kNrvBarRegions] = {"Talk to VORTELLIN", "Talk to %s",          "Talk to %s",
                                                  "Enter BARRACKS",    "Check Pilot Ranking", "Enter SIMULATOR"};
// Regions overlap and RoomLoop tests them in list order with the last hit winning, so the bunks
// take precedence over the doors. The point (55, 80) lies in regions 1, 3 and 5 and therefore
// selects 5, which is bunk slot 2 and is labelled "BUNK 3".
const MenuRegion nrvBunkRegions[kNrvBunkRegions + 1] = {
    {0, 235, 57, 260, 114}, {1, 50, 56, 85, 113},   {2, 150, 110, 183, 147}, {3, 0, 71, 59, 92},
    {4, 0, 139, 68, 160},   {5, 43, 74, 90, 90},    {6, 11, 114, 88, 131},   {7, 250, 73, 320, 90},
    {8, 244, 142, 320, 156}, {9, 224, 75, 255, 88}, {10, 226, 115, 320, 132}, {-1, 0, 0, 0, 0}};
const char* const nrvBunkLabels[kNrvBunkRegions] = {"Enter BRIEFING ROOM", "Enter RECROOM", "View MEDALS",
                                                    "BUNK 1",              "BUNK 2",        "BUNK 3",
                                                    "BUNK 4",              "BUNK 5",        "BUNK 6",
                                                    "BUNK 7",              "BUNK 8"};

namespace {

// The carrier hands the arcade choice's start and a bunk's loaded game on as its own results.
static_assert(kNrvArcadeStart == kNrvCarrierSimulator && kNrvBunkLoaded == kNrvCarrierLoaded);

constexpr int32_t kRecRoom = 0;
constexpr int32_t kBarracks = 1;
constexpr int32_t kRankingBoard = 2;
constexpr int32_t kMedalCase = 3;
constexpr int32_t kSeats = 3;
// A seat value plus 24 is the RCRM art number of its figure, so the bartender is drawn from art
// 34.
constexpr int32_t kBartender = 10;
constexpr int32_t kSeries = 13;
// The fly-by is drawn while its x is at most 320, so 321 is its parked position. A restart at -75
// moves one pixel a tick and needs 396 ticks, about 26 seconds, to park again.
constexpr int32_t kFlyByStart = 321;
constexpr int32_t kFlyByRestart = -75;
constexpr uint32_t kFrameWait = 20;
constexpr uint32_t kUnfocusedWait = 16;
constexpr int32_t kLevel = 50;
// Indexed by seat, not by pilot: whoever sits in seat 1 speaks section 8 of the mission's story.
constexpr int32_t kTalkSections[kSeats] = {4, 8, 6};
constexpr int32_t kEulogies[kSeries] = {0, 1, 1, 1, 1, 1, 2, 3, 2, 3, 3, 2, 3};
constexpr const char* kNoSimulator = "Sorry! The flight simulator is not available in this demo.";

// Glows: briefing door, rec-room door, medal case, simulator door.
constexpr int32_t kGlowLow[4] = {-1, -1, -1, 0};
// A glow of -1 draws no overlay. The simulator door's lowest value is 0, so its art is drawn even
// when the door is not selected.
constexpr int32_t kGlowHigh[4] = {7, 7, 4, 6};

// The state of one visit, zeroed at the start so that clean-up can run after a failure at any
// step. The data file, roster bytes, campaign table and hand cursor belong to it and are released
// by SdlRunNrvCarrier; the noted cursor is merely borrowed.
struct Visit {
  RoomContext* c;
  const char* dataPath;
  const char* resourcePath;
  int32_t kind;
  NrvCMFile data;
  NrvCMChunk roster;
  uint8_t* campaign;
  size_t campaignSize;
  SDL_Cursor* noted;
  SDL_Cursor* hand;
  // The cursor last set through SetCursor. It is reset to null after a scene or dialog that may
  // have changed the cursor, which makes the next SetCursor call take effect.
  SDL_Cursor* shownCursor;
  MenuRegion bar[kNrvBarRegions + 1];
  char barLabels[kNrvBarRegions][40];
  int32_t seats[kSeats];      // seat values, -1 empty
  uint8_t occupied[kNrvBunks];
  NrvBunkAnimation bunks[kNrvBunks];
  int32_t drip;
  int32_t flicker;
};

const PilotEntry* Wingman(int32_t index) {
  return index >= 0 && index < kWingmanCount ? apWingmanPilotsList[index] : nullptr;
}

// The wingman a seat value stands for.
int32_t SeatPilot(int32_t value) {
  // Values 11 to 15 are further figures for pilots who also have a plain value: 13 and 0 both mean
  // pilot 0 but use art 37 and 24. Other values pass through, so -1 stays an empty seat and
  // LoadMission can refuse what is out of range.
  switch (value) {
    case 11:
      return 5;
    case 12:
      return 2;
    case 13:
      return 0;
    case 14:
      return 7;
    case 15:
      return 1;
    default:
      return value;
  }
}

// Opens the data file and leaves it open for LoadMission, then hands the story chunk to the room
// context. The data set is checked first because it becomes part of the chunk type, such as BRF2.
int LoadStory(Visit& v) {
  if (nCampaignDataSet < 0 || nCampaignDataSet > 2) return SDL_SetError("Invalid NRV story data set");
  if (NrvCMOpen(v.dataPath, &v.data) != 0) return -1;
  uint32_t id = 1;
  switch (v.kind) {
    case kNrvVisitBeforeMission:
    case kNrvVisitDebriefing:
    case kNrvVisitFromSimulator:
      // Four chunks are set aside for a series, so series 1 mission 0 gives 5 and series 2 mission
      // 3 gives 12. With series counted from 1, these numbers stay clear of 1 for the funerals, 2
      // for the office and 3 for the ceremony.
      id = static_cast<uint32_t>(stCampaignState.cMission + 4 * stCampaignState.cSeries + 1);
      break;
    case kNrvVisitOffice:
      id = 2;
      break;
    case kNrvVisitCeremony:
      id = 3;
      break;
    default:
      break;
  }
  char type[16];
  std::snprintf(type, sizeof type, "BRF%d", nCampaignDataSet);
  NrvCMChunk story{};
  if (NrvCMGetChunk(&v.data, type, id, &story) != 0) return -1;
  v.c->story = story.pBytes;
  v.c->storySize = story.nSize;
  return 0;
}

// The campaign table, the mission's series record and, for the rooms, the two pilots at the bar.
int LoadMission(Visit& v) {
  if (SdlLoadNrvCampaignData(v.dataPath, &v.campaign, &v.campaignSize) != 0) return -1;
  const int32_t series = stCampaignState.cSeries;
  const int32_t mission = stCampaignState.cMission;
  SeriesRecord record{};
  // The order matters: the series is checked before its record is fetched, and the mission is
  // compared with the count only once the record has been filled.
  if (series < 1 || series > kSeries || mission < 0 || GetSeriesRecord(series, &record) == 0 ||
      mission >= record.cMissionCount) {
    return SDL_SetError("Invalid NRV carrier mission");
  }
  // Set before the early return below, so a debriefing gets its personality too.
  nDebriefingPersonality = record.nDebriefingPersonality;
  // The debriefing has nobody at the bar to place.
  if (v.kind == kNrvVisitDebriefing) return 0;
  char type[16];
  std::snprintf(type, sizeof type, "CMP%d", nCampaignDataSet);
  if (NrvCMGetChunk(&v.data, type, 3, &v.roster) != 0) return -1;
  // A mission has two roster bytes and a series eight. Series 2 mission 3 starts at 8 + 6 = 14, so
  // the chunk must hold at least 16 bytes.
  const size_t pair = static_cast<size_t>((series - 1) * 8 + mission * 2);
  if (v.roster.nSize < pair + 2) return SDL_SetError("Truncated NRV carrier roster");
  for (int32_t seat = 1; seat < kSeats; ++seat) {
    // Read as signed so that the byte 0xFF becomes -1, an empty seat. Seat 1 takes the first byte
    // of the pair and seat 2 the second.
    const int32_t value = static_cast<int8_t>(v.roster.pBytes[pair + static_cast<size_t>(seat) - 1]);
    const int32_t pilot = SeatPilot(value);
    if (pilot < -1 || pilot > 7) return SDL_SetError("Invalid NRV bar pilot");
    MenuRegion& region = v.bar[seat];
    // The test for -1 must come first, as it keeps -1 from being used as an index into the deaths.
    // A wingman who has died leaves the seat empty as well.
    if (value == -1 || stCampaignState.anWingmanDeaths[pilot] != 0) {
      v.seats[seat] = -1;
      // With left equal to right no point can satisfy Hits, so the mouse cannot select an empty
      // seat. Keyboard steps skip it through v.seats.
      region.left = -1;
      region.right = -1;
      v.barLabels[seat][0] = '\0';
      continue;
    }
    v.seats[seat] = value;
    // The hot spot is taken from the figure's first rectangle, stored as x, y, width and height,
    // so it fits whichever pilot sits there instead of the default region.
    RoomShape* figure = NrvGetRoomArt(v.c, 0, "RCRM", static_cast<uint32_t>(value + 24));
    if (figure == nullptr) return -1;
    region.left = static_cast<int16_t>(figure->rects[0][0]);
    region.top = static_cast<int16_t>(figure->rects[0][1]);
    region.right = static_cast<int16_t>(figure->rects[0][0] + figure->rects[0][2]);
    region.bottom = static_cast<int16_t>(figure->rects[0][1] + figure->rects[0][3]);
    // One byte longer than the copied name and filled with zeros, so a call sign that uses the
    // full field is still terminated.
    char callSign[kPilotNameSize + 1] = {};
    if (const PilotEntry* entry = Wingman(pilot); entry != nullptr) {
      std::memcpy(callSign, entry->szCallSign, kPilotNameSize);
    }
    std::snprintf(v.barLabels[seat], sizeof v.barLabels[seat], "Talk to %s", callSign);
  }
  return 0;
}

const char* MedalMusic(int32_t medal) {
  if (medal == 3) return "MEDALCE1.MooV";
  if (medal == 2 || medal == 4) return "MEDALCER.MooV";
  return "MEDALCE0.MooV";
}

// Plays the first film, the eulogy, the second film and the closing scene in that order. A step
// that returns anything but kNrvScreenFinished ends the funeral with that result; the player's own
// funeral goes on to the final ending.
int Funeral(Visit& v) {
  const int32_t series = stCampaignState.cSeries;
  if (series < 1 || series > kSeries) return SDL_SetError("Invalid NRV funeral series");
  RoomContext* c = v.c;
  const bool player = v.kind == kNrvVisitPlayerFuneral;
  SdlPlayNrvMusic("FUNERAL.MooV", kLevel);
  int result = SdlPlayNrvFuneralMovies(c->window, c->renderer, 0);
  if (result != kNrvScreenFinished) return result;
  // The player's eulogy depends on the series: series 8 has entry 3, which gives section 2 * 3 + 2
  // = 8. A wingman's eulogy is section 12 whatever the series.
  result = NrvPlayRoomScene(c, player ? 2 * kEulogies[series - 1] + 2 : 12);
  if (result != kNrvScreenFinished) return result;
  result = SdlPlayNrvFuneralMovies(c->window, c->renderer, 1);
  if (result != kNrvScreenFinished) return result;
  result = NrvPlayRoomScene(c, player ? 0 : 10);
  if (!player || result != kNrvScreenFinished) return result;
  SDL_SetRenderTarget(c->renderer, nullptr);
  return SdlShowNrvEnding(c->window, c->renderer, v.resourcePath, kNrvEndingTheEnd);
}

// The right and bottom edges are excluded, so regions that share an edge do not both match: in the
// bar, (270, 65) belongs to region 3 and not to region 4, which ends at 65.
bool Hits(const MenuRegion& r, int32_t x, int32_t y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

bool SimulatorPresent() {
  char path[kSdlPathSize];
  return SdlResolveReadable("CMFs/Simulator.CMF", path, sizeof path) != 0;
}

// A null cursor is ignored, so the present cursor stays if the hand could not be created.
// Comparing with shownCursor avoids setting the same cursor again on every frame.
void SetCursor(Visit& v, SDL_Cursor* cursor) {
  if (cursor == nullptr || cursor == v.shownCursor) return;
  SDL_SetCursor(cursor);
  v.shownCursor = cursor;
}

// The rooms of an ordinary visit until the player leaves them.
int RoomLoop(Visit& v) {
  RoomContext* c = v.c;
  NrvInitParallax(&c->parallax, 120, 100);
  bool fadeIn = true;
  bool presented = false;
  int32_t flyX = kFlyByStart;
  int32_t glows[4] = {kGlowLow[0], kGlowLow[1], kGlowLow[2], kGlowLow[3]};
  int32_t room = kRecRoom;
  int32_t selection = -1;
  bool keyboard = false;
  const char* message = nullptr;
  uint64_t focused = 0;
  int64_t previousTick = 0;
  uint32_t last = SDL_GetTicks();
  for (;;) {
    SdlPlayNrvMusic(room == kRecRoom || room == kRankingBoard ? "RECROOM.MooV" : "BARRACKS.MooV", kLevel);
    const uint32_t now = SDL_GetTicks();
    // Counts only milliseconds spent with focus. Because last moves on regardless, time spent away
    // is not made up when focus returns, and the animations resume where they stopped.
    if (c->focus) focused += now - last;
    last = now;
    RoomInput input{};
    NrvPollCarrier(c, &input);
    if (input.quit) return kNrvScreenQuit;
    // With a message showing, cancel closes the message below instead of leaving for the title.
    if (input.cancel && room == kRecRoom && message == nullptr) return kNrvCarrierToTitle;
    if (!c->focus) {
      // Without focus no new picture is drawn. The last one is shown again, provided a first frame
      // has been completed.
      if (presented && NrvPresentRoom(c, 255) != 0) return kNrvScreenFailed;
      SDL_Delay(kUnfocusedWait);
      continue;
    }
    int32_t next = room;
    int32_t chosen = selection;
    const bool pressed = input.confirm || input.click;
    // One press does one thing: an open message takes it first, then the ranking board or medal
    // case closes, and only otherwise can it reach a hot spot.
    if (message != nullptr) {
      if (input.cancel || pressed) message = nullptr;
    } else if (room == kRankingBoard || room == kMedalCase) {
      if (input.cancel || pressed) {
        next = room == kRankingBoard ? kRecRoom : kBarracks;
        chosen = -1;
      }
    } else if (room == kBarracks && input.cancel) {
      next = kRecRoom;
      chosen = -1;
    } else {
      const bool bar = room == kRecRoom;
      const MenuRegion* regions = bar ? v.bar : nrvBunkRegions;
      const int32_t count = bar ? kNrvBarRegions : kNrvBunkRegions;
      // The regions are tested only when the mouse moves or clicks, so a mouse lying still does
      // not undo a selection made with the keyboard.
      if (input.moved || input.click) {
        // The last region hit wins: a person standing before a door is tested after it.
        static constexpr int32_t kBarOrder[kNrvBarRegions] = {3, 4, 5, 0, 1, 2};
        chosen = -1;
        for (int32_t i = 0; i < count; ++i) {
          const int32_t r = bar ? kBarOrder[i] : i;
          if (Hits(regions[r], c->mouse[0], c->mouse[1])) chosen = r;
        }
        keyboard = false;
      }
      if (input.step != 0) {
        for (int32_t tries = 0; tries < count; ++tries) {
          if (chosen < 0) {
            chosen = input.step > 0 ? 0 : count - 1;
          } else {
            // Adding count before the second remainder makes backward steps wrap: in the bar, one
            // step back from 0 gives (-1 + 6) % 6 = 5.
            chosen = ((chosen + input.step) % count + count) % count;
          }
          // Empty seats are stepped over: with seat 1 empty, a step forward from 0 lands on 2. The
          // bartender's seat and the doors can be chosen in any case, so the search ends within
          // count tries.
          if (!bar || chosen == 0 || chosen > 2 || v.seats[chosen] != -1) break;
        }
        keyboard = true;
      }
      if (pressed && chosen >= 0) {
        if (bar) {
          switch (chosen) {
            case 0:
            case 1:
            case 2: {
              const int result = NrvPlayRoomScene(c, kTalkSections[chosen]);
              v.shownCursor = nullptr;  // the scene showed the default cursor
              if (result != kNrvScreenFinished) return result;
              // Keeps the parallax height reached before the talk, whereas coming back from the
              // barracks starts again at 120.
              NrvInitParallax(&c->parallax, c->parallax.height, 100);
              fadeIn = true;
              break;
            }
            case 3:
              next = kBarracks;
              chosen = -1;
              break;
            case 4:
              next = kRankingBoard;
              chosen = -1;
              break;
            default:
              if (!SimulatorPresent()) {
                message = kNoSimulator;
                break;
              }
              {
                int result = NrvDisplayGameScores(c, 0);
                if (result == kNrvScreenFinished) result = NrvChooseArcadeMission(c);
                v.shownCursor = nullptr;
                // Only kNrvArcadeBack returns to the rec room. Other results, whether from the
                // scores or from the mission choice, end the visit.
                if (result != kNrvArcadeBack) return result;
                fadeIn = true;
              }
              break;
          }
        } else if (chosen == 0) {
          // The briefing's result becomes the visit's result, so the rooms are left even when it
          // finishes normally.
          return NrvPlayRoomScene(c, 0);
        } else if (chosen == 1) {
          next = kRecRoom;
          chosen = -1;
        } else if (chosen == 2) {
          next = kMedalCase;
          chosen = -1;
        } else {
          const int result = NrvManageBunk(c, chosen - kNrvBunkHotSpotBase);
          v.shownCursor = nullptr;
          // A loaded game or a quit ends the visit. After a close, save or delete the room goes
          // on, and the occupants are read again because the store may have changed.
          if (result != kNrvScreenFinished) return result;
          NrvReadBunkOccupants(v.occupied);
          chosen = -1;
        }
      }
    }
    SetCursor(v, message == nullptr && (next == kRecRoom || next == kBarracks) && chosen >= 0 ? v.hand : v.noted);
    // The old room fades out while its picture is still in the room texture. The new one is drawn
    // further down and fades in once complete.
    if (next != room) {
      if (const int faded = NrvFadeRoom(c, 0); faded != kNrvScreenFinished) return faded;
      if (room == kBarracks && next == kRecRoom) {
        NrvInitParallax(&c->parallax, 120, 100);
        flyX = kFlyByStart;
      } else if (room == kRecRoom && next == kBarracks) {
        std::memset(v.bunks, 0, sizeof v.bunks);
        v.drip = 0;
      }
      fadeIn = true;
    }
    // Animation runs at 15 ticks per second of focused time, whatever the frame rate.
    const int64_t tick = static_cast<int64_t>(focused * 15 / 1000);
    // A scene or dialog runs inside a single pass, so many ticks can go by: ten seconds make 150.
    // At most 16 are played out and the rest are dropped, because previousTick catches up at the
    // end.
    const int32_t steps = static_cast<int32_t>(std::min<int64_t>(tick - previousTick, 16));
    // Glows move at half speed. Halving both ticks before subtracting loses no steps: going from 4
    // to 5 gives 0 and from 5 to 6 gives 1.
    const int32_t glowStep = static_cast<int32_t>(std::min<int64_t>(tick / 2 - previousTick / 2, 8));
    if (next == kRecRoom) {
      if (flyX < kFlyByStart) flyX += steps;
      if (input.flyBy) flyX = kFlyByRestart;
      if (tick != previousTick) {
        for (int32_t i = 0; i < std::max(steps, 1); ++i) NrvStepParallax(&c->parallax);
      }
    } else if (next == kBarracks) {
      if (chosen != selection) {
        // Both the bunk that loses the selection and the one that gains it restart their animation
        // script.
        for (const int32_t spot : {selection, chosen}) {
          if (spot >= kNrvBunkHotSpotBase && spot < kNrvBunkHotSpotBase + kNrvBunks) {
            v.bunks[spot - kNrvBunkHotSpotBase].pc = 0;
          }
        }
      }
      if (tick != previousTick) {
        for (int32_t i = 0; i < steps; ++i) {
          v.flicker = RandomBelowOrEqual(2);
          NrvAdvanceBunks(v.bunks, chosen);
          // Tests each tick passed, not just the last one, so a slow frame does not miss the
          // sound: with drip at 20 and three steps, i = 1 reaches 21. It repeats every 33 ticks,
          // 2.2 seconds.
          if ((v.drip + i) % 33 == 21) SdlPlayNrvSound(35, 127);
        }
        v.drip += steps;
      }
    }
    const int32_t lit[4] = {next == kBarracks && chosen == 0, next == kBarracks && chosen == 1,
                            next == kBarracks && chosen == 2, next == kRecRoom && chosen == 5};
    for (int g = 0; g < 4; ++g) {
      glows[g] = std::clamp(glows[g] + (lit[g] ? glowStep : -glowStep), kGlowLow[g], kGlowHigh[g]);
    }
    if (SDL_SetRenderTarget(c->renderer, c->room) != 0 || SDL_SetRenderDrawColor(c->renderer, 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(c->renderer) != 0) {
      return kNrvScreenFailed;
    }
    const uint32_t t = static_cast<uint32_t>(tick);
    if (next == kRecRoom) {
      // Drawn from back to front: the parallax and the fly-by come first, so the room's own
      // picture lies over them.
      NrvDrawParallax(c, 0);
      if (flyX <= 320) NrvDrawRoomArt(c, 0, "RCRM", 49, static_cast<int32_t>(t % 13), flyX, 40);
      NrvDrawRoomArt(c, 0, "RCRM", 1, 0, 0, 0);
      if (chosen == 3) NrvDrawRoomArt(c, 0, "RCRM", 1, 1, 0, 0);
      for (int32_t seat = 0; seat < kSeats; ++seat) {
        const int32_t value = v.seats[seat];
        if (value < 0) continue;
        NrvDrawRoomArt(c, 0, "RCRM", static_cast<uint32_t>(value + 24),
                       NrvBarIdleFrame(value, t, chosen == seat ? 1 : 0), 0, 0);
      }
      NrvDrawRoomArt(c, 0, "RCRM", 11, glows[3], 0, 85);
      if (chosen == 4) NrvDrawRoomArt(c, 0, "RCRM", 12, 0, 245, 15);
    } else if (next == kBarracks) {
      NrvDrawRoomArt(c, 1, "RCRM", 13, 0, 0, 0);
      // Art 13 holds the plain barracks in frame 0, then the overlays: frames 1 to 8 for the
      // briefing door, 9 to 16 for the rec-room door and 17 to 21 for the medal case.
      if (glows[0] >= 0) NrvDrawRoomArt(c, 1, "RCRM", 13, glows[0] + 1, 0, 0);
      if (glows[1] >= 0) NrvDrawRoomArt(c, 1, "RCRM", 13, glows[1] + 9, 0, 0);
      if (glows[2] >= 0) NrvDrawRoomArt(c, 1, "RCRM", 13, glows[2] + 17, 0, 0);
      const int32_t slot = chosen >= kNrvBunkHotSpotBase ? chosen - kNrvBunkHotSpotBase : -1;
      NrvDrawBarracksFurniture(c, v.bunks, v.occupied, slot, v.flicker, v.drip);
    } else if (next == kRankingBoard) {
      NrvDrawRankings(c);
    } else {
      NrvDrawMedalCase(c);
    }
    // The results of the drawing calls above are not tested one by one; the context's error is
    // checked here, before the picture is shown.
    if (c->error != 0) return kNrvScreenFailed;
    if (next == kRecRoom || next == kBarracks) {
      const MenuRegion* regions = next == kRecRoom ? v.bar : nrvBunkRegions;
      if (keyboard && chosen >= 0) {
        const MenuRegion& r = regions[chosen];
        const SDL_Rect outline = {r.left, r.top, r.right - r.left, r.bottom - r.top};
        if (SDL_SetRenderDrawColor(c->renderer, 245, 225, 135, 255) != 0 ||
            SDL_RenderDrawRect(c->renderer, &outline) != 0) {
          return kNrvScreenFailed;
        }
      }
      const char* label = nullptr;
      // A message is shown even when the text option is off; hot spot labels depend on it.
      if (message != nullptr) {
        label = message;
      } else if (nrvOptions.Text && chosen >= 0) {
        label = next == kRecRoom ? v.barLabels[chosen] : nrvBunkLabels[chosen];
      }
      if (label != nullptr && SdlDrawNrvRoomSubtitle(c->renderer, &c->textFont, label) != 0) return kNrvScreenFailed;
    }
    if (fadeIn) {
      if (const int faded = NrvFadeRoom(c, 1); faded != kNrvScreenFinished) return faded;
      fadeIn = false;
    } else if (NrvPresentRoom(c, 255) != 0) {
      return kNrvScreenFailed;
    }
    presented = true;
    SDL_Delay(kFrameWait);
    room = next;
    selection = chosen;
    previousTick = tick;
  }
}

int RunVisit(Visit& v) {
  RoomContext* c = v.c;
  if (v.kind < 0 || v.kind > kNrvVisitFromSimulator) return SDL_SetError("Unsupported NRV carrier visit");
  int32_t medal = -1;
  int32_t held = 0;
  if (v.kind == kNrvVisitCeremony) {
    // The ceremony is checked before anything is loaded, so a medal that is not to be given costs
    // no file access and leaves music and cursor alone.
    medal = nCurrentConversationMedalIndex;
    if (medal < 0 || medal >= kMedalCount) return SDL_SetError("Invalid NRV ceremony medal");
    held = stCampaignState.acMedals[medal];
    // A medal given three times, or a single one already given, is not given again.
    if (held > 2 || (medal >= 3 && held > 0)) return kNrvScreenFinished;
  }
  if (LoadStory(v) != 0) return kNrvScreenFailed;
  std::memcpy(v.bar, nrvBarRegions, sizeof v.bar);
  for (int i = 0; i < kNrvBarRegions; ++i) SDL_strlcpy(v.barLabels[i], nrvBarLabels[i], sizeof v.barLabels[i]);
  v.seats[0] = kBartender;
  v.seats[1] = -1;
  v.seats[2] = -1;
  if ((v.kind == kNrvVisitBeforeMission || v.kind == kNrvVisitDebriefing || v.kind == kNrvVisitFromSimulator) &&
      LoadMission(v) != 0) {
    return kNrvScreenFailed;
  }
  if (NrvCreateRoomSurfaces(c) != 0) return kNrvScreenFailed;
  v.hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  SDL_ShowCursor(SDL_ENABLE);
  if (c->window != nullptr) SDL_SetWindowGrab(c->window, SDL_FALSE);
  switch (v.kind) {
    case kNrvVisitOffice:
    case kNrvVisitCeremony: {
      SdlPlayNrvMusic(v.kind == kNrvVisitOffice ? "COMMANDE.MooV" : MedalMusic(medal), kLevel);
      const int result = NrvPlayRoomScene(c, 0);
      // The medal is counted when the ceremony was watched or skipped. Quitting or failing leaves
      // the count as it was.
      if (v.kind == kNrvVisitCeremony && (result == kNrvScreenFinished || result == kNrvScreenSkipped)) {
        stCampaignState.acMedals[medal] = static_cast<uint8_t>(held + 1);
      }
      return result;
    }
    case kNrvVisitDebriefing: {
      const int full = FullMissionScore();
      const char* music = "DEBRIEF1.MooV";
      // A full score of 0 keeps the default music and avoids dividing by zero. The division drops
      // fractions: 142 of 200 gives 71 and the better tune, 141 of 200 gives 70 and the other.
      if (full != 0) music = PlayersMissionScore() * 100 / full >= 71 ? "DEBRIEFI.MooV" : "DEBRIEF0.MooV";
      SdlPlayNrvMusic(music, kLevel);
      return NrvPlayRoomScene(c, 2);
    }
    case kNrvVisitPlayerFuneral:
    case kNrvVisitWingmanFuneral:
      return Funeral(v);
    case kNrvVisitFromSimulator: {
      const int result = NrvDisplayGameScores(c, 1);
      if (result != kNrvScreenFinished) return result;
      return RoomLoop(v);
    }
    default:
      return RoomLoop(v);
  }
}

}  // namespace

int SdlRunNrvCarrier(SDL_Window* window, SDL_Renderer* renderer, const char* dataPath, const char* resourcePath,
                     int32_t kind) {
  auto* c = static_cast<RoomContext*>(SDL_malloc(sizeof(RoomContext)));
  if (c == nullptr) {
    SDL_OutOfMemory();
    // The text is copied first because SDL_SetError overwrites the buffer that SDL_GetError
    // returns.
    const std::string cause = SDL_GetError();
    SDL_SetError("NRV carrier: %s", cause.c_str());
    return kNrvScreenFailed;
  }
  NrvInitRoomContext(c, window, renderer, resourcePath);
  Visit v{};
  v.c = c;
  v.dataPath = dataPath;
  v.resourcePath = resourcePath;
  v.kind = kind;
  SDL_Cursor* current = SDL_GetCursor();
  v.noted = current != nullptr ? current : SDL_GetDefaultCursor();
  v.shownCursor = current;
  const int visible = SDL_ShowCursor(SDL_QUERY);
  // Once its scores have been shown, a visit from the simulator behaves as one before a mission,
  // and the context is told so.
  c->visitKind = kind == kNrvVisitFromSimulator ? kNrvVisitBeforeMission : kind;
  NrvReadBunkOccupants(v.occupied);
  c->focus = NrvCarrierWindowFocused(window);
  SdlPauseNrvSound(c->focus ? 0 : 1);
  // Kept so that the visit's campaign table does not outlive it in these globals: they are put
  // back before v.campaign is freed.
  void* const campaignInfo = pMissionCampaignInfo;
  const uint32_t campaignBytes = nMissionCampaignInfoBytes;

  const int result = RunVisit(v);

  // Copied before clean-up, whose SDL calls could replace the error that explains the failure.
  const std::string cause = SDL_GetError();
  pMissionCampaignInfo = campaignInfo;
  nMissionCampaignInfoBytes = campaignBytes;
  SdlClearNrvPcm();
  SdlStopNrvMusic();
  // The noted cursor is set again before the hand is freed, so the cursor in use is not the one
  // being destroyed.
  SDL_SetCursor(v.noted);
  if (v.hand != nullptr) SDL_FreeCursor(v.hand);
  SDL_ShowCursor(visible);
  if (renderer != nullptr) SDL_SetRenderTarget(renderer, nullptr);
  NrvFreeRoomContext(c);
  SDL_free(c);
  NrvCMClose(&v.data);
  SDL_free(v.roster.pBytes);
  SDL_free(v.campaign);
  if (result == kNrvScreenFailed) SDL_SetError("NRV carrier: %s", cause.c_str());
  return result;
}
