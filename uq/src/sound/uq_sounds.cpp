// uq sounds: the idle, playing and queued lists, priorities, and the voices given to the sounds
// of highest priority, each resuming where it would be had it played all along.
#include <cstring>

#include "uq/src/sound/uq_log.h"
#include "uq/src/sound/uq_sound.h"
#include "uq/win95/dsp/uq_dsp.h"

UqSound* pIdleSounds = nullptr;
UqSound* pPlayingSounds = nullptr;
UqSound* pQueuedSounds = nullptr;
int32_t nUqVoicesInUse = 0;
int32_t nUqSystemVoiceCount = kUqDspMaxVoices;

namespace {

constexpr uint32_t kChangeFlags =
    kUqSoundVolumeChanged | kUqSoundFrequencyChanged | kUqSoundPanChanged;

// The sound that holds each mixer voice. A voice whose sample ran out is inactive in the mixer
// but still held until the service stops its sound, so it is not handed out before.
UqSound* apVoiceOwner[kUqDspMaxVoices] = {};

void Append(UqSound** list, UqSound* sound) {
  sound->pNext = nullptr;
  sound->pPrevious = nullptr;
  if (*list == nullptr) {
    *list = sound;
    return;
  }
  UqSound* last = *list;
  while (last->pNext != nullptr) last = last->pNext;
  last->pNext = sound;
  sound->pPrevious = last;
}

void Remove(UqSound** list, UqSound* sound) {
  if (sound->pPrevious != nullptr) {
    sound->pPrevious->pNext = sound->pNext;
  } else if (*list == sound) {
    *list = sound->pNext;
  }
  if (sound->pNext != nullptr) sound->pNext->pPrevious = sound->pPrevious;
  sound->pNext = nullptr;
  sound->pPrevious = nullptr;
}

UqSound** ListOf(const UqSound* sound) {
  if (!(sound->dwFlags & kUqSoundStarted)) return &pIdleSounds;
  return sound->nVoice >= 0 ? &pPlayingSounds : &pQueuedSounds;
}

int64_t PlayedRate(const UqSound* sound) {
  return int64_t{sound->pSample->dwRate} + sound->nFrequencyOffset;
}

// The queued sound of highest priority above floor, the first of equals; null for none.
UqSound* BestQueued(uint32_t floor) {
  UqSound* best = nullptr;
  for (UqSound* s = pQueuedSounds; s != nullptr; s = s->pNext) {
    if (s->dwPriority > floor && (best == nullptr || s->dwPriority > best->dwPriority)) best = s;
  }
  return best;
}

// The playing sound of lowest priority below ceiling, the first of equals; null for none.
UqSound* WeakestPlaying(uint32_t ceiling) {
  UqSound* weakest = nullptr;
  for (UqSound* s = pPlayingSounds; s != nullptr; s = s->pNext) {
    if (s->dwPriority < ceiling && (weakest == nullptr || s->dwPriority < weakest->dwPriority)) {
      weakest = s;
    }
  }
  return weakest;
}

void AssignVoice(UqSound* sound, int32_t voice) {
  const UqSample* sample = sound->pSample;
  const int64_t rate = PlayedRate(sound);
  const uint32_t elapsed = uq_dsp_get_tick() - sound->dwStartTick;
  uint64_t frame = rate > 0 ? uint64_t{elapsed} * static_cast<uint64_t>(rate) / kUqTicksPerSecond : 0;
  const uint32_t frameBytes = sample->dwBytesPerFrame;
  const uint8_t* start = sample->pData;
  uint64_t frames = sample->pData != nullptr ? sample->dwFrames : 0;
  const bool loop = (sound->dwFlags & kUqSoundLooping) && sample->dwLoopEnd > sample->dwLoopStart &&
                    sample->dwLoopEnd <= frames;
  if (loop) {
    // The voice plays the loop region over and over; a sound that waited past the loop's end
    // comes back at its place in the loop.
    const uint64_t loopLength = sample->dwLoopEnd - sample->dwLoopStart;
    if (frame >= sample->dwLoopEnd) frame = sample->dwLoopStart + (frame - sample->dwLoopStart) % loopLength;
    frame = frame >= sample->dwLoopStart ? frame - sample->dwLoopStart : 0;
    start += uint64_t{sample->dwLoopStart} * frameBytes;
    frames = loopLength;
  } else if (frame > frames) {
    frame = frames;
  }
  const uint64_t position = frame * frameBytes * sample->dwScaleNumerator /
                            (sample->dwScaleDenominator != 0 ? sample->dwScaleDenominator : 1);
  uq_dspv_set_buffer(voice, start, static_cast<uint32_t>(frames * frameBytes));
  uq_dspv_set_position(voice, static_cast<uint32_t>(position));
  uq_dspv_set_flag4(voice, loop ? 1 : 0);
  // An empty sample (a WAV image of its header alone, or without a format) has no format of its
  // own; its voice ends at once, and the service then stops the sound.
  const bool formatted = frames != 0;
  uq_dspv_set_channels(voice, formatted ? static_cast<int32_t>(sample->dwChannels) : 1);
  uq_dspv_set_bits_per_sample(voice, formatted ? static_cast<int32_t>(sample->dwBitsPerSample) : 8);
  uq_dspv_set_frequency(voice, static_cast<int32_t>(rate));
  uq_dspv_set_pan(voice, sound->wPan);
  uq_dspv_set_volume(voice, sound->wVolume);
  uq_dspv_set_active(voice);
  sound->nVoice = voice;
  sound->dwFlags = (sound->dwFlags | kUqSoundHoldsVoice) & ~kChangeFlags;
  apVoiceOwner[voice] = sound;
  ++nUqVoicesInUse;
}

void ReleaseVoice(UqSound* sound) {
  uq_dspv_clear_active(sound->nVoice);
  apVoiceOwner[sound->nVoice] = nullptr;
  sound->nVoice = -1;
  sound->dwFlags &= ~kUqSoundHoldsVoice;
  --nUqVoicesInUse;
}

// The playing sound loser gives its voice to the waiting sound winner; loser waits.
void HandOverVoice(UqSound* loser, UqSound* winner) {
  const int32_t voice = loser->nVoice;
  Remove(&pPlayingSounds, loser);
  ReleaseVoice(loser);
  Append(&pQueuedSounds, loser);
  Remove(&pQueuedSounds, winner);
  AssignVoice(winner, voice);
  Append(&pPlayingSounds, winner);
}

}  // namespace

