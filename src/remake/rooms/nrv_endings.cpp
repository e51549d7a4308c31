// The three endings and the credits, each over a flight through star shards.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/flight/orientation.h"
#include "game/flight/vectors.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"
#include "port/paths.h"
#include "remake/data/nrv_mac_fork.h"
#include "remake/data/nrv_speech.h"
#include "remake/output/nrv_fonts.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_raster.h"
#include "remake/output/nrv_sound.h"
#include "remake/rooms/nrv_films.h"
#include "remake/rooms/nrv_room.h"
#include "remake/rooms/nrv_sequences.h"

namespace {

// Plays the endings and the credits as text over a moving field of star shards. NewContext
// prepares the surfaces and art, and RunUpdates calls the screen's own update at a steady pace
// until the player leaves. An update moves the shards, draws text and shards into the room texture
// and presents it; the credits also refill and scroll their lines. NrvInitEndShards must run
// before NrvGenerateEndShard, which reads the camera, velocity and axes. Failures after the
// context is requested fall through to one shared clean-up.
constexpr int32_t kCameraWrap = 536870911;
constexpr int64_t kShardReach = 2285310;
constexpr int32_t kShardLife = 11;
constexpr uint32_t kUpdateMilliseconds = 50;
constexpr uint32_t kLongestStep = 250;
constexpr uint32_t kPollWait = 8;
constexpr int32_t kStrandedCaptionUpdates = 127;
constexpr size_t kLargestCredits = 1u << 20;

// Entry of a palette as the fonts' colour (0xAABBGGRR).
uint32_t TextColour(const uint8_t* palette, int entry) {
  // An entry takes four bytes, of which the first three are red, green and blue: 10, 20, 30
  // becomes 0xFF1E140A, with full opacity.
  const uint8_t* e = palette + 4 * entry;
  return 0xFF000000u | uint32_t{e[2]} << 16 | uint32_t{e[1]} << 8 | e[0];
}

int DrawCentred(RoomContext& c, int32_t baseline, uint32_t colour, const char* text) {
  // A text 100 pixels wide starts at (320 - 100) / 2 = 110. One wider than the screen would start
  // left of it, which is why the credits are fitted beforehand.
  const int x = (kNrvScreenWidth - SdlNrvTextWidth(&c.textFont, text)) / 2;
  return SdlDrawNrvProportionalText(c.renderer, &c.textFont, x, baseline, colour, text);
}

int DrawShards(RoomContext& c, const NrvEndShards& s) {
  for (const NrvEndShard& shard : s.shards) {
    if (shard.x == kNrvShardHidden) continue;
    // Shard positions are relative to the middle of the 320 x 240 room, hence the added 160 and
    // 120.
    NrvDrawRoomArt(&c, 0, "PLNT", 1, shard.frame, shard.x + 160, shard.y + 120);
  }
  return c.error;
}

int ClearRoom(RoomContext& c) {
  if (SDL_SetRenderTarget(c.renderer, c.room) != 0 || SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255) != 0) return -1;
  return SDL_RenderClear(c.renderer);
}

// The loop the endings and the credits share: one update per 50 ms of focused time, polls every
// 8 ms between: finished when the player left, quit, or failed when an update failed.
template <typename Update>
int RunUpdates(RoomContext& c, Update update) {
  uint32_t accumulated = 0;
  uint32_t last = SDL_GetTicks();
  for (;;) {
    RoomInput input{};
    NrvPollCarrier(&c, &input);
    if (input.quit) return kNrvScreenQuit;
    // Cancel counts without focus too, but a confirm or click needs it.
    if (input.cancel || (c.focus && (input.confirm || input.click))) return kNrvScreenFinished;
    const uint32_t now = SDL_GetTicks();
    // Without focus the flight stands still and nothing is saved up for later.
    accumulated = c.focus ? accumulated + std::min(now - last, kLongestStep) : 0;
    last = now;
    if (accumulated >= kUpdateMilliseconds) {
      // At most one update runs per pass and the remainder is kept: 130 ms saved up gives one
      // update and leaves 30. After a stall the flight slows down instead of jumping ahead.
      accumulated %= kUpdateMilliseconds;
      if (update() != 0) return kNrvScreenFailed;
    }
    SDL_Delay(kPollWait);
  }
}

