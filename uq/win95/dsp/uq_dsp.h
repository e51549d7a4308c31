// The uq sound system's lowest layer: the mixer voices, the two ring-buffer streams of the music
// and the mixer thread that registers the voice mixer with the audio core.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "port/threads.h"

constexpr int32_t kUqDspMaxVoices = 32;    // sound voices at most
constexpr int32_t kUqDspStreamCount = 2;   // ring-buffer streams, each with a voice of its own
constexpr int32_t kUqDspVoiceSlots = kUqDspMaxVoices + kUqDspStreamCount;
constexpr uint32_t kUqDspOutputRate = 22050;  // the audio core's frames a second

// Mixer voice flags.
constexpr uint32_t kUqVoiceAllocated = 0x1;  // a stream's voice
constexpr uint32_t kUqVoiceActive = 0x2;
constexpr uint32_t kUqVoiceLoop = 0x4;       // wraps to the buffer start at the end
constexpr uint32_t kUqVoice16Bit = 0x8;      // else signed 8-bit samples
constexpr uint32_t kUqVoiceStereo = 0x10;    // else mono

// Stream flags.
constexpr uint32_t kUqStreamAllocated = 0x1;
constexpr uint32_t kUqStreamPlaying = 0x2;
constexpr uint32_t kUqStreamLocked = 0x4;

// Layer flags.
constexpr uint32_t kUqDspInitialised = 0x1;
constexpr uint32_t kUqDspRunning = 0x4;

// Configuration options.
constexpr int32_t kUqConfigWindow = 0;
constexpr int32_t kUqConfigDevice = 1;
constexpr int32_t kUqConfigWake = 2;
constexpr int32_t kUqConfigFlag = 3;
constexpr int32_t kUqConfigAllocate = 4;
constexpr int32_t kUqConfigFree = 5;

using UqDspAllocateFunction = void* (*)(size_t bytes);
using UqDspFreeFunction = void (*)(void* block);

struct UqDspVoice {
  uint32_t dwFlags;
  const uint8_t* pCursor;
  const uint8_t* pStart;
  const uint8_t* pEnd;
  uint16_t wStepFraction;  // 256ths of a frame
  uint16_t wStep;          // 8.8 fixed point: frames advanced per output frame
  uint16_t wVolume;
  int8_t cGainLeft8;
  int8_t cGainRight8;
  int16_t sGainLeft16;
  int16_t sGainRight16;
  int16_t sPanPosition;  // 0..127
  int16_t sPanIndex;     // 0..255, into the pan table
};

struct UqDspStream {
  uint32_t dwFlags;
  uint8_t* pRing;
  uint32_t dwSize;            // bytes
  uint32_t dwWriteOffset;
  uint32_t dwLastReadOffset;  // the voice's offset when the free space was last counted
  int32_t nQueued;            // bytes written and not yet played
  uint8_t* pLocked;
  uint32_t dwLockedLength;
  SdlCriticalSection csRead;  // the free-space count's bookkeeping
};

// The sound voices 0..count-1, then the two stream voices right after the configured count.
extern UqDspVoice g_aUqDspVoices[kUqDspVoiceSlots];
extern UqDspStream g_aUqDspStreams[kUqDspStreamCount];
extern int32_t g_nUqDspVoiceCount;       // sound voices in use by the configuration, 0..32
extern uint16_t g_wUqDspMasterVolume;    // 0..65,535
extern uint32_t g_dwUqDspTick;           // buffers mixed since the device started
extern SdlCriticalSection g_csUqDspMixer;  // held by the audio core around every buffer
extern std::atomic<uint32_t> g_dwUqDspFlags;
// The 256-step pan circle: (left, right) gains; 0 the centre, 32 hard left, 224 hard right,
// 64..191 behind the listener with one or both channels inverted.
extern int16_t g_aUqDspPanTable[256][2];

// Starts the layer once (the voices, the pan table and the mixer thread, which opens the audio
// device): 0. The program ends when the thread cannot start.
int uq_dsp_init();
// Stops and joins the mixer thread (closing the device) when the layer was started.
void uq_dsp_shutdown();
// The layer's start state without a thread: 32 voices, none active, no stream, full master
// volume, tick 0, the C library's memory functions.
void uq_dsp_reset();
void uq_dsp_configure(int32_t option, intptr_t value);
uint32_t uq_dsp_get_tick();
int32_t uq_dsp_get_voice_count();
// Refused with a warning while a stream is allocated, else clamped to 0..32; the count in force.
int32_t uq_dsp_set_voice_count(int32_t count);
// Recomputes the gains of every active sound voice.
void uq_dsp_set_master_volume(uint16_t volume);
void* uq_dsp_alloc(size_t bytes);
void* uq_dsp_copy(void* destination, const void* source, size_t bytes);
void uq_dsp_free(void* block);

// Voice operations; an index outside the voice count ends the program.
void uq_dspv_set_active(int32_t voice);
void uq_dspv_clear_active(int32_t voice);
uint32_t uq_dspv_get_flags(int32_t voice);
void uq_dspv_set_flag4(int32_t voice, int32_t loop);
void uq_dspv_set_buffer(int32_t voice, const void* start, uint32_t bytes);
// Byte offset from the buffer start, held at the buffer's end.
void uq_dspv_set_position(int32_t voice, uint32_t offset);
void uq_dspv_set_volume(int32_t voice, uint16_t volume);
void uq_dspv_set_pan(int32_t voice, uint16_t pan);
void uq_dspv_set_frequency(int32_t voice, int32_t hertz);
void uq_dspv_set_bits_per_sample(int32_t voice, int32_t bits);
void uq_dspv_set_channels(int32_t voice, int32_t channels);
// The audio core's mixer: every active voice into the cleared buffer of 16-bit stereo frames.
void uq_dspv_mix(uint8_t* buffer, int bytes);

// Stream operations on stream 0 or 1; a call in the wrong state ends the program.
// 0, or -1 when the ring buffer cannot be had.
int uq_dsps_alloc(int32_t stream, uint32_t bytes, uint32_t rate, uint32_t bits, uint32_t channels);
void uq_dsps_free(int32_t stream);
void uq_dsps_prepare(int32_t stream);
void uq_dsps_play(int32_t stream);
void uq_dsps_stop(int32_t stream);
void uq_dsps_set_volume(int32_t stream, uint16_t volume);
// Bytes that may be written without overwriting what has not been played.
uint32_t uq_dsps_get_buffer_free(int32_t stream);
// The writable region at the write offset, at most wanted bytes and never past the ring's end.
void uq_dsps_lock(int32_t stream, uint32_t wanted, uint8_t** region, uint32_t* length);
void uq_dsps_unlock(int32_t stream);
// Writes silence over the ring's free part, what the voice has played and would play again
// after the last queued byte, without queueing it.
void uq_dsps_silence_free(int32_t stream);

// The mixer thread: opens the audio core's device with the voice mixer, then waits for the end.
uint32_t uq_mixer_thread_proc(void* argument);
