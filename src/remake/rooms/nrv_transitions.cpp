// The films between series of the campaign, with the "Meanwhile..." card ahead of the side and
// base outcomes.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "port/paths.h"
#include "remake/data/nrv_mac_pictures.h"
#include "remake/data/nrv_resources.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_raster.h"
#include "remake/rooms/nrv_films.h"
#include "remake/rooms/nrv_room.h"
#include "remake/rooms/nrv_sequences.h"

namespace {

// Plays the films that belong to one step of the campaign, in order. The sequence, value and data
// set are first turned into a list of film stems with music cues; a step without films, or an
// invalid one, returns before the cursor or music is touched. Sequences 0 and 1 then show a
// two-second card. Films play only while the last result is "finished", so skipping the card skips
// them as well. After that the music stops and the cursor gets its earlier state back.
constexpr uint32_t kCardMilliseconds = 2000;
constexpr uint32_t kLongestFrame = 250;
constexpr uint32_t kFrameWait = 20;
constexpr int32_t kMusicLevel = 30;

struct Film {
  // Owns its text, because the "WARPIN" stem is built in a local buffer that is gone before the
  // films play.
  std::string stem;
  const char* music;  // started before the film, null: the music goes on
};

// 0 with the films to play, 1 for a sequence without films, -1 with SDL's error text.
int Films(int32_t sequence, int32_t value, int32_t dataSet, std::vector<Film>* films) {
  // Only the first film of an empty list receives the music; the later ones get null and play on
  // under it.
  auto list = [films](std::initializer_list<const char*> stems, const char* music) {
    for (const char* stem : stems) films->push_back({stem, films->empty() ? music : nullptr});
  };
  // Must come before the range check, which would refuse both numbers as errors.
  if (sequence == 64 || sequence == 65) return 1;
  if (sequence < -1 || sequence > 4) return SDL_SetError("Unsupported NRV campaign sequence %d", sequence);
  switch (sequence) {
    case 0:
      if (value == 0) {
        list({"SIDE", "SIDE2", "VESHKORAN", "SKK"}, "MID2WIN.MooV");
      } else {
        list({"SIDE", "SIDE2", "SIDEBGS", "SIDEFIN", "SIDEXP"}, "MID2LOSE.MooV");
      }
      return 0;
    case 1:
      if (value == 0) {
        list({"MID3", "MID4", "MID5", "MIDFLY", "SPIN", "VGUN", "VSHOOT", "WMIDFLY2"}, "KILLBASE.MooV");
      } else {
        // The cues set below go by position in this list: MID3 (2) and MID41 (5) change the music,
        // so adding or moving a stem means adjusting those indices.
        list({"MID1", "MID2", "MID3", "MID31", "MID4", "MID41", "MID5", "MLIFT", "MYFINAL"}, "MAZRUKAI.MooV");
        (*films)[2].music = "FLYBY.MooV";
        (*films)[5].music = "ATTACK.MooV";
      }
      return 0;
    case 2:
    case 4: {
      // The data set is checked here because it indexes the offsets below.
      if (value < 1 || value > 13 || dataSet < 0 || dataSet > 2) return SDL_SetError("Invalid NRV system transition");
      static constexpr int32_t kOffsets[] = {0, 12, 20};
      char stem[32];
      // Value 5 in data set 1 gives 5 + 12 = 17, hence "WARPIN.17"; the highest number is 13 + 20
      // = 33.
      std::snprintf(stem, sizeof stem, "WARPIN.%02d", value + kOffsets[dataSet]);
      list({"WARP"}, "FLYBY.MooV");
      films->push_back({stem, nullptr});
      return 0;
    }
    case 3:
      if (value != 0) return 1;
      list({"LASTCAMP", "LFLEET"}, "SEARCH.MooV");
      return 0;
    default:  // -1, the campaign's end
      if (dataSet == 1) {
        list({"LASTCAMP", "LFLEET"}, "VICTORY.MooV");
      } else {
        list({"WARP", "WARPGALE"}, "VICTORY.MooV");
      }
      return 0;
  }
}

// The "Meanwhile..." card: 0 shown for its time, 1 skipped, 2 quit, -1 failed.
int ShowCard(RoomContext& c) {
  char resources[kSdlPathSize];
  if (!SdlFindNrvResources(nullptr, resources, sizeof resources)) {
    return SDL_SetError("Cannot find the NRV application resources");
  }
  uint8_t palette[kNrvPaletteBytes];
  if (NrvReadPalette(resources, 135, palette) != 0) return kNrvScreenFailed;
  // Packs three palette bytes as 0xAABBGGRR with full alpha: 0x10, 0x20, 0x30 become 0xFF302010.
  const uint32_t colour = 0xFF000000u | uint32_t{palette[18]} << 16 | uint32_t{palette[17]} << 8 | palette[16];
  const char* text = "Meanwhile...";
  uint32_t shown = 0;
  uint32_t last = SDL_GetTicks();
  for (;;) {
    RoomInput input{};
    NrvPollCarrier(&c, &input);
    if (input.quit) return kNrvScreenQuit;
    if (input.cancel || input.confirm || input.click) return kNrvScreenSkipped;
    const uint32_t now = SDL_GetTicks();
    // Time counts only with focus, and at most 250 ms a pass, so a stall cannot use up the card
    // unseen.
    if (c.focus) shown += std::min(now - last, kLongestFrame);
    last = now;
    if (SDL_SetRenderTarget(c.renderer, c.room) != 0 || SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(c.renderer) != 0 ||
        SdlDrawNrvProportionalText(c.renderer, &c.textFont, (kNrvScreenWidth - SdlNrvTextWidth(&c.textFont, text)) / 2,
                                   120, colour, text) != 0 ||
        NrvPresentRoom(&c, 255) != 0) {
      return kNrvScreenFailed;
    }
    // The card stays beyond its time while a key or button is held, so that press is over before
    // the films begin. The test follows presenting, so the card is drawn at least once.
    if (shown >= kCardMilliseconds && c.heldKey == 0 && c.heldButton == 0) return kNrvScreenFinished;
    SDL_Delay(kFrameWait);
  }
}

}  // namespace