// Returns a context ready for drawing, or null with everything released. The shard art is fetched
// here so that a missing picture is found before the loop starts. The caller releases the context
// with FreeContext.
RoomContext* NewContext(SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath) {
  auto* c = static_cast<RoomContext*>(SDL_malloc(sizeof(RoomContext)));
  if (c == nullptr) {
    SDL_OutOfMemory();
    return nullptr;
  }
  NrvInitRoomContext(c, window, renderer, resourcePath);
  if (NrvCreateRoomSurfaces(c) != 0 || NrvGetRoomArt(c, 0, "PLNT", 1) == nullptr) {
    NrvFreeRoomContext(c);
    SDL_free(c);
    return nullptr;
  }
  return c;
}

void FreeContext(RoomContext* c) {
  NrvFreeRoomContext(c);
  SDL_free(c);
}

}  // namespace

void NrvInitEndShards(NrvEndShards* s) {
  std::memset(s, 0, sizeof *s);
  // The axes are fixed-point vectors in which 256 is one, and the velocity points along the
  // starting forward axis.
  s->velocity = {0, 0, 36864};
  s->right = {256, 0, 0};
  s->up = {0, 256, 0};
  s->forward = {0, 0, 256};
  // The x coordinate doubles as the hidden mark, so after the memset each shard must be marked or
  // it would count as visible at 0.
  for (NrvEndShard& shard : s->shards) shard.x = kNrvShardHidden;
}

void NrvGenerateEndShard(NrvEndShards* s, int32_t index) {
  NrvEndShard& shard = s->shards[index];
  // Sets how far ahead the shard appears. With right.x at 256, b is 5120 and the shard lies 36864
  // * 5120 / 256 = 737280 ahead, 20 updates of flight. As the view turns right.x falls and the
  // distance with it, stopping at 0.
  const int64_t b = std::max<int64_t>(0, static_cast<int64_t>(s->right.x) * 5120 / 256);
  FixedVector offset{};
  FillFixedVectorWithRandomComponents(4095, &offset);
  shard.position.x = static_cast<int32_t>(s->camera.x + offset.x + s->velocity.x * b / 256);
  shard.position.y = static_cast<int32_t>(s->camera.y + offset.y + s->velocity.y * b / 256);
  shard.position.z = static_cast<int32_t>(s->camera.z + offset.z + s->velocity.z * b / 256);
  shard.x = 0;
  shard.y = 0;
  shard.life = 0;
  shard.frame = nrvShardFrames[RandomBelow(kNrvShardKinds)];
}

void NrvUpdateEndShards(NrvEndShards* s, int32_t yaw) {
  // Turning two axes with rounded arithmetic would slowly spoil their right angles and lengths. Up
  // and then forward are therefore rebuilt from cross products, and the three are brought back to
  // unit length.
  rotate_about_j(yaw, &s->right, &s->forward);
  vector_cross_product(&s->forward, &s->right, &s->up);
  vector_cross_product(&s->right, &s->up, &s->forward);
  NormalizeFixedVector(&s->right);
  NormalizeFixedVector(&s->up);
  NormalizeFixedVector(&s->forward);
  // Keeps the z coordinates from overflowing on a long flight: at 36864 an update the limit is
  // passed after 14564 updates, about twelve minutes. Moving the visible shards by the same amount
  // leaves their distances unchanged; hidden ones get a new position before use.
  if (s->camera.z > kCameraWrap) {
    for (NrvEndShard& shard : s->shards) {
      if (shard.x != kNrvShardHidden) shard.position.z -= s->camera.z;
    }
    s->camera.z = 0;
  }
  AddFixedVectors(&s->camera, &s->velocity, &s->camera);
  for (int32_t i = 0; i < kNrvEndShards; ++i) {
    NrvEndShard& shard = s->shards[i];
    if (shard.x == kNrvShardHidden) {
      // A hidden shard returns only when this draw is 0, so shards come back scattered over
      // several updates instead of together.
      if (RandomBelow(4) != 0) continue;
      NrvGenerateEndShard(s, i);
    }
    FixedVector d{};
    ComputeVectorDelta(&s->camera, &shard.position, &d);
    const int64_t distance = Vector_magnitude(&d);
    // Life counts up to 11 within reach and down beyond it, so a shard that has been near for a
    // while lingers briefly before it is hidden, while one with no life left goes at once.
    if (distance > kShardReach) {
      if (shard.life > 0) --shard.life;
      if (shard.life == 0) {
        shard.x = kNrvShardHidden;
        continue;
      }
    } else if (shard.life < kShardLife) {
      ++shard.life;
    }
    const int64_t right = dot_product(&d, &s->right);
    const int64_t up = dot_product(&d, &s->up);
    const int64_t forward = dot_product(&d, &s->forward);
    // Hides shards that are too near, behind or too far to the side: forward must be more than
    // 147/256 of the distance. Testing for 0 first protects that division, and the lower limit on
    // forward protects the two below.
    if (distance == 0 || forward <= 2559 || forward * 256 / distance <= 147) {
      shard.x = kNrvShardHidden;
      continue;
    }
    // Comes to 160 * right / forward: with right at half of forward the result is 80, drawn at x =
    // 240. A shard as far to the side as it is ahead sits at the screen's edge.
    shard.x = static_cast<int32_t>((right * 40960 / forward) >> 8);
    shard.y = static_cast<int32_t>((up * 40960 / forward) >> 8);
  }
}

