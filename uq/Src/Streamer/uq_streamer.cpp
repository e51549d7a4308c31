// The uq stream player: its life, the stream file opened and closed, the game's commands, and
// the thread that fills the mixer's ring with whole chunks and sleeps until the next one fits.
#include "uq/Src/Streamer/uq_streamer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "port/printable_text.h"
#include "port/threads.h"
#include "port/win32_calls.h"
#include "uq/Src/Streamer/uq_stream_file.h"
#include "uq/src/sound/uq_file.h"
#include "uq/src/sound/uq_log.h"
#include "uq/win95/dsp/uq_dsp.h"

std::atomic<int32_t> dwUqStreamerStatus{0};

namespace {

constexpr int32_t kStream = 0;  // the music plays on the mixer's stream 0
constexpr int32_t kMixerStreamOption = 256;
constexpr uint32_t kIdleWaitMs = 1000;
// One device buffer, a fifteenth of a second, in bytes of 16-bit stereo at 22,050 Hz times
// 1000: added to every wait so that the mixer has freed the room when the thread wakes.
constexpr uint64_t kBufferMarginBytesMs = 5880000;
// At the end of the music: how often the thread looks whether the mixer has taken the last
// queued byte (well within a device buffer), and how long it waits for that at most.
constexpr uint32_t kPlayOutPollMs = 5;
constexpr uint32_t kPlayOutLimitMs = 1000;
constexpr int32_t kStreamBits = kUqStreamerOpen | kUqStreamerPlayRequested |
                                kUqStreamerMixerPlays | kUqStreamerStatusBit6 |
                                kUqStreamerHasAudio | kUqStreamerEndReached;

UqFile* pStreamFile = nullptr;
UqStreamTables stTables;
UqStreamCursor stCursor = {-1, {}, 0};
std::atomic<uint8_t> cIntensity{0};
std::atomic<uint8_t> cPendingTrigger{kUqNoTrigger};
uint16_t wStreamVolume = 0xFFFF;
uint32_t dwBytesPerSecond = 0;
uint32_t dwRingBytes = 0;
uint8_t* apFileBuffers[2] = {};
SdlCriticalSection csFileList = nullptr;
SdlCriticalSection csStreamer = nullptr;
SdlCriticalSection csThread = nullptr;
SdlHandle hWake = nullptr;
SdlHandle hThread = nullptr;

bool Has(int32_t bits) { return (dwUqStreamerStatus.load() & bits) != 0; }
void Set(int32_t bits) { dwUqStreamerStatus.fetch_or(bits); }
void Clear(int32_t bits) { dwUqStreamerStatus.fetch_and(~bits); }

using Locked = SdlCriticalSectionLock;

void Wake() { SdlSetEvent(hWake); }

void StopMixerStream() {
  if (!Has(kUqStreamerMixerPlays)) return;
  if (g_aUqDspStreams[kStream].dwFlags & kUqStreamPlaying) uq_dsps_stop(kStream);
  Clear(kUqStreamerMixerPlays);
}

uint32_t ChunkBytes(int32_t chunk) {
  const UqStreamChunk& c = stTables.aChunks[static_cast<size_t>(chunk)];
  return c.dwEnd - c.dwStart;
}

// Copies the whole chunk into the ring, in two pieces where the ring wraps.
void QueueChunk(UqFile* file, const UqStreamChunk& chunk, int32_t stream) {
  const uint32_t total = chunk.dwEnd - chunk.dwStart;
  for (uint32_t copied = 0; copied < total;) {
    uint8_t* region = nullptr;
    uint32_t length = 0;
    uq_dsps_lock(stream, total - copied, &region, &length);
    if (region == nullptr || length == 0) UQ_FATAL("failed to lock stream buffer");
    size_t read = 0;
    if (uq_file_seek(file, uint64_t{chunk.dwStart} + copied) == 0) read = uq_file_read(file, region, length);
    // A file cut short since it was opened plays silence where its audio is missing.
    if (read < length) std::memset(region + read, 0, length - read);
    uq_dsps_unlock(stream);
    copied += length;
  }
}

void Fill() {
  if (uq_stream_fill(pStreamFile, stTables, &stCursor, kStream, dwRingBytes, cIntensity.load(),
                     &cPendingTrigger)) {
    Set(kUqStreamerEndReached);
  }
}

// One cycle of the playing stream: the milliseconds until the next one.
uint32_t ServiceAudio() {
  if (Has(kUqStreamerEndReached)) {
    // What is queued plays out before the music is over; the game's commands wait meanwhile.
    uq_stream_play_out(kStream, dwRingBytes, dwBytesPerSecond, SdlSleep);
    Clear(kUqStreamerEndReached | kUqStreamerPlayRequested);
    StopMixerStream();
    return 0;
  }
  if (Has(kUqStreamerMixerPlays)) {
    Fill();
  } else {
    Set(kUqStreamerMixerPlays);
    uq_dsps_prepare(kStream);
    Fill();
    uq_dsps_play(kStream);
  }
  if (Has(kUqStreamerEndReached)) return 0;
  const uint32_t length = ChunkBytes(stCursor.nCurrentChunk);
  const uint32_t free = uq_dsps_get_buffer_free(kStream);
  // The chunk that did not fit is due once the mixer has played the difference. A chunk that
  // just misses fitting (length equal to the free bytes) waits a buffer too instead of
  // spinning until the mixer's next buffer.
  if (length < free) return 0;
  return static_cast<uint32_t>((uint64_t{length - free} * 1000 + kBufferMarginBytesMs) / dwBytesPerSecond);
}

uint32_t StreamerThread(void*) {
  Locked life(&csThread);
  Set(kUqStreamerThreadRuns);
  while (!Has(kUqStreamerEndRequested)) {
    uint32_t wait = kSdlInfinite;
    {
      Locked hold(&csStreamer);
      if (Has(kUqStreamerOpen)) {
        if (Has(kUqStreamerHasAudio) && Has(kUqStreamerPlayRequested)) {
          wait = ServiceAudio();
        } else {
          StopMixerStream();
          wait = kIdleWaitMs;
        }
      } else {
        StopMixerStream();
      }
    }
    SdlWaitForSingleObject(hWake, wait);
    SdlResetEvent(hWake);
  }
  Clear(kUqStreamerThreadRuns);
  return 0;
}

int Refuse(const char* path, const std::string& reason) {
  UQ_WARNING("%s", reason.c_str());
  const bool stop = !reason.empty() && reason.back() == '.';
  std::fprintf(stderr, "Cannot play the stream file \"%s\": %s%s\n",
               SdlPrintableText(path, std::strlen(path), true).c_str(), reason.c_str(), stop ? "" : ".");
  return -1;
}

void FreeFileBuffers() {
  for (uint8_t*& buffer : apFileBuffers) {
    uq_dsp_free(buffer);
    buffer = nullptr;
  }
}

}  // namespace

