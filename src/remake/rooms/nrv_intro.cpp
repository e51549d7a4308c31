// The start-up's splash picture and its spoken intro dialogue over a field of star points.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "game/flight/vectors.h"
#include "game/runtime/fixed_math.h"
#include "game/runtime/random.h"
#include "port/paths.h"
#include "remake/data/nrv_mac_pictures.h"
#include "remake/data/nrv_speech.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_raster.h"
#include "remake/output/nrv_sound.h"
#include "remake/rooms/nrv_room.h"
#include "remake/rooms/nrv_sequences.h"

namespace {

// Shows two timed start-up scenes, the splash picture and the spoken dialogue, each in a room
// context made and freed by its entry function. Both loops poll input, advance a clock that counts
// only focused time, draw and wait. The dialogue plays its recordings in turn: PlayRecording runs
// Update in fixed 50 ms steps and has Draw layer star points, ships and a head whose mouth follows
// the sound. One IntroScene lasts through all recordings of a part, so the motion carries on from
// one to the next.
constexpr uint64_t kSplashSeconds = 25;
constexpr uint32_t kFrameWait = 20;
constexpr int kIntroPoints = 63;
constexpr uint64_t kUpdateMilliseconds = 50;

// The context's input as the player leaving: quit, skipped, or finished (0) while the player stays.
int Leaving(const RoomInput& input) {
  // Quit is tested first, so it wins when a skip arrives in the same poll.
  if (input.quit) return kNrvScreenQuit;
  if (input.cancel || input.confirm || input.click) return kNrvScreenSkipped;
  return kNrvScreenFinished;
}

// Adds context to SDL's error text; the copy is needed because SDL_SetError overwrites the buffer
// being read.
int Prefixed(const char* prefix) {
  const std::string cause = SDL_GetError();
  return SDL_SetError("%s: %s", prefix, cause.c_str());
}

// Redraws the picture until the player leaves or 25 focused seconds have passed. A held key or
// button delays the timed end, so its release is still taken here.
int RunSplash(RoomContext& c, SDL_Texture* picture) {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  uint64_t focused = 0;
  uint64_t previous = SDL_GetPerformanceCounter();
  for (;;) {
    RoomInput input{};
    NrvPollCarrier(&c, &input);
    const uint64_t now = SDL_GetPerformanceCounter();
    if (c.focus) focused += now - previous;
    previous = now;
    if (const int leaving = Leaving(input); leaving != kNrvScreenFinished) return leaving;
    const SDL_Rect whole = {0, 0, kNrvScreenWidth, kNrvScreenHeight};
    if (SDL_SetRenderTarget(c.renderer, nullptr) != 0 || SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255) != 0 ||
        SDL_RenderClear(c.renderer) != 0 || SDL_RenderCopy(c.renderer, picture, nullptr, &whole) != 0) {
      return kNrvScreenFailed;
    }
    SdlPresentNrvFrame(c.renderer);
    if (focused >= kSplashSeconds * frequency && c.heldKey == 0 && c.heldButton == 0) return kNrvScreenFinished;
    SDL_Delay(kFrameWait);
  }
}

// x and y are set only when shown is 1; otherwise they may hold an older place and must not be
// used.
struct IntroPoint {
  int32_t x;
  int32_t y;
  int32_t frame;
  int32_t shown;
};

// Draws a random direction and projects it onto a 320 by 240 view centred on (160, 120). For
// (1024, 512, 3072) after the sign changes, x is 1024 * 160 / 3072 + 160 = 213 and y is 146.
void PlacePoint(IntroPoint* point) {
  FixedVector v{};
  FillFixedVectorWithRandomComponents(4095, &v);
  v.x = -v.x;
  v.z = -v.z;
  point->frame = nrvShardFrames[RandomBelow(kNrvShardKinds)];
  const int32_t length = Vector_magnitude(&v);
  // Keeps points far enough ahead and within about 55 degrees of the view axis, as 147/256 is the
  // cosine limit. The depth test also keeps the divisions below from meeting zero.
  point->shown = v.z > 2559 && length != 0 && static_cast<int64_t>(v.z) * 256 / length > 147 ? 1 : 0;
  if (point->shown) {
    point->x = static_cast<int32_t>(static_cast<int64_t>(v.x) * 160 / v.z + 160);
    point->y = static_cast<int32_t>(static_cast<int64_t>(v.y) * 160 / v.z + 120);
  }
}

