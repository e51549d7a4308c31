// The room context's art sets, present step, fade and star layers.
#include "remake/rooms/nrv_room.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "game/runtime/random.h"
#include "port/paths.h"
#include "remake/data/nrv_frame_set.h"
#include "remake/data/nrv_mac_pictures.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_raster.h"

// Loads room art on demand, draws it into an offscreen 320 x 240 texture and copies that texture
// to the window. NrvInitRoomContext and then NrvCreateRoomSurfaces must run before drawing. A draw
// finds its shape through NrvGetRoomArt, which opens the set and loads the shape if needed, and
// makes the frame's texture the first time it is drawn. NrvFadeRoom builds a dimmed copy in the
// overlay, and NrvPresentRoom blends it over the room. Everything is kept in RoomContext, whose
// error field sticks: after one failed load or draw, later ones return at once.
const char* const apszNrvArtSetFiles[kNrvArtSets] = {
    "RecRoomScene.CMF", "Barracks.CMF",       "ViewMedals.CMF",      "Head10.CMF",       "RRTalkingHeads.CMF",
    "Briefing.CMF",     "BriefingCommander.CMF", "BRTH1.CMF",        "BRInterface.CMF",  "DeBriefing.CMF",
    "DeBriefingHeads.CMF", "Funeral.CMF",     "Simulator.CMF",       "Office.CMF",       "MedalLongShot.CMF",
    "MedalCommander.CMF", "MedalPinning.CMF", "MedalTalkingHeads.CMF", "BRTH2.CMF",      "BRTH3.CMF",
    "BRTH4.CMF",        "IntroFilm1.CMF",     "IntroFilm2.CMF"};
// Indexed by the same set number as the file names above, so both tables must keep one order. Sets
// 0-20 also read this id plus 10 as the dimmed palette: set 0 reads 135 and 145.
const int32_t anNrvArtSetPalettes[kNrvArtSets] = {135, 150, 151, 137, 136, 170, 171, 173, 172, 190, 191, 193,
                                                  139, 192, 194, 195, 196, 197, 174, 175, 176, 130, 131};
// First frame of a near star's group of four, paired by index with nrvShardSpeeds. Each entry is a
// multiple of 4, which the frame arithmetic in NrvStepParallax depends on.
const int32_t nrvShardFrames[kNrvShardKinds] = {20, 0, 4, 24, 28, 28, 20, 20, 24, 8, 8, 24, 28, 12, 12};
// Pixels a step, stored negated in the field because near stars move left. A zero here would make
// a star that never reaches the edge.
const int32_t nrvShardSpeeds[kNrvShardKinds] = {8, 8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1};

