// The uq mixer layer's life: start-up, the mixer thread that owns the audio device, shut-down,
// configuration and memory.
#include "uq/win95/dsp/uq_dsp.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "port/audio/audio_core.h"
#include "uq/src/sound/uq_log.h"

// Start-up resets the voice, stream and pan tables, creates the mixer's lock and the wake event,
// then starts a thread that hands the voice mixer to the audio core and sleeps on the event.
// Shut-down wakes that thread and joins it before the event and the lock are deleted. The lock
// guards the state shared with the mixer, such as the voice count and the tick.
UqDspVoice g_aUqDspVoices[kUqDspVoiceSlots] = {};
UqDspStream g_aUqDspStreams[kUqDspStreamCount] = {};
int32_t g_nUqDspVoiceCount = kUqDspMaxVoices;
uint16_t g_wUqDspMasterVolume = 0xFFFF;
uint32_t g_dwUqDspTick = 0;
SdlCriticalSection g_csUqDspMixer = nullptr;
std::atomic<uint32_t> g_dwUqDspFlags{0};
int16_t g_aUqDspPanTable[256][2] = {};

namespace {

SdlHandle hMixerWake = nullptr;
SdlHandle hMixerThread = nullptr;
UqDspAllocateFunction pAllocate = std::malloc;
UqDspFreeFunction pFree = std::free;
// Kept for the configuration calls that pass them; nothing here uses them.
intptr_t nConfiguredWindow = 0;
intptr_t nConfiguredDevice = 0;
intptr_t nConfiguredFlag = 0;

// Fills the circle a quarter at a time, one channel held at full gain while the other ramps. near
// falls from 32736 at k = 0 through 0 at k = 32 to -31713 at k = 63, so entry 32 sounds on the
// left alone.
void BuildPanTable() {
  for (int k = 0; k < 64; ++k) {
    const auto near = static_cast<int16_t>(32736 - 1023 * k);
    g_aUqDspPanTable[k][0] = 32767;
    g_aUqDspPanTable[k][1] = near;
    g_aUqDspPanTable[64 + k][0] = near;
    g_aUqDspPanTable[64 + k][1] = -32767;
    g_aUqDspPanTable[128 + k][0] = -32767;
    g_aUqDspPanTable[128 + k][1] = static_cast<int16_t>(-near);
    g_aUqDspPanTable[192 + k][0] = static_cast<int16_t>(-near);
    g_aUqDspPanTable[192 + k][1] = 32767;
  }
}

}  // namespace

void uq_dsp_reset() {
  for (UqDspStream& stream : g_aUqDspStreams) {
    SdlDeleteCriticalSection(&stream.csRead);
    // Rings go back through the configured pFree, so this must come before pFree returns to
    // std::free below.
    if (stream.pRing != nullptr) pFree(stream.pRing);
    stream = UqDspStream{};
  }
  for (UqDspVoice& voice : g_aUqDspVoices) voice = UqDspVoice{};
  g_nUqDspVoiceCount = kUqDspMaxVoices;
  g_wUqDspMasterVolume = 0xFFFF;
  g_dwUqDspTick = 0;
  pAllocate = std::malloc;
  pFree = std::free;
  BuildPanTable();
}

int uq_dsp_init() {
  if (g_dwUqDspFlags.load() & kUqDspInitialised) return 0;
  uq_dsp_reset();
  SdlInitializeCriticalSection(&g_csUqDspMixer);
  hMixerWake = SdlCreateEventA(nullptr, 1, 0, nullptr);
  // Set before the thread exists: its loop tests kUqDspRunning and would otherwise end at once and
  // stop the audio.
  g_dwUqDspFlags.store(kUqDspInitialised | kUqDspRunning);
  hMixerThread = SdlCreateThread(nullptr, 0, uq_mixer_thread_proc, nullptr, 0, nullptr);
  if (g_csUqDspMixer == nullptr || hMixerWake == nullptr || hMixerThread == nullptr) {
    UQ_FATAL("Failed to start mixer");
  }
  return 0;
}

