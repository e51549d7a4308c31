// The remake's SoundFont music: the SoundFont found and loaded, the 32 tracks read and mapped
// to its presets at start-up, requests, the sample-exact event schedule inside the mixer's
// callback, the loop, the gain, and the in-flight choice at each nav point.
#include "remake/output/nrv_music.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "game/ai/ai_predicates.h"
#include "game/flight/mission_records.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/music/music_scripts.h"
#include "game/rooms/training_simulator.h"
#include "game/runtime/random.h"
#include "port/paths.h"
#include "port/whole_file.h"
#include "remake/data/nrv_music_reader.h"
#include "remake/flight/nrv_flight.h"
#include "remake/output/nrv_audio_device.h"
#include "remake/output/nrv_option_values.h"
#include "remake/output/nrv_soundfont.h"

const char* const apszNrvMusicTracks[kNrvMusicTracks] = {
    "ARCADETH.MooV", "MEDALCE1.MooV", "ARMOR.MooV",    "BARRACKS.MooV", "BEINGTAI.MooV", "BRIEFIN0.MooV",
    "DEBRIEF0.MooV", "DEBRIEF1.MooV", "DEBRIEFI.MooV", "DOCKING.MooV",  "DULLPATR.MooV", "EJECT-IM.MooV",
    "FLOUNDER.MooV", "FLYINGTO.MooV", "FUNERAL.MooV",  "GOALLINE.MooV", "GRIMORES.MooV", "INTRO.MooV",
    "LANDING.MooV",  "LASTRITE.MooV", "MISSLETR.MooV", "RECROOM.MooV",  "REGULARC.MooV", "RETURNI0.MooV",
    "RETURNI1.MooV", "RETURNIN.MooV", "REVIEW.MooV",   "NYROVAN1.MooV", "NYROVAN2.MooV", "NYROVAN3.MooV",
    "NYROVAN4.MooV", "VICTORY.MooV"};

const char* const apszNrvFlightTracks[kNrvFlightTracks] = {
    "DULLPATR.MooV", "FLYINGTO.MooV", "FLOUNDER.MooV", "REGULARC.MooV", "GRIMORES.MooV",
    "GOALLINE.MooV", "MISSLETR.MooV", "RETURNI0.MooV", "RETURNI1.MooV", "RETURNIN.MooV"};

