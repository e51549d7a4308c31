// The front of the TarvexFx driver: its start and shutdown, the music archive and instrument
// file, the music players and their queue, the volume gains and the mix into the audio device.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "port/audio/audio_core.h"
#include "port/audio/audio_devices.h"
#include "port/audio/mt32_roms.h"
#include "port/audio/mt32_synth.h"
#include "port/audio/music_front.h"
#include "port/audio/tarvexfx_player.h"
#include "port/editions/data_editions.h"
#include "port/editions/towns.h"
#include "port/editions/towns_audio.h"
#include "port/paths.h"
#include "port/tarvex_lzw.h"

// Plays the game's music and sound effects on an AdLib player or the MT-32 synth, with the game
// thread giving orders and the audio thread mixing. The start loads the archive and instruments,
// builds the devices and the mutex, then opens its own audio device or joins another mixer. A
// music command decodes a track into a player that plays at once or waits in a one-place queue,
// and the mixer or the service call swaps it in when the playing one ends. Player swaps and gain
// changes happen under the mutex. Shutdown releases whatever exists, so it also cleans up after a
// failed start.
int32_t g_nSdlMusicDevice = kSdlAudioDeviceDefault;
int32_t g_nSdlSoundDevice = kSdlAudioDeviceDefault;
uint8_t g_bSdlDosMusicInitialized = 0;
uint8_t g_bSdlTarvexFxServicesAllTracks = 0;
uint8_t g_bSdlTarvexFxOwnsAudioDevice = 0;
uint8_t* g_pSdlDosMusicArchive = nullptr;
size_t g_nSdlDosMusicArchiveSize = 0;
uint8_t* g_pSdlDosAdlibTimbres = nullptr;
uint32_t g_nSdlDosAdlibTimbreSize = 0;
SdlMt32Synth* g_pSdlMt32 = nullptr;
SdlTarvexFxPlayer* g_pSdlTarvexFxPlayer = nullptr;
int32_t g_nSdlActiveMusicTrack = -1;
SdlTarvexFxPlayer* g_pSdlQueuedTarvexFxPlayer = nullptr;
int32_t g_nSdlQueuedMusicTrack = -1;
SdlTarvexFxPlayer* g_pSdlTarvexFxSoundPlayer = nullptr;
SDL_mutex* g_pSdlDosMusicMutex = nullptr;
SdlCriticalSection g_stSdlDosMusicAudioCriticalSection = nullptr;
uint8_t g_bSdlDosMusicAudioCriticalSectionInitialized = 0;
// The settings the gains were last computed from; -1 means none yet, so any setting of 0 or more
// counts as a change on the first update.
int32_t g_nSdlMusicVolumeSetting = -1;
int32_t g_nSdlSoundVolumeSetting = -1;
int32_t g_nSdlDosMusicGain = 0;
int32_t g_nSdlDosSoundGain = 0;
uint32_t g_nSdlDosRapidFireTag = 0;
// The start reaches the mutex and the device through these two pointers, so either can be replaced
// to exercise a failing start.
SDL_mutex* (*g_pfnSdlCreateDosMusicMutex)() = SDL_CreateMutex;
int (*g_pfnSdlStartDosAudioDevice)(SdlAudioMixer, SdlCriticalSection*, uint32_t*) = SdlStartAudio;

