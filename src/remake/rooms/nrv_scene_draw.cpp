// The room scenes' shots: podium, close-ups, the briefing map, the dismissal's officer, the medal
// ceremony and its pinning, the office, the debriefing desk, the funeral and the talking heads.
#include <SDL.h>

#include <algorithm>

#include "game/campaign/campaign_state.h"
#include "game/scenes/scene_shots.h"
#include "game/scenes/talking_heads.h"
#include "remake/flight/nrv_computer.h"
#include "remake/rooms/nrv_room.h"
#include "remake/rooms/nrv_scene.h"

namespace {

// Draws a single frame of a scene shot by stacking pieces of room art from numbered sets, back to
// front. NrvDrawScene picks the pieces by shot number, and for some shots by the kind of visit
// too, handing the map, the medal pinning, the desk and the talking heads to helpers. Progress
// within a shot comes from the elapsed milliseconds passed in, so the same arguments and campaign
// state give the same stage. Failures are not returned: they land in the context's error field,
// which the caller has to test after the call.
constexpr int32_t kPodiumSet = 5;
constexpr int32_t kMapSet = 8;
constexpr int32_t kDebriefingSet = 9;
constexpr int32_t kOfficeSet = 13;
constexpr int32_t kFuneralSet = 11;
constexpr int32_t kMapOpeningTicks = 53;  // thirtieths of a second until the map stands open
constexpr int32_t kMapBlinkTicks = 29;

constexpr int32_t kDebriefingVisit = 1;
constexpr int32_t kMedalVisit = 5;

bool Funeral(const RoomContext* c) { return c->visitKind == 2 || c->visitKind == 3; }

int Fail(RoomContext* c) {
  c->error = -1;
  return -1;
}

// A number outside the roster counts as not alive, and the range is tested before the array is
// read.
bool WingmanAlive(int32_t wingman) {
  return wingman >= 0 && wingman < kWingmanCount && stCampaignState.anWingmanDeaths[wingman] == 0;
}

void Draw(RoomContext* c, int32_t set, uint32_t shape, int32_t frame, int32_t dx = 0, int32_t dy = 0) {
  NrvDrawRoomArt(c, set, "BRFG", shape, frame, dx, dy);
}

void DrawMap(RoomContext* c, int32_t shot, int32_t portrait, uint32_t elapsed) {
  Draw(c, kMapSet, 3, 0);
  // Shot 3 spends its first 800 ms on the podium, so its map clock starts there: 1800 ms elapsed
  // gives t = 30. Shot 4 counts from its own start.
  const int64_t ms = shot == 3 ? static_cast<int64_t>(elapsed) - 800 : static_cast<int64_t>(elapsed);
  const int32_t t = static_cast<int32_t>(std::max<int64_t>(ms, 0) * 30 / 1000);
  const bool opening = shot == 3 && t < kMapOpeningTicks;
  SDL_Rect clip = {44, 21, 185, 210};
  // At t = 0 the band is rows 124 and 125, at t = 10 it is rows 104 to 145. From t = 53 the whole
  // map area is used without a band.
  if (opening) {
    // The map opens from its middle row outwards.
    const SDL_Rect band = {0, 124 - 2 * t, 320, 4 * t + 2};
    SDL_Rect both{};
    if (!SDL_IntersectRect(&clip, &band, &both)) both = SDL_Rect{0, 0, 0, 0};
    clip = both;
  }
  if (c->error != 0) return;
  // The clip rectangle set below applies to the current render target, so the room has to be bound
  // first.
  if (SDL_GetRenderTarget(c->renderer) != c->room && SDL_SetRenderTarget(c->renderer, c->room) != 0) {
    Fail(c);
    return;
  }
  // An empty clip rectangle would mean no clip to SDL: an empty band draws nothing instead.
  if (clip.w > 0 && clip.h > 0) {
    if (SDL_RenderSetClipRect(c->renderer, &clip) != 0) {
      Fail(c);
      return;
    }
    Draw(c, kMapSet, 27, 0, 40, 20);
    SDL_RenderSetClipRect(c->renderer, nullptr);
  }
  // Markers and labels wait until the map stands open.
  if (opening || c->error != 0) return;
  // The font is made on first use and kept in the context for later frames.
  if (c->smallFont.pTexture == nullptr && SdlCreateNrvTextFont(c->renderer, &c->smallFont, 10) != 0) {
    Fail(c);
    return;
  }
  SdlBuildNrvMap(&c->map, &c->smallFont, 0);
  RoomShape* markers = NrvGetRoomArt(c, kMapSet, "BRFG", 28);
  if (markers == nullptr) return;
  const uint8_t* palette = c->sets[kMapSet].palette;
  for (int32_t i = 0; i < c->map.nCount; ++i) {
    const NrvMapMarker& m = c->map.aMarkers[i];
    // In shot 4 the portrait value names an objective, not a face. Its marker blinks for ticks 0
    // to 29, three ticks shown and three hidden, then stays on.
    if (shot == 4 && t <= kMapBlinkTicks && m.nObjective == portrait && t % 6 >= 3) continue;
    const int32_t index = std::clamp(m.nColour, 0, 255);
    const uint8_t* entry = palette + 4 * index;
    // The marker tint and the label colour want opposite byte orders: an entry starting 10 20 30
    // (hex) gives 102030 here, but 302010 in the low bytes of the label colour.
    const uint32_t rgb = uint32_t{entry[0]} << 16 | uint32_t{entry[1]} << 8 | entry[2];
    // A kind without a frame loses only its marker; in shot 4 the label is still written.
    if (m.nKind >= 0 && static_cast<uint32_t>(m.nKind) < markers->frames) {
      NrvDrawRoomArtTinted(c, kMapSet, "BRFG", 28, m.nKind, m.nScreenX, m.nScreenY, rgb);
    }
    if (shot == 4 && c->error == 0) {
      const uint32_t colour = uint32_t{entry[3]} << 24 | uint32_t{entry[2]} << 16 | uint32_t{entry[1]} << 8 | entry[0];
      if (SdlDrawNrvProportionalText(c->renderer, &c->smallFont, m.nLabelX, m.nLabelY, colour, m.szLabel) != 0) {
        Fail(c);
        return;
      }
    }
  }
  // Drawn last so that it lies over the markers. Shot 4 holds it back until the blinking is over.
  if (shot == 3 || t > kMapBlinkTicks) Draw(c, kMapSet, 27, 1, 40, 20);
}

void DrawPinning(RoomContext* c, uint32_t elapsed) {
  constexpr int32_t kSet = 16;
  static constexpr int32_t kBases[kMedalCount] = {13, 16, 19, 22, 23};
  // One step lasts about 183 ms, so step 6 begins at 1100 ms. The product is taken in 64 bits so
  // that a long shot cannot overflow it.
  const int32_t u = static_cast<int32_t>(uint64_t{elapsed} * 60 / 11000);
  Draw(c, kSet, 11, 0);
  Draw(c, kSet, 22, 0);
  for (int32_t r = 0; r < kRibbonCount; ++r) {
    if (stCampaignState.acRibbons[r] != 0) Draw(c, kSet, 22, r + 1);
  }
  for (int32_t k = 0; k < kMedalCount; ++k) {
    int32_t n = stCampaignState.acMedals[k];
    // The medal being awarded appears from step 6 on, while the campaign's own count stays
    // untouched. With one medal of kind 0 already held, frame 13 is joined by frame 14; three is
    // the most shown.
    if (k == nCurrentConversationMedalIndex && u >= 6) ++n;
    n = std::min(n, 3);
    for (int32_t f = 0; f < n; ++f) Draw(c, kSet, 22, kBases[k] + f);
  }
  Draw(c, kSet, 23, 0);
  // The frames run up from 1 to 5, back from 5 to 2 over steps 6 to 9, and then rest on 2.
  if (u >= 1 && u <= 5) {
    Draw(c, kSet, 23, u);
  } else if (u >= 6 && u <= 9) {
    Draw(c, kSet, 23, 11 - u);
  } else if (u >= 10) {
    Draw(c, kSet, 23, 2);
  }
}

void DrawDesk(RoomContext* c, int32_t shot, int32_t mouth) {
  Draw(c, kDebriefingSet, 11, 0);
  Draw(c, kDebriefingSet, 12, 0, 40, 45);
  // Shot 10 holds frame 0, as does a mouth of -1 in shot 11.
  Draw(c, kDebriefingSet, 14, shot == 10 ? 0 : mouth + 1, 140, 60);
  const int32_t dataSet = nCampaignDataSet;
  int32_t p = nDebriefingPersonality;
  if (dataSet == 2 && stCampaignState.cSeries == 1 && stCampaignState.cMission == 1) {
    p = 10;
  } else if (dataSet == 2) {
    // In the second expansion two wingmen stand in for the debriefers while they live.
    if ((p == 2 || p == 12) && WingmanAlive(2)) p = 9;
    if ((p == 5 || p == 11) && WingmanAlive(5)) p = 8;
  }
  // Values from 8 up match no picture here, so the replacements above leave the place empty.
  if (p >= 0 && p <= 7 && WingmanAlive(p)) Draw(c, kDebriefingSet, 13, p, 195, 40);
}

// The backdrop of a talking head: its set, shape tag and id, and frame; false when none fits.
struct Backdrop {
  int32_t set;
  const char* tag;
  uint32_t shape;
  int32_t frame;
};

// The first match wins, so the order of the tests matters. In the medal visit, portrait 10 gets
// set 17 in shot 20 but set 10 in shot 21, and shot 30 overrides any portrait.
bool ChooseBackdrop(const RoomContext* c, int32_t shot, int32_t speaker, int32_t portrait, Backdrop* b) {
  const bool closing = shot == 20 || shot == 29;
  if (shot == 30) {
    *b = {3, "RCRM", 2, 0};
  } else if (portrait == 3 || portrait == 4) {
    *b = {4, "RCRM", 2, portrait == 3 ? 1 : 2};
  } else if (Funeral(c) && closing) {
    *b = {kFuneralSet, "BRFG", 20, speaker == 0 ? 0 : 1};
  } else if (portrait == 8 || portrait == 9) {
    *b = {kOfficeSet, "BRFG", 16, portrait == 8 ? 0 : 1};
  } else if (c->visitKind == kMedalVisit && closing) {
    *b = {17, "BRFG", 11, 0};
  } else if (portrait == 10 || portrait == 11) {
    *b = {10, "BRFG", 15, portrait == 10 ? 1 : 0};
  } else if (portrait == 1) {
    // The head is later taken from the same set as the backdrop, so this choice decides both.
    const int32_t set = shot == 24 ? 18 : shot == 26 ? 19 : shot == 28 ? 20 : 7;
    *b = {set, "BRFG", 6, speaker == 9 ? 2 : 1};
  } else if (portrait == 0 && (shot == 20 || shot == 21 || shot == 29)) {
    *b = {6, "BRFG", 6, 0};
  } else {
    return false;
  }
  return true;
}

void DrawTalkingHead(RoomContext* c, int32_t shot, int32_t speaker, int32_t portrait, int32_t mouth, int32_t face) {
  Backdrop b{};
  if (!ChooseBackdrop(c, shot, speaker, portrait, &b)) {
    SDL_SetError("Unsupported NRV carrier portrait %d", portrait);
    Fail(c);
    return;
  }
  // The parallax goes down first, behind the backdrop.
  if (c->parallax.scene) NrvDrawParallax(c, b.set);
  NrvDrawRoomArt(c, b.set, b.tag, b.shape, b.frame, 0, 0);
  // Shots 20 to 30 map to TKHD 1 to 11, shots 31 and 32 to TKH1 1 and 2.
  const char* head = shot <= 30 ? "TKHD" : "TKH1";
  const uint32_t id = static_cast<uint32_t>(shot <= 30 ? shot - 19 : shot - 30);
  NrvDrawRoomArt(c, b.set, head, id, c->visitKind == kDebriefingVisit ? 21 : 0, 0, 0);
  // Face frames 0 to 9 are stored at 11 to 20 and mouth frames from 1 up. The mouth is drawn after
  // the face so that it stays on top.
  if (face >= 0 && face <= 9) NrvDrawRoomArt(c, b.set, head, id, face + 11, 0, 0);
  if (mouth >= 0) NrvDrawRoomArt(c, b.set, head, id, mouth + 1, 0, 0);
}

}  // namespace

