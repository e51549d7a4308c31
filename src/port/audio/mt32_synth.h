// The MT-32 path: the emulated MT-32 or CM-32L with the game's own instruments uploaded, the
// music sequencer's events on its parts, the sound effects as note programs on parts shared with
// the music, and sample-accurate rendering into the driver's mix buffer.
#pragma once

#include <cstdint>

#include "port/audio/mt32emu_layer.h"

constexpr int kSdlMt32EffectSlotCount = 32;
constexpr int kSdlMt32TimbreRecordBytes = 247;
constexpr int kSdlMt32RenderChunk = 512;  // frames

// Part states of a MIDI channel.
constexpr uint8_t kSdlMt32Idle = 0;
constexpr uint8_t kSdlMt32Music = 1;
constexpr uint8_t kSdlMt32Effect = 2;

struct SdlMt32EffectSlot {
  const uint8_t* record;  // current effect record; null when free
  uint32_t id;            // the caller's source
  uint32_t ticksLeft;
  uint8_t flags;
  uint8_t channel;        // MIDI channel, 0 = none
  uint8_t secondChannel;
  uint8_t note;
  uint8_t volume;
  uint8_t pan;
};

struct SdlMt32Synth {
  const SdlMt32Api* api;
  SdlMt32Context context;
  uint8_t* controlRom;  // kept for the context when loaded whole
  uint8_t* pcmRom;
  const uint8_t* effectRecords;
  int effectCount;
  int16_t* target;      // the mix buffer, only during SdlMixMt32
  uint32_t rendered;    // frames of the buffer rendered so far
  uint32_t frame;       // the output frame being produced
  int mix;              // 1 adds into the buffer, 0 writes it
  uint32_t sampleRate;
  uint32_t tickAccumulator;
  // Lists over MIDI channels 1..10: 11 heads the free parts, 12 the parts in use (least
  // recently used first); a channel in no list points to itself.
  uint8_t next[13];
  int8_t priority[17];       // by MIDI channel 1..16
  uint8_t state[17];
  uint8_t programSent[17];   // 255 none sent yet
  uint8_t programWanted[17]; // by the music, 255 none
  uint8_t volumeWanted[17];
  uint8_t panWanted[17];
  uint32_t musicVolume;      // 256 = full
  uint32_t effectVolume;
  int effectsEnabled;
  SdlMt32EffectSlot slots[kSdlMt32EffectSlotCount];
};

using SdlMt32Stepper = int (*)(void* argument);

// A synthesizer from the stored ROM folder and machine with the game's instruments (section 0
// of the instrument file) uploaded, or null with SDL's error text set.
SdlMt32Synth* SdlCreateMt32Synth(uint32_t sampleRate, const uint8_t* instruments, uint32_t size);
void SdlDestroyMt32Synth(SdlMt32Synth* synth);
// Renders frames into the stereo buffer (added when mix is 1), calling the stepper once a frame.
void SdlMixMt32(SdlMt32Synth* synth, int16_t* buffer, int frames, int mix, SdlMt32Stepper stepper,
                void* argument);
void SdlMt32MusicEvent(SdlMt32Synth* synth, int status, int data1, int data2);
void SdlMt32Controller(SdlMt32Synth* synth, int channel, int controller, int value);
void SdlMt32RewindSong(SdlMt32Synth* synth);
void SdlMt32StopSong(SdlMt32Synth* synth);
void SdlSetMt32Volumes(SdlMt32Synth* synth, uint32_t music, uint32_t effects);
int SdlStartMt32Effect(SdlMt32Synth* synth, int effect, int volume, int pan, uint32_t id,
                       int priority);
void SdlStopMt32Effects(SdlMt32Synth* synth);
// One short MIDI message, taking effect at the frame being produced.
void SdlSendMt32(SdlMt32Synth* synth, int status, int data1, int data2);
// The instruments a section of size bytes holds: its count byte, cut to the records present.
uint32_t SdlMt32InstrumentCount(const uint8_t* instruments, uint32_t size);
