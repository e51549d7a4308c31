// The TarvexFx player: OPL2 voices and registers, the MIDI sequencer over the music archive's
// tracks and the 36 built-in sound effects, on two emulated OPL2 chips at 22,050 frames a second.
#pragma once

#include <cstddef>
#include <cstdint>

class SdlOpl2Chip;
struct SdlMt32Synth;

constexpr int kTarvexFxChannelCount = 26;   // MIDI channels 0..15, percussion pseudo-channels 9..25
constexpr int kTarvexFxVoiceCount = 11;     // nine two-operator voices, 6..10 the rhythm voices
constexpr int kTarvexFxEffectSlotCount = 32;
constexpr int kTarvexFxTrackLimit = 32;
constexpr int kTarvexFxTimbreBytes = 48;
constexpr int kTarvexFxEffectCount = 36;
constexpr int kTarvexFxEffectRecordBytes = 8;
constexpr uint32_t kTarvexFxOutputRate = 22050;
constexpr uint32_t kTarvexFxStartTempo = 500000;  // microseconds per quarter note
// Events one call of TarvexFxPlayDueEvents plays before the song is ended as runaway.
constexpr uint32_t kTarvexFxEventLimit = 65536;
// Output frames rendered as one block, and the chip samples they take at most (each output
// frame takes two or three of the chip's 49,715 samples a second).
constexpr int kTarvexFxBlockFrames = 512;
constexpr int kTarvexFxBlockSamples = 3 * kTarvexFxBlockFrames;

// Effect record flags.
constexpr uint8_t kTarvexFxEffectChain = 1;
constexpr uint8_t kTarvexFxEffectSlide = 2;
constexpr uint8_t kTarvexFxEffectHeld = 4;
constexpr uint8_t kTarvexFxEffectRepeat = 8;

struct TarvexFxChannel {
  uint16_t bend;          // 0..16,383, centre 8,192
  uint16_t volume;        // controller 7 value + 128; 255 after reset
  uint16_t vibratoDepth;  // timbre byte 17, or as controller 1 set it
  uint8_t program;        // timbre program number
  uint8_t vibratoSpeed;   // timbre byte 16
  uint8_t pan;            // 0..127, 64 centre
};

struct TarvexFxVoice {
  const uint8_t* timbre;  // into the bank; null when never used or forgotten
  uint64_t age;           // stamp of the last note-on or note-off; higher is more recent
  uint8_t channel;        // 255 when forgotten
  uint8_t note;
  uint8_t velocity;
  uint8_t keyRegister;    // last value of 0xB0 + n without the key-on bit
  uint8_t stage;          // 2..4 attack stages, 5 and above done, 0 released, 1 release done
  uint8_t vibratoPhase;
  int32_t envelope;       // 256ths of a semitone
  int32_t vibratoOffset;  // 256ths of a semitone
  uint32_t active;
};

struct TarvexFxTrack {
  const uint8_t* start;   // first event byte
  const uint8_t* end;     // end of the chunk
  const uint8_t* cursor;
  uint32_t delta;         // ticks still to wait
  uint8_t runningStatus;
  uint8_t finished;
};

struct TarvexFxSoundEffect {
  const uint8_t* record;  // current effect record; null when free
  uint64_t serial;        // order of starting
  int32_t source;         // object slot or pseudo-source that owns the sound
  int32_t priority;
  int16_t ticksLeft;      // of the current note, in 60 Hz ticks
  uint8_t channel;        // 1..8
  uint8_t note;
  uint8_t volume;         // 0..127
  uint8_t pan;            // 0..127
  uint32_t active;
};

// One decoded track event.
struct TarvexFxTrackEvent {
  const uint8_t* data;  // its data bytes
  uint32_t length;      // number of data bytes
  uint8_t status;       // channel status, 0xF0, 0xF7, 0xFF (meta) or 0xFE (driver)
  uint8_t type;         // meta or driver type
};

struct SdlTarvexFxPlayer {
  SdlOpl2Chip* chips[2];
  uint8_t* music;              // owned copy of the track
  uint32_t musicSize;
  TarvexFxTrack tracks[kTarvexFxTrackLimit];
  uint8_t* bank;               // owned copy: count byte and the timbre records
  uint32_t bankSize;
  uint64_t tickAccumulator;
  uint32_t division;
  uint32_t tempo;
  uint32_t trackCount;
  uint64_t voiceAge;
  uint64_t effectSerial;
  uint64_t resamplePhase;
  uint64_t servicePhase;
  uint32_t chipRate;
  int32_t sequenceMarker;
  int32_t lastLeft;
  int32_t lastRight;
  uint8_t melodicVoices;       // 9, or 6 in rhythm mode
  uint8_t rhythmRegister;      // last value written to 0xBD
  uint32_t stereo;             // 1 for the effect player: chip 0 left, chip 1 right
  SdlMt32Synth* mt32;          // MT-32 music players only
  uint8_t started;
  uint8_t leaveAtLoop;
  int32_t branch;
  uint8_t finished;
  TarvexFxChannel channels[kTarvexFxChannelCount];
  TarvexFxVoice voices[kTarvexFxVoiceCount];
  TarvexFxSoundEffect effects[kTarvexFxEffectSlotCount];
  // The block being rendered: each chip's samples that the frames so far want but that are not
  // generated yet (they are, in one call, before the chip's next register write and at the
  // block's end), the samples generated, and each frame's number of samples.
  uint32_t owedSamples[2];
  uint32_t heldSamples[2];
  int16_t blockSamples[2][kTarvexFxBlockSamples];
  uint8_t blockCounts[kTarvexFxBlockFrames];
};