namespace {

constexpr int32_t kMaxLevel = 64000;
constexpr int32_t kMaxGain = 32767;
constexpr int32_t kMt32FullVolume = 256;
constexpr const char* kArchiveNames[] = {"GAMEDAT/MUSIC.MID", "MUSIC.MID"};
constexpr const char* kInstrumentNames[] = {"GAMEDAT/ZVMOTEX.TIM", "ZVMOTEX.TIM"};
constexpr uint32_t kMt32Section = 0;
constexpr uint32_t kAdlibSection = 1;

// Holds the mutex for one scope and does nothing while there is none, as before the start. The
// pointer is read again at the end of the scope, so the mutex must not be created or destroyed
// inside it.
class MusicLock {
 public:
  MusicLock() {
    if (g_pSdlDosMusicMutex != nullptr) SDL_LockMutex(g_pSdlDosMusicMutex);
  }
  ~MusicLock() {
    if (g_pSdlDosMusicMutex != nullptr) SDL_UnlockMutex(g_pSdlDosMusicMutex);
  }
  MusicLock(const MusicLock&) = delete;
  MusicLock& operator=(const MusicLock&) = delete;
};

// Choosing the MT-32 is not enough: when the synth could not be created both tests are false, and
// that is what sends the sound to the AdLib.
bool MusicOnMt32() { return g_pSdlMt32 != nullptr && g_nSdlMusicDevice == kSdlAudioDeviceMt32; }
bool EffectsOnMt32() { return g_pSdlMt32 != nullptr && g_nSdlSoundDevice == kSdlAudioDeviceMt32; }

// The first of the names that loads, case-insensitively resolved.
uint8_t* LoadFirst(const char* const* names, size_t count, size_t* size) {
  // A name that resolves but does not load falls through to the next one. The buffer belongs to
  // the caller, who releases it with SDL_free.
  for (size_t i = 0; i < count; ++i) {
    char path[kSdlPathSize];
    if (!SdlResolvePath(names[i], path, sizeof path)) continue;
    if (void* data = SDL_LoadFile(path, size)) return static_cast<uint8_t*>(data);
  }
  return nullptr;
}

// The synth outlives the player, so a song cut short has to be stopped on it as well, before its
// player goes. Passing false leaves the synth as the song left it.
void DestroyPlaying(bool stopMt32Song) {
  if (stopMt32Song && MusicOnMt32() && g_pSdlTarvexFxPlayer != nullptr) SdlMt32StopSong(g_pSdlMt32);
  SdlDestroyTarvexFxPlayer(g_pSdlTarvexFxPlayer);
  g_pSdlTarvexFxPlayer = nullptr;
  g_nSdlActiveMusicTrack = -1;
}

void DropQueued() {
  SdlDestroyTarvexFxPlayer(g_pSdlQueuedTarvexFxPlayer);
  g_pSdlQueuedTarvexFxPlayer = nullptr;
  g_nSdlQueuedMusicTrack = -1;
}

// The finished player gives way to the queued one (mutex held).
void SwitchToQueued(bool stopMt32Song) {
  SdlTarvexFxPlayer* queued = g_pSdlQueuedTarvexFxPlayer;
  const int32_t track = g_nSdlQueuedMusicTrack;
  // Ownership moves to the playing slot; were the queue pointer kept, a later DropQueued would
  // destroy the player in use.
  g_pSdlQueuedTarvexFxPlayer = nullptr;
  g_nSdlQueuedMusicTrack = -1;
  DestroyPlaying(stopMt32Song);
  g_pSdlTarvexFxPlayer = queued;
  g_nSdlActiveMusicTrack = track;
}

// The caller holds the mutex, since the audio thread mixes these same effects.
void StopRunningEffects() {
  if (EffectsOnMt32()) {
    SdlStopMt32Effects(g_pSdlMt32);
  } else {
    SdlStopTarvexFxSoundEffects(g_pSdlTarvexFxSoundPlayer);
  }
}

int StepMt32Song(void*) {
  SdlStepMt32Song();
  return 0;
}

// Mutex held.
void MixOutput(int16_t* buffer, int frames, int mode) {
  if (g_pSdlMt32 != nullptr) {
    // The synth goes first because mode 0 makes it write the buffer, which would wipe out anything
    // mixed earlier. It renders even when the music is on the AdLib, as the effects may be its
    // own; it then gets no song to step.
    SdlMixMt32(g_pSdlMt32, buffer, frames, mode, MusicOnMt32() ? StepMt32Song : nullptr, nullptr);
  }
  if (!MusicOnMt32()) {
    // A song may end inside the buffer. If 512 frames are wanted and the player ends after 300,
    // the queued one continues at sample 600, two samples to a frame, for the remaining 212. A
    // short count without a finished player or a successor ends the loop.
    int done = 0;
    while (done < frames && g_pSdlTarvexFxPlayer != nullptr) {
      done += SdlMixTarvexFxPlayer(g_pSdlTarvexFxPlayer, buffer + 2 * done, frames - done,
                                   g_nSdlDosMusicGain);
      if (done >= frames || g_pSdlQueuedTarvexFxPlayer == nullptr ||
          !SdlTarvexFxPlayerFinished(g_pSdlTarvexFxPlayer)) {
        break;
      }
      SwitchToQueued(false);
    }
  }
  SdlMixTarvexFxSoundEffects(g_pSdlTarvexFxSoundPlayer, buffer, frames, g_nSdlDosSoundGain);
}

const char* DeviceName(bool mt32) { return mt32 ? "MT-32" : "AdLib"; }

// Step 3 of the start: the MT-32 when it was chosen and can be had.
void StartMt32(const uint8_t* instruments, size_t size) {
  // Each failure here prints its reason and returns with g_pSdlMt32 still null; the start then
  // carries on with the AdLib.
  auto* table = static_cast<SdlMt32RomEntry*>(SDL_calloc(kSdlMt32RomTableSize, sizeof(SdlMt32RomEntry)));
  char description[kSdlMt32DescriptionSize];
  if (table == nullptr) {
    std::fprintf(stderr, "MT-32 unavailable, using the AdLib: Out of memory.\n");
    return;
  }
  SdlMt32RomSet set;
  const bool found = SdlFindMt32RomSet(g_szSdlMt32RomDirectory, g_szSdlMt32Machine, table, &set,
                                       description, sizeof description) != 0;
  SDL_free(table);
  if (!found) {
    std::fprintf(stderr, "MT-32 unavailable, using the AdLib: %s\n", description);
    return;
  }
  uint8_t* section = nullptr;
  uint32_t sectionSize = 0;
  if (!SdlExtractTarvexPacketSection(instruments, size, kMt32Section, &section, &sectionSize)) {
    std::fprintf(stderr, "Unable to decode ZVMOTEX.TIM's MT-32 instruments; using the AdLib.\n");
    return;
  }
  g_pSdlMt32 = SdlCreateMt32Synth(kTarvexFxOutputRate, section, sectionSize);
  // Extracted sections are released with std::free, whereas the files from SDL_LoadFile take
  // SDL_free; the two must not be mixed.
  std::free(section);
  if (g_pSdlMt32 == nullptr) {
    std::fprintf(stderr, "MT-32 unavailable, using the AdLib: %s\n", SDL_GetError());
    return;
  }
  SdlDescribeMt32Roms(g_szSdlMt32RomDirectory, g_szSdlMt32Machine, description, sizeof description);
  std::fprintf(stderr, "MT-32: %s\n", description);
}

// Shutdown tests the optional parts and resets the globals, so a failing start has to release just
// its own locals before coming here.
int FailStart() {
  SdlShutdownTarvexFxAudio();
  return 0;
}

// Volumes, mutex held: the gains follow the game's settings once they change.
void UpdateVolumes() {
  const bool musicChanged = nMusicVolumeSetting != g_nSdlMusicVolumeSetting;
  const bool soundChanged = nSfxVolumeSetting != g_nSdlSoundVolumeSetting;
  if (musicChanged) {
    g_nSdlMusicVolumeSetting = nMusicVolumeSetting;
    g_nSdlDosMusicGain = SdlVolumeSettingGain(nMusicVolumeSetting);
  }
  if (soundChanged) {
    g_nSdlSoundVolumeSetting = nSfxVolumeSetting;
    g_nSdlDosSoundGain = SdlVolumeSettingGain(nSfxVolumeSetting);
    // A zero gain makes SdlPlayDosSoundEffect refuse new effects, but those already sounding have
    // to be stopped here.
    if (g_nSdlDosSoundGain <= 0) StopRunningEffects();
  }
  if (musicChanged || soundChanged) {
    // The synth counts 256 as full: a gain of 16384 becomes 16384 * 256 / 32767 = 128, and 32767
    // becomes 256. Both values go out when either changed, because the call takes the pair.
    SdlSetMt32Volumes(g_pSdlMt32, static_cast<uint32_t>(g_nSdlDosMusicGain * kMt32FullVolume / kMaxGain),
                      static_cast<uint32_t>(g_nSdlDosSoundGain * kMt32FullVolume / kMaxGain));
  }
}

}  // namespace