int SdlShowNrvEnding(SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath, int32_t kind) {
  // The film comes before the context and the cursor changes. A film that was skipped still leads
  // to the ending; only failure or quit stops here.
  if (kind == kNrvEndingStranded) {
    const int film = SdlPlayNrvStrandedMovie(window, renderer);
    if (film == kNrvScreenFailed || film == kNrvScreenQuit) return film;
  }
  const int cursor = SDL_ShowCursor(SDL_QUERY);
  SDL_ShowCursor(SDL_DISABLE);
  SDL_SetWindowGrab(window, SDL_FALSE);
  SDL_SetRelativeMouseMode(SDL_FALSE);
  RoomContext* c = NewContext(window, renderer, resourcePath);
  int result = c == nullptr ? kNrvScreenFailed : kNrvScreenFinished;
  bool speaking = false;
  if (result == kNrvScreenFinished && kind == kNrvEndingStranded) {
    // Starts quietly so that the speech can be heard; the update raises it to 50 once the speech
    // is over.
    SdlPlayNrvMusic("LASTRITE.MooV", 20);
    char path[kSdlPathSize];
    if (!SdlResolvePath("AIFF/Stranded.aif", path, sizeof path)) {
      SDL_SetError("NRV stranded speech path is too long");
      result = kNrvScreenFailed;
    } else if (SdlFileReadable(path)) {
      // A missing speech file is no failure: speaking stays false and the music rises on the first
      // update. A file that is there but cannot be read or queued does fail the ending.
      NrvBuffer samples{};
      int rate = 0;
      if (NrvReadSpeech(path, &samples, &rate) != 0 ||
          SdlQueueNrvPcm(samples.pBytes, samples.nSize, rate, AUDIO_S16MSB, 0.5f) != 0) {
        result = kNrvScreenFailed;
      }
      SDL_free(samples.pBytes);
      speaking = result == kNrvScreenFinished;
    }
  }
  auto* shards = static_cast<NrvEndShards*>(SDL_malloc(sizeof(NrvEndShards)));
  if (result == kNrvScreenFinished && shards == nullptr) result = SDL_OutOfMemory();
  if (result == kNrvScreenFinished) {
    NrvInitEndShards(shards);
    // Fills the field at once; otherwise the shards would trickle in through the random draw in
    // NrvUpdateEndShards.
    for (int32_t i = 0; i < kNrvEndShards; ++i) NrvGenerateEndShard(shards, i);
    const uint32_t colour = TextColour(c->sets[0].palette, 4);
    int32_t updates = 0;
    bool risen = false;
    result = RunUpdates(*c, [&]() {
      if (kind == kNrvEndingStranded && !risen && (!speaking || !SdlNrvPcmPlaying())) {
        SdlPlayNrvMusic("LASTRITE.MooV", 50);
        risen = true;
      }
      // The view flies straight ahead for the game over and turns slowly for the other endings.
      NrvUpdateEndShards(shards, kind == kNrvEndingGameOver ? 0 : 1);
      if (ClearRoom(*c) != 0) return -1;
      int drawn = 0;
      if (kind == kNrvEndingGameOver) drawn |= DrawCentred(*c, 120, colour, "GAME OVER");
      if (kind == kNrvEndingStranded) {
        // At 50 ms an update, 127 updates keep the two captions up for about 6.4 seconds before
        // "THE END" replaces them.
        if (updates < kStrandedCaptionUpdates) {
          drawn |= DrawCentred(*c, 102, colour, "With your carrier destroyed...");
          drawn |= DrawCentred(*c, 134, colour, "You drift aimlessly through the void...");
        } else {
          drawn |= DrawCentred(*c, 102, colour, "THE END");
        }
      }
      if (DrawShards(*c, *shards) != 0) return -1;
      // Drawn after the shards so that they pass behind it; the captions above are drawn first and
      // have shards in front of them.
      if (kind == kNrvEndingTheEnd) drawn |= DrawCentred(*c, 110, colour, "THE END");
      ++updates;
      if (drawn != 0) return -1;
      return NrvPresentRoom(c, 255);
    });
  }
  SDL_free(shards);
  if (c != nullptr) FreeContext(c);
  SdlClearNrvPcm();
  SdlStopNrvMusic();
  SDL_ShowCursor(cursor);
  return result;
}