namespace {

constexpr int kLargestFrameWidth = 640;
constexpr int kLargestFrameHeight = 480;
constexpr int kFadeStepMilliseconds = 8;

// Also takes a zeroed or partly filled shape, since SDL_free accepts null. The final reset clears
// the pointers, so a second call finds nothing to free.
void FreeShape(RoomShape* shape) {
  if (shape->textures != nullptr) {
    for (uint32_t f = 0; f < shape->frames; ++f) {
      if (shape->textures[f] != nullptr) SDL_DestroyTexture(shape->textures[f]);
    }
  }
  SDL_free(shape->textures);
  SDL_free(shape->rects);
  SDL_free(shape->chunk.pBytes);
  *shape = RoomShape{};
}

// Marks the context as failed and returns -1, so a caller can do both in one statement. The SDL
// error text has to be set before this.
int Fail(RoomContext* context) {
  context->error = -1;
  return -1;
}

// Opens the set's chunk file and reads its palettes on its first use.
int OpenSet(RoomContext* c, int32_t set) {
  if (set < 0 || set >= kNrvArtSets) {
    SDL_SetError("Invalid NRV carrier art set %d", set);
    return Fail(c);
  }
  RoomArtSet& s = c->sets[set];
  // A non-null image means the set is already open with its palettes in place. That holds because
  // s.file is assigned only after both palette reads succeeded.
  if (s.file.pImage != nullptr) return 0;
  char wanted[64];
  std::snprintf(wanted, sizeof wanted, "CMFs/%s", apszNrvArtSetFiles[set]);
  char path[kSdlPathSize];
  if (!SdlResolvePath(wanted, path, sizeof path)) {
    SDL_SetError("Cannot resolve NRV carrier asset %s", wanted);
    return Fail(c);
  }
  NrvCMFile file{};
  if (NrvCMOpen(path, &file) != 0) return Fail(c);
  uint8_t palette[256 * 4];
  uint8_t dimmed[256 * 4] = {};
  // The set number is tested before the second read, so sets 21 and 22 skip it and keep an
  // all-zero dimmed palette.
  if (NrvReadPalette(c->resourcePath, anNrvArtSetPalettes[set], palette) != 0 ||
      (set < kNrvDimmedArtSets && NrvReadPalette(c->resourcePath, anNrvArtSetPalettes[set] + 10, dimmed) != 0)) {
    NrvCMClose(&file);
    return Fail(c);
  }
  s.file = file;
  std::memcpy(s.palette, palette, sizeof palette);
  std::memcpy(s.dimmed, dimmed, sizeof dimmed);
  return 0;
}

// Writes to the shape only after every frame passed its checks, so a failure leaves the slot as it
// was. The chunk stays in memory with the shape because textures are decoded from it later, on
// first draw.
int LoadShape(RoomContext* c, int32_t set, const char* tag, uint32_t id, RoomShape* shape) {
  RoomArtSet& s = c->sets[set];
  NrvCMChunk chunk{};
  if (NrvCMGetChunk(&s.file, tag, id, &chunk) != 0) return Fail(c);
  uint32_t frames = 0;
  if (NrvGetFrameCount(&chunk, &frames) != 0 || frames < 1 || frames > kNrvLargestShapeFrames) {
    SDL_free(chunk.pBytes);
    SDL_SetError("Invalid NRV carrier frame count");
    return Fail(c);
  }
  // Zero-filled memory matters for the textures: a null entry means that the frame has not been
  // drawn yet.
  auto* rects = static_cast<int32_t(*)[4]>(SDL_calloc(frames, sizeof(int32_t[4])));
  auto* textures = static_cast<SDL_Texture**>(SDL_calloc(frames, sizeof(SDL_Texture*)));
  if (rects == nullptr || textures == nullptr) {
    SDL_free(rects);
    SDL_free(textures);
    SDL_free(chunk.pBytes);
    SDL_OutOfMemory();
    return Fail(c);
  }
  for (uint32_t f = 0; f < frames; ++f) {
    NrvFrame frame{};
    const bool located = NrvGetFramePtr(&chunk, f, &frame) == 0;
    if (!located || frame.nWidth > kLargestFrameWidth || frame.nHeight > kLargestFrameHeight) {
      // A failed lookup keeps its own error text; only a frame that was found but is too large
      // gets this one.
      if (located) SDL_SetError("Oversized NRV carrier frame");
      SDL_free(rects);
      SDL_free(textures);
      SDL_free(chunk.pBytes);
      return Fail(c);
    }
    rects[f][0] = frame.nX;
    rects[f][1] = frame.nY;
    rects[f][2] = frame.nWidth;
    rects[f][3] = frame.nHeight;
  }
  // The tag is four bytes with no terminator, so it must be compared with memcmp and never treated
  // as a C string.
  std::memcpy(shape->tag, tag, 4);
  shape->id = id;
  shape->chunk = chunk;
  shape->frames = frames;
  shape->textures = textures;
  shape->rects = rects;
  return 0;
}

// Called before drawing and reading back, because presenting switches the renderer to the window.
// The check avoids a needless target change on each draw.
int TargetRoom(RoomContext* c) {
  if (SDL_GetRenderTarget(c->renderer) == c->room) return 0;
  return SDL_SetRenderTarget(c->renderer, c->room);
}

// Packs the first three bytes of a four-byte palette entry: 0x12, 0x34, 0x56 become 0x123456. The
// fourth byte is ignored.
uint32_t Rgb(const uint8_t* entry) { return uint32_t{entry[0]} << 16 | uint32_t{entry[1]} << 8 | entry[2]; }

}  // namespace