bool uq_stream_fill(UqFile* file, const UqStreamTables& tables, UqStreamCursor* cursor,
                    int32_t stream, uint32_t ringBytes, uint8_t intensity,
                    std::atomic<uint8_t>* pendingTag) {
  // Mended: a chunk as large as the ring never fit and stalled the music for good, and a cycle
  // of chunks with nothing to play spun here with the lock held. Both are skipped; a stream
  // that goes round all its chunks and every return entry without playing has ended.
  const size_t skipLimit = tables.aChunks.size() + kUqCallDepth;
  size_t skipped = 0;
  // The chunks chosen after the end mark are queued too while they fit, and play out with the
  // rest: the end mark's own chunk may go on into a closing chunk through a trigger.
  bool ended = false;
  for (;;) {
    const UqStreamChunk& chunk = tables.aChunks[static_cast<size_t>(cursor->nCurrentChunk)];
    const uint32_t length = chunk.dwEnd - chunk.dwStart;
    if (length == 0 || length >= ringBytes) {
      if (++skipped > skipLimit) return true;
    } else {
      if (length >= uq_dsps_get_buffer_free(stream)) return ended;
      QueueChunk(file, chunk, stream);
      skipped = 0;
    }
    bool end = false;
    uq_stream_choose_next(tables, cursor, intensity, pendingTag, &end);
    ended = ended || end;
  }
}