int NrvCheckCreditsText(const uint8_t* text, size_t size) {
  // Credit lines are handled as C strings, so a zero byte inside the text would cut a line short
  // and is refused, as is an empty text.
  if (text == nullptr || size == 0 || std::memchr(text, 0, size) != nullptr) {
    return SDL_SetError("Invalid NRV credits text");
  }
  return 0;
}

// Copies one line to a buffer that must hold kNrvCreditsLineLength + 1 bytes and moves *at past
// it. With "ab\r\ncd" and *at = 0 it yields "ab" and leaves *at at 4. A blank line returns 1 with
// an empty text; 0 means the text is used up.
int NrvReadCreditsLine(const uint8_t* text, size_t size, size_t* at, char* line) {
  if (*at >= size) return 0;
  size_t length = 0;
  size_t i = *at;
  while (i < size && text[i] != '\r' && text[i] != '\n' && length < kNrvCreditsLineLength) {
    line[length++] = static_cast<char>(text[i++]);
  }
  line[length] = '\0';
  // A line cut at 59 characters goes on as the next line; a line that ends takes its CR, LF or
  // CR LF with it.
  if (i < size && text[i] == '\r') {
    ++i;
    if (i < size && text[i] == '\n') ++i;
  } else if (i < size && text[i] == '\n') {
    ++i;
  }
  *at = i;
  return 1;
}

namespace {

// A line wider than the screen keeps what fits, up to its last space that fits, and the rest is
// read again as the next line, as a line past 59 characters goes on: in the size-14 font some 50
// characters already fill the 320 pixels, and the centred line would lose text at both edges.
void FitToScreen(const NrvTextFont* font, size_t start, NrvCredits* k, char* text) {
  if (SdlNrvTextWidth(font, text) <= kNrvScreenWidth) return;
  int width = 0;
  size_t next = 0;
  text[NrvFitLine(font, text, std::strlen(text), kNrvScreenWidth, &width, &next)] = '\0';
  // The kept text was copied byte for byte from start, so an offset in it is also an offset in the
  // file: start 100 and next 45 resume at 145. The rest of a cut heading is read as an ordinary
  // line.
  k->at = start + next;
}

}  // namespace