int NrvCarrierWindowFocused(SDL_Window* window) { return NrvWindowFocused(window) ? 1 : 0; }

void NrvInitRoomContext(RoomContext* context, SDL_Window* window, SDL_Renderer* renderer, const char* resourcePath) {
  std::memset(context, 0, sizeof *context);
  context->window = window;
  context->renderer = renderer;
  // With a null path the field stays the empty string left by the memset.
  if (resourcePath != nullptr) SDL_strlcpy(context->resourcePath, resourcePath, sizeof context->resourcePath);
  context->mouse[0] = -1;
  context->mouse[1] = -1;
  context->focus = NrvCarrierWindowFocused(window);
}

// On failure nothing is released here. What was already made stays in the context, so the caller
// still has to call NrvFreeRoomContext.
int NrvCreateRoomSurfaces(RoomContext* c) {
  c->room = SDL_CreateTexture(c->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kNrvScreenWidth,
                              kNrvScreenHeight);
  c->overlay = SDL_CreateTexture(c->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kNrvScreenWidth,
                                 kNrvScreenHeight);
  if (c->room == nullptr || c->overlay == nullptr || SDL_SetTextureBlendMode(c->overlay, SDL_BLENDMODE_BLEND) != 0) {
    return -1;
  }
  c->hudFont = SdlCreateNrvFont(c->renderer);
  if (c->hudFont == nullptr || SdlCreateNrvTextFont(c->renderer, &c->textFont, 14) != 0) return -1;
  if (TargetRoom(c) != 0) return -1;
  SDL_SetRenderDrawColor(c->renderer, 0, 0, 0, 255);
  return SDL_RenderClear(c->renderer);
}

// Copes with a context whose surfaces were only partly made, since each texture is tested first.
// Pointers and counts are cleared afterwards. The renderer and window belong to the caller and are
// left alone.
void NrvFreeRoomContext(RoomContext* c) {
  for (RoomArtSet& s : c->sets) {
    for (int i = 0; i < s.shapeCount; ++i) FreeShape(&s.shapes[i]);
    s.shapeCount = 0;
    NrvCMClose(&s.file);
  }
  if (c->hudFont != nullptr) SDL_DestroyTexture(c->hudFont);
  c->hudFont = nullptr;
  SdlDestroyNrvTextFont(&c->textFont);
  SdlDestroyNrvTextFont(&c->smallFont);
  // The renderer must stop drawing into the room texture before that texture is destroyed.
  if (c->renderer != nullptr && SDL_GetRenderTarget(c->renderer) == c->room) SDL_SetRenderTarget(c->renderer, nullptr);
  if (c->room != nullptr) SDL_DestroyTexture(c->room);
  if (c->overlay != nullptr) SDL_DestroyTexture(c->overlay);
  c->room = nullptr;
  c->overlay = nullptr;
  // The marks are freed only when the context owns them; otherwise the pointer borrows someone
  // else's array.
  if (c->speechMarksOwned) SDL_free(const_cast<NrvMouthMark*>(c->speechMarks));
  c->speechMarks = nullptr;
  c->speechMarkCount = 0;
  c->speechMarksOwned = 0;
  SDL_free(c->story);
  c->story = nullptr;
  c->storySize = 0;
}

