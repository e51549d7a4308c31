// The remake's mixer: its own 48 kHz float stereo device, the sounds of "CMFs/Sounds.CMF" on
// four channels, the afterburner's loop, the foreground PCM stream and the game's effect call.
// Everything the callback reads is changed only under SDL's device lock.
#include "remake/output/nrv_sound.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "game/flight/object_world.h"
#include "port/paths.h"
#include "remake/data/nrv_chunk_file.h"
#include "remake/data/nrv_mac_fork.h"
#include "remake/data/nrv_mac_pictures.h"
#include "remake/flight/nrv_flight.h"
#include "remake/output/nrv_music.h"
#include "remake/output/nrv_option_values.h"

namespace {

// Mixes effects, one foreground PCM stream and music into the callback's float stereo buffer.
// Initialisation fills the sound table while the device is closed and opens the device last, so
// SdlMixNrvSound can read the table without further care. After that the game's calls change the
// channels, the PCM stream and the gain under NrvDeviceLock, and the callback turns them into
// samples frame by frame. A game effect goes through SdlNrvSoundEffect, which picks volume and
// number, then SdlPlayNrvSound, which claims a channel. Teardown closes the device before it frees
// anything the callback reads.
constexpr int kFirstSound = 1;
constexpr int kLastSound = 500;
constexpr uint64_t kLoopStart = 9208;  // the afterburner's loop: samples 9,208 to 13,044
constexpr uint64_t kLoopEnd = 13045;
constexpr uint64_t kLoopLength = kLoopEnd - kLoopStart;
constexpr uint64_t kSampleOne = uint64_t{1} << 16;  // a channel's position, 16.16
constexpr int kPcmFraction = 32;                    // the PCM's position and step, 32.32
constexpr int32_t kLargestPcmRate = 192000;
constexpr int32_t kLargestVolume = 255;
constexpr int32_t kEffectVolume = 127;
constexpr int32_t kQuietestEffect = 10;
constexpr int32_t kGunShotEffect = 8;
constexpr int32_t kEnemyGunShotSound = 26;
constexpr int32_t kLastEffectSlot = 63;

// A loaded sound (the reader's NrvSound, its length widened).
struct NrvSoundSlot {
  uint8_t* pData;    // unsigned 8-bit mono, 128 silence (SDL's allocator)
  uint64_t nLength;  // samples
  uint32_t nRate;    // Hz, 16.16
};

struct NrvSoundChannel {
  int32_t nSound;      // 0 free
  int32_t nVolume;     // 0-255
  // Set by SdlHoldNrvSound; a held channel still counts as busy and its sound as playing.
  int32_t bHeld;
  uint64_t nPosition;  // samples, 16.16
};

struct NrvPcm {
  uint8_t* pBuffer;  // SDL's allocator
  size_t nLength;    // bytes
  uint64_t nPosition;  // samples, 32.32
  // Source rate over output rate: 22,050 Hz gives 0.459375 of a sample per output frame.
  uint64_t nStep;      // samples an output frame, 32.32
  int32_t nBytesPerSample;
  float fGain;
  int32_t bHeld;
};

// Filled and freed only while the device is closed; the slots own their sample buffers.
NrvSoundSlot aNrvSounds[kNrvSoundSlots];
NrvSoundChannel aNrvSoundChannels[kNrvSoundChannels];
NrvPcm stNrvPcm;
float fNrvSoundGain = 1.0f;  // the effects volume; speech and film sound follow it too
// True when this mixer started SDL's audio subsystem itself, so that SdlFreeNrvSound shuts down no
// one else's.
bool bNrvStartedAudio = false;

// Keeps table indexes in range and rejects 0, which marks a free channel.
bool IsSoundNumber(int32_t number) { return number >= kFirstSound && number <= kLastSound; }

void FreeSounds() {
  for (NrvSoundSlot& sound : aNrvSounds) {
    SDL_free(sound.pData);
    sound = NrvSoundSlot{};
  }
}

// Reads a 'snd ' resource's bytes into slot number (replacing what it held).
int StoreSound(int number, const uint8_t* bytes, size_t size) {
  NrvSoundSlot& slot = aNrvSounds[number];
  NrvSound read{};
  // The old samples are freed only after the new ones were read, so a bad resource leaves the slot
  // as it was.
  if (NrvReadSound(bytes, size, &read) != 0) return -1;
  SDL_free(slot.pData);
  slot = {read.pSamples, read.nCount, read.nRate};
  return 0;
}

int LoadChunkSounds() {
  char path[kSdlPathSize];
  if (!SdlResolvePath("CMFs/Sounds.CMF", path, sizeof path)) std::snprintf(path, sizeof path, "CMFs/Sounds.CMF");
  NrvCMFile file{};
  if (NrvCMOpen(path, &file) != 0) return -1;
  int result = 0;
  for (uint32_t i = 0; i < file.nEntries && result == 0; ++i) {
    const NrvCMChunkEntry& entry = file.pEntries[i];
    if (std::memcmp(entry.acType, "snd ", 4) != 0) continue;
    // The table was emptied before loading, so a filled slot here means the file lists the same
    // number twice.
    if (entry.nId < kFirstSound || entry.nId > kLastSound || aNrvSounds[entry.nId].pData != nullptr) {
      result = SDL_SetError("Invalid or duplicate NRV sound ID %u", entry.nId);
      break;
    }
    NrvCMChunk chunk{};
    if (NrvCMGetChunk(&file, "snd ", entry.nId, &chunk) != 0) {
      result = -1;
      break;
    }
    result = StoreSound(static_cast<int>(entry.nId), chunk.pBytes, chunk.nSize);
    // The slot keeps the separate buffer from NrvReadSound, so the chunk's bytes go whether or not
    // that succeeded.
    SDL_free(chunk.pBytes);
  }
  NrvCMClose(&file);
  return result;
}

int LoadAfterburnerEnd(const char* resourcePath) {
  if (resourcePath == nullptr) return 0;
  NrvBuffer bytes{};
  switch (NrvReadResourceFrom(resourcePath, "snd ", kNrvAfterburnerEndSound, &bytes)) {
    case NrvResourceRead::kFound: break;
    // A missing ending sound is allowed: the error text is cleared, and SdlStopNrvAfterburnerSound
    // then just frees the channel.
    case NrvResourceRead::kNotFound: SDL_ClearError(); return 0;
    default: return -1;
  }
  // Runs after the chunk file, so this resource replaces a sound 500 loaded from there.
  const int stored = StoreSound(kNrvAfterburnerEndSound, bytes.pBytes, bytes.nSize);
  SDL_free(bytes.pBytes);
  return stored;
}

void OpenDevice() {
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      std::fprintf(stderr, "NRV audio unavailable: %s\n", SDL_GetError());
      return;
    }
    bNrvStartedAudio = true;
  }
  SDL_AudioSpec want{};
  want.freq = kNrvOutputRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kNrvBufferFrames;
  want.callback = SdlMixNrvSound;
  SDL_AudioSpec have{};
  // With no format changes allowed, SDL converts to the hardware itself and the callback can count
  // on float stereo at the requested rate.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    std::fprintf(stderr, "NRV audio unavailable: %s\n", SDL_GetError());
    return;
  }
  g_nSdlNrvSoundDevice = device;
  // SDL opens devices paused; the callback starts from here, with the device number already
  // stored.
  SDL_PauseAudioDevice(device, 0);
}

