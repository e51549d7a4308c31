// The FM Towns audio: its own SDL device at 44,100 Hz, CD music streamed from the BIN image
// through a ring the main thread refills, PCM effects on seven channels and the radio channel.
#include "port/editions/towns_audio.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/campaign/campaign_state.h"
#include "game/campaign/game_entry.h"
#include "game/cockpit/readouts.h"
#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "port/editions/towns_cue.h"
#include "port/editions/towns_executable.h"
#include "port/le_bytes.h"
#include "port/paths.h"
#include "port/whole_file.h"

namespace {

// Mixes CD music, effects and radio speech into one 16-bit stereo stream. SDL's audio thread runs
// TownsMix, which takes frames from cdRing and steps through the channels. The main thread starts
// and stops sounds, and SdlServiceTownsAudio tops up the ring and refreshes the gains, so it has
// to run often enough that the ring does not run dry. Both threads share the channels, the ring
// and the cd variables, which the main thread changes under DeviceLock while the device is open.
// SdlInitializeTownsAudio must succeed before anything can play.
constexpr int kMixChannels = 2;
constexpr uint16_t kMixFrames = 1024;
constexpr int32_t kRingFrames = 32768;
// The ring size less one chunk, so a full chunk of 4096 frames still fits whenever a refill
// begins.
constexpr int32_t kRefillBelow = 28672;  // refill while the ring holds at most this many frames
constexpr int32_t kChunkFrames = 4096;
constexpr int32_t kFullGain = 128;
constexpr int32_t kEffectChannels = 7;
constexpr size_t kSampleHeaderBytes = 32;
// Equal to the header size, so the header reads in ParseSample and its subtractions from the file
// size stay in range.
constexpr size_t kSampleFileLowest = 32;
constexpr size_t kSampleFileHighest = 4194304;

struct TownsSample {
  std::vector<int16_t> samples;
  uint32_t rate = 0;       // Hz
  uint32_t loopStart = 0;  // clamped to the count
  uint32_t loopEnd = 0;    // 0 without a loop
};

// Playing state of one voice. The position counts in steps of 1/44,100 of a source sample and
// grows by the sample's rate for each output frame: at 22,050 Hz it gains half a sample per frame,
// which resamples without floating point.
struct TownsChannel {
  const TownsSample* sample;  // null: idle
  uint64_t position;          // source sample index x 44,100 plus the fraction
  int32_t effect;
  int32_t source;             // object slot 0..63, or -1
  int32_t loop;
  int32_t volume;             // 0..127
  int32_t pan;                // 0 left .. 127 right
  int32_t handle;
};

// kIgnored leaves the current music playing, while kStop silences it.
enum class CdRequest { kIgnored, kStop, kPlay };
struct CdMapping {
  CdRequest kind;
  int32_t track;
  bool loop;
};

// The CD track of each music request 0..40 (request 15 takes track 12 once the mission's first
// flight music started, request 25 with a break command loops track 8).
constexpr CdMapping kIgnored = {CdRequest::kIgnored, 0, false};
constexpr CdMapping kStop = {CdRequest::kStop, 0, false};
constexpr CdMapping Loop(int32_t track) { return {CdRequest::kPlay, track, true}; }
constexpr CdMapping Once(int32_t track) { return {CdRequest::kPlay, track, false}; }
constexpr CdMapping kCdRequests[41] = {
    Loop(19), kIgnored, kIgnored, kIgnored, Loop(18),  Loop(21),  kIgnored, kIgnored, Once(24),
    kIgnored, Once(20), Once(42), Loop(29), Loop(27),  Loop(28),  Loop(11), Loop(15), Loop(13),
    Loop(14), Once(2),  Loop(4),  kStop,    kStop,     Once(3),   Once(8),  Once(7),  Once(9),
    Once(10), Once(30), Once(31), Loop(5),  Once(38),  Once(40),  Once(34), Once(33), Loop(6),
    Once(43), Once(34), Once(35), Once(36), Once(37),
};

// The executable's name tables.
std::vector<uint8_t> effectNames;  // 39 names of 20 bytes
std::vector<uint8_t> radioNames;   // two campaign sets

// Channels point straight into this array, so an entry must not change while a channel plays it.
// Entry 0 stays unused.
TownsSample effects[kTownsEffectCount + 1];  // by effect number, loaded on first use
bool effectLoaded[kTownsEffectCount + 1] = {};
TownsSample radioSample;
TownsChannel channels[kTownsChannelCount] = {};
int32_t handleCounter = 0;

TownsCdTracks cdTracks{};
int16_t cdRing[kRingFrames * kMixChannels];
int32_t cdRead = 0;   // next frame to play
int32_t cdCount = 0;  // frames held
std::FILE* cdFile = nullptr;
// cdPosition, cdStart and cdEnd are byte offsets into the image file. cdPosition is where the next
// refill reads, which runs ahead of what is heard by the frames still in the ring.
uint64_t cdPosition = 0;
uint64_t cdStart = 0;
uint64_t cdEnd = 0;
bool cdLoop = false;
int32_t cdCue = -1;
int32_t cdRequest = -1;
// Set by the mixer once a track that does not loop has been heard to its end, not when its last
// bytes are read.
bool cdFinished = true;
int32_t musicGain = kFullGain;
int32_t effectGain = kFullGain;
SDL_AudioDeviceID townsDevice = 0;
bool audioSubsystemStarted = false;
std::string townsData;  // the resolved GAMEDAT folder

// Keeps the audio callback out for the lifetime of the object. Constructor and destructor both
// test townsDevice, so the device must not be opened or closed while a lock exists. With no device
// there is no callback, and the lock does nothing.
class DeviceLock {
 public:
  DeviceLock() {
    if (townsDevice != 0) SDL_LockAudioDevice(townsDevice);
  }
  ~DeviceLock() {
    if (townsDevice != 0) SDL_UnlockAudioDevice(townsDevice);
  }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
};

// Under the device lock.
void TownsStopCd() {
  if (cdFile != nullptr) std::fclose(cdFile);
  cdFile = nullptr;
  cdRead = 0;
  cdCount = 0;
  cdCue = -1;
  cdRequest = -1;
  cdFinished = true;
  nMusicTrackComplete = 1;
}

void StopChannel(TownsChannel* channel) { *channel = {}; }

// Checks the header and converts the sample bytes to signed 16-bit values. The file size must be
// at least kSampleHeaderBytes, which TownsLoadSample ensures through its lower size limit.
bool ParseSample(const std::vector<uint8_t>& bytes, TownsSample* sample) {
  const size_t size = bytes.size();
  const uint8_t* data = bytes.data();
  const uint32_t count = SdlReadLe32(data, size, 12);
  const uint32_t loopStart = SdlReadLe32(data, size, 16);
  const uint32_t loopLength = SdlReadLe32(data, size, 20);
  const uint16_t rateCode = SdlReadLe16(data, size, 24);
  if (count < 1 || count > size - 30) return false;
  // The first test also guards the second, whose subtraction would wrap if loopStart were greater
  // than count + 2.
  if (loopStart > uint64_t{count} + 2 || loopLength > uint64_t{count} + 2 - loopStart) return false;
  if (rateCode < 98 || rateCode > 4704) return false;
  if (data[26] != 0 || data[27] != 0 || data[28] != 60) return false;
  // The count may exceed the bytes behind the header by up to 2, so it is cut to what the file
  // holds.
  const uint32_t used = std::min<uint32_t>(count, static_cast<uint32_t>(size - kSampleHeaderBytes));
  // Mended: a file of the header alone passed with a count of 1 or 2 and nothing to play, and
  // the mixer divided by its length of 0 when it looped.
  if (used == 0) return false;
  sample->samples.resize(used);
  for (uint32_t i = 0; i < used; ++i) {
    const uint8_t b = data[kSampleHeaderBytes + i];
    // The bytes are sign and magnitude, not two's complement: 0x01 gives 256, 0x81 gives -256 and
    // 0xFF gives -32512.
    const int32_t magnitude = (b & 0x7F) * 256;
    sample->samples[i] = static_cast<int16_t>((b & 0x80) ? -magnitude : magnitude);
  }
  // The accepted codes 98 to 4704 give 1,000 to 48,000 Hz.
  sample->rate = uint32_t{rateCode} * 1000 / 98;
  sample->loopStart = std::min(loopStart, used);
  sample->loopEnd =
      loopLength == 0
          ? 0
          : static_cast<uint32_t>(std::min<uint64_t>(uint64_t{loopStart} + loopLength, used));
  return true;
}

// A sample named by a 20-byte field of the executable, read from the GAMEDAT folder.
bool TownsLoadSample(const uint8_t* field, TownsSample* sample) {
  // The terminator must lie inside the field, or building the string below would run on into the
  // next name.
  const void* end = std::memchr(field, 0, kTownsNameBytes);
  if (end == nullptr || field[0] == 0) return false;
  std::string name(reinterpret_cast<const char*>(field));
  if (name.find("..") != std::string::npos) return false;
  // This one name of the table lacks the folder its sample lies in.
  if (SdlEqualIgnoringCase(name.c_str(), "s2\\ja_11_00.fmp")) name = "s2/ja/ja_11_00.fmp";
  char path[kSdlPathSize];
  const std::string wanted = townsData + "/" + name;
  if (wanted.size() >= kSdlPathSize || !SdlResolvePath(wanted.c_str(), path, sizeof path))
    return false;
  std::vector<uint8_t> bytes;
  if (SdlReadBoundedFile(path, kSampleFileLowest, kSampleFileHighest, &bytes) !=
      SdlBoundedRead::kRead) {
    return false;
  }
  // Parsed into a local first, so a bad file leaves the caller's sample as it was.
  TownsSample loaded;
  if (!ParseSample(bytes, &loaded)) return false;
  *sample = std::move(loaded);
  return true;
}

// Adds the frames of every channel and the CD into stream; SDL holds the device lock.
void TownsMix(void*, Uint8* stream, int length) {
  if (length >= -3 && length <= 3) return;
  // A frame is 4 bytes, two 16-bit values, so a buffer of 4096 bytes takes 1024 frames.
  const int frames = std::max(1, length / 4);
  auto* out = reinterpret_cast<int16_t*>(stream);
  for (int f = 0; f < frames; ++f) {
    int32_t left = 0;
    int32_t right = 0;
    if (cdCount > 0) {
      left = cdRing[cdRead * 2] * musicGain / kFullGain;
      right = cdRing[cdRead * 2 + 1] * musicGain / kFullGain;
      cdRead = (cdRead + 1) % kRingFrames;
      --cdCount;
    } else if (cdFile != nullptr && cdPosition >= cdEnd && !cdLoop) {
      cdFinished = true;
    }
    for (TownsChannel& channel : channels) {
      const TownsSample* sample = channel.sample;
      if (sample == nullptr) continue;
      const auto count = static_cast<uint64_t>(sample->samples.size());
      uint64_t index = channel.position / kTownsMixRate;
      const uint64_t fraction = channel.position % kTownsMixRate;
      if (channel.loop) {
        // Carries the overshoot into the loop: with a loop from 200 to 1000, index 1050 becomes
        // 250. A sample without a loop section, played looping, wraps over its whole length below.
        if (sample->loopStart < sample->loopEnd && index >= sample->loopEnd) {
          index =
              sample->loopStart + (index - sample->loopEnd) % (sample->loopEnd - sample->loopStart);
        }
        if (index >= count) index %= count;
        // Keeping the fraction stops the pitch from drifting a little at each wrap.
        channel.position = index * kTownsMixRate + fraction;
      } else if (index >= count) {
        StopChannel(&channel);
        continue;
      }
      const int32_t s = sample->samples[index];
      channel.position += sample->rate;
      // Radio speech is one of these channels, so it follows the effect gain as well.
      const int32_t v = effectGain * (s * channel.volume / 127) / kFullGain;
      const int32_t pan = channel.pan;
      // Panning lowers the far side and leaves the near one at full level: pan 0 gives 64/64 left
      // and 0 right, pan 32 gives 64/64 and 32/64, pan 127 gives 0 and 64/64. At the centre value
      // 64 the left side gets 63/64.
      left += v * (pan < 64 ? 64 : 127 - pan) / 64;
      right += v * (pan < 64 ? pan : 64) / 64;
    }
    // The sum of the CD and eight channels can exceed 16 bits, so it is limited here rather than
    // left to wrap.
    out[f * 2] = static_cast<int16_t>(std::clamp(left, -32768, 32767));
    out[f * 2 + 1] = static_cast<int16_t>(std::clamp(right, -32768, 32767));
  }
}

int32_t GainOf(int32_t setting) {
  // Two neighbouring settings share a level: 6 and 7 both give level 3, and 20 and 21 give 10.
  const int32_t level = std::clamp(setting, 0, 21) / 2;
  return anVolumeLevels[std::min(level, kVolumeLevelCount - 1)] / 500;
}

// Reads the next chunks of the playing track into the ring; under the device lock.
void RefillCdRing() {
  static uint8_t chunk[kChunkFrames * 4];
  while (cdFile != nullptr && cdCount <= kRefillBelow) {
    if (cdPosition >= cdEnd) {
      if (!cdLoop) return;  // draining: the file stays open until the ring is empty
      if (fseeko(cdFile, static_cast<off_t>(cdStart), SEEK_SET) != 0) {
        TownsStopCd();
        return;
      }
      cdPosition = cdStart;
    }
    const auto frames =
        static_cast<int32_t>(std::min<uint64_t>(kChunkFrames, (cdEnd - cdPosition) / 4));
    // A short read, or a remainder of less than one frame, ends the music instead of retrying on
    // later calls.
    if (frames == 0 || std::fread(chunk, 4, static_cast<size_t>(frames), cdFile) !=
                           static_cast<size_t>(frames)) {
      TownsStopCd();
      return;
    }
    for (int32_t f = 0; f < frames; ++f) {
      // New frames go behind those already held, wrapping at the ring's end: cdRead 30000 with
      // 5000 frames held puts the next one in slot 2232.
      const int32_t slot = (cdRead + cdCount + f) % kRingFrames;
      cdRing[slot * 2] = static_cast<int16_t>(SdlReadLe16(chunk, sizeof chunk, f * 4u));
      cdRing[slot * 2 + 1] = static_cast<int16_t>(SdlReadLe16(chunk, sizeof chunk, f * 4u + 2));
    }
    cdCount += frames;
    cdPosition += static_cast<uint64_t>(frames) * 4;
  }
}

// Takes no lock, so it must run while no device is open; its callers close the device first or
// have not opened one yet.
void ClearState() {
  for (int n = 0; n <= kTownsEffectCount; ++n) {
    effects[n] = {};
    effectLoaded[n] = false;
  }
  radioSample = {};
  for (TownsChannel& channel : channels) StopChannel(&channel);
  if (cdFile != nullptr) std::fclose(cdFile);
  cdFile = nullptr;
  cdTracks = {};
  cdRead = 0;
  cdCount = 0;
  cdPosition = cdStart = cdEnd = 0;
  cdLoop = false;
  cdCue = -1;
  cdRequest = -1;
  cdFinished = true;
  musicGain = effectGain = kFullGain;
  handleCounter = 0;
  effectNames.clear();
  radioNames.clear();
  townsData.clear();
}

bool IsAbsoluteName(const char* name) {
  return name[0] == '/' || (name[0] != '\0' && name[1] == ':');
}

}  // namespace