void NrvDrawScene(RoomContext* c, int32_t shot, int32_t speaker, int32_t portrait, int32_t mouth, int32_t face,
                  uint32_t elapsed) {
  const bool medals = c->visitKind == kMedalVisit;
  switch (shot) {
    case 0:
    case 1:
      Draw(c, kPodiumSet, 1, 0);
      // Here a mouth of -1 and a mouth of 0 share frame 0, whereas shot 2 shifts by one and keeps
      // them apart.
      Draw(c, kPodiumSet, 2, std::max(mouth, 0), 90, 90);
      return;
    case 2:
      Draw(c, kPodiumSet, 3, 1);
      Draw(c, kPodiumSet, 4, mouth + 1, 25, 50);
      return;
    case 3:
      if (elapsed < 800) {
        Draw(c, kPodiumSet, 3, 1);
        // Runs through frames 11 to 16 before the map takes over at 800 ms.
        Draw(c, kPodiumSet, 4, 11 + static_cast<int32_t>(elapsed * 15 / 2000), 25, 50);
        return;
      }
      DrawMap(c, shot, portrait, elapsed);
      return;
    case 4:
      DrawMap(c, shot, portrait, elapsed);
      return;
    case 5:
      Draw(c, kPodiumSet, 29, 0);
      if (mouth >= 0) Draw(c, kPodiumSet, 31, mouth, 240, 0);
      Draw(c, kPodiumSet, 32, 0, 10, 85);
      return;
    case 9:
      Draw(c, kOfficeSet, 8, 0);
      return;
    case 10:
    case 11:
      DrawDesk(c, shot, mouth);
      return;
    case 12:
    case 13:
    case 14:
    case 15:
      NrvDrawParallax(c, kOfficeSet);
      Draw(c, kOfficeSet, 18, 0);
      return;
    default:
      break;
  }
  // These shots are tied to their visit: shot 6 outside the medal visit ends in the error below.
  if (medals && shot == 6) {
    Draw(c, 15, 21, 0);
    if (mouth >= 0) Draw(c, 15, 21, mouth + 1);
  } else if (medals && shot == 7) {
    DrawPinning(c, elapsed);
  } else if (medals && (shot == 8 || shot == 16)) {
    Draw(c, 14, 24, 0);
  } else if (Funeral(c) && shot == 17) {
    Draw(c, kFuneralSet, 19, 0);
  } else if (shot >= 20 && shot <= 32) {
    DrawTalkingHead(c, shot, speaker, portrait, mouth, face);
  } else {
    SDL_SetError("Unsupported NRV carrier shot %d", shot);
    Fail(c);
  }
}
