// The OpenGL renderer's shape cache: sprite frames decoded once into a texture-array atlas,
// packed on shelves, found again by an open-addressed hash of their shape and frame.
#include <cstdlib>
#include <cstring>

#include "game/render/rle_shape.h"
#include "port/graphics/gl_renderer_state.h"

namespace {

// Finds the atlas place of a sprite frame, decoding and uploading it the first time it is asked
// for. A lookup hashes the key to a home slot and walks on to a match or an empty slot; a new
// frame then gets a shelf place, is decoded into a shared buffer and copied to the texture. Single
// atlas places are not given back: space returns only when the cache and shelves are reset
// together. The bCacheFull flag asks for that reset, which waits for the next space frame.
constexpr uint32_t kSlotMask = kGlShapeCacheSlots - 1;
constexpr int32_t kBorder = 2;  // one texel all round

// The mask keeps the low 11 bits, which works as a remainder only because 2048 slots is a power of
// two. The first offset is left out of the hash, so keys that differ in it alone share a home slot
// and are told apart by SameKey.
uint32_t HomeSlot(const RLEShape* shape, uint32_t frameOffset, int16_t frame) {
  const auto address = reinterpret_cast<uintptr_t>(shape);
  uint32_t h = static_cast<uint32_t>((address >> 16) ^ address);
  h ^= frameOffset * 0x85EBCA6Bu;
  h ^= static_cast<uint32_t>(static_cast<uint16_t>(frame)) * 0x9E3779B1u;
  return ((h >> 16) ^ h) & kSlotMask;
}

bool SameKey(const ShapeAtlasEntry& entry, const RLEShape* shape, int16_t frame,
             uint32_t frameOffset, int16_t firstOffset) {
  return entry.pShape == shape && entry.nFrame == frame && entry.dwFrameOffset == frameOffset &&
         entry.nFirstOffset == firstOffset;
}

// A place of width x height texels plus the border on the first layer with room.
bool PlaceOnShelf(int32_t width, int32_t height, int16_t* layer, int16_t* x, int16_t* y) {
  GlRendererState& r = g_renderer;
  for (int32_t l = 0; l < r.nAtlasLayers; ++l) {
    GlShelf& shelf = r.aShelves[l];
    int32_t cursor = shelf.x;
    int32_t top = shelf.y;
    int32_t shelfHeight = shelf.height;
    // The frame does not fit in the rest of the row, so a new shelf opens below. In a 2048 atlas,
    // x 2040 with width 16 needs 2058.
    if (cursor + width + kBorder > r.nAtlasSize) {
      top += shelfHeight;
      cursor = 0;
      shelfHeight = 0;
    }
    // This layer's shelf is left as it was, so a smaller frame can still use it later.
    if (top + height + kBorder > r.nAtlasSize) continue;
    shelf.x = cursor + width + kBorder;
    shelf.y = top;
    // The shelf grows to its tallest frame: heights 20 and then 40 make it 22 and then 42 texels
    // high.
    if (cursor == 0 || shelfHeight < height + kBorder) shelfHeight = height + kBorder;
    shelf.height = shelfHeight;
    *layer = static_cast<int16_t>(l);
    *x = static_cast<int16_t>(cursor);
    *y = static_cast<int16_t>(top);
    return true;
  }
  return false;
}

// When realloc fails the old block and its size stay valid, so smaller frames can still be
// decoded.
bool GrowDecodeBuffer(int32_t pixels) {
  GlRendererState& r = g_renderer;
  if (r.nDecodeBufferSize >= pixels) return true;
  auto* grown = static_cast<uint8_t*>(std::realloc(r.pDecodeBuffer, static_cast<size_t>(pixels)));
  if (grown == nullptr) return false;
  r.pDecodeBuffer = grown;
  r.nDecodeBufferSize = pixels;
  return true;
}

}  // namespace