// Never rests: at the start it steps one beyond and comes back next time, so 52 goes 51, 50, 51,
// 50.
int32_t StepToward(int32_t at, int32_t start) { return at <= start ? at + 1 : at - 1; }
int32_t Wander(int32_t at) { return at + (RandomBelow(2) == 0 ? -1 : 1); }

// Zeroed once per part. The counters run on across recordings, and shipTexture stays null in part
// 1, which has no ships.
struct IntroScene {
  int32_t part;
  int32_t set;
  IntroPoint points[kIntroPoints];
  int32_t updates;
  int32_t moves;
  int32_t eyes;
  // Centres of the two ships, as x and y.
  int32_t ships[2][2];
  SDL_Texture* shipTexture;
  int32_t shipSize[2];
};

// One 50 ms step. The eyes are chosen anew every ten steps, half a second; the ships move every
// sixth.
void Update(IntroScene& s) {
  if (s.updates % 10 == 0) s.eyes = RandomBelow(10);
  for (IntroPoint& p : s.points) {
    // The first step places all points. Later a shown point stays where it is, and a hidden one
    // has a one in four chance of a new try.
    if (s.updates == 0 || (!p.shown && RandomBelow(4) == 0)) PlacePoint(&p);
  }
  if (s.part == 0 && s.updates % 6 == 0) {
    static constexpr int32_t kStarts[2][2] = {{50, 50}, {250, 50}};
    for (int ship = 0; ship < 2; ++ship) {
      // Of three moves, both ships wander on the first, then each in turn steps back toward its
      // start, which keeps them from drifting away.
      const bool home = s.moves % 3 == ship + 1;
      for (int axis = 0; axis < 2; ++axis) {
        int32_t& at = s.ships[ship][axis];
        at = home ? StepToward(at, kStarts[ship][axis]) : Wander(at);
      }
    }
    ++s.moves;
  }
  ++s.updates;
}

// Paints back to front, points, ships, then the head, so the order decides what covers what.
int Draw(RoomContext& c, const IntroScene& s, int32_t mouth) {
  SDL_SetRenderTarget(c.renderer, c.room);
  SDL_SetRenderDrawColor(c.renderer, 0, 0, 0, 255);
  SDL_RenderClear(c.renderer);
  for (const IntroPoint& p : s.points) {
    if (p.shown) NrvDrawRoomArt(&c, s.set, "PLNT", 1, p.frame, p.x, p.y);
  }
  if (s.shipTexture != nullptr) {
    for (int ship = 0; ship < 2; ++ship) {
      const SDL_Rect at = {s.ships[ship][0] - s.shipSize[0] / 2, s.ships[ship][1] - s.shipSize[1] / 2, s.shipSize[0],
                           s.shipSize[1]};
      if (SDL_RenderCopyEx(c.renderer, s.shipTexture, nullptr, &at, 0, nullptr,
                           ship == 0 ? SDL_FLIP_NONE : SDL_FLIP_HORIZONTAL) != 0) {
        return -1;
      }
    }
  }
  NrvDrawRoomArt(&c, s.set, "TKHD", 13, 0, 0, 10);
  // Eyes and mouth are further frames of the head's shape, drawn at the same place: eyes from
  // frame 11, mouth from frame 1. A negative mouth draws none.
  NrvDrawRoomArt(&c, s.set, "TKHD", 13, 11 + s.eyes, 0, 10);
  if (mouth >= 0) NrvDrawRoomArt(&c, s.set, "TKHD", 13, mouth + 1, 0, 10);
  // The art calls' results are not looked at one by one; the context's error field is read once
  // here.
  if (c.error != 0) return -1;
  return NrvPresentRoom(&c, 255);
}