namespace {

constexpr uint64_t kSmallestSoundFont = 12;
constexpr uint64_t kLargestSoundFont = 128u << 20;
constexpr size_t kReasonSize = 192;
constexpr int kResetControllers = 121;
constexpr int kTuningController = 32;  // the track's pitch bend, 8.8 semitones
constexpr int kLargestControl = 127;
constexpr int kLastFlightNavPoint = 15;
constexpr int32_t kNoNavPoint = -1;
constexpr int32_t kMissionTypeRendezvous = 9;
constexpr int32_t kAsteroidFieldType = 22;
constexpr int32_t kMineFieldType = 23;
constexpr int32_t kShipObjective = 1;
constexpr const char* kSimulatorTrack = "ARCADETH.MooV";
static_assert(kNrvSynthChannels == kNrvMusicParts, "one synthesiser channel per part");
static_assert(kNrvSynthRate == kNrvOutputRate, "the synthesiser renders at the device's rate");

enum FlightTrack : int32_t {
  kPatrolTrack = 0,
  kStrikeTrack = 1,
  kRendezvousTrack = 2,
  kFightTrack = 3,  // 2 or 3 at random when enemies wait
  kHazardTrack = 5,
  kPatrolDoneTrack = 7,
  kGoalMetTrack = 8,
  kReturningTrack = 9,
};

struct NrvMusicTrack {
  NrvMusic stMusic;
  int anPresets[kNrvMusicParts];  // the SoundFont preset of each part with an instrument
  bool bLoaded;
  bool bReported;  // its unavailability was told once
  char szReason[kReasonSize];
};

struct NrvMusicPlayer {
  int32_t nPlaying = -1;    // track index, -1 none
  int32_t nRequested = -1;  // the last request's track, -1 none
  int32_t nLevel = 0;
  uint32_t nNextEvent = 0;
  uint64_t nFrames = 0;  // output frames played in the track
  float afTuning[kNrvMusicParts] = {};
  int32_t nFlightTrack = kPatrolTrack;
  int32_t nFlightNavPoint = kNoNavPoint;
};

NrvMusicTrack aNrvTracks[kNrvMusicTracks];
std::unique_ptr<NrvSoundFont> pNrvSynth;
NrvMusicPlayer stNrvPlayer;

void FreeTracks() {
  for (NrvMusicTrack& track : aNrvTracks) {
    NrvClearMusic(&track.stMusic);
    track = NrvMusicTrack{};
  }
}

int TrackIndex(const char* name) {
  if (name == nullptr) return -1;
  for (int i = 0; i < kNrvMusicTracks; ++i) {
    if (std::strcmp(name, apszNrvMusicTracks[i]) == 0) return i;
  }
  return -1;
}

// The SoundFont's path: 0, 1 when the base folder is unknown (SDL's error set), -1 too long.
int SoundFontPath(char* path, size_t size) {
  const char* chosen = std::getenv("ZV1_NRV_SOUNDFONT");
  int length;
  if (chosen != nullptr && chosen[0] != '\0') {
    length = std::snprintf(path, size, "%s", chosen);
  } else {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return 1;
    length = std::snprintf(path, size, "%snrv-music.sf2", base);
    SDL_free(base);
  }
  if (length < 0 || static_cast<size_t>(length) >= size) return -1;
  return 0;
}

// Reads the SoundFont whole and hands it to the synthesiser: 0 loaded, 1 unavailable (SDL's error
// says why), -1 out of memory.
int LoadSoundFont(const char* path, std::unique_ptr<NrvSoundFont>* synth) {
  uint8_t* bytes = nullptr;
  size_t size = 0;
  const SdlBoundedRead read = SdlReadBoundedFile(path, kSmallestSoundFont, kLargestSoundFont, [&](size_t measured) {
    size = measured;
    bytes = static_cast<uint8_t*>(SDL_malloc(measured));
    return bytes;
  });
  // A missing file (or a link left dangling by a removed SoundFont package) says what to do,
  // where a size message would send the player looking for a file that is not there.
  if (read == SdlBoundedRead::kCannotOpen && (errno == ENOENT || errno == ENOTDIR)) {
    SDL_SetError("No NRV SoundFont at %s: place a General MIDI SoundFont 2 file (or a link to one) there, "
                 "or name one in ZV1_NRV_SOUNDFONT",
                 path);
    return 1;
  }
  // One that is there but may not be read is no matter of its size.
  if (read == SdlBoundedRead::kWrongSize || (read == SdlBoundedRead::kCannotOpen && errno != EACCES)) {
    SDL_SetError("Unsupported NRV SoundFont size: %s", path);
    return 1;
  }
  if (read == SdlBoundedRead::kFailed && bytes == nullptr) return SDL_OutOfMemory();
  if (read == SdlBoundedRead::kRead) *synth = NrvLoadSoundFont(bytes, size);
  SDL_free(bytes);
  if (*synth == nullptr) {
    SDL_SetError("Cannot load NRV SoundFont: %s", path);
    return 1;
  }
  return 0;
}

// Reads track i and maps its parts' instruments to the SoundFont's presets; a track that fails
// keeps the reason. -1 only for a path that does not fit.
int LoadTrack(int i, NrvSoundFont* synth) {
  NrvMusicTrack& track = aNrvTracks[i];
  char relative[kSdlPathSize];
  char path[kSdlPathSize];
  const int length = std::snprintf(relative, sizeof relative, "MIDI/%s", apszNrvMusicTracks[i]);
  if (length < 0 || static_cast<size_t>(length) >= sizeof relative || !SdlResolvePath(relative, path, sizeof path)) {
    return SDL_SetError("NRV music path is too long");
  }
  if (NrvReadMusic(path, &track.stMusic) != 0) {
    std::snprintf(track.szReason, sizeof track.szReason, "%s", SDL_GetError());
    return 0;
  }
  for (int part = 0; part < kNrvMusicParts; ++part) {
    const uint16_t instrument = track.stMusic.anInstruments[part];
    track.anPresets[part] = -1;
    if (instrument == 0) continue;
    const int bank = instrument > kNrvDrumKitFlag ? 128 : 0;
    track.anPresets[part] = synth->FindPreset(bank, (instrument & (kNrvDrumKitFlag - 1)) - 1);
    if (track.anPresets[part] < 0) {
      std::snprintf(track.szReason, sizeof track.szReason, "SoundFont lacks GM instrument %d", instrument);
      NrvClearMusic(&track.stMusic);
      return 0;
    }
  }
  track.bLoaded = true;
  return 0;
}

// Start or loop: the first event again, every channel silenced and reset, and the parts'
// presets taken.
void RestartMusic(const NrvMusicTrack& track) {
  NrvMusicPlayer& player = stNrvPlayer;
  player.nNextEvent = 0;
  player.nFrames = 0;
  for (int channel = 0; channel < kNrvSynthChannels; ++channel) {
    pNrvSynth->SoundsOff(channel);
    pNrvSynth->Control(channel, kResetControllers, 0);
    pNrvSynth->ReleaseSustained(channel);
    pNrvSynth->PitchWheel(channel, kNrvPitchWheelCentre);
    // The bend of the loop's end would otherwise carry into its start.
    if (player.afTuning[channel] != 0) {
      player.afTuning[channel] = 0;
      pNrvSynth->SetTuning(channel, 0);
    }
    if (track.stMusic.anInstruments[channel] != 0) {
      pNrvSynth->SetPreset(channel, track.anPresets[channel]);
    }
  }
}

void Dispatch(const NrvMusicEvent& event) {
  const int channel = event.nPart;
  if (event.nKind == kNrvNoteOn && event.nValue > 0) {
    // Mended: notes were started as free voices of the channel's preset, which the channel's
    // note off and sounds off never reach, so they hung on; they now start on the channel.
    pNrvSynth->NoteOn(channel, event.nPitch, std::min<int>(event.nValue, kLargestControl));
  } else if (event.nKind == kNrvNoteOn || event.nKind == kNrvNoteOff) {
    pNrvSynth->NoteOff(channel, event.nPitch);
  } else if (event.nPitch == kTuningController) {
    // The bend is signed 8.8 semitones: read unsigned, a bend down by one became one up by 255.
    const float tuning = static_cast<float>(static_cast<int16_t>(event.nValue)) / 256.0f;
    if (tuning != stNrvPlayer.afTuning[channel]) {
      stNrvPlayer.afTuning[channel] = tuning;
      pNrvSynth->SetTuning(channel, tuning);
    }
  } else if (event.nPitch != 0) {
    pNrvSynth->Control(channel, event.nPitch, std::min(event.nValue / 256, kLargestControl));
  }
}

uint64_t EventFrame(const NrvMusic& music, uint32_t time) {
  return uint64_t{time} * kNrvOutputRate / music.nTimeScale;
}

// The track chosen when the player arrives at nav point nav.
int32_t ArrivalTrack(int nav) {
  const bool valid = cCurrentObjective < kMissionObjectiveCount && cCurrentObjective < cMissionObjectiveCountValue;
  const bool shipObjective =
      valid && GetObjectiveField(&aMissionObjectivesArray[cCurrentObjective], kObKind) == kShipObjective;
  if (!shipObjective) {
    for (int i = 0; i < 2; ++i) {
      const int32_t type = GetNavPointField(&aMissionNavPoints[nav], kNpShipType, i);
      if (type == kAsteroidFieldType || type == kMineFieldType) return kHazardTrack;
    }
    if (hostile_sphere(kPlayerSlot, nav)) return RandomInRange(kRendezvousTrack, kFightTrack);
    return kPatrolTrack;
  }
  if (aeShipMissionType[kPlayerSlot] != kMissionTypePatrol) {
    return triumph(kPlayerSlot) ? kGoalMetTrack : kReturningTrack;
  }
  for (int i = 0; i < kFlightPathLength; ++i) {
    const uint8_t objective = abFlightPathList[i];
    if (objective == kEndOfList) return kPatrolDoneTrack;
    if (objective >= kMissionObjectiveCount ||
        (GetObjectiveField(&aMissionObjectivesArray[objective], kObFlags) & kObjectiveVisited) == 0) {
      return kReturningTrack;
    }
  }
  return kReturningTrack;
}

}  // namespace