// One effect channel's sample for this frame, and its step on; false when it ended.
bool ChannelSample(NrvSoundChannel& channel, float* sample) {
  const NrvSoundSlot& sound = aNrvSounds[channel.nSound];
  if (channel.nSound == kNrvAfterburnerSound) {
    if (channel.nPosition >= kLoopEnd * kSampleOne) {
      // Keeps the overshoot past the loop's end so the loop stays in step: position 13,046.5 is
      // 1.5 past 13,045 and goes on at 9,209.5.
      channel.nPosition = kLoopStart * kSampleOne + (channel.nPosition - kLoopEnd * kSampleOne) % (kLoopLength * kSampleOne);
    }
  }
  const uint64_t index = channel.nPosition >> 16;
  // Past the last sample the whole channel is reset, which frees it for the next sound.
  if (index >= sound.nLength) {
    channel = NrvSoundChannel{};
    return false;
  }
  *sample = static_cast<float>((static_cast<int32_t>(sound.pData[index]) - 128) * channel.nVolume) / 32768.0f;
  // The 16.16 rate divided by the output rate is the 16.16 step: 11,025 Hz gives 15,052, about
  // 0.23 of a sample. Samples are repeated or skipped, not interpolated.
  channel.nPosition += sound.nRate / kNrvOutputRate;
  return true;
}