int NrvFillCredits(NrvCredits* k, const NrvTextFont* font) {
  int32_t dropped = 0;
  while (dropped < k->count && k->lines[dropped].baseline <= 5) ++dropped;
  if (dropped > 0) {
    // The lines stand in order from top to bottom, so those that have scrolled off are at the
    // front. The ranges can overlap, which memmove allows and memcpy does not.
    std::memmove(k->lines, k->lines + dropped, sizeof(NrvCreditsLine) * static_cast<size_t>(k->count - dropped));
    k->count -= dropped;
  }
  // The credits start over only when the text is used up and the last line has gone, so the end
  // and the beginning do not share the screen.
  if (k->count == 0 && k->at >= k->size) k->at = 0;
  while (k->count < kNrvCreditsLines && k->at < k->size) {
    NrvCreditsLine& line = k->lines[k->count];
    size_t start = k->at;
    if (NrvReadCreditsLine(k->text, k->size, &k->at, line.text) == 0) break;
    line.baseline = k->count == 0 ? 195 : k->lines[k->count - 1].baseline + 20;
    line.heading = 0;
    // A line that begins with '#' is not shown; it marks the next line as a heading. start moves
    // along so that fitting counts from the heading's own text. After a line at 195 a plain line
    // goes to 215 and a heading to 255.
    if (line.text[0] == '#') {
      start = k->at;
      if (NrvReadCreditsLine(k->text, k->size, &k->at, line.text) == 0) {
        return SDL_SetError("NRV credits heading has no text");
      }
      line.baseline += 40;
      line.heading = 1;
    }
    FitToScreen(font, start, k, line.text);
    ++k->count;
  }
  return 0;
}

void NrvScrollCredits(NrvCredits* k) {
  // One pixel an update is 20 pixels a second, so a line that enters at 195 is dropped at 5 after
  // 190 updates, 9.5 seconds.
  for (int32_t i = 0; i < k->count; ++i) --k->lines[i].baseline;
}

int SdlShowNrvCredits(SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath) {
  char path[kSdlPathSize];
  NrvBuffer text{};
  if (!SdlResolvePath("CMFs/credits.nrv", path, sizeof path)) return SDL_SetError("Invalid NRV credits text");
  if (NrvLoadDataFork(path, &text) != 0) return kNrvScreenFailed;
  if (NrvCheckCreditsText(text.pBytes, text.nSize) != 0) {
    SDL_free(text.pBytes);
    return kNrvScreenFailed;
  }
  RoomContext* c = NewContext(window, renderer, resourcePath);
  auto* shards = static_cast<NrvEndShards*>(SDL_malloc(sizeof(NrvEndShards)));
  auto* credits = static_cast<NrvCredits*>(SDL_calloc(1, sizeof(NrvCredits)));
  int result = c == nullptr ? kNrvScreenFailed : kNrvScreenFinished;
  if (result == kNrvScreenFinished && (shards == nullptr || credits == nullptr)) result = SDL_OutOfMemory();
  const int cursor = SDL_ShowCursor(SDL_QUERY);
  if (result == kNrvScreenFinished) {
    SDL_ShowCursor(SDL_DISABLE);
    SdlPlayNrvMusic("REVIEW.MooV", 50);
    NrvInitEndShards(shards);
    for (int32_t i = 0; i < kNrvEndShards; ++i) NrvGenerateEndShard(shards, i);
    // The credits only borrow the file's bytes, so the buffer must stay allocated until RunUpdates
    // has returned.
    credits->text = text.pBytes;
    credits->size = text.nSize;
    const uint32_t headingColour = TextColour(c->sets[0].palette, 4);
    const uint32_t lineColour = TextColour(c->sets[0].palette, 25);
    result = RunUpdates(*c, [&]() {
      // Lines are filled before they are drawn and scrolled afterwards, so a new line is first
      // seen at the very position it was given.
      if (NrvFillCredits(credits, &c->textFont) != 0 || ClearRoom(*c) != 0) return -1;
      for (int32_t i = 0; i < credits->count; ++i) {
        const NrvCreditsLine& line = credits->lines[i];
        // Lines are prepared ahead below the visible area and are skipped until they scroll up
        // into it.
        if (line.baseline > 238) continue;
        if (DrawCentred(*c, line.baseline, line.heading ? headingColour : lineColour, line.text) != 0) return -1;
      }
      NrvScrollCredits(credits);
      NrvUpdateEndShards(shards, 1);
      if (DrawShards(*c, *shards) != 0) return -1;
      return NrvPresentRoom(c, 255);
    });
    SdlStopNrvMusic();
  }
  SDL_ShowCursor(cursor);
  SDL_free(credits);
  SDL_free(shards);
  if (c != nullptr) FreeContext(c);
  SDL_free(text.pBytes);
  return result;
}