// Takes the last mark not later than ticks, so marks must be in time order. Before the first mark
// the mouth is closed.
int32_t MouthAt(const NrvMouthMark* marks, size_t count, uint64_t ticks) {
  int32_t shape = kNrvMouthClosed;
  for (size_t i = 0; i < count && marks[i].nTime <= ticks; ++i) shape = marks[i].nShape;
  return shape;
}

// Queues one recording and animates the scene until it ends or the player leaves. The marks are
// kept for the whole loop; the samples are freed once queued.
int PlayRecording(RoomContext& c, IntroScene& s, int number) {
  char wanted[64];
  std::snprintf(wanted, sizeof wanted, "AIFF/intro.%02d", number);
  char path[kSdlPathSize];
  if (!SdlResolvePath(wanted, path, sizeof path)) return SDL_SetError("Cannot resolve NRV intro speech %s", wanted);
  NrvBuffer samples{};
  int rate = 0;
  if (NrvReadSpeech(path, &samples, &rate) != 0) return kNrvScreenFailed;
  NrvMouthMark* marks = nullptr;
  size_t markCount = 0;
  if (NrvReadSpeechMarks(path, rate, &marks, &markCount) != 0 ||
      SdlQueueNrvPcm(samples.pBytes, samples.nSize, rate, AUDIO_S16MSB, 0.5f) != 0) {
    SDL_free(samples.pBytes);
    SDL_free(marks);
    return kNrvScreenFailed;
  }
  SDL_free(samples.pBytes);
  const bool device = g_nSdlNrvSoundDevice != 0;
  // Two bytes per sample: 44100 bytes at 22050 give 1000 ms. The size is still valid although the
  // samples were freed.
  uint64_t duration = samples.nSize / 2 * 1000 / static_cast<uint64_t>(rate);
  if (device) duration += 1000 * kNrvBufferFrames / kNrvOutputRate;
  uint64_t elapsed = 0;
  uint64_t pending = 0;
  uint32_t previous = SDL_GetTicks();
  int result = kNrvScreenFinished;
  for (;;) {
    RoomInput input{};
    NrvPollCarrier(&c, &input);
    const uint32_t now = SDL_GetTicks();
    if (c.focus) {
      // Unsigned subtraction stays right when the 32-bit millisecond counter wraps.
      elapsed += now - previous;
      pending += now - previous;
    }
    previous = now;
    if ((result = Leaving(input)) != kNrvScreenFinished) break;
    // After a slow pass the steps are made up: 120 ms pending gives two updates and leaves 20. The
    // very first update runs at once, so the points are placed before the first drawing.
    while (pending >= kUpdateMilliseconds || s.updates == 0) {
      Update(s);
      pending = pending >= kUpdateMilliseconds ? pending - kUpdateMilliseconds : 0;
    }
    // The mouth follows the device's position where there is one; without it, focused time is
    // turned into sixtieths of a second, 500 ms being 30.
    int32_t mouth = MouthAt(marks, markCount, device ? static_cast<uint64_t>(SdlNrvPcmTicks()) : elapsed * 60 / 1000);
    if (device && !SdlNrvPcmPlaying()) mouth = kNrvMouthClosed;
    if (Draw(c, s, mouth) != 0) {
      result = kNrvScreenFailed;
      break;
    }
    if (elapsed >= duration && !SdlNrvPcmPlaying() && c.heldKey == 0 && c.heldButton == 0) break;
    SDL_Delay(kFrameWait);
  }
  SDL_free(marks);
  SdlClearNrvPcm();
  return result;
}

}  // namespace