// A null shape marks a slot as empty, so zeroing is enough; the texels are simply overwritten
// later. Entry pointers handed out before must not be used afterwards.
void ResetGlShapeCache() {
  std::memset(g_renderer.aCache, 0, sizeof g_renderer.aCache);
  std::memset(g_renderer.aShelves, 0, sizeof g_renderer.aShelves);
}

const ShapeAtlasEntry* CacheShapeFrame(const RLEShape* shape, int32_t frame, uint32_t frameOffset,
                                       int16_t firstOffset, int32_t width, int32_t height,
                                       int16_t left, int16_t top, int32_t pixels) {
  GlRendererState& r = g_renderer;
  const auto frameNumber = static_cast<int16_t>(frame);
  uint32_t slot = HomeSlot(shape, frameOffset, frameNumber);
  ShapeAtlasEntry* entry = nullptr;
  for (int32_t probe = 0; probe < kGlShapeCacheSlots; ++probe, slot = (slot + 1) & kSlotMask) {
    ShapeAtlasEntry& candidate = r.aCache[slot];
    if (candidate.pShape == nullptr ||
        SameKey(candidate, shape, frameNumber, frameOffset, firstOffset)) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) {
    r.bCacheFull = true;
    return nullptr;
  }
  // A key match with other measurements is not a hit: the frame is decoded again and takes over
  // the same slot.
  if (entry->pShape != nullptr && entry->nWidth == width && entry->nHeight == height &&
      entry->nLeft == left && entry->nTop == top) {
    return entry;
  }
  // No reset could make room for a frame larger than a layer, so the cache is not flagged as full.
  if (width + kBorder > r.nAtlasSize || height + kBorder > r.nAtlasSize) return nullptr;
  if (!GrowDecodeBuffer(pixels)) return nullptr;
  int16_t layer, x, y;
  if (!PlaceOnShelf(width, height, &layer, &x, &y)) {
    r.bCacheFull = true;
    return nullptr;
  }
  // The sprite shader treats index 255 as transparent, so pixels the decoder leaves alone stay
  // see-through.
  std::memset(r.pDecodeBuffer, 255, static_cast<size_t>(pixels));
  DecodeShapeFrame(shape, frame, r.pDecodeBuffer, width, height, left, top);
  g_gl.ActiveTexture(GL_TEXTURE0 + kGlAtlasUnit);
  g_gl.BindTexture(GL_TEXTURE_2D_ARRAY, r.atlasTexture);
  // Rows are packed without padding; at the default alignment of 4, a width of 13 would be read as
  // rows of 16 bytes.
  g_gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  g_gl.TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, x + 1, y + 1, layer, width, height, 1, GL_RED,
                     GL_UNSIGNED_BYTE, r.pDecodeBuffer);
  *entry = ShapeAtlasEntry{shape,  frameOffset, width, height, firstOffset, left, top,
                           frameNumber, layer,  static_cast<int16_t>(x + 1),
                           static_cast<int16_t>(y + 1)};
  return entry;
}

// The shape's entries go and the others are put back by their keys, so that every probe chain
// stays unbroken; their atlas texels stay where they are.
void SdlGlRendererForgetShape(const void* shape) {
  GlRendererState& r = g_renderer;
  if (shape == nullptr) return;
  bool found = false;
  for (const ShapeAtlasEntry& entry : r.aCache) found = found || entry.pShape == shape;
  if (!found) return;
  static ShapeAtlasEntry kept[kGlShapeCacheSlots];
  std::memcpy(kept, r.aCache, sizeof kept);
  std::memset(r.aCache, 0, sizeof r.aCache);
  for (const ShapeAtlasEntry& entry : kept) {
    if (entry.pShape == nullptr || entry.pShape == shape) continue;
    // The walk to an empty slot ends because at least one entry was dropped, so fewer entries
    // return than there are slots.
    uint32_t slot = HomeSlot(entry.pShape, entry.dwFrameOffset, entry.nFrame);
    while (r.aCache[slot].pShape != nullptr) slot = (slot + 1) & kSlotMask;
    r.aCache[slot] = entry;
  }
}
