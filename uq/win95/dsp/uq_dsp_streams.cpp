// The two ring-buffer streams of the uq mixer: the streamer writes whole regions at the write
// offset, the stream's voice plays the ring over and over, and the free space is what the voice
// has played since it was written.
#include <algorithm>
#include <cstring>

#include "uq/src/sound/uq_log.h"
#include "uq/win95/dsp/uq_dsp.h"

namespace {

UqDspStream& ValidStream(int32_t stream) {
  if (stream < 0 || stream >= kUqDspStreamCount) UQ_FATAL("invalid stream index");
  return g_aUqDspStreams[stream];
}

UqDspStream& AllocatedStream(int32_t stream, const char* message) {
  UqDspStream& s = ValidStream(stream);
  if (!(s.dwFlags & kUqStreamAllocated)) UQ_FATAL("%s", message);
  return s;
}

UqDspVoice& StreamVoice(int32_t stream) { return g_aUqDspVoices[g_nUqDspVoiceCount + stream]; }

void SetVoiceActive(int32_t stream, bool active) {
  SdlEnterCriticalSection(&g_csUqDspMixer);
  UqDspVoice& voice = StreamVoice(stream);
  if (active) {
    voice.dwFlags |= kUqVoiceActive;
  } else {
    voice.dwFlags &= ~kUqVoiceActive;
  }
  SdlLeaveCriticalSection(&g_csUqDspMixer);
}

}  // namespace

int uq_dsps_alloc(int32_t stream, uint32_t bytes, uint32_t rate, uint32_t bits, uint32_t channels) {
  UqDspStream& s = ValidStream(stream);
  if (s.dwFlags & kUqStreamAllocated) UQ_FATAL("stream already allocated!");
  if (s.dwFlags & kUqStreamPlaying) UQ_FATAL("stream still playing!");
  auto* ring = static_cast<uint8_t*>(uq_dsp_alloc(bytes));
  if (ring == nullptr) return -1;
  // The ring plays over and over once it runs dry, so it starts out silent.
  std::memset(ring, 0, bytes);
  s = UqDspStream{};
  s.pRing = ring;
  s.dwSize = bytes;
  SdlInitializeCriticalSection(&s.csRead);
  s.dwFlags = kUqStreamAllocated;

  SdlEnterCriticalSection(&g_csUqDspMixer);
  UqDspVoice& voice = StreamVoice(stream);
  voice = UqDspVoice{};
  voice.dwFlags = kUqVoiceAllocated | kUqVoiceLoop | (bits == 16 ? kUqVoice16Bit : 0) |
                  (channels == 2 ? kUqVoiceStereo : 0);
  voice.pCursor = ring;
  voice.pStart = ring;
  voice.pEnd = ring + bytes;
  voice.wVolume = 0x7FFF;
  voice.cGainLeft8 = 127;
  voice.cGainRight8 = 127;
  voice.sGainLeft16 = 32767;
  voice.sGainRight16 = 32767;
  voice.wStep = static_cast<uint16_t>(std::min<uint64_t>(uint64_t{rate} * 256 / kUqDspOutputRate, 0xFFFF));
  SdlLeaveCriticalSection(&g_csUqDspMixer);
  return 0;
}

void uq_dsps_free(int32_t stream) {
  UqDspStream& s = AllocatedStream(stream, "stream is not allocated!");
  if (s.dwFlags & kUqStreamPlaying) uq_dsps_stop(stream);
  SdlEnterCriticalSection(&g_csUqDspMixer);
  StreamVoice(stream) = UqDspVoice{};
  SdlLeaveCriticalSection(&g_csUqDspMixer);
  SdlDeleteCriticalSection(&s.csRead);
  uq_dsp_free(s.pRing);
  s = UqDspStream{};
}

void uq_dsps_stop(int32_t stream) {
  UqDspStream& s = AllocatedStream(stream, "stream is not ready!");
  if (!(s.dwFlags & kUqStreamPlaying)) UQ_FATAL("stream isnt playing!");
  SetVoiceActive(stream, false);
  s.dwFlags &= ~kUqStreamPlaying;
}

void uq_dsps_prepare(int32_t stream) {
  UqDspStream& s = AllocatedStream(stream, "stream is not allocated!");
  if (s.dwFlags & kUqStreamPlaying) UQ_FATAL("stream is playing!");
  SdlEnterCriticalSection(&s.csRead);
  s.nQueued = 0;
  s.dwWriteOffset = 0;
  s.dwLastReadOffset = 0;
  SdlLeaveCriticalSection(&s.csRead);
  SdlEnterCriticalSection(&g_csUqDspMixer);
  UqDspVoice& voice = StreamVoice(stream);
  voice.pCursor = voice.pStart;
  voice.wStepFraction = 0;
  SdlLeaveCriticalSection(&g_csUqDspMixer);
}