uint32_t uq_sound_priority(const UqSound* sound) {
  const int64_t priority = int64_t{sound->nBasePriority} + int64_t{sound->wVolume} * 256 / 65535 +
                           int64_t{sound->nFrequencyOffset} * 256 / 44100;
  return static_cast<uint32_t>(priority);
}

UqSound* uq_system_new_sound(UqSample* sample) {
  auto* sound = static_cast<UqSound*>(uq_dsp_alloc(sizeof(UqSound)));
  if (sound == nullptr) return nullptr;
  std::memset(sound, 0, sizeof *sound);
  sound->dwFlags = kUqSoundExists | kUqSoundFresh;
  sound->pSample = sample;
  sound->nVoice = -1;
  sound->dwStartTick = kUqNoTick;
  sound->dwEndTick = kUqNoTick;
  sound->wVolume = 0xFFFF;
  sound->nBasePriority = kUqBasePriority;
  sound->dwPriority = uq_sound_priority(sound);
  Append(&pIdleSounds, sound);
  return sound;
}

void uq_system_sound_set_volume(UqSound* sound, uint16_t volume) {
  if (sound == nullptr) return;
  sound->dwFlags |= kUqSoundVolumeChanged;
  sound->wVolume = volume;
  const uint32_t priority = uq_sound_priority(sound);
  if (sound->nVoice >= 0 && priority < sound->dwPriority) {
    if (UqSound* waiting = BestQueued(priority)) HandOverVoice(sound, waiting);
  } else if ((sound->dwFlags & kUqSoundStarted) && sound->nVoice < 0 && priority > sound->dwPriority) {
    if (UqSound* weakest = WeakestPlaying(priority)) HandOverVoice(weakest, sound);
  }
  sound->dwPriority = priority;
}

void uq_system_sound_set_pan(UqSound* sound, uint16_t pan) {
  if (sound == nullptr) return;
  sound->dwFlags |= kUqSoundPanChanged;
  sound->wPan = pan;
}

void uq_sound_set_delete_on_stop(UqSound* sound, int32_t flag) {
  if (sound == nullptr) return;
  if (flag != 0) {
    sound->dwFlags |= kUqSoundDeleteOnStop;
  } else {
    sound->dwFlags &= ~kUqSoundDeleteOnStop;
  }
}