// Starts with a shutdown, so it can be called again to begin afresh. The name tables and the CUE
// sheet are read before the device opens, and a missing sheet costs the CD music but not the
// effects.
int SdlInitializeTownsAudio() {
  SdlShutdownTownsAudio();
  const char* cueVariable = std::getenv("ZV1_TOWNS_CUE");
  char here[kSdlPathSize];
  char gamedat[kSdlPathSize];
  char executable[kSdlPathSize];
  if (getcwd(here, sizeof here) == nullptr ||
      !SdlResolvePath((std::string(here) + "/GAMEDAT").c_str(), gamedat, sizeof gamedat) ||
      !SdlResolvePath((std::string(here) + "/ZV.EXP").c_str(), executable, sizeof executable)) {
    SDL_SetError("FM Towns audio needs ZV.EXP beside GAMEDAT");
    return 0;
  }
  std::vector<uint8_t> image;
  const TownsExecutableRead read = SdlLoadTownsExecutable(executable, &image);
  if (read == TownsExecutableRead::kMissing) {
    SDL_SetError("FM Towns audio needs ZV.EXP beside GAMEDAT");
    return 0;
  }
  if (read != TownsExecutableRead::kLoaded) {
    SDL_SetError("Unsupported FM Towns ZV.EXP revision");
    return 0;
  }
  townsData = gamedat;
  effectNames.assign(image.begin() + kTownsEffectNamesOffset,
                     image.begin() + kTownsEffectNamesOffset + kTownsEffectNames * kTownsNameBytes);
  radioNames.assign(image.begin() + kTownsRadioNamesOffset,
                    image.begin() + kTownsRadioNamesOffset + 2 * kTownsRadioSetBytes);

  std::string cue;
  if (cueVariable == nullptr || cueVariable[0] == '\0') {
    cue = std::string(here) + "/TOWNS.CUE";
  } else if (IsAbsoluteName(cueVariable)) {
    cue = cueVariable;
  } else {
    cue = std::string(here) + "/" + cueVariable;
  }
  if (cue.size() >= kSdlPathSize || !TownsReadCue(cue.c_str(), &cdTracks)) {
    cdTracks = {};
    std::fprintf(stderr,
                 "FM Towns CD music unavailable: supply TOWNS.CUE and its referenced image.\n");
  }

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    ClearState();
    return 0;
  }
  audioSubsystemStarted = true;
  SDL_AudioSpec wanted{};
  wanted.freq = kTownsMixRate;
  wanted.format = AUDIO_S16LSB;
  wanted.channels = kMixChannels;
  wanted.samples = kMixFrames;
  wanted.callback = TownsMix;
  SDL_AudioSpec obtained{};
  // The last argument allows no changes to the format, so SDL converts if the hardware differs and
  // TownsMix can rely on 16-bit stereo at 44,100 Hz.
  townsDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (townsDevice == 0) {
    // Copied because the shutdown makes further SDL calls that could replace the error text.
    const std::string error = SDL_GetError();
    SdlShutdownTownsAudio();
    SDL_SetError("%s", error.c_str());
    return 0;
  }
  SDL_PauseAudioDevice(townsDevice, 0);
  return 1;
}