// The returned pointer refers to a slot in the set's fixed array, so it stays valid until the
// context is freed. The count is raised only after a successful load, which keeps a failed slot
// out of the search.
RoomShape* NrvGetRoomArt(RoomContext* c, int32_t set, const char* tag, uint32_t id) {
  if (c->error != 0 || OpenSet(c, set) != 0) return nullptr;
  RoomArtSet& s = c->sets[set];
  for (int i = 0; i < s.shapeCount; ++i) {
    if (std::memcmp(s.shapes[i].tag, tag, 4) == 0 && s.shapes[i].id == id) return &s.shapes[i];
  }
  // Shapes are not evicted to make room: a set that is asked for a 17th distinct shape puts the
  // whole context into error.
  if (s.shapeCount >= kNrvRoomShapes) {
    SDL_SetError("Too many NRV carrier shapes in %s", apszNrvArtSetFiles[set]);
    Fail(c);
    return nullptr;
  }
  if (LoadShape(c, set, tag, id, &s.shapes[s.shapeCount]) != 0) return nullptr;
  return &s.shapes[s.shapeCount++];
}

int NrvDrawRoomArtTinted(RoomContext* c, int32_t set, const char* tag, uint32_t id, int32_t frame, int32_t dx,
                         int32_t dy, uint32_t rgb) {
  if (c->error != 0) return c->error;
  RoomShape* shape = NrvGetRoomArt(c, set, tag, id);
  if (shape == nullptr) return -1;
  if (frame < 0 || static_cast<uint32_t>(frame) >= shape->frames) {
    SDL_SetError("Invalid NRV carrier frame %.4s/%u:%d", tag, id, frame);
    return Fail(c);
  }
  const int32_t* rect = shape->rects[frame];
  // An empty frame counts as drawn. It returns before a texture is made and before lastSet
  // changes.
  if (rect[2] == 0 || rect[3] == 0) return 0;
  // Decoded once with the set's normal palette and kept until the context is freed.
  if (shape->textures[frame] == nullptr) {
    shape->textures[frame] = SdlCreateNrvTexture(c->renderer, &shape->chunk, static_cast<uint32_t>(frame),
                                                 c->sets[set].palette);
    if (shape->textures[frame] == nullptr) return Fail(c);
  }
  SDL_Texture* texture = shape->textures[frame];
  const SDL_Rect target = {rect[0] + dx, rect[1] + dy, rect[2], rect[3]};
  // NrvFadeRoom uses the palettes of the last set drawn, so the order of draws decides how the
  // picture is dimmed.
  c->lastSet = set;
  const uint8_t r = static_cast<uint8_t>(rgb >> 16);
  const uint8_t g = static_cast<uint8_t>(rgb >> 8);
  const uint8_t b = static_cast<uint8_t>(rgb);
  // White leaves colours unchanged, so the colour modulation is skipped. The top byte of rgb is
  // ignored.
  const bool tinted = (rgb & 0xFFFFFF) != 0xFFFFFF;
  if (TargetRoom(c) != 0 || (tinted && SDL_SetTextureColorMod(texture, r, g, b) != 0)) return Fail(c);
  const int copied = SDL_RenderCopy(c->renderer, texture, nullptr, &target);
  // The texture is shared by every draw of the frame: the tint is for this copy only.
  if (tinted) SDL_SetTextureColorMod(texture, 255, 255, 255);
  return copied != 0 ? Fail(c) : 0;
}

int NrvDrawRoomArt(RoomContext* c, int32_t set, const char* tag, uint32_t id, int32_t frame, int32_t dx, int32_t dy) {
  return NrvDrawRoomArtTinted(c, set, tag, id, frame, dx, dy, 0xFFFFFF);
}