void uq_dsps_play(int32_t stream) {
  UqDspStream& s = AllocatedStream(stream, "stream is not allocated!");
  if (s.dwFlags & kUqStreamPlaying) UQ_FATAL("stream is already playing!");
  SdlEnterCriticalSection(&g_csUqDspMixer);
  UqDspVoice& voice = StreamVoice(stream);
  voice.pCursor = s.pRing + s.dwLastReadOffset;
  voice.dwFlags |= kUqVoiceActive;
  SdlLeaveCriticalSection(&g_csUqDspMixer);
  s.dwFlags |= kUqStreamPlaying;
}

void uq_dsps_set_volume(int32_t stream, uint16_t volume) {
  ValidStream(stream);
  // Streams take no master volume and no pan: both gains are the volume itself.
  const auto gain = static_cast<int16_t>(uint32_t{volume} * 32767 / 65535);
  SdlEnterCriticalSection(&g_csUqDspMixer);
  UqDspVoice& voice = StreamVoice(stream);
  voice.wVolume = static_cast<uint16_t>(gain);
  voice.sGainLeft16 = gain;
  voice.sGainRight16 = gain;
  voice.cGainLeft8 = static_cast<int8_t>(gain / 256);
  voice.cGainRight8 = static_cast<int8_t>(gain / 256);
  SdlLeaveCriticalSection(&g_csUqDspMixer);
}

uint32_t uq_dsps_get_buffer_free(int32_t stream) {
  UqDspStream& s = ValidStream(stream);
  if (!(s.dwFlags & kUqStreamAllocated)) return 0;
  SdlEnterCriticalSection(&g_csUqDspMixer);
  const auto read = static_cast<uint32_t>(StreamVoice(stream).pCursor - s.pRing);
  SdlLeaveCriticalSection(&g_csUqDspMixer);
  SdlEnterCriticalSection(&s.csRead);
  uint32_t free = s.dwSize;
  if (s.nQueued < 0) {
    // The ring ran dry and has been playing old contents: start counting afresh.
    s.nQueued = 0;
    s.dwLastReadOffset = read;
  } else {
    uint32_t played = 0;
    if (read > s.dwLastReadOffset) played = read - s.dwLastReadOffset;
    if (read < s.dwLastReadOffset) played = read + s.dwSize - s.dwLastReadOffset;
    s.nQueued -= static_cast<int32_t>(played);
    s.dwLastReadOffset = read;
    // Never more than the whole ring, also in the count that finds it ran dry.
    if (s.nQueued > 0) free = s.dwSize - static_cast<uint32_t>(s.nQueued);
  }
  SdlLeaveCriticalSection(&s.csRead);
  return free;
}

void uq_dsps_lock(int32_t stream, uint32_t wanted, uint8_t** region, uint32_t* length) {
  UqDspStream& s = AllocatedStream(stream, "stream is not allocated!");
  if (s.dwFlags & kUqStreamLocked) UQ_FATAL("stream is already locked!");
  // One lock never wraps: the rest comes with the next lock at the ring's start.
  s.pLocked = s.pRing + s.dwWriteOffset;
  s.dwLockedLength = std::min(wanted, s.dwSize - s.dwWriteOffset);
  s.dwFlags |= kUqStreamLocked;
  *region = s.pLocked;
  *length = s.dwLockedLength;
}

void uq_dsps_unlock(int32_t stream) {
  UqDspStream& s = AllocatedStream(stream, "stream is not allocated!");
  if (!(s.dwFlags & kUqStreamLocked)) UQ_FATAL("stream isn't locked!");
  // The bytes copied into the region are handed over through the mixer's lock, which the audio
  // thread takes before it reads them.
  SdlEnterCriticalSection(&g_csUqDspMixer);
  SdlEnterCriticalSection(&s.csRead);
  s.dwWriteOffset += s.dwLockedLength;
  if (s.dwWriteOffset >= s.dwSize) s.dwWriteOffset -= s.dwSize;
  s.nQueued += static_cast<int32_t>(s.dwLockedLength);
  SdlLeaveCriticalSection(&s.csRead);
  SdlLeaveCriticalSection(&g_csUqDspMixer);
  s.pLocked = nullptr;
  s.dwLockedLength = 0;
  s.dwFlags &= ~kUqStreamLocked;
}

void uq_dsps_silence_free(int32_t stream) {
  UqDspStream& s = AllocatedStream(stream, "stream is not allocated!");
  // Under the mixer's lock the voice stays where the free count found it, outside the region.
  SdlEnterCriticalSection(&g_csUqDspMixer);
  uint32_t left = uq_dsps_get_buffer_free(stream);
  for (uint32_t at = s.dwWriteOffset; left > 0;) {
    const uint32_t piece = std::min(left, s.dwSize - at);
    std::memset(s.pRing + at, 0, piece);
    left -= piece;
    at = 0;
  }
  SdlLeaveCriticalSection(&g_csUqDspMixer);
}