int32_t SdlVolumeSettingGain(int32_t setting) {
  // Two neighbouring settings share a level: 4 and 5 both give index 2 before the clamp. Negative
  // settings land on the first entry, too large ones on the last.
  const int32_t level = anVolumeLevels[std::clamp(setting / 2, 0, kVolumeLevelCount - 1)];
  // A level of 32000 gives 32000 * 32767 / 64000 = 16383. Clamping before the multiplication
  // matters: the largest product, 2,097,088,000, just fits 32 bits.
  return std::clamp(level, 0, kMaxLevel) * kMaxGain / kMaxLevel;
}

void SdlUpdateDosAdlibMusicVolume() {
  MusicLock lock;
  UpdateVolumes();
}

// The start builds the synth and the effect player from these two values, while the routing tests
// read them live, so set both before starting.
void SdlSetMusicDevice(int32_t device) { g_nSdlMusicDevice = device; }
void SdlSetSoundDevice(int32_t device) { g_nSdlSoundDevice = device; }

// With ownsDevice nonzero the driver opens a device fed by SdlMixDosAdlibMusic; with zero another
// mixer pulls its output through SdlMixTarvexFxMusic. The result is 1 on success or when already
// started, 0 on failure.
int SdlInitializeTarvexFxAudio(int ownsDevice) {
  if (g_bSdlDosMusicInitialized) return 1;
  g_pSdlDosMusicArchive = LoadFirst(kArchiveNames, 2, &g_nSdlDosMusicArchiveSize);
  // Nothing is held yet at this point, so this failure returns directly; the later ones go through
  // FailStart.
  if (g_pSdlDosMusicArchive == nullptr) {
    std::fprintf(stderr, "Unable to load GAMEDAT/MUSIC.MID.\n");
    return 0;
  }
  size_t instrumentSize = 0;
  uint8_t* instruments = LoadFirst(kInstrumentNames, 2, &instrumentSize);
  if (instruments == nullptr) {
    std::fprintf(stderr, "Unable to load GAMEDAT/ZVMOTEX.TIM.\n");
    return FailStart();
  }
  uint8_t* timbres = nullptr;
  // Decoded even when the MT-32 is chosen for everything, because StartMt32 may fail and the AdLib
  // then needs the timbres.
  if (!SdlExtractTarvexPacketSection(instruments, instrumentSize, kAdlibSection, &timbres,
                                     &g_nSdlDosAdlibTimbreSize)) {
    SDL_free(instruments);
    std::fprintf(stderr, "Unable to decode TarvexFX AdLib timbres.\n");
    return FailStart();
  }
  g_pSdlDosAdlibTimbres = timbres;
  if (g_nSdlMusicDevice == kSdlAudioDeviceMt32 || g_nSdlSoundDevice == kSdlAudioDeviceMt32) {
    StartMt32(instruments, instrumentSize);
  }
  SDL_free(instruments);

  // A joiner with the default sound device gets no effect player, and SdlPlayDosSoundEffect then
  // answers 0. An MT-32 that was chosen but failed does get the AdLib one.
  const bool waveEffects = ownsDevice == 0 && g_nSdlSoundDevice == kSdlAudioDeviceDefault;
  if (!EffectsOnMt32() && !waveEffects) {
    g_pSdlTarvexFxSoundPlayer = SdlCreateTarvexFxSoundPlayer(g_pSdlDosAdlibTimbres, g_nSdlDosAdlibTimbreSize);
    if (g_pSdlTarvexFxSoundPlayer == nullptr) {
      std::fprintf(stderr, "Unable to initialize DOS AdLib sound effects.\n");
      return FailStart();
    }
  }
  // Mended: a missing mutex was passed over, and the game thread and the audio thread then
  // changed the players at once; the start fails instead.
  g_pSdlDosMusicMutex = g_pfnSdlCreateDosMusicMutex();
  if (g_pSdlDosMusicMutex == nullptr) {
    std::fprintf(stderr, "Unable to create the DOS music lock: %s\n", SDL_GetError());
    return FailStart();
  }

  if (ownsDevice == 0) {
    g_bSdlDosMusicInitialized = 1;
    // With the default music device a joiner plays the intro track alone; SdlServiceTarvexFxMusic
    // drops its players on any other track.
    g_bSdlTarvexFxServicesAllTracks = g_nSdlMusicDevice != kSdlAudioDeviceDefault ? 1 : 0;
    SdlUpdateDosAdlibMusicVolume();
    if (g_bSdlTarvexFxServicesAllTracks) {
      std::fprintf(stderr, "DOS music enabled on the %s.\n", DeviceName(MusicOnMt32()));
    } else {
      std::fprintf(stderr, "TarvexFX intro music enabled.\n");
    }
    if (g_pSdlTarvexFxSoundPlayer != nullptr || EffectsOnMt32()) {
      std::fprintf(stderr, "DOS sound effects enabled on the %s.\n", DeviceName(EffectsOnMt32()));
    }
    return 1;
  }
  SdlInitializeCriticalSection(&g_stSdlDosMusicAudioCriticalSection);
  g_bSdlDosMusicAudioCriticalSectionInitialized = 1;
  {
    // Mended: the owner flag was set only after the device had opened, and the device's first
    // buffers, which the audio thread may take at once, were then mixed a second time as a
    // joiner's. The flags are whole before the device exists.
    MusicLock lock;
    g_bSdlTarvexFxOwnsAudioDevice = 1;
    g_bSdlDosMusicInitialized = 1;
    g_bSdlTarvexFxServicesAllTracks = 1;
    UpdateVolumes();
  }
  if (!g_pfnSdlStartDosAudioDevice(SdlMixDosAdlibMusic, &g_stSdlDosMusicAudioCriticalSection, nullptr)) {
    // No device opened, so there is none to close.
    g_bSdlTarvexFxOwnsAudioDevice = 0;
    // Printed before the cleanup, whose own SDL calls could replace the error text.
    std::fprintf(stderr, "Unable to open the audio device: %s\n", SDL_GetError());
    return FailStart();
  }
  std::fprintf(stderr, "DOS TarvexFX audio enabled: music on the %s, sound effects on the %s.\n",
               DeviceName(MusicOnMt32()), DeviceName(EffectsOnMt32()));
  return 1;
}