// Opacity 255 shows the room alone and 0 the overlay alone. In between the overlay goes on top
// with the remaining alpha: 191 gives it 64, about a quarter. Below 255 the overlay must already
// hold the dimmed picture.
int NrvPresentRoom(RoomContext* c, int32_t opacity) {
  opacity = std::clamp(opacity, 0, 255);
  const SDL_Rect whole = {0, 0, kNrvScreenWidth, kNrvScreenHeight};
  if (SDL_SetRenderTarget(c->renderer, nullptr) != 0 || SDL_SetRenderDrawColor(c->renderer, 0, 0, 0, 255) != 0 ||
      SDL_RenderClear(c->renderer) != 0 || SDL_RenderCopy(c->renderer, c->room, nullptr, &whole) != 0) {
    return -1;
  }
  if (opacity < 255 && (SDL_SetTextureAlphaMod(c->overlay, static_cast<uint8_t>(255 - opacity)) != 0 ||
                        SDL_RenderCopy(c->renderer, c->overlay, nullptr, &whole) != 0)) {
    return -1;
  }
  SdlPresentNrvFrame(c->renderer);
  // Remembers whether the last present showed more than the dimmed copy; a fade-out is skipped
  // when it did not.
  c->shown = opacity > 0 ? 1 : 0;
  return TargetRoom(c);
}

void NrvDimRoomPixels(uint32_t* pixels, size_t count, const uint8_t* palette, const uint8_t* dimmed) {
  std::unordered_map<uint32_t, int> first;
  // Runs downwards so that the lowest index wins for a repeated colour: if entries 3 and 9 are
  // equal, 9 is stored first and then replaced by 3.
  for (int i = 255; i >= 0; --i) first[Rgb(palette + 4 * i)] = i;
  for (size_t p = 0; p < count; ++p) {
    // The source alpha is dropped and each result is opaque, so the overlay's alpha modulation
    // alone controls the blend.
    const uint32_t rgb = pixels[p] & 0xFFFFFF;
    const auto found = first.find(rgb);
    if (found != first.end()) {
      pixels[p] = 0xFF000000u | Rgb(dimmed + 4 * found->second);
      continue;
    }
    // A colour outside the palette (the text's antialiasing, blended art) is darkened by the
    // dimmed palette's first entry, component by component.
    const uint32_t r = (rgb >> 16 & 0xFF) * dimmed[0] / 255;
    // Integer division rounds down: a green of 200 with a dimmed value of 128 gives 25600 / 255 =
    // 100.
    const uint32_t g = (rgb >> 8 & 0xFF) * dimmed[1] / 255;
    const uint32_t b = (rgb & 0xFF) * dimmed[2] / 255;
    pixels[p] = 0xFF000000u | r << 16 | g << 8 | b;
  }
}

// A nonzero direction goes from the dimmed copy to the full room, zero goes the other way. The
// call blocks until the fade ends. The room must be completely drawn beforehand, because its
// pixels are read once at the start.
int NrvFadeRoom(RoomContext* c, int32_t direction) {
  if (direction == 0 && c->shown == 0) return kNrvScreenFinished;
  std::vector<uint32_t> pixels(static_cast<size_t>(kNrvScreenWidth) * kNrvScreenHeight);
  if (TargetRoom(c) != 0 ||
      SDL_RenderReadPixels(c->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kNrvScreenWidth * 4) != 0) {
    return kNrvScreenFailed;
  }
  // For a set without a dimmed palette the zeros turn every pixel black, so the fade runs to or
  // from black.
  const int32_t set = c->lastSet >= 0 && c->lastSet < kNrvArtSets ? c->lastSet : 0;
  NrvDimRoomPixels(pixels.data(), pixels.size(), c->sets[set].palette, c->sets[set].dimmed);
  if (SDL_UpdateTexture(c->overlay, nullptr, pixels.data(), kNrvScreenWidth * 4) != 0) return kNrvScreenFailed;
  int32_t elapsed = 0;
  uint32_t last = SDL_GetTicks();
  for (;;) {
    RoomInput input{};
    NrvPollCarrier(c, &input);
    const uint32_t now = SDL_GetTicks();
    // Time counts only with focus, yet last moves on regardless. Without that, the time spent away
    // would be added in one jump on return.
    if (c->focus) elapsed += static_cast<int32_t>(now - last);
    last = now;
    if (input.quit) return kNrvScreenQuit;
    const bool interrupted = input.cancel || (c->focus && (input.confirm || input.click || input.step != 0));
    if (interrupted) {
      // The key or click that cut the fade short is the next screen's.
      c->pending = input;
      c->pending.quit = 0;
      // Jumps to the end value, so this pass presents the finished state and then leaves the loop.
      elapsed = kNrvFadeMilliseconds;
    }
    // After 83 ms this is 83 * 255 / 167 = 126. The cap keeps a late frame from going past 255.
    const int32_t opacity = std::min(elapsed, kNrvFadeMilliseconds) * 255 / kNrvFadeMilliseconds;
    if (NrvPresentRoom(c, direction ? opacity : 255 - opacity) != 0) return kNrvScreenFailed;
    // Tested after the present, so the final state is shown even when the last step overshoots.
    if (elapsed >= kNrvFadeMilliseconds) return kNrvScreenFinished;
    SDL_Delay(kFadeStepMilliseconds);
  }
}