void uq_dsp_shutdown() {
  if (!(g_dwUqDspFlags.load() & kUqDspInitialised)) return;
  // Cleared before the event is set, so the woken thread finds the bit gone; the other way round
  // it could go back to sleep and the join would hang.
  g_dwUqDspFlags.fetch_and(~kUqDspRunning);
  SdlSetEvent(hMixerWake);
  SdlCloseHandle(hMixerThread);  // joins the thread, which has closed the device
  hMixerThread = nullptr;
  SdlCloseHandle(hMixerWake);
  hMixerWake = nullptr;
  SdlDeleteCriticalSection(&g_csUqDspMixer);
  g_dwUqDspFlags.store(0);
}

// Memory functions must be set after uq_dsp_init, whose reset puts the C library's back. A zero
// value keeps the present function, and an unknown option is ignored.
void uq_dsp_configure(int32_t option, intptr_t value) {
  switch (option) {
    case kUqConfigWindow: nConfiguredWindow = value; break;
    case kUqConfigDevice: nConfiguredDevice = value; break;
    // The thread wakes, finds kUqDspRunning still set and waits again.
    case kUqConfigWake: SdlSetEvent(hMixerWake); break;
    case kUqConfigFlag: nConfiguredFlag = value != 0 ? 1 : 0; break;
    case kUqConfigAllocate:
      if (value != 0) pAllocate = reinterpret_cast<UqDspAllocateFunction>(value);
      break;
    case kUqConfigFree:
      if (value != 0) pFree = reinterpret_cast<UqDspFreeFunction>(value);
      break;
    default: break;
  }
}

uint32_t uq_dsp_get_tick() {
  // The audio core counts the buffers inside the mixer's critical section.
  SdlEnterCriticalSection(&g_csUqDspMixer);
  const uint32_t tick = g_dwUqDspTick;
  SdlLeaveCriticalSection(&g_csUqDspMixer);
  return tick;
}

int32_t uq_dsp_get_voice_count() { return g_nUqDspVoiceCount; }

int32_t uq_dsp_set_voice_count(int32_t count) {
  for (const UqDspStream& stream : g_aUqDspStreams) {
    // The stream voices sit right after the sound voices, so they would move.
    if (stream.dwFlags & kUqStreamAllocated) {
      UQ_WARNING("can't change voice count while voices are in use");
      return g_nUqDspVoiceCount;
    }
  }
  if (count < 0) count = 0;
  if (count > kUqDspMaxVoices) count = kUqDspMaxVoices;
  // uq_dspv_mix takes its loop bound from this count, so the lock keeps it from changing within a
  // buffer.
  SdlEnterCriticalSection(&g_csUqDspMixer);
  g_nUqDspVoiceCount = count;
  SdlLeaveCriticalSection(&g_csUqDspMixer);
  return count;
}

void* uq_dsp_alloc(size_t bytes) { return pAllocate(bytes); }

void* uq_dsp_copy(void* destination, const void* source, size_t bytes) {
  return std::memcpy(destination, source, bytes);
}

void uq_dsp_free(void* block) {
  if (block != nullptr) pFree(block);
}

uint32_t uq_mixer_thread_proc(void*) {
  SdlSetThreadPriority(SdlGetCurrentThread(), 2);
  // The audio core receives the addresses of the lock and the tick, so both must outlast the
  // device.
  if (!SdlStartAudio(uq_dspv_mix, &g_csUqDspMixer, &g_dwUqDspTick)) {
    UQ_FATAL("Failed to init SDL audio: %s", SDL_GetError());
  }
  while (g_dwUqDspFlags.load() & kUqDspRunning) {
    SdlWaitForSingleObject(hMixerWake, kSdlInfinite);
    // Reset before the flag is tested again, so a shut-down signal wiped here is not lost: its
    // flag was cleared first.
    SdlResetEvent(hMixerWake);
  }
  SdlStopAudio();
  return 0;
}