void SdlShutdownTarvexFxAudio() {
  // Stopped before the mutex is taken: the device's callback locks it too, so a stop that waited
  // for the callback while holding it would deadlock.
  if (g_bSdlTarvexFxOwnsAudioDevice) SdlStopAudio();
  // Locked by hand rather than with MusicLock, because the mutex is destroyed further down in this
  // same function.
  if (g_pSdlDosMusicMutex != nullptr) SDL_LockMutex(g_pSdlDosMusicMutex);
  DropQueued();
  // The players go before the synth, since an MT-32 player was created on it and stopping its song
  // needs it alive.
  DestroyPlaying(true);
  SdlStopTarvexFxSoundEffects(g_pSdlTarvexFxSoundPlayer);
  SdlDestroyTarvexFxPlayer(g_pSdlTarvexFxSoundPlayer);
  g_pSdlTarvexFxSoundPlayer = nullptr;
  SdlDestroyMt32Synth(g_pSdlMt32);
  g_pSdlMt32 = nullptr;
  if (g_pSdlDosMusicMutex != nullptr) {
    SDL_UnlockMutex(g_pSdlDosMusicMutex);
    SDL_DestroyMutex(g_pSdlDosMusicMutex);
    g_pSdlDosMusicMutex = nullptr;
  }
  if (g_bSdlDosMusicAudioCriticalSectionInitialized) {
    SdlDeleteCriticalSection(&g_stSdlDosMusicAudioCriticalSection);
    g_bSdlDosMusicAudioCriticalSectionInitialized = 0;
  }
  SDL_free(g_pSdlDosMusicArchive);
  g_pSdlDosMusicArchive = nullptr;
  g_nSdlDosMusicArchiveSize = 0;
  std::free(g_pSdlDosAdlibTimbres);
  g_pSdlDosAdlibTimbres = nullptr;
  g_nSdlDosAdlibTimbreSize = 0;
  // Back at -1, the next start computes its gains afresh. The zero sound gain also makes
  // SdlPlayDosSoundEffect return before it reaches any player.
  g_nSdlMusicVolumeSetting = -1;
  g_nSdlSoundVolumeSetting = -1;
  g_nSdlDosMusicGain = 0;
  g_nSdlDosSoundGain = 0;
  g_nSdlDosRapidFireTag = 0;
  g_bSdlDosMusicInitialized = 0;
  g_bSdlTarvexFxServicesAllTracks = 0;
  g_bSdlTarvexFxOwnsAudioDevice = 0;
}