double NrvMusicGain(int32_t musicVolume, int32_t volumeSetting, int32_t level) {
  const double setting = std::clamp(volumeSetting, 0, 20) / 20.0;
  const double share = std::clamp(level, 0, kNrvLoudestMusicLevel) * 0.25 / kNrvLoudestMusicLevel;
  return musicVolume * setting * share / 100.0;
}

float NrvMusicGainDb(double gain) {
  if (gain <= 0) return -std::numeric_limits<float>::infinity();
  if (1.0 / gain <= 0.00001) return 100.0f;
  return static_cast<float>(20.0 * std::log10(gain));
}

int SdlInitNrvMusic() {
  SdlFreeNrvMusic();
  if (g_nSdlNrvSoundDevice == 0) return 0;
  char path[kSdlPathSize];
  const int found = SoundFontPath(path, sizeof path);
  if (found < 0) return SDL_SetError("NRV SoundFont path is too long");
  std::unique_ptr<NrvSoundFont> synth;
  const int loaded = found == 0 ? LoadSoundFont(path, &synth) : 1;
  if (loaded < 0) return -1;
  if (loaded > 0) {
    std::fprintf(stderr, "NRV music unavailable: %s\n", SDL_GetError());
    return 0;
  }
  for (int i = 0; i < kNrvMusicTracks; ++i) {
    if (LoadTrack(i, synth.get()) != 0) {
      FreeTracks();
      return -1;
    }
  }
  {
    NrvDeviceLock lock;
    pNrvSynth = std::move(synth);
  }
  SDL_ClearError();
  return 0;
}