// The result starts as failed and changes only if a picture was made, so a failure in reading or
// converting reaches the one message and cleanup below.
int SdlShowNrvSplash(SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath) {
  SdlPauseNrvSound(1);
  SdlClearNrvPcm();
  RoomContext* c = static_cast<RoomContext*>(SDL_malloc(sizeof(RoomContext)));
  if (c == nullptr) return SDL_OutOfMemory();
  NrvInitRoomContext(c, window, renderer, resourcePath);
  NrvBuffer pixels{};
  uint8_t palette[kNrvPaletteBytes];
  SDL_Surface* surface = nullptr;
  SDL_Texture* picture = nullptr;
  int result = kNrvScreenFailed;
  if (NrvReadSplash(resourcePath, &pixels, palette) == 0) {
    surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pBytes, kNrvSplashWidth, kNrvSplashHeight, 8,
                                                 kNrvSplashWidth, SDL_PIXELFORMAT_INDEX8);
    if (surface != nullptr) {
      SDL_Color colours[256];
      // Palette entries are four bytes apart; the fourth is not used.
      for (int i = 0; i < 256; ++i) colours[i] = {palette[4 * i], palette[4 * i + 1], palette[4 * i + 2], 255};
      SDL_SetPaletteColors(surface->format->palette, colours, 0, 256);
      picture = SDL_CreateTextureFromSurface(renderer, surface);
    }
  }
  if (picture != nullptr) {
    SdlPlayNrvMusic("INTRO.MooV", 50);
    result = RunSplash(*c, picture);
    SdlStopNrvMusic();
  }
  // The error text is taken before the cleanup calls can replace it.
  if (result == kNrvScreenFailed) Prefixed("NRV splash");
  if (picture != nullptr) SDL_DestroyTexture(picture);
  if (surface != nullptr) SDL_FreeSurface(surface);
  // The surface borrows these pixels, so they are freed after it.
  SDL_free(pixels.pBytes);
  NrvFreeRoomContext(c);
  SDL_free(c);
  return result;
}

// Part 0 speaks recordings 3 to 9 with two ships, part 1 recordings 10 and 11 without. A skip,
// quit or failure ends the remaining recordings.
int SdlPlayNrvIntroSpeech(SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath, int32_t part) {
  RoomContext* c = static_cast<RoomContext*>(SDL_malloc(sizeof(RoomContext)));
  if (c == nullptr) return SDL_OutOfMemory();
  NrvInitRoomContext(c, window, renderer, resourcePath);
  IntroScene s{};
  s.part = part != 0 ? 1 : 0;
  s.set = 21 + s.part;
  s.ships[0][0] = 50;
  s.ships[0][1] = 50;
  s.ships[1][0] = 250;
  s.ships[1][1] = 50;
  int result = NrvCreateRoomSurfaces(c);
  if (result == kNrvScreenFinished &&
      (NrvGetRoomArt(c, s.set, "TKHD", 13) == nullptr || NrvGetRoomArt(c, s.set, "PLNT", 1) == nullptr)) {
    result = kNrvScreenFailed;
  }
  if (result == kNrvScreenFinished && s.part == 0) {
    RoomShape* ships = NrvGetRoomArt(c, 21, "ST01", 1);
    // Frames count from 0, so frame 13 needs at least 14. The error is set here because the null
    // texture below then reports failure.
    if (ships != nullptr && ships->frames <= 13) SDL_SetError("Invalid NRV carrier frame ST01/1:13");
    if (ships != nullptr && ships->frames > 13) {
      s.shipTexture = SdlCreateNrvTexture(renderer, &ships->chunk, 13, c->sets[21].palette);
      s.shipSize[0] = ships->rects[13][2];
      s.shipSize[1] = ships->rects[13][3];
    }
    if (s.shipTexture == nullptr) result = kNrvScreenFailed;
  }
  const int first = s.part == 0 ? 3 : 10;
  const int last = s.part == 0 ? 9 : 11;
  for (int number = first; result == kNrvScreenFinished && number <= last; ++number) {
    result = PlayRecording(*c, s, number);
  }
  if (result == kNrvScreenFailed) Prefixed("NRV intro dialogue");
  SdlClearNrvPcm();
  if (s.shipTexture != nullptr) SDL_DestroyTexture(s.shipTexture);
  NrvFreeRoomContext(c);
  SDL_free(c);
  return result;
}