float PcmSample() {
  NrvPcm& pcm = stNrvPcm;
  if (pcm.bHeld || pcm.pBuffer == nullptr) return 0;
  const uint64_t offset = (pcm.nPosition >> kPcmFraction) * static_cast<uint64_t>(pcm.nBytesPerSample);
  // A finished stream gives silence but keeps its buffer and position, so SdlNrvPcmTicks can still
  // report how far it got.
  if (offset >= pcm.nLength) return 0;
  float value;
  if (pcm.nBytesPerSample == 1) {
    value = static_cast<float>(static_cast<int32_t>(pcm.pBuffer[offset]) - 128) / 128.0f;
  } else {
    // Big-endian pair: bytes 0x80 0x00 make -32,768, which becomes -1.0. SdlQueueNrvPcm refuses
    // odd lengths, so the second byte exists.
    const auto word = static_cast<int16_t>(pcm.pBuffer[offset] << 8 | pcm.pBuffer[offset + 1]);
    value = static_cast<float>(word) / 32768.0f;
  }
  pcm.nPosition += pcm.nStep;
  return value * pcm.fGain;
}

// Detaches the PCM's buffer for the caller to free outside the lock.
uint8_t* DetachPcm() {
  uint8_t* old = stNrvPcm.pBuffer;
  // The hold outlives the stream: one queued during a hold stays silent until the release.
  const int32_t held = stNrvPcm.bHeld;
  stNrvPcm = NrvPcm{};
  stNrvPcm.bHeld = held;
  return old;
}

}  // namespace

void SdlMixNrvSound(void*, uint8_t* stream, int count) {
  // A frame is two 4-byte floats.
  const int frames = count / 8;
  std::memset(stream, 0, static_cast<size_t>(count));
  auto* out = reinterpret_cast<float*>(stream);
  // Music goes in first and is not scaled by the effects gain; the mono effects sum is then added
  // equally to both sides and clamped.
  SdlMixNrvMusic(out, frames);
  for (int frame = 0; frame < frames; ++frame) {
    float s = 0;
    for (NrvSoundChannel& channel : aNrvSoundChannels) {
      if (channel.nSound == 0 || channel.bHeld) continue;
      float sample;
      if (ChannelSample(channel, &sample)) s += sample;
    }
    s += PcmSample();
    const float effects = s * fNrvSoundGain;
    out[2 * frame] = std::clamp(out[2 * frame] + effects, -1.0f, 1.0f);
    out[2 * frame + 1] = std::clamp(out[2 * frame + 1] + effects, -1.0f, 1.0f);
  }
}

int SdlInitNrvSound(const char* resourcePath) {
  // Closes a device left from an earlier call, so the table can be filled without the lock.
  SdlFreeNrvSound();
  if (LoadChunkSounds() != 0 || LoadAfterburnerEnd(resourcePath) != 0) {
    SdlFreeNrvSound();
    return -1;
  }
  // The loop reads up to sample 13,044, so 13,045 samples are needed. A missing sound 12 has
  // length 0 and fails here too.
  if (aNrvSounds[kNrvAfterburnerSound].nLength < kLoopEnd) {
    SdlFreeNrvSound();
    return SDL_SetError("NRV afterburner sample is shorter than its loop");
  }
  OpenDevice();
  return 0;
}

void SdlFreeNrvSound() {
  if (g_nSdlNrvSoundDevice != 0) {
    // Closing waits for a running callback to end, so what follows needs no lock.
    SDL_CloseAudioDevice(g_nSdlNrvSoundDevice);
    g_nSdlNrvSoundDevice = 0;
  }
  SdlFreeNrvMusic();
  SDL_free(DetachPcm());
  // DetachPcm kept the hold flag; this clears it as well.
  stNrvPcm = NrvPcm{};
  FreeSounds();
  for (NrvSoundChannel& channel : aNrvSoundChannels) channel = NrvSoundChannel{};
  if (bNrvStartedAudio) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    bNrvStartedAudio = false;
  }
}