void uq_stream_play_out(int32_t stream, uint32_t ringBytes, uint32_t bytesPerSecond,
                        void (*sleep)(uint32_t milliseconds)) {
  // Mended: the thread slept the queued time and stopped, but the mixer takes whole buffers of
  // 1,470 frames, so the last partial one was often still unmixed: the music lost up to a
  // fifteenth of a second at its end. It now waits until the mixer has taken every queued byte,
  // at most a second more for a device that has stalled. The buffer that takes the last bytes
  // goes on into the ring's old audio, which is silenced first.
  uq_dsps_silence_free(stream);
  const uint32_t queued = ringBytes - uq_dsps_get_buffer_free(stream);
  sleep(static_cast<uint32_t>(uint64_t{queued} * 1000 / bytesPerSecond));
  for (uint32_t waited = 0; waited < kPlayOutLimitMs && uq_dsps_get_buffer_free(stream) < ringBytes;
       waited += kPlayOutPollMs) {
    sleep(kPlayOutPollMs);
  }
}

int uq_streamer_init() {
  if (Has(kUqStreamerInitialised)) {
    UQ_WARNING("Streamer already inited!");
    return -1;
  }
  if (uq_dsp_init() != 0) {
    UQ_WARNING("Failed to init DSP");
    return -1;
  }
  SdlInitializeCriticalSection(&csFileList);
  SdlInitializeCriticalSection(&csStreamer);
  SdlInitializeCriticalSection(&csThread);
  hWake = SdlCreateEventA(nullptr, 1, 0, nullptr);
  stCursor = UqStreamCursor{-1, {}, 0};
  cPendingTrigger.store(kUqNoTrigger);
  hThread = SdlCreateThread(nullptr, 0, StreamerThread, nullptr, 0, nullptr);
  if (hThread == nullptr || hWake == nullptr) UQ_FATAL("Failed to start streamer_thread!");
  Set(kUqStreamerInitialised | kUqStreamerStarted);
  return 0;
}

void uq_streamer_destroy() {
  if (!Has(kUqStreamerInitialised)) {
    UQ_WARNING("Streamer not ready for destroy");
    return;
  }
  if (Has(kUqStreamerOpen)) uq_streamer_close_stream_file();
  Set(kUqStreamerEndRequested);
  Wake();
  SdlCloseHandle(hThread);  // joins it
  hThread = nullptr;
  SdlCloseHandle(hWake);
  hWake = nullptr;
  SdlDeleteCriticalSection(&csThread);
  SdlDeleteCriticalSection(&csStreamer);
  SdlDeleteCriticalSection(&csFileList);
  uq_dsp_shutdown();
  Clear(kUqStreamerInitialised | kUqStreamerThreadRuns | kUqStreamerEndRequested);
}

void uq_streamer_configure(int32_t option, intptr_t value) { uq_dsp_configure(option, value); }

int uq_streamer_open_stream_file(const char* path) {
  if (!Has(kUqStreamerInitialised)) {
    UQ_WARNING("Streamer not ready to open stream file!");
    return -1;
  }
  if (Has(kUqStreamerOpen)) uq_streamer_close_stream_file();
  Locked hold(&csStreamer);
  uq_stream_rewind(&stCursor);
  UqFile* file = uq_file_open(path, kUqFileRead);
  if (file == nullptr) return Refuse(path, "Failed to open stream file.");
  UqStreamTables tables;
  if (std::string reason = uq_stream_read_tables(file, path, &tables); !reason.empty()) {
    uq_file_close(file);
    return Refuse(path, reason);
  }
  const UqStreamHeader& header = tables.stHeader;
  uq_dsp_configure(kMixerStreamOption, header.dwMixerOption);
  const bool audio = !tables.aChunks.empty();
  if (audio) {
    dwRingBytes = header.dwRingBytes;
    if (uq_dsps_alloc(kStream, dwRingBytes, header.wRate, header.cBitsPerSample, header.cChannels) != 0) {
      UQ_FATAL("Streamer failed to allocate.");
    }
    uq_dsps_set_volume(kStream, wStreamVolume);
    dwBytesPerSecond = header.wRate * header.cChannels * header.cBitsPerSample / 8u;
  }
  if (header.dwFileBufferBytes > 0) {
    for (uint8_t*& buffer : apFileBuffers) {
      buffer = static_cast<uint8_t*>(uq_dsp_alloc(header.dwFileBufferBytes));
      if (buffer == nullptr) UQ_FATAL("Failed to allocate file_buffer!");
    }
  }
  {
    Locked files(&csFileList);
    stTables = std::move(tables);
    pStreamFile = file;
  }
  Set(kUqStreamerOpen | (audio ? kUqStreamerHasAudio : 0));
  Wake();
  return 0;
}