// Creation and life (tarvexfx_voices.cpp).
// A zeroed player with both chips, or null.
SdlTarvexFxPlayer* TarvexFxCreatePlayer();
void SdlDestroyTarvexFxPlayer(SdlTarvexFxPlayer* player);
// Installs a copy of the bank (count byte, then 48-byte timbres) and resets chips and channels.
int TarvexFxInitializePlayer(SdlTarvexFxPlayer* player, const uint8_t* bank, uint32_t length);

// Voices and registers.
void TarvexFxNoteOn(SdlTarvexFxPlayer* player, int channel, int note, int velocity);
void TarvexFxNoteOff(SdlTarvexFxPlayer* player, int channel, int note);
// channel -1: all channels (and rhythm mode ends).
void TarvexFxAllNotesOff(SdlTarvexFxPlayer* player, int channel);
void TarvexFxControlChange(SdlTarvexFxPlayer* player, int channel, int controller, int value);
void TarvexFxApplyControlChange(SdlTarvexFxPlayer* player, int channel, int controller, int value);
void TarvexFxProgramChange(SdlTarvexFxPlayer* player, int channel, int program);
void TarvexFxPitchBend(SdlTarvexFxPlayer* player, int channel, int low, int high);
void TarvexFxEnableRhythmMode(SdlTarvexFxPlayer* player);
void TarvexFxWriteVoiceFrequency(SdlTarvexFxPlayer* player, int voice, int keyOn);
void TarvexFxWriteVoiceLevels(SdlTarvexFxPlayer* player, int voice);
// One output frame's share of the 60 Hz service.
void TarvexFxAdvanceService(SdlTarvexFxPlayer* player);
// Runs the service and adds one output frame (left, right) at gain 0..32,767 to out.
void TarvexFxProduceFrame(SdlTarvexFxPlayer* player, int16_t* out, int32_t gain);
// Adds up to frames output frames at gain to the stereo buffer, each frame's service run first;
// with sequence, the music sequencer advances before each frame and the render stops before the
// frame at which the song finished. The frames rendered.
int TarvexFxRenderFrames(SdlTarvexFxPlayer* player, int16_t* buffer, int frames, int32_t gain,
                         bool sequence);
// Replaces the owned copy *slot with a copy of length bytes of data: 1, or 0 (nothing changed).
int TarvexFxReplaceCopy(uint8_t** slot, uint32_t* size, const uint8_t* data, uint32_t length);
// The timbre for a program: the first record with that program number, else the first record.
const uint8_t* TarvexFxFindTimbre(const SdlTarvexFxPlayer* player, int program);

// Music (tarvexfx_sequencer.cpp).
SdlTarvexFxPlayer* SdlCreateTarvexFxPlayer(const uint8_t* track, uint32_t length,
                                           const uint8_t* bank, uint32_t bankLength);
SdlTarvexFxPlayer* SdlCreateTarvexFxMt32Player(const uint8_t* track, uint32_t length,
                                               SdlMt32Synth* synth);
int TarvexFxLoadMidi(SdlTarvexFxPlayer* player, const uint8_t* data, uint32_t length);
int TarvexFxReadTrackEvent(const uint8_t** cursor, const uint8_t* end, uint8_t* runningStatus,
                           TarvexFxTrackEvent* event);
void TarvexFxAdvanceSequencer(SdlTarvexFxPlayer* player);
void TarvexFxPlayDueEvents(SdlTarvexFxPlayer* player);
// Adds up to frames output frames at gain to the stereo buffer: the frames mixed, fewer when the
// song finished inside the buffer.
int SdlMixTarvexFxPlayer(SdlTarvexFxPlayer* player, int16_t* buffer, int frames, int32_t gain);
// One sequencer step without output (MT-32 music): 1 while the song goes on.
int SdlStepTarvexFxPlayer(SdlTarvexFxPlayer* player);
int SdlTarvexFxPlayerFinished(const SdlTarvexFxPlayer* player);
int32_t SdlTarvexFxPlayerSequencePosition(const SdlTarvexFxPlayer* player);
void SdlLeaveTarvexFxPlayerAtLoop(SdlTarvexFxPlayer* player);
void SdlSetTarvexFxPlayerBranch(SdlTarvexFxPlayer* player, int32_t value);

// Sound effects (tarvexfx_effects.cpp).
SdlTarvexFxPlayer* SdlCreateTarvexFxSoundPlayer(const uint8_t* bank, uint32_t length);
int SdlPlayTarvexFxSoundEffect(SdlTarvexFxPlayer* player, int effect, int volume, int pan,
                               int32_t source, int32_t priority);
int TarvexFxStartSoundEffectRecord(SdlTarvexFxPlayer* player, TarvexFxSoundEffect* slot);
void SdlStopTarvexFxSoundEffects(SdlTarvexFxPlayer* player);
void SdlMixTarvexFxSoundEffects(SdlTarvexFxPlayer* player, int16_t* buffer, int frames,
                                int32_t gain);
// The 36 records of 8 bytes; *count receives 36.
const uint8_t* SdlGetTarvexFxSoundRecords(int* count);
// The effect slots' part of one 60 Hz service tick.
void TarvexFxServiceSoundEffects(SdlTarvexFxPlayer* player);