int SdlUsingTarvexFxMusic() { return g_bSdlDosMusicInitialized && g_bSdlTarvexFxServicesAllTracks ? 1 : 0; }

// Answers 1 when the track starts or is queued. It answers 0 for a negative track, a driver not
// started, an occupied queue, a track already playing, or data that cannot be decoded or parsed;
// in these cases the current song is left as it was.
int SdlTarvexFxMusicCommand(int32_t track, int32_t mode) {
  if (track < 0 || !g_bSdlDosMusicInitialized) return 0;
  {
    MusicLock lock;
    if (g_pSdlQueuedTarvexFxPlayer != nullptr) return 0;
    if (g_pSdlTarvexFxPlayer != nullptr && !SdlTarvexFxPlayerFinished(g_pSdlTarvexFxPlayer) &&
        g_nSdlActiveMusicTrack == track) {
      return 0;
    }
  }
  uint8_t* section = nullptr;
  uint32_t size = 0;
  if (!SdlExtractTarvexPacketSection(g_pSdlDosMusicArchive, g_nSdlDosMusicArchiveSize,
                                     static_cast<uint32_t>(track), &section, &size)) {
    std::fprintf(stderr, "Unable to decode TarvexFX music track %d.\n", track);
    return 0;
  }
  // Decoded outside the lock, so that the audio thread does not wait for it.
  SdlTarvexFxPlayer* player =
      MusicOnMt32() ? SdlCreateTarvexFxMt32Player(section, size, g_pSdlMt32)
                    : SdlCreateTarvexFxPlayer(section, size, g_pSdlDosAdlibTimbres, g_nSdlDosAdlibTimbreSize);
  std::free(section);
  if (player == nullptr) {
    std::fprintf(stderr, "Unable to parse TarvexFX music track %d.\n", track);
    return 0;
  }
  // Set before the player is installed, so that its first step already sees the right branch.
  SdlSetTarvexFxPlayerBranch(player, nFuneralSequenceActive);
  MusicLock lock;
  // The state is tested again because the song may have ended while the lock was released for
  // decoding. In modes 1 and 3 a song still running is told to leave at its loop and the new one
  // waits; otherwise the new one replaces it at once.
  if (g_pSdlTarvexFxPlayer != nullptr && !SdlTarvexFxPlayerFinished(g_pSdlTarvexFxPlayer) &&
      (mode == 1 || mode == 3)) {
    SdlLeaveTarvexFxPlayerAtLoop(g_pSdlTarvexFxPlayer);
    // Another command may have filled the queue since the first check; without this its player
    // would leak.
    DropQueued();
    g_pSdlQueuedTarvexFxPlayer = player;
    g_nSdlQueuedMusicTrack = track;
    return 1;
  }
  DestroyPlaying(true);
  g_pSdlTarvexFxPlayer = player;
  g_nSdlActiveMusicTrack = track;
  // A queued track leaves this flag alone; the service call sets it when a song ends with no
  // successor.
  nMusicTrackComplete = 0;
  return 1;
}