int SdlPlayNrvSound(int32_t number, int32_t volume) {
  if (!IsSoundNumber(number) || g_nSdlNrvSoundDevice == 0 || aNrvSounds[number].pData == nullptr) return -1;
  NrvDeviceLock lock;
  for (const NrvSoundChannel& channel : aNrvSoundChannels) {
    // Covers held channels too; the volume asked for now is ignored.
    if (channel.nSound == number) return 1;
  }
  for (NrvSoundChannel& channel : aNrvSoundChannels) {
    if (channel.nSound != 0) continue;
    // Starts unheld even during a hold, which lets the volume dialog's sample be heard while the
    // game's sounds wait.
    channel = {number, std::clamp(volume, 0, kLargestVolume), 0, 0};
    return 1;
  }
  return 0;
}

void SdlStopNrvSound(int32_t number) {
  NrvDeviceLock lock;
  for (NrvSoundChannel& channel : aNrvSoundChannels) {
    if (channel.nSound == number) channel = NrvSoundChannel{};
  }
}

int SdlNrvSoundPlaying(int32_t number) {
  // Number 0 would match any free channel.
  if (g_nSdlNrvSoundDevice == 0 || number == 0) return 0;
  NrvDeviceLock lock;
  for (const NrvSoundChannel& channel : aNrvSoundChannels) {
    if (channel.nSound == number) return 1;
  }
  return 0;
}

void SdlStopNrvAfterburnerSound() {
  NrvDeviceLock lock;
  const bool ending = aNrvSounds[kNrvAfterburnerEndSound].pData != nullptr;
  for (NrvSoundChannel& channel : aNrvSoundChannels) {
    if (channel.nSound != kNrvAfterburnerSound) continue;
    if (ending) {
      // The same channel carries on with its volume and hold, so the ending needs no free channel.
      channel.nSound = kNrvAfterburnerEndSound;
      channel.nPosition = 0;
    } else {
      channel = NrvSoundChannel{};
    }
  }
}

// Clears the four effect channels; the PCM stream and the music go on.
void SdlStopNrvSounds() {
  NrvDeviceLock lock;
  for (NrvSoundChannel& channel : aNrvSoundChannels) channel = NrvSoundChannel{};
}

void SdlHoldNrvSound(int held) {
  NrvDeviceLock lock;
  stNrvPcm.bHeld = held != 0;
  for (NrvSoundChannel& channel : aNrvSoundChannels) {
    // Holding marks busy channels only, so a sound started later on a free one plays. Releasing
    // clears the flag on all four.
    if (channel.nSound != 0 || held == 0) channel.bHeld = held != 0;
  }
}

void SdlPauseNrvSound(int paused) {
  // Stops the callback itself, music included, unlike a hold.
  if (g_nSdlNrvSoundDevice != 0) SDL_PauseAudioDevice(g_nSdlNrvSoundDevice, paused != 0 ? 1 : 0);
}

void SdlApplyNrvSoundOptions() {
  // Volume 50 gives 0.5. A change in the options is not heard until this function runs.
  const float gain = nrvOptions.Sound != 0 ? static_cast<float>(nrvOptions.SoundVolume) / 100.0f : 0.0f;
  NrvDeviceLock lock;
  fNrvSoundGain = gain;
}