void NrvInitParallax(ParallaxField* field, int32_t height, int32_t density) {
  field->originX = 0;
  field->originY = 0;
  field->width = kNrvScreenWidth;
  field->height = height;
  // Density is a percentage of 45 stars: 50 gives 22. The clamp keeps the count within the field's
  // arrays.
  field->count = std::clamp(density * kNrvParallaxStars / 100, 0, kNrvParallaxStars);
  for (int32_t i = 0; i < field->count; ++i) {
    field->far[i][0] = RandomBelow(field->width);
    field->far[i][1] = RandomBelow(field->height);
    // Far stars keep this frame and position; NrvStepParallax changes only the near ones.
    field->farFrames[i] = 32 + RandomBelow(10);
    const int32_t r = RandomBelow(kNrvShardKinds);
    field->near[i][0] = RandomBelow(field->width);
    field->near[i][1] = RandomBelow(field->height);
    field->nearSpeeds[i] = -nrvShardSpeeds[r];
    field->nearFrames[i] = nrvShardFrames[r] + RandomBelow(3);
  }
}

void NrvStepParallax(ParallaxField* field) {
  for (int32_t i = 0; i < field->count; ++i) {
    field->near[i][0] += field->nearSpeeds[i];
    const int32_t frame = field->nearFrames[i];
    // Cycles within a group of four: 21 becomes 2 + 20 = 22, and 23 wraps to 0 + 20 = 20.
    field->nearFrames[i] = (frame + 1) % 4 + (frame & ~3);
    // A near star that is still on the field is done. One past the left edge gets a new kind,
    // speed and row, and starts again near the right edge.
    if (field->near[i][0] >= 0) continue;
    const int32_t r = RandomBelow(kNrvShardKinds);
    field->near[i][0] = field->width - RandomBelow(nrvShardSpeeds[r]);
    field->near[i][1] = RandomBelow(field->height);
    field->nearSpeeds[i] = -nrvShardSpeeds[r];
    field->nearFrames[i] = nrvShardFrames[r] + RandomBelow(3);
  }
}

// All far stars are drawn first so that near ones cover them. The results of single draws can be
// ignored because the error field sticks and is returned at the end.
int NrvDrawParallax(RoomContext* c, int32_t set) {
  const ParallaxField& f = c->parallax;
  for (int32_t i = 0; i < f.count; ++i) {
    NrvDrawRoomArt(c, set, "PLNT", 1, f.farFrames[i], f.originX + f.far[i][0], f.originY + f.far[i][1]);
  }
  for (int32_t i = 0; i < f.count; ++i) {
    NrvDrawRoomArt(c, set, "PLNT", 1, f.nearFrames[i], f.originX + f.near[i][0], f.originY + f.near[i][1]);
  }
  return c->error;
}