void SdlTarvexFxMusicBreakpoint() {
  if (!g_bSdlDosMusicInitialized) return;
  MusicLock lock;
  // With the queue emptied first, nothing follows once the song leaves its loop.
  DropQueued();
  SdlLeaveTarvexFxPlayerAtLoop(g_pSdlTarvexFxPlayer);
}

void SdlStopTarvexFxMusic() {
  if (!g_bSdlDosMusicInitialized) return;
  MusicLock lock;
  DropQueued();
  DestroyPlaying(true);
}

int32_t SdlGetTarvexFxMusicSequencePosition() {
  if (!g_bSdlDosMusicInitialized) return -1;
  MusicLock lock;
  // The lock keeps the audio thread from swapping the player out between this test and the read.
  if (g_pSdlTarvexFxPlayer == nullptr) return -1;
  return SdlTarvexFxPlayerSequencePosition(g_pSdlTarvexFxPlayer);
}

void SdlServiceTarvexFxMusic() {
  SdlServiceTownsAudio();
  if (!g_bSdlDosMusicInitialized) return;
  MusicLock lock;
  UpdateVolumes();
  if (g_bSdlTarvexFxServicesAllTracks || nCurrentMusicTrack == kSdlIntroMusicTrack) {
    if (SdlTarvexFxPlayerFinished(g_pSdlTarvexFxPlayer)) {
      if (g_pSdlQueuedTarvexFxPlayer != nullptr) {
        // The mixer normally makes this swap itself; this catches a finished player it has not yet
        // replaced.
        SwitchToQueued(true);
      } else {
        DestroyPlaying(false);
        nMusicTrackComplete = 1;
      }
    }
    // Done after a possible swap, so that a player just promoted from the queue gets the current
    // branch too.
    SdlSetTarvexFxPlayerBranch(g_pSdlTarvexFxPlayer, nFuneralSequenceActive);
  } else {
    DropQueued();
    DestroyPlaying(true);
  }
}