// Closing the device first ends the callback, after which ClearState can free the samples it was
// reading.
void SdlShutdownTownsAudio() {
  if (townsDevice != 0) SDL_CloseAudioDevice(townsDevice);
  townsDevice = 0;
  ClearState();
  if (audioSubsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioSubsystemStarted = false;
}

void SdlServiceTownsAudio() {
  if (townsDevice == 0) return;
  DeviceLock lock;
  musicGain = GainOf(nMusicVolumeSetting);
  effectGain = GainOf(nSfxVolumeSetting);
  // Checked on every call, so a change to these game variables silences the CD without a music
  // command. The refill below then finds no file and does nothing.
  if (nCurrentMusicTrack < 0 || nMusicPlaybackMode == 0 || nMusicPlaybackMode == 3) {
    TownsStopCd();
  } else if (cdFinished && cdRequest == nCurrentMusicTrack) {
    nMusicTrackComplete = 1;
  }
  RefillCdRing();
}

// Opens the track's file and places it at the start, but reads no music; the next
// SdlServiceTownsAudio fills the ring. Until then the mixer plays no CD sound and does not take
// the track as finished, because cdPosition is still below cdEnd.
void SdlTownsMusicCommand(int32_t request, int32_t type) {
  if (request < 0 || request > 40 || townsDevice == 0) return;
  CdMapping mapping = kCdRequests[request];
  if (request == 25 && type == 1) mapping = Loop(8);
  if (request == 15 && nInitialFlightMusicPending == 0) mapping.track = 12;
  if (mapping.kind == CdRequest::kIgnored) return;
  DeviceLock lock;
  if (mapping.kind == CdRequest::kStop) {
    TownsStopCd();
    return;
  }
  // A track that is already playing goes on from where it is instead of starting over.
  if (mapping.track == cdCue && !cdFinished) return;
  TownsStopCd();
  const TownsCdTrack& track = cdTracks[mapping.track];
  // The old music is stopped by now, so a request for a track the sheet lacks leaves silence with
  // the complete flag set.
  if (track.path.empty() || track.start >= track.end) return;
  std::FILE* file = std::fopen(track.path.c_str(), "rb");
  if (file == nullptr) return;
  if (fseeko(file, static_cast<off_t>(track.start), SEEK_SET) != 0) {
    std::fclose(file);
    return;
  }
  cdFile = file;
  cdPosition = track.start;
  cdStart = track.start;
  cdEnd = track.end;
  cdLoop = mapping.loop;
  cdCue = mapping.track;
  cdRequest = request;
  cdFinished = false;
  nMusicTrackComplete = 0;
}

int32_t SdlPlayTownsEffect(int32_t effect, int32_t volume, int32_t pan, int32_t source,
                           int32_t loop) {
  if (effect < 1 || effect > kTownsEffectCount || townsDevice == 0) return 0;
  // Loading happens before the lock is taken, so reading the file does not hold up the callback. A
  // failed load is not remembered and is tried again on the next request.
  if (!effectLoaded[effect]) {
    if (!TownsLoadSample(&effectNames[static_cast<size_t>(effect) * kTownsNameBytes],
                         &effects[effect])) {
      return 0;
    }
    effectLoaded[effect] = true;
  }
  const TownsSample* sample = &effects[effect];
  const bool looping = loop != 0 || sample->loopStart < sample->loopEnd;
  int32_t handle = 0;
  {
    DeviceLock lock;
    TownsChannel* chosen = nullptr;
    // A held sound (a loop, the damage alarm, the radio static) keeps its channel for its source.
    if (looping || effect == 32 || effect == 23) {
      for (int c = 0; c < kEffectChannels && chosen == nullptr; ++c) {
        if (channels[c].sample != nullptr && channels[c].effect == effect &&
            channels[c].source == source) {
          chosen = &channels[c];
        }
      }
    }
    // Free channels are taken from 6 down to 0. If none is free, the channel furthest into its
    // sample gives way, the lowest numbered on a tie.
    if (chosen == nullptr) {
      for (int c = kEffectChannels - 1; c >= 0 && chosen == nullptr; --c) {
        if (channels[c].sample == nullptr) chosen = &channels[c];
      }
      if (chosen == nullptr) {
        chosen = &channels[0];
        for (int c = 1; c < kEffectChannels; ++c) {
          if (channels[c].position > chosen->position) chosen = &channels[c];
        }
      }
      // A reused held channel skips this, so it keeps its position and handle and takes the new
      // volume and pan without restarting. The counter wraps below bit 30, which leaves that bit
      // free as the mark of an effect handle.
      handleCounter = (handleCounter + 1) % kTownsEffectHandleBit;
      chosen->position = 0;
      chosen->handle = handleCounter + kTownsEffectHandleBit;
    }
    const int32_t level = std::clamp(volume, 0, 127);
    chosen->sample = sample;
    chosen->effect = effect;
    chosen->source = source;
    chosen->loop = looping ? 1 : 0;
    // Effect 13 plays at about half level: 127 becomes 63 and 100 becomes 49.
    chosen->volume = effect == 13 ? level * 63 / 127 : level;
    chosen->pan = std::clamp(pan, 0, 127);
    handle = chosen->handle;
  }
  if (source >= 0 && source < 64) {
    aiSoundEffectSourceActiveArray[source] = 1;
  } else if (source == -1 && effect == 12) {
    bAfterburnerSfxEnabled = handle;
  } else if (source == -1 && effect == 32) {
    nCurrentDamageAlarmSfxHandle = handle;
  }
  return handle;
}

// A handle whose sound has already ended still returns 1, and no channel changes.
int SdlStopTownsEffect(int32_t handle) {
  if ((handle & kTownsEffectHandleBit) == 0 || townsDevice == 0) return 0;
  DeviceLock lock;
  for (int c = 0; c < kEffectChannels; ++c) {
    if (channels[c].sample != nullptr && channels[c].handle == handle) StopChannel(&channels[c]);
  }
  return 1;
}

void SdlStopTownsEffects() {
  DeviceLock lock;
  for (int c = 0; c < kEffectChannels; ++c) StopChannel(&channels[c]);
}

// The previous message is stopped before the arguments are checked, so a refused request silences
// the radio too.
int SdlPlayTownsRadio(int32_t speaker, int32_t record, int32_t rank) {
  SdlStopTownsRadio();
  // Small negative numbers turn into large ones here, -1 into 65535, so the upper bounds below
  // reject them as well.
  const auto s = static_cast<uint16_t>(speaker);
  const auto r = static_cast<uint16_t>(record);
  if (townsDevice == 0 || r >= kTownsRadioRecords || s >= kTownsRadioSpeakers) return 0;
  const size_t set = nCampaignDataSet == 2 ? 1 : 0;
  const size_t first = set * kTownsRadioSetBytes + (size_t{s} * kTownsRadioRecords + r) *
                                                       kTownsRadioNamesPerRecord * kTownsNameBytes;
  const uint8_t* name = &radioNames[first];
  // An empty first name means the message varies by rank; the names for ranks 0 to 4 follow it,
  // rank 0 directly behind the empty one.
  if (name[0] == 0) {
    if (rank < 0 || rank > 4) return 0;
    name += static_cast<size_t>(rank + 1) * kTownsNameBytes;
  }
  TownsSample loaded;
  if (!TownsLoadSample(name, &loaded)) return 0;
  DeviceLock lock;
  // The sample is put in place before the channel points to it, both under the one lock.
  radioSample = std::move(loaded);
  TownsChannel& channel = channels[kTownsRadioChannel];
  channel = {&radioSample, 0, 0, -1, 0, 127, 64, 0};
  return 1;
}

int SdlTownsRadioPlaying() {
  DeviceLock lock;
  return channels[kTownsRadioChannel].sample != nullptr ? 1 : 0;
}

void SdlStopTownsRadio() {
  DeviceLock lock;
  // The channel lets go of the sample before its data is freed, so the mixer cannot read released
  // memory.
  StopChannel(&channels[kTownsRadioChannel]);
  radioSample = {};
}

TownsChannelView SdlGetTownsChannel(int32_t channel) {
  if (channel < 0 || channel >= kTownsChannelCount) return {};
  // The lock makes the copied fields belong to one moment between two mixes.
  DeviceLock lock;
  const TownsChannel& c = channels[channel];
  return {c.effect, c.source, c.volume, c.pan, c.loop, c.handle, c.position, c.sample != nullptr};
}

uint32_t SdlTownsAudioDevice() { return townsDevice; }

// Takes no lock of its own, unlike the other calls that touch the channels.
void SdlMixTownsAudio(uint8_t* stream, int length) { TownsMix(nullptr, stream, length); }