void uq_streamer_close_stream_file() {
  if (!Has(kUqStreamerInitialised)) {
    UQ_WARNING("Streamer not ready to open stream file!");
    return;
  }
  if (!Has(kUqStreamerOpen)) {
    UQ_WARNING("Stream file not open!");
    return;
  }
  {
    Locked hold(&csStreamer);
    const bool audio = Has(kUqStreamerHasAudio);
    // Mended: "has audio" stayed set, so later commands worked on the freed tables, and an end
    // mark left behind stopped the next stream as soon as it played.
    Clear(kStreamBits);
    Locked files(&csFileList);
    if (audio) uq_dsps_free(kStream);
    FreeFileBuffers();
    stTables = UqStreamTables{};
    uq_file_close(pStreamFile);
    pStreamFile = nullptr;
    stCursor.nCurrentChunk = -1;
  }
  Wake();
}

void uq_streamer_audio_play() {
  if (!Has(kUqStreamerHasAudio)) {
    UQ_WARNING("Stream has no audio");
    return;
  }
  Set(kUqStreamerPlayRequested);
  Wake();
}

void uq_streamer_audio_stop() {
  if (!Has(kUqStreamerHasAudio)) {
    UQ_WARNING("Stream has no audio");
    return;
  }
  Clear(kUqStreamerPlayRequested);
  {
    Locked hold(&csStreamer);
    stCursor.nCurrentChunk = 0;
  }
  Wake();
}

void uq_streamer_set_intensity(int32_t value) {
  cIntensity.store(std::min<uint8_t>(static_cast<uint8_t>(value), kUqMaxIntensity));
}

void uq_streamer_set_trigger(int32_t tag) {
  const auto signedTag = static_cast<int8_t>(tag);
  uint8_t pending = kUqNoTrigger;
  if (signedTag != -1) pending = signedTag < 0 ? 0 : std::min<uint8_t>(static_cast<uint8_t>(signedTag), 64);
  cPendingTrigger.store(pending);
}

void uq_streamer_force_trigger(int32_t tag) {
  if (!Has(kUqStreamerHasAudio)) {
    UQ_WARNING("Stream has no audio");
    return;
  }
  {
    Locked hold(&csStreamer);
    if (tag >= 0) uq_stream_force_trigger(stTables, &stCursor, tag);
    // The thread restarts the ring from the new chunk, so the queued audio is dropped.
    StopMixerStream();
  }
  Wake();
}

void uq_streamer_set_volume(uint16_t volume) {
  wStreamVolume = volume;
  if (!Has(kUqStreamerOpen)) return;
  Locked hold(&csStreamer);
  if (Has(kUqStreamerHasAudio)) uq_dsps_set_volume(kStream, volume);
}

int64_t uq_streamer_read_embedded_file(uint32_t file, uint64_t offset, void* buffer, uint32_t bytes) {
  if (!Has(kUqStreamerOpen) || buffer == nullptr) return -1;
  // The thread reads the chunks through the same file under the streamer lock.
  Locked hold(&csStreamer);
  Locked files(&csFileList);
  return uq_stream_read_embedded(pStreamFile, stTables, file, offset, static_cast<uint8_t*>(buffer),
                                 bytes, apFileBuffers[0], apFileBuffers[1]);
}

int32_t uq_streamer_current_chunk() {
  if (csStreamer == nullptr) return stCursor.nCurrentChunk;
  Locked hold(&csStreamer);
  return stCursor.nCurrentChunk;
}

uint8_t uq_streamer_intensity() { return cIntensity.load(); }
uint8_t uq_streamer_pending_trigger() { return cPendingTrigger.load(); }
