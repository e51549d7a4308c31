// The FM Towns edition's audio on its own SDL device: CD music from a CUE sheet and its BIN
// image, 38 PCM effects on seven channels and the radio channel, mixed by TownsMix.
#pragma once

#include <cstdint>

constexpr int32_t kTownsEffectCount = 38;           // effects 1..38
constexpr int32_t kTownsEffectHandleBit = 1 << 30;  // set in every effect handle
constexpr int32_t kTownsChannelCount = 8;           // 0..6 effects, 7 the radio
constexpr int32_t kTownsRadioChannel = 7;
constexpr int32_t kTownsMixRate = 44100;

// Opens the device and reads the executable's sample names and the CUE sheet: 1 with the device
// running, else 0 with SDL's error text set.
int SdlInitializeTownsAudio();
// Closes the device and frees everything; harmless when never opened.
void SdlShutdownTownsAudio();
// Once per game frame on the main thread: gains, the music-complete flag, the CD ring's refill.
void SdlServiceTownsAudio();
// A music request 0..40 of the game with the music command's type.
void SdlTownsMusicCommand(int32_t request, int32_t type);

// Plays effect 1..38 at volume 0..127 and pan 0..127 (64 centre) for an object slot (-1 none),
// looping when asked or when the sample loops: its handle (bit 30 set), or 0.
int32_t SdlPlayTownsEffect(int32_t effect, int32_t volume, int32_t pan, int32_t source,
                           int32_t loop);
// Stops the effect channels holding the handle: 1 when it is an effect handle and the device is
// open, else 0.
int SdlStopTownsEffect(int32_t handle);
void SdlStopTownsEffects();
// The radio sample of a speaker 0..13, record 0..10 and the player's rank: 1 when it started.
int SdlPlayTownsRadio(int32_t speaker, int32_t record, int32_t rank);
// 1 while the radio channel plays.
int SdlTownsRadioPlaying();
// Stops the radio channel and frees its sample.
void SdlStopTownsRadio();

// What a channel holds, for tests and diagnostics.
struct TownsChannelView {
  int32_t effect;     // 0 idle (the radio channel plays effect 0)
  int32_t source;
  int32_t volume;
  int32_t pan;
  int32_t loop;
  int32_t handle;
  uint64_t position;  // source sample index x 44,100 plus the fraction
  bool playing;
};
TownsChannelView SdlGetTownsChannel(int32_t channel);
// The device's id (0 when closed), and one mix of the callback into stream (length bytes) as
// SDL calls it; a caller other than SDL pauses the device first.
uint32_t SdlTownsAudioDevice();
void SdlMixTownsAudio(uint8_t* stream, int length);