int SdlQueueNrvPcm(const uint8_t* buffer, size_t length, int32_t rate, uint16_t format, float gain) {
  const bool sixteen = format == AUDIO_S16MSB;
  // Everything is checked before the running stream is touched, so a refused call leaves it
  // playing.
  if (rate < 1 || rate > kLargestPcmRate || (format != AUDIO_U8 && !sixteen) || length > kNrvLargestPcm ||
      (sixteen && length % 2 != 0) || (buffer == nullptr && length != 0)) {
    return SDL_SetError("Unsupported NRV foreground PCM");
  }
  if (length == 0) {
    SdlClearNrvPcm();
    return 0;
  }
  // Without a device the data is dropped and the call still succeeds; SdlNrvPcmPlaying then
  // reports 0.
  if (g_nSdlNrvSoundDevice == 0) return 0;
  // Allocated and copied before taking the lock, so the callback is not kept waiting.
  auto* copy = static_cast<uint8_t*>(SDL_malloc(length));
  if (copy == nullptr) return SDL_OutOfMemory();
  std::memcpy(copy, buffer, length);
  uint8_t* old;
  {
    NrvDeviceLock lock;
    // Also puts the read position back to the start.
    old = DetachPcm();
    stNrvPcm.pBuffer = copy;
    stNrvPcm.nLength = length;
    stNrvPcm.nStep = (static_cast<uint64_t>(rate) << kPcmFraction) / kNrvOutputRate;
    stNrvPcm.nBytesPerSample = sixteen ? 2 : 1;
    stNrvPcm.fGain = gain;
  }
  SDL_free(old);
  return 0;
}

void SdlClearNrvPcm() {
  uint8_t* old;
  {
    NrvDeviceLock lock;
    old = DetachPcm();
  }
  SDL_free(old);
}

int SdlNrvPcmPlaying() {
  if (g_nSdlNrvSoundDevice == 0) return 0;
  NrvDeviceLock lock;
  const NrvPcm& pcm = stNrvPcm;
  if (pcm.pBuffer == nullptr) return 0;
  // The same offset test as in PcmSample; a held stream with samples left counts as playing.
  return (pcm.nPosition >> kPcmFraction) * static_cast<uint64_t>(pcm.nBytesPerSample) < pcm.nLength ? 1 : 0;
}

int32_t SdlNrvPcmTicks() {
  if (g_nSdlNrvSoundDevice == 0) return 0;
  NrvDeviceLock lock;
  const NrvPcm& pcm = stNrvPcm;
  if (pcm.pBuffer == nullptr || pcm.nStep == 0) return 0;
  const uint64_t end = static_cast<uint64_t>(pcm.nLength / static_cast<size_t>(pcm.nBytesPerSample)) << kPcmFraction;
  // The position can step past the last sample, so it is capped first; dividing by the step gives
  // output frames played.
  const uint64_t frames = std::min(pcm.nPosition, end) / pcm.nStep;
  // Also keeps the unsigned subtraction below from wrapping. Example: 24,512 frames less 512 are
  // 24,000, or 30 ticks.
  if (frames <= static_cast<uint64_t>(kNrvBufferFrames)) return 0;
  return static_cast<int32_t>((frames - kNrvBufferFrames) * 60 / kNrvOutputRate);
}

int SdlNrvSoundEffect(int32_t effect, int32_t source) {
  if (source > kLastEffectSlot || source < -1) return 0;
  int32_t volume = kEffectVolume;
  if (source != -1) {
    const FixedVector& eye = aShipPositionsArray[kEyeSlot];
    const FixedVector& at = aShipPositionsArray[source];
    // Subtracted in 64 bits and squared as doubles, so distant positions do not overflow a
    // narrower integer.
    const double dx = static_cast<double>(int64_t{at.x} - eye.x);
    const double dy = static_cast<double>(int64_t{at.y} - eye.y);
    const double dz = static_cast<double>(int64_t{at.z} - eye.z);
    const auto distance = static_cast<uint64_t>(std::sqrt(dx * dx + dy * dy + dz * dz));
    // One volume step for each 25,600 units: a distance of 1,000,000 is 39 steps, so volume 88.
    const uint64_t steps = distance / 100 / 256;
    // Beyond 117 steps the volume would fall below 10; the effect is skipped but reported as
    // played.
    if (steps > static_cast<uint64_t>(kEffectVolume - kQuietestEffect)) return 1;
    volume = kEffectVolume - static_cast<int32_t>(steps);
    // The game's arrays hold sides for the ship slots 0-9 only; an owner beyond them (a shot or
    // a backdrop object) is nobody's enemy.
    const uint8_t owner = acObjOwnersTable[source];
    // An enemy ship's gun shot gets its own sound at the volume already worked out.
    if (effect == kGunShotEffect && IsShipSlot(owner) && aeShipSide[owner] != kSidePlayer) {
      effect = kEnemyGunShotSound;
    }
  }
  return SdlPlayNrvSound(effect, volume);
}