// Runs inside the synth's rendering, once a frame, with the mutex already held by the mixing call.
// When the step reports the end, the queued song takes over at that frame and gets its first step
// on the next, instead of waiting for the next buffer.
void SdlStepMt32Song() {
  if (SdlStepTarvexFxPlayer(g_pSdlTarvexFxPlayer)) return;
  if (g_pSdlQueuedTarvexFxPlayer != nullptr) SwitchToQueued(false);
}

void SdlMixDosAdlibMusic(uint8_t* buffer, int bytes) {
  // Without the synth nothing writes the whole buffer, so it has to start as silence.
  SDL_memset(buffer, 0, static_cast<size_t>(bytes));
  MusicLock lock;
  MixOutput(reinterpret_cast<int16_t*>(buffer), bytes / kSdlAudioFrameBytes, 0);
}

void SdlMixTarvexFxMusic(int16_t* buffer, int frames) {
  // Without the driver there is no mutex either; its flags change only while no device thread
  // of its own runs, or, when it joins another's device, before that device opens.
  if (!g_bSdlDosMusicInitialized) return;
  MusicLock lock;
  // An owner's sound already leaves through its own device, so it adds nothing here.
  if (g_bSdlTarvexFxOwnsAudioDevice) return;
  MixOutput(buffer, frames, 1);
}

int SdlPlayDosSoundEffect(int32_t effect, int32_t volume, int32_t pan, int32_t source,
                          int32_t priority) {
  MusicLock lock;
  if (g_nSdlDosSoundGain == 0) return 0;
  // Effect 8 ignores the caller's source and alternates between 64 and 65: tag 0 gives 64, tag 1
  // gives 65, tag 2 gives 64 again. Two shots in a row thus carry different sources. Shots refused
  // for zero gain do not advance the tag.
  if (effect == 8) source = 64 + static_cast<int32_t>(g_nSdlDosRapidFireTag++ & 1);
  if (EffectsOnMt32()) {
    return SdlStartMt32Effect(g_pSdlMt32, effect, volume, pan, static_cast<uint32_t>(source), priority);
  }
  if (g_pSdlTarvexFxSoundPlayer == nullptr) return 0;
  return SdlPlayTarvexFxSoundEffect(g_pSdlTarvexFxSoundPlayer, effect, volume, pan, source, priority);
}

int SdlUsingTarvexFxSoundEffects() {
  // DOS data alone is enough for a 1, even when no effect player exists.
  return SdlUsingDosData() || EffectsOnMt32() || g_pSdlTarvexFxSoundPlayer != nullptr ? 1 : 0;
}

int SdlHandlesGameSoundEffects() { return 1; }

void SdlStopDosSoundEffects() {
  // These two steps come before the lock, as they do not touch the players or the synth that it
  // guards.
  SdlStopTownsEffects();
  bAfterburnerSfxEnabled = 0;
  MusicLock lock;
  StopRunningEffects();
}
