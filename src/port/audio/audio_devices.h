// Music and sound device choices, the MT-32 ROM settings and the DOS audio driver's life.
#pragma once

#include <cstddef>
#include <cstdint>

// Device codes of music and sound effects.
constexpr int32_t kSdlAudioDeviceDefault = 0;
constexpr int32_t kSdlAudioDeviceAdlib = 1;
constexpr int32_t kSdlAudioDeviceMt32 = 2;

// Text buffer size the program entry passes to SdlDescribeMt32Roms.
constexpr size_t kSdlMt32DescriptionSize = 4352;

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
// Services the FM Towns CD audio and the DOS music driver's track switches; the event pump calls
// it at the start of every pump.
void SdlServiceTarvexFxMusic();

// 1 when the DOS effect player (TarvexFx or the MT-32) plays the sound effects.
int SdlUsingTarvexFxSoundEffects();
// Stops the DOS and FM Towns effects and clears the afterburner sound.
void SdlStopDosSoundEffects();