int SdlPlayNrvCampaignTransition(SDL_Window* window, SDL_Renderer* renderer, int32_t sequence, int32_t value,
                                 int32_t dataSet) {
  std::vector<Film> films;
  const int listed = Films(sequence, value, dataSet, &films);
  if (listed != 0) return listed == 1 ? kNrvScreenFinished : kNrvScreenFailed;
  const int cursor = SDL_ShowCursor(SDL_QUERY);
  SDL_ShowCursor(SDL_DISABLE);
  int result = kNrvScreenFinished;
  if (sequence == 0 || sequence == 1) {
    auto* c = static_cast<RoomContext*>(SDL_malloc(sizeof(RoomContext)));
    if (c == nullptr) {
      result = SDL_OutOfMemory();
    } else {
      NrvInitRoomContext(c, window, renderer, nullptr);
      result = NrvCreateRoomSurfaces(c) == 0 ? ShowCard(*c) : kNrvScreenFailed;
      // Also runs when creating the surfaces failed, before the context's own memory is released.
      NrvFreeRoomContext(c);
      SDL_free(c);
    }
  }
  // A film that is skipped, quit or failed ends the loop, and its result is what the caller gets.
  for (size_t i = 0; result == kNrvScreenFinished && i < films.size(); ++i) {
    char wanted[kSdlPathSize];
    char path[kSdlPathSize];
    std::snprintf(wanted, sizeof wanted, "Movies/%s.dcMov", films[i].stem.c_str());
    if (!SdlResolvePath(wanted, path, sizeof path)) {
      result = SDL_SetError("Cannot resolve NRV campaign movie %s", wanted);
      break;
    }
    if (films[i].music != nullptr) SdlPlayNrvMusic(films[i].music, kMusicLevel);
    // The last argument is 1 for the final film of the list only.
    result = SdlPlayNrvMovie(window, renderer, path, i + 1 == films.size() ? 1 : 0);
  }
  // Reached after failures and skips too, since errors above leave the loop instead of returning.
  SdlStopNrvMusic();
  SDL_ShowCursor(cursor);
  return result;
}