void SdlFreeNrvMusic() {
  std::unique_ptr<NrvSoundFont> synth;
  {
    NrvDeviceLock lock;
    synth = std::move(pNrvSynth);
    stNrvPlayer = NrvMusicPlayer{};
  }
  synth.reset();
  FreeTracks();
}

void NrvResetFlightMusic() {
  stNrvPlayer.nFlightNavPoint = kNoNavPoint;
  stNrvPlayer.nFlightTrack = kPatrolTrack;
}

void SdlPlayNrvMusic(const char* name, int32_t level) {
  if (pNrvSynth == nullptr || g_nSdlNrvSoundDevice == 0) return;
  const int index = TrackIndex(name);
  if (index < 0) {
    SdlStopNrvMusic();
    return;
  }
  NrvMusicTrack& track = aNrvTracks[index];
  if (!track.bLoaded && !track.bReported) {
    std::fprintf(stderr, "NRV music %s unavailable: %s\n", name, track.szReason);
    track.bReported = true;
  }
  NrvDeviceLock lock;
  NrvMusicPlayer& player = stNrvPlayer;
  player.nRequested = index;
  player.nLevel = level;
  pNrvSynth->SetGainDb(NrvMusicGainDb(NrvMusicGain(nrvOptions.MusicVolume, nMusicVolumeSetting, level)));
  if (nrvOptions.Music == 0) {
    player.nPlaying = -1;
    return;
  }
  if (player.nPlaying == index) return;
  player.nPlaying = track.bLoaded ? index : -1;
  if (track.bLoaded) RestartMusic(track);
}

void SdlStopNrvMusic() {
  NrvDeviceLock lock;
  stNrvPlayer.nPlaying = -1;
  stNrvPlayer.nRequested = -1;
}

void SdlRefreshNrvMusic() {
  if (stNrvPlayer.nRequested < 0) return;
  SdlPlayNrvMusic(apszNrvMusicTracks[stNrvPlayer.nRequested], stNrvPlayer.nLevel);
}

void SdlMixNrvMusic(float* buffer, int frames) {
  NrvMusicPlayer& player = stNrvPlayer;
  if (pNrvSynth == nullptr || player.nPlaying < 0) return;
  const NrvMusicTrack& track = aNrvTracks[player.nPlaying];
  const NrvMusic& music = track.stMusic;
  const uint64_t end = EventFrame(music, music.nDuration);
  int left = frames;
  for (;;) {
    if (player.nNextEvent < music.nEvents &&
        player.nFrames >= EventFrame(music, music.pEvents[player.nNextEvent].nTime)) {
      Dispatch(music.pEvents[player.nNextEvent++]);
      continue;
    }
    if (player.nFrames >= end) {
      RestartMusic(track);
      continue;
    }
    if (left == 0) break;
    const uint64_t until =
        player.nNextEvent < music.nEvents ? EventFrame(music, music.pEvents[player.nNextEvent].nTime) : end;
    const int n = static_cast<int>(std::min<uint64_t>(std::min(until, end) - player.nFrames, static_cast<uint64_t>(left)));
    pNrvSynth->Render(buffer, n);
    buffer += 2 * n;
    left -= n;
    player.nFrames += static_cast<uint64_t>(n);
  }
}

void SdlUpdateNrvFlightMusic() {
  if (nTrainSimActive != 0) {
    SdlPlayNrvMusic(kSimulatorTrack, kNrvFlightMusicLevel);
    return;
  }
  const int nav = nCurrentNavigationPoint;
  if (pNrvSynth == nullptr || nav < 0 || nav > kLastFlightNavPoint) return;
  NrvMusicPlayer& player = stNrvPlayer;
  if (player.nFlightNavPoint == kNoNavPoint) {
    const int32_t type = aeShipMissionType[kPlayerSlot];
    player.nFlightTrack = type == kMissionTypeStrike                                     ? kStrikeTrack
                          : type == kMissionTypeRendezvous || type == kMissionTypeDefend ? kRendezvousTrack
                                                                                         : kPatrolTrack;
  } else if (nav != player.nFlightNavPoint) {
    player.nFlightTrack = ArrivalTrack(nav);
  }
  player.nFlightNavPoint = nav;
  SdlPlayNrvMusic(apszNrvFlightTracks[player.nFlightTrack], kNrvFlightMusicLevel);
}