void uq_sound_start(UqSound* sound) {
  if (sound == nullptr) return;
  if (sound->dwFlags & kUqSoundStarted) {
    UQ_WARNING("sound already started!");
    return;
  }
  if (sound->pSample == nullptr || !(sound->pSample->dwFlags & kUqSampleReady)) {
    UQ_WARNING("sample not ready!");
    return;
  }
  const UqSample* sample = sound->pSample;
  Remove(&pIdleSounds, sound);
  sound->dwFlags = (sound->dwFlags | kUqSoundStarted) & ~kUqSoundFresh;
  sound->dwStartTick = uq_dsp_get_tick();
  if (sample->dwFlags & kUqSampleLooping) {
    sound->dwFlags |= kUqSoundLooping;
    sound->dwEndTick = kUqNoTick;
  } else {
    sound->dwFlags &= ~kUqSoundLooping;
    // Mended: frames x 15 overflowed 32 bits from about 286 million frames.
    const int64_t rate = PlayedRate(sound);
    const uint64_t ticks = rate > 0 ? uint64_t{sample->dwFrames} * kUqTicksPerSecond / static_cast<uint64_t>(rate) : 0;
    sound->dwEndTick = sound->dwStartTick + static_cast<uint32_t>(ticks);
  }
  if (nUqVoicesInUse < nUqSystemVoiceCount) {
    int32_t voice = 0;
    while (voice < nUqSystemVoiceCount && apVoiceOwner[voice] != nullptr) ++voice;
    AssignVoice(sound, voice);
    Append(&pPlayingSounds, sound);
    return;
  }
  Append(&pQueuedSounds, sound);
  if (UqSound* weakest = WeakestPlaying(sound->dwPriority)) HandOverVoice(weakest, sound);
}

void uq_sound_stop(UqSound* sound) {
  if (sound == nullptr) return;
  if (!(sound->dwFlags & kUqSoundStarted)) {
    UQ_WARNING("can't stop sound that's not playing!");
    return;
  }
  if (sound->nVoice >= 0) {
    const int32_t voice = sound->nVoice;
    Remove(&pPlayingSounds, sound);
    ReleaseVoice(sound);
    sound->dwFlags &= ~kUqSoundStarted;
    Append(&pIdleSounds, sound);
    if (UqSound* waiting = BestQueued(0)) {
      Remove(&pQueuedSounds, waiting);
      AssignVoice(waiting, voice);
      Append(&pPlayingSounds, waiting);
    }
  } else {
    Remove(&pQueuedSounds, sound);
    sound->dwFlags &= ~kUqSoundStarted;
    Append(&pIdleSounds, sound);
  }
  if (sound->dwFlags & kUqSoundDeleteOnStop) uq_system_delete_sound(sound);
}

int uq_sound_is_playing(const UqSound* sound) {
  return sound != nullptr && (sound->dwFlags & kUqSoundStarted) ? 1 : 0;
}

void uq_system_service_sounds() {
  const uint32_t tick = uq_dsp_get_tick();
  for (UqSound* sound = pQueuedSounds; sound != nullptr;) {
    UqSound* next = sound->pNext;
    // It would already have ended had it played.
    if (sound->dwEndTick < tick) uq_sound_stop(sound);
    sound = next;
  }
  for (UqSound* sound = pPlayingSounds; sound != nullptr;) {
    UqSound* next = sound->pNext;
    const int32_t voice = sound->nVoice;
    if (sound->dwFlags & kUqSoundVolumeChanged) uq_dspv_set_volume(voice, sound->wVolume);
    if (sound->dwFlags & kUqSoundPanChanged) uq_dspv_set_pan(voice, sound->wPan);
    if (sound->dwFlags & kUqSoundFrequencyChanged) {
      uq_dspv_set_frequency(voice, static_cast<int32_t>(PlayedRate(sound)));
    }
    sound->dwFlags &= ~kChangeFlags;
    if (!(uq_dspv_get_flags(voice) & kUqVoiceActive)) uq_sound_stop(sound);
    sound = next;
  }
}

void uq_system_delete_sound(UqSound* sound) {
  if (sound == nullptr) return;
  if (sound->dwFlags & kUqSoundStarted) {
    // Stopped without its delete-on-stop, which would free it a first time.
    sound->dwFlags &= ~kUqSoundDeleteOnStop;
    uq_sound_stop(sound);
  }
  Remove(ListOf(sound), sound);
  uq_dsp_free(sound);
}

void uq_system_delete_all_sounds() {
  // The waiting sounds first, so that no voice is handed to one of them on the way.
  for (UqSound** list : {&pQueuedSounds, &pPlayingSounds, &pIdleSounds}) {
    while (*list != nullptr) uq_system_delete_sound(*list);
  }
}

void uq_system_reset() {
  uq_system_delete_all_sounds();
  uq_system_delete_all_samples();
  for (UqSound*& owner : apVoiceOwner) owner = nullptr;
  nUqVoicesInUse = 0;
  nUqSystemVoiceCount = uq_dsp_get_voice_count();
}
