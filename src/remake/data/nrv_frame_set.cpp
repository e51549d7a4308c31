// Frame sets. Each frame's header is checked on the walk to the one asked for, so a damaged frame
// hides only the frames after it.
#include "remake/data/nrv_frame_set.h"

#include <SDL.h>

#include <cstring>

#include "remake/data/nrv_bytes.h"

namespace {

// Five 16-bit fields (encoding, x, y, width, height) and the 32-bit payload length.
constexpr size_t kFrameHeader = 14;

// Payloads are padded to a multiple of four bytes of their own length.
uint64_t Padded(uint64_t length) { return (length + 3) / 4 * 4; }

}  // namespace

int NrvGetFrameCount(const NrvCMChunk* frameSet, uint32_t* count) {
  if (frameSet == nullptr || frameSet->pBytes == nullptr || frameSet->nSize < 4) {
    return SDL_SetError("Truncated NRV frame count");
  }
  const uint32_t n = NrvReadBe32(frameSet->pBytes, frameSet->nSize, 0);
  // Only an upper bound from the header size; whether each frame is really there is found out on
  // the walk in NrvGetFramePtr.
  if (n > (frameSet->nSize - 4) / kFrameHeader) return SDL_SetError("NRV frame count exceeds set size");
  *count = n;
  return 0;
}

int NrvGetFramePtr(const NrvCMChunk* frameSet, uint32_t index, NrvFrame* frame) {
  uint32_t count = 0;
  if (NrvGetFrameCount(frameSet, &count) != 0) return -1;
  if (index >= count) return SDL_SetError("NRV frame %u is outside set of %u", index, count);
  const uint8_t* bytes = frameSet->pBytes;
  const size_t size = frameSet->nSize;
  size_t at = 4;
  // No end condition is needed: index is below count, so the walk returns at that frame or at the
  // first bad one before it. The set has no offset table, so later frames take longer to reach.
  for (uint32_t f = 0;; ++f) {
    if (!NrvFits(size, at, kFrameHeader)) return SDL_SetError("Truncated NRV frame header");
    const uint16_t encoding = NrvReadBe16(bytes, size, at);
    const int16_t width = NrvReadBeS16(bytes, size, at + 6);
    const int16_t height = NrvReadBeS16(bytes, size, at + 8);
    const uint32_t length = NrvReadBe32(bytes, size, at + 10);
    // The padding must be present as well, even after the last frame: a payload of 5 bytes needs
    // 8.
    if (!NrvFits(size, at + kFrameHeader, Padded(length))) {
      return SDL_SetError("Truncated NRV frame payload/padding");
    }
    if (width < 0 || height < 0 || (encoding != kNrvFrameRaw && encoding != kNrvFrameRle)) {
      return SDL_SetError("Unsupported NRV frame format");
    }
    if (f == index) {
      frame->nEncoding = encoding;
      frame->nX = NrvReadBeS16(bytes, size, at + 2);
      frame->nY = NrvReadBeS16(bytes, size, at + 4);
      frame->nWidth = width;
      frame->nHeight = height;
      frame->pPayload = bytes + at + kFrameHeader;
      // The length without padding, because NrvDecodeFrame wants an exact raw length and the
      // run-length decoder refuses trailing bytes.
      frame->nPayloadSize = length;
      return 0;
    }
    at += kFrameHeader + static_cast<size_t>(Padded(length));
  }
}

int NrvDecodeFrame(const NrvFrame* frame, uint8_t* target, size_t targetSize) {
  // Negative sizes count as 0; cast directly, they would become huge.
  const size_t pixels = static_cast<size_t>(frame->nWidth > 0 ? frame->nWidth : 0) *
                        static_cast<size_t>(frame->nHeight > 0 ? frame->nHeight : 0);
  if (pixels > targetSize) return SDL_SetError("NRV frame destination is too small");
  // An empty frame has nothing to write, whatever its payload holds.
  if (pixels == 0) return 0;
  // A raw payload must match the image exactly, so 32 x 20 needs 640 bytes; any other length ends
  // in the error below.
  if (frame->nEncoding == kNrvFrameRaw && frame->nPayloadSize == pixels) {
    std::memcpy(target, frame->pPayload, pixels);
    return 0;
  }
  if (frame->nEncoding == kNrvFrameRle) {
    // Passes the pixel count rather than targetSize, so the decoder must fill exactly this image
    // and writes nothing past it.
    return NrvDecompressRLE(frame->pPayload, frame->nPayloadSize, target, pixels);
  }
  return SDL_SetError("Invalid NRV raw frame length or encoding");
}
