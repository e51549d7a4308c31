// The DOS audio front: music and sound device choices, the TarvexFx driver's life, its music
// commands and frame service, the volume gains, and the router of every game sound effect.
#pragma once

#include <cstddef>
#include <cstdint>

// Device codes of music and sound effects.
constexpr int32_t kSdlAudioDeviceDefault = 0;
constexpr int32_t kSdlAudioDeviceAdlib = 1;
constexpr int32_t kSdlAudioDeviceMt32 = 2;

// Text buffer size the program entry passes to SdlDescribeMt32Roms.
constexpr size_t kSdlMt32DescriptionSize = 4352;

// The start-up intro's music track, the only one played when the driver joins the re-release's
// device with the default music device.
constexpr int32_t kSdlIntroMusicTrack = 19;

extern int32_t g_nSdlMusicDevice;  // 0 default, 1 AdLib, 2 MT-32
extern int32_t g_nSdlSoundDevice;

void SdlSetMusicDevice(int32_t device);
void SdlSetSoundDevice(int32_t device);
// Keeps the ROM folder (at most 4,095 characters) and model (at most 31); null counts as empty.
void SdlSetMt32Roms(const char* folder, const char* model);
// Non-zero when a usable ROM set was found; text receives a one-line description of the set or
// of the reason none was usable.
int SdlDescribeMt32Roms(const char* folder, const char* model, char* text, size_t size);
// ownsDevice 1: the driver opens the audio device itself (DOS data); 0: it mixes into the uq
// sound system's device. 1 on success (also when already initialised), 0 on failure after
// writing its own reason on standard error.
int SdlInitializeTarvexFxAudio(int ownsDevice);
// Stops and frees everything the driver took; harmless when never initialised.
void SdlShutdownTarvexFxAudio();
// Services the FM Towns CD audio and the DOS music driver's volumes and track switches; the
// event pump calls it at the start of every pump.
void SdlServiceTarvexFxMusic();

// 1 when the driver runs and plays every music track.
int SdlUsingTarvexFxMusic();
// 1 with DOS data, or when the MT-32 plays the effects, or an OPL2 effect player exists.
int SdlUsingTarvexFxSoundEffects();
// Always 1: the game's effect requests go through SdlPlayGameSoundEffect.
int SdlHandlesGameSoundEffects();
// Routes effect 1..36 from object slot source (-1 none) to the edition's effect back-end: 1
// when a sound started. extra is the DOS priority, the wave route's keep flag or the FM Towns
// player's last argument.
int SdlPlayGameSoundEffect(int32_t effect, int32_t source, int32_t extra);
// Effect at volume and pan 0..127 on the MT-32 or OPL2 effect player: its result, 0 without a
// DOS effect back-end or with the effects volume off.
int SdlPlayDosSoundEffect(int32_t effect, int32_t volume, int32_t pan, int32_t source,
                          int32_t priority);
// Stops the FM Towns and DOS effects and clears the afterburner sound.
void SdlStopDosSoundEffects();

// Starts the track, or queues it behind the playing one's loop end for modes 1 and 3: 1 when
// started or queued.
int SdlTarvexFxMusicCommand(int32_t track, int32_t mode);
// Drops the queued track and tells the playing one to leave its loop.
void SdlTarvexFxMusicBreakpoint();
// Drops the queued and the playing track.
void SdlStopTarvexFxMusic();
// The playing track's sequence marker, -1 when the driver does not run or nothing plays.
int32_t SdlGetTarvexFxMusicSequencePosition();

// The mixer the driver registers with the audio core when it owns the device.
void SdlMixDosAdlibMusic(uint8_t* buffer, int bytes);
// The audio core's call after the registered mixer: adds the driver's output only when it runs
// without owning the device.
void SdlMixTarvexFxMusic(int16_t* buffer, int frames);
// The MT-32 mixer's per-frame stepper of the music on the MT-32.
void SdlStepMt32Song();

// The gain 0..32,767 of a game volume setting 0..20.
int32_t SdlVolumeSettingGain(int32_t setting);

// Where an effect source lies as the router hears it: its distance from the eye (world units
// x 256) and its pan 0..127, from the offset of the source from the eye and the eye's right
// vector (length 256).
struct SdlEffectPlacement {
  uint64_t distance;
  int32_t pan;
};
SdlEffectPlacement SdlPlaceSoundEffect(const int32_t offset[3], const int32_t right[3]);
// The DOS routes' volume 0..127 for a source at that distance, or -1 when it is out of hearing.
int32_t SdlDosEffectVolume(uint64_t distance);
// The wave route's distance value (twice the uq volume) for a source at that distance, or -1
// when it is not played.
int32_t SdlWaveEffectLoudness(bool hasSource, uint64_t distance);
