// The TarvexFx player's OPL2 side: timbres, voice allocation, rhythm mode, frequencies, levels,
// pan across the two chips, the 60 Hz envelope and vibrato service and the resampled output.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "port/audio/opl2_chip.h"
#include "port/audio/tarvexfx_player.h"

namespace {

// Lies above the channel numbers in use, so the checks against kTarvexFxChannelCount reject such a
// voice.
constexpr uint8_t kForgotten = 255;
constexpr int kMelodicVoiceCount = 9;
constexpr int kRhythmMelodicVoices = 6;
// In rhythm mode voices 0 to 5 stay melodic and 6 to 10 are the five drums.
constexpr int kFirstRhythmVoice = 6;
constexpr int kLastRhythmVoice = 10;
constexpr uint8_t kRhythmOn = 0x20;
constexpr uint32_t kServiceRate = 60;
constexpr uint16_t kBendCentre = 8192;
constexpr uint16_t kResetVolume = 255;
constexpr uint8_t kPanCentre = 64;
constexpr int32_t kPitchOrigin = 15360;  // middle of the pitch scale, note 60 in 256ths
constexpr int32_t kMaxGain = 32767;

// Operator offsets by voice, the second half for rhythm mode.
constexpr uint8_t kModulatorOffset[20] = {0, 1, 2, 8, 9, 10, 16, 17, 18, 0,
                                          1, 2, 8, 9, 10, 16, 20, 18, 21, 17};
// Voices 7 to 10 in rhythm mode have the same offset in both tables, because those drums use a
// single operator. Voice 6, the bass drum, has two: 16 and 19.
constexpr uint8_t kCarrierOffset[20] = {3, 4, 5, 11, 12, 13, 19, 20, 21, 3,
                                        4, 5, 11, 12, 13, 19, 20, 18, 21, 17};
// Bits of register 0xBD for voices 6 to 10: bass drum, snare, tom, cymbal and hi-hat.
constexpr uint8_t kRhythmBit[5] = {16, 8, 4, 2, 1};
// Frequency numbers of the semitones from F sharp, the thirteenth for interpolation.
constexpr int32_t kFrequencyNumbers[13] = {485, 514, 544, 577, 611, 647, 686,
                                           727, 770, 816, 864, 915, 970};
// Programs of the percussion pseudo-channels 9 to 25.
constexpr uint8_t kPercussionPrograms[17] = {128, 114, 131, 113, 134, 135, 133, 132, 129,
                                             136, 141, 143, 144, 145, 147, 140, 139};

// The chip has nine frequency channels for eleven voices. Cymbal voice 9 shares channel 8 with the
// tom, and hi-hat voice 10 shares channel 7 with the snare.
int RegisterIndex(int voice) { return voice < 9 ? voice : 17 - voice; }

bool RhythmMode(const SdlTarvexFxPlayer* p) { return p->melodicVoices == kRhythmMelodicVoices; }

int OffsetIndex(const SdlTarvexFxPlayer* p, int voice) { return voice + (RhythmMode(p) ? 9 : 0); }

// The samples the chip owes, generated in one call, so that a write lands after every sample
// of the frames before it.
void CatchUp(SdlTarvexFxPlayer* p, int chip) {
  const uint32_t owed = p->owedSamples[chip];
  if (owed == 0) return;
  // New samples are appended behind those already held for this block. TarvexFxRenderFrames sets
  // the held count back to 0 once it has used them.
  p->chips[chip]->Generate(p->blockSamples[chip] + p->heldSamples[chip], static_cast<int32_t>(owed));
  p->heldSamples[chip] += owed;
  p->owedSamples[chip] = 0;
}

void WriteChip(SdlTarvexFxPlayer* p, int chip, int reg, int value) {
  CatchUp(p, chip);
  p->chips[chip]->Write(static_cast<uint8_t>(reg), static_cast<uint8_t>(value));
}

// Both chips play the same notes and differ in the panned levels. In mono, chip 1 owes no samples
// but its registers are still kept up to date.
void WriteBoth(SdlTarvexFxPlayer* p, int reg, int value) {
  WriteChip(p, 0, reg, value);
  WriteChip(p, 1, reg, value);
}

int16_t ReadI16(const uint8_t* bytes) { return static_cast<int16_t>(bytes[0] | bytes[1] << 8); }
uint16_t ReadU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

// The bank's first byte is its number of records; without a bank the count is 0.
int TimbreCount(const SdlTarvexFxPlayer* p) { return p->bank != nullptr ? p->bank[0] : 0; }

const uint8_t* TimbreAt(const SdlTarvexFxPlayer* p, int index) {
  // Records follow the count byte. There is no bounds check, so the index must be below the count.
  return p->bank + 1 + index * kTarvexFxTimbreBytes;
}

int TimbreIndex(const SdlTarvexFxPlayer* p, const uint8_t* timbre) {
  return static_cast<int>((timbre - (p->bank + 1)) / kTarvexFxTimbreBytes);
}

// The record sounding with this one, or null.
const uint8_t* LayeredTimbre(const SdlTarvexFxPlayer* p, const uint8_t* timbre) {
  // A nonzero byte 38 adds the next record in the bank, which may add another in turn. The index
  // rises each time, so the chain ends at the last record at the latest.
  const int next = TimbreIndex(p, timbre) + 1;
  if (timbre[38] == 0 || next >= TimbreCount(p)) return nullptr;
  return TimbreAt(p, next);
}

const uint8_t* ChannelTimbre(const SdlTarvexFxPlayer* p, int channel) {
  return TarvexFxFindTimbre(p, p->channels[channel].program);
}

// The voice number is not enough, since voices 6 to 8 are melodic outside rhythm mode; byte 11 of
// the timbre tells the two uses apart.
bool IsRhythmVoice(const TarvexFxVoice& v, int voice) {
  return voice >= kFirstRhythmVoice && voice <= kLastRhythmVoice && v.timbre != nullptr &&
         v.timbre[11] != 0;
}

void WriteRhythmRegister(SdlTarvexFxPlayer* p) { WriteBoth(p, 0xBD, p->rhythmRegister); }

// Gives voices 6 to 8 back to melodic notes. Clearing 0xBD also keys off the drums, so callers
// silence those or find them silent first.
void LeaveRhythmMode(SdlTarvexFxPlayer* p) {
  p->melodicVoices = kMelodicVoiceCount;
  p->rhythmRegister = 0;
  WriteBoth(p, 0xBD, 0);
}

// Keys the voice off: a rhythm voice through its bit of 0xBD, a melodic one through 0xB0 + n.
void KeyOff(SdlTarvexFxPlayer* p, int voice) {
  TarvexFxVoice& v = p->voices[voice];
  if (IsRhythmVoice(v, voice)) {
    p->rhythmRegister = static_cast<uint8_t>(p->rhythmRegister & ~kRhythmBit[voice - kFirstRhythmVoice]);
    WriteRhythmRegister(p);
  } else {
    // The stored value has no key-on bit but keeps block and frequency, so the note fades at its
    // own pitch instead of jumping.
    WriteBoth(p, 0xB0 + RegisterIndex(voice), v.keyRegister);
  }
  v.active = 0;
  // Stage 0 is the release part of the envelope, which the 60 Hz service carries on with after
  // key-off.
  v.stage = 0;
  // Numbered again on release, so TarvexFxNoteOn can tell which free voice has been silent
  // longest.
  v.age = p->voiceAge++;
}

// A released voice still has its timbre and is still serviced. Dropping the timbre stops that, so
// an old note does not follow the channel's new program.
void ForgetChannelVoices(SdlTarvexFxPlayer* p, int channel) {
  for (TarvexFxVoice& v : p->voices) {
    if (v.channel == channel) {
      v.timbre = nullptr;
      v.channel = kForgotten;
    }
  }
}

void TakeVibratoFromTimbre(SdlTarvexFxPlayer* p, int channel, const uint8_t* timbre) {
  p->channels[channel].vibratoSpeed = timbre[16];
  p->channels[channel].vibratoDepth = timbre[17];
}

// Program change without the notes-off, as the reset and program change share it.
void SetChannelProgram(SdlTarvexFxPlayer* p, int channel, int program) {
  // Key-off must come before forgetting: KeyOff reads the voice's timbre to choose between the
  // rhythm register and the melodic one.
  TarvexFxAllNotesOff(p, channel);
  ForgetChannelVoices(p, channel);
  p->channels[channel].program = static_cast<uint8_t>(program);
  const uint8_t* timbre = ChannelTimbre(p, channel);
  TakeVibratoFromTimbre(p, channel, timbre);
  // A drum timbre claims voices 6 to 10 as soon as it is selected, before its first note.
  if (timbre[11] != 0) TarvexFxEnableRhythmMode(p);
}

int VelocityAttenuation(int velocity, int sensitivity) {
  // Velocity 63 is neutral, softer notes attenuate and louder ones boost. Velocity 31 at
  // sensitivity 5 gives 32 >> 2 = 8, velocity 127 at sensitivity 7 gives -64. The cap at 7 keeps
  // the shift from going negative.
  return (63 - velocity) >> (7 - std::min(sensitivity, 7));  // floor for negative values too
}

// The level on each chip for a pan: chip 0 is the left output of the effect player.
void WritePannedLevel(SdlTarvexFxPlayer* p, int reg, int value, int pan) {
  // The level is an attenuation, 0 loudest and 63 silent, and the key scale bits pass through
  // unchanged. Only the far side is turned down: level 13 at pan 96 leaves the right at 13 and
  // makes the left 63 - 50 * 31 / 63 = 39. Pan 127 silences the left, pan 0 the right.
  const int keyScale = value & 0xC0;
  const int level = value & 63;
  int left = level;
  int right = level;
  if (pan > kPanCentre) {
    left = std::max(0, 63 - (63 - level) * (127 - pan) / 63);
  } else if (pan < kPanCentre) {
    right = std::max(0, 63 - ((63 - level) * pan / 64));
  }
  WriteChip(p, 0, reg, left | keyScale);
  WriteChip(p, 1, reg, right | keyScale);
}

// Takes one 60 Hz step of the envelope, which TarvexFxWriteVoiceFrequency adds to the pitch. A
// note runs through stages 2, 3 and 4 and rests at 5; a release runs through 0 and rests at 1.
void MoveEnvelope(TarvexFxVoice& v) {
  const uint8_t* t = v.timbre;
  int offset;
  switch (v.stage) {
    case 0: offset = 32; break;
    case 2: offset = 20; break;
    case 3: offset = 24; break;
    case 4: offset = 28; break;
    default: return;
  }
  // A segment is an unsigned step followed by a signed target, both little-endian.
  const int32_t rate = ReadU16(t + offset);
  const int32_t target = ReadI16(t + offset + 2);
  const int32_t distance = std::abs(target - v.envelope);
  // From 100 towards 130 with rate 20, the steps are 120, then 130 with the next stage. A distance
  // equal to the rate lands on the target now and changes stage on the next call. Rate 0 stays in
  // its stage.
  if (distance < rate) {
    v.envelope = target;
    v.stage = static_cast<uint8_t>(v.stage == 0 ? 1 : v.stage + 1);
  } else {
    v.envelope += target > v.envelope ? rate : -rate;
  }
}

int32_t Saturate(int32_t value) { return std::clamp<int32_t>(value, -32768, 32767); }

}  // namespace

// The first record whose byte 47 holds the program wins, and an unknown program gets record 0. The
// bank must therefore be loaded with at least one record, and callers get no null.
const uint8_t* TarvexFxFindTimbre(const SdlTarvexFxPlayer* p, int program) {
  const int count = TimbreCount(p);
  for (int i = 0; i < count; ++i) {
    if (TimbreAt(p, i)[47] == program) return TimbreAt(p, i);
  }
  return TimbreAt(p, 0);
}

int TarvexFxReplaceCopy(uint8_t** slot, uint32_t* size, const uint8_t* data, uint32_t length) {
  auto* copy = static_cast<uint8_t*>(std::malloc(length));
  // The old block is freed after the new one is filled, so a failed allocation leaves the slot and
  // its size untouched.
  if (copy == nullptr) return 0;
  std::memcpy(copy, data, length);
  std::free(*slot);
  *slot = copy;
  *size = length;
  return 1;
}

SdlTarvexFxPlayer* TarvexFxCreatePlayer() {
  // Zeroed memory gives the starting state: null pointers, silent voices and mono output. Fields
  // that start at another value are set below.
  auto* p = static_cast<SdlTarvexFxPlayer*>(std::calloc(1, sizeof(SdlTarvexFxPlayer)));
  if (p == nullptr) return nullptr;
  p->chips[0] = SdlCreateOpl2Chip();
  p->chips[1] = SdlCreateOpl2Chip();
  if (p->chips[0] == nullptr || p->chips[1] == nullptr) {
    // Destroying a half-built player works, since both free and delete accept null.
    SdlDestroyTarvexFxPlayer(p);
    return nullptr;
  }
  p->tempo = kTarvexFxStartTempo;
  p->voiceAge = 1;
  p->effectSerial = 1;
  p->chipRate = kSdlOpl2ChipRate;
  p->melodicVoices = kMelodicVoiceCount;
  return p;
}

// Frees what the player owns: the two copied buffers and the chips. An MT-32 synth stays with the
// caller.
void SdlDestroyTarvexFxPlayer(SdlTarvexFxPlayer* p) {
  if (p == nullptr) return;
  std::free(p->music);
  std::free(p->bank);
  delete p->chips[0];
  delete p->chips[1];
  std::free(p);
}

int TarvexFxInitializePlayer(SdlTarvexFxPlayer* p, const uint8_t* bank, uint32_t length) {
  if (p == nullptr || bank == nullptr || length <= static_cast<uint32_t>(kTarvexFxTimbreBytes)) return 0;
  const uint32_t count = bank[0];
  // The records and the count byte must fit: count * record size + 1 bytes. Longer input is
  // accepted and the excess is not copied.
  if (count == 0 || count * kTarvexFxTimbreBytes >= length) return 0;
  if (!TarvexFxReplaceCopy(&p->bank, &p->bankSize, bank, count * kTarvexFxTimbreBytes + 1)) return 0;

  for (SdlOpl2Chip* chip : p->chips) chip->Reset();
  p->melodicVoices = kMelodicVoiceCount;
  p->rhythmRegister = 0;
  // Bit 0x20 of register 1 enables waveform selection; without it the OPL2 ignores the 0xE0
  // registers that timbres write.
  WriteBoth(p, 0x01, 0x20);
  WriteBoth(p, 0x08, 0);
  WriteBoth(p, 0xBD, 0);
  for (int n = 0; n < 9; ++n) {
    WriteBoth(p, 0xA0 + n, 0);
    WriteBoth(p, 0xB0 + n, 0);
  }
  for (int c = 0; c < kTarvexFxChannelCount; ++c) {
    p->channels[c].bend = kBendCentre;
    p->channels[c].volume = kResetVolume;
    p->channels[c].pan = kPanCentre;
    // On a new player the zeroed voices all carry channel 0, so the first pass of this loop marks
    // them as forgotten.
    SetChannelProgram(p, c, TimbreAt(p, 0)[47]);
  }
  // Runs after the general loop and replaces the program it gave channels 9 and up.
  for (int c = 9; c < kTarvexFxChannelCount; ++c) SetChannelProgram(p, c, kPercussionPrograms[c - 9]);
  return 1;
}

void TarvexFxEnableRhythmMode(SdlTarvexFxPlayer* p) {
  // Does nothing when rhythm mode is already on, so callers can ask for it before each drum note.
  if (p->melodicVoices <= 8) return;
  // Fixed pitches with the key-on bit clear. The snare and hi-hat on channel 7 and the tom and
  // cymbal on channel 8 keep these; the bass drum on channel 6 gets its pitch with each note.
  WriteBoth(p, 0xA6, 0);
  WriteBoth(p, 0xB6, 0);
  WriteBoth(p, 0xA7, 0);
  WriteBoth(p, 0xB7, 10);
  WriteBoth(p, 0xA8, 84);
  WriteBoth(p, 0xB8, 9);
  p->melodicVoices = kRhythmMelodicVoices;
  p->rhythmRegister = kRhythmOn;
  for (int n = kFirstRhythmVoice; n <= kLastRhythmVoice; ++n) {
    // Melodic notes on voices 6 to 8 are cut off here, as the drums take over those channels.
    p->voices[n] = TarvexFxVoice{};
    p->voices[n].channel = kForgotten;
  }
  WriteRhythmRegister(p);
}

void TarvexFxNoteOn(SdlTarvexFxPlayer* p, int channel, int note, int velocity) {
  // One note starts a voice for each layered record, so a layered timbre uses several voices at
  // once.
  for (const uint8_t* t = ChannelTimbre(p, channel); t != nullptr; t = LayeredTimbre(p, t)) {
    int voice;
    if (t[11] != 0) {
      TarvexFxEnableRhythmMode(p);
      // Skips this layer alone; the records chained after it still play.
      if (t[11] < kFirstRhythmVoice || t[11] > kLastRhythmVoice) continue;
      voice = t[11];
      // A drum sounds when its bit goes from 0 to 1. Clearing it first lets a drum that is still
      // keyed on strike again.
      p->rhythmRegister = static_cast<uint8_t>(p->rhythmRegister & ~kRhythmBit[voice - kFirstRhythmVoice]);
      WriteRhythmRegister(p);
    } else {
      // The free voice that fell silent longest ago, else the oldest sounding one.
      voice = -1;
      for (int pass = 0; pass < 2 && voice < 0; ++pass) {
        for (int n = 0; n < p->melodicVoices; ++n) {
          // The first pass looks at silent voices and the second, needed when none is free, at
          // sounding ones. Between them a voice is found, so the index below is valid.
          if ((p->voices[n].active != 0) != (pass == 1)) continue;
          if (voice < 0 || p->voices[n].age < p->voices[voice].age) voice = n;
        }
      }
      if (p->voices[voice].active) {
        // A stolen voice is keyed off before its registers change, or the chip would see no new
        // key-on and would not restart the note.
        WriteBoth(p, 0xA0 + voice, 0);
        WriteBoth(p, 0xB0 + voice, 0);
      }
    }
    TarvexFxVoice& v = p->voices[voice];
    v.timbre = t;
    v.age = p->voiceAge++;
    v.channel = static_cast<uint8_t>(channel);
    v.note = static_cast<uint8_t>(note);
    v.velocity = static_cast<uint8_t>(velocity);
    v.stage = 2;
    // The envelope starts at the timbre's own value, bytes 18 and 19, and stage 2 moves on from
    // there.
    v.envelope = ReadI16(t + 18);
    v.vibratoOffset = 0;
    v.active = 1;

    const int index = OffsetIndex(p, voice);
    const int m = kModulatorOffset[index];
    const int r = kCarrierOffset[index];
    WriteBoth(p, 0x20 + m, t[0]);
    WriteBoth(p, 0x40 + m, t[1]);
    WriteBoth(p, 0x60 + m, t[2]);
    WriteBoth(p, 0x80 + m, t[3]);
    WriteBoth(p, 0xE0 + m, t[4]);
    // Melodic timbres and the bass drum have a second operator. For the other drums both offsets
    // are the same, so these writes would overwrite the operator just set.
    if (p->melodicVoices == kMelodicVoiceCount || t[11] <= 6) {
      WriteBoth(p, 0x20 + r, t[5]);
      WriteBoth(p, 0x40 + r, t[6]);
      WriteBoth(p, 0x60 + r, t[7]);
      WriteBoth(p, 0x80 + r, t[8]);
      WriteBoth(p, 0xE0 + r, t[9]);
      WriteBoth(p, 0xC0 + RegisterIndex(voice), t[10]);
    }
    // Comes after the raw writes to 0x40, replacing the timbre's plain levels with ones for
    // velocity, volume and pan.
    TarvexFxWriteVoiceLevels(p, voice);
    if (t[11] != 0) {
      // Key-on is 0 because the drum is started by its bit in 0xBD, not through 0xB6.
      if (voice == kFirstRhythmVoice) TarvexFxWriteVoiceFrequency(p, voice, 0);
      p->rhythmRegister = static_cast<uint8_t>(p->rhythmRegister | kRhythmBit[voice - kFirstRhythmVoice]);
      WriteRhythmRegister(p);
    } else {
      // Written last, with key-on set, so the note starts with its timbre and levels in place.
      TarvexFxWriteVoiceFrequency(p, voice, 1);
    }
  }
}

void TarvexFxNoteOff(SdlTarvexFxPlayer* p, int channel, int note) {
  for (const uint8_t* t = ChannelTimbre(p, channel); t != nullptr; t = LayeredTimbre(p, t)) {
    for (int n = 0; n < kTarvexFxVoiceCount; ++n) {
      const TarvexFxVoice& v = p->voices[n];
      // One voice is released per layer. When the same note was struck twice, one note-off ends
      // one of them and the next ends the other.
      if (v.active && v.channel == channel && v.note == note && v.timbre == t) {
        KeyOff(p, n);
        break;
      }
    }
  }
}

// A negative channel means every voice. Only then is rhythm mode left here; for a single channel,
// controller 123 decides that itself.
void TarvexFxAllNotesOff(SdlTarvexFxPlayer* p, int channel) {
  for (int n = 0; n < kTarvexFxVoiceCount; ++n) {
    const TarvexFxVoice& v = p->voices[n];
    if (v.active && (channel < 0 || v.channel == channel)) KeyOff(p, n);
  }
  if (channel < 0 && RhythmMode(p)) LeaveRhythmMode(p);
}

void TarvexFxControlChange(SdlTarvexFxPlayer* p, int channel, int controller, int value) {
  // The drums of channel 9 are spread over the channels above it, so a controller sent to 9 is
  // passed on to those too.
  if (channel == 9) {
    for (int c = 10; c < kTarvexFxChannelCount; ++c) TarvexFxApplyControlChange(p, c, controller, value);
  }
  TarvexFxApplyControlChange(p, channel, controller, value);
}

void TarvexFxApplyControlChange(SdlTarvexFxPlayer* p, int channel, int controller, int value) {
  TarvexFxChannel& c = p->channels[channel];
  const uint8_t* t = ChannelTimbre(p, channel);
  switch (controller) {
    // The wheel adds to the timbre's own depth: value 64 with byte 15 at 32 and byte 17 at 2 gives
    // 16 + 2 = 18.
    case 1: c.vibratoDepth = static_cast<uint16_t>(value * t[15] / 128 + t[17]); break;
    // Stored as 128 to 255 and used as a fraction of 256, so value 0 still leaves about half the
    // level. Sounding notes keep their level until it is next written.
    case 7: c.volume = static_cast<uint16_t>(value + 128); break;
    case 10:
      if (!p->stereo) break;
      c.pan = static_cast<uint8_t>(std::min(value, 127));
      // Sounding melodic voices move at once; a drum takes up the pan with its next note.
      for (int n = 0; n < p->melodicVoices; ++n) {
        if (p->voices[n].active && p->voices[n].channel == channel) TarvexFxWriteVoiceLevels(p, n);
      }
      break;
    case 121:
      // Bend is applied to sounding notes straight away. The pan and the vibrato speed are not
      // reset.
      c.vibratoDepth = t[17];
      c.volume = kResetVolume;
      c.bend = kBendCentre;
      for (int n = 0; n < p->melodicVoices; ++n) {
        if (p->voices[n].active && p->voices[n].channel == channel) TarvexFxWriteVoiceFrequency(p, n, 1);
      }
      break;
    case 123: {
      TarvexFxAllNotesOff(p, channel);
      if (!RhythmMode(p)) break;
      bool rhythmSounding = false;
      // In rhythm mode the melodic count is 6, so this checks the five drum voices. One still
      // sounding, from whichever channel, keeps the mode on.
      for (int n = p->melodicVoices; n <= kLastRhythmVoice; ++n) rhythmSounding |= p->voices[n].active != 0;
      if (!rhythmSounding) LeaveRhythmMode(p);
      break;
    }
    default: break;
  }
}

void TarvexFxProgramChange(SdlTarvexFxPlayer* p, int channel, int program) {
  SetChannelProgram(p, channel, program);
}

void TarvexFxPitchBend(SdlTarvexFxPlayer* p, int channel, int low, int high) {
  // A 14-bit value from two 7-bit halves: low 0 and high 64 give 8192, the centre.
  p->channels[channel].bend = static_cast<uint16_t>(low + 128 * high);
  for (int n = 0; n < p->melodicVoices; ++n) {
    if (p->voices[n].active && p->voices[n].channel == channel) TarvexFxWriteVoiceFrequency(p, n, 1);
  }
}

void TarvexFxWriteVoiceFrequency(SdlTarvexFxPlayer* p, int voice, int keyOn) {
  TarvexFxVoice& v = p->voices[voice];
  const uint8_t* t = v.timbre;
  // How far the pitch follows the key: 0 fully, 1 by half, 2 by a quarter. Negative values do the
  // same upside down: -1 is fully inverted and -2 inverted by half.
  const auto shift = static_cast<int8_t>(t[39]);
  int32_t follow = v.note * 256 - kPitchOrigin;
  if (shift < 0) follow = -follow;
  const int amount = shift >= 0 ? shift : -shift - 1;
  // Shifting a 32-bit value by 32 or more is undefined, so the result such a shift would approach
  // is given directly.
  follow = amount >= 32 ? (follow < 0 ? -1 : 0) : follow >> amount;
  const uint8_t* channelTimbre = ChannelTimbre(p, v.channel < kTarvexFxChannelCount ? v.channel : 0);
  // The timbre's byte 14 sets the bend range. With 16, a full upward bend gives 8191 * 16 >> 8 =
  // 511, just under two semitones of 256.
  const int32_t bendTerm = ((static_cast<int32_t>(p->channels[v.channel < kTarvexFxChannelCount ? v.channel : 0].bend) -
                             kBendCentre) * channelTimbre[14]) >> 8;
  const int32_t pitch = follow + v.envelope + ReadI16(t + 36) + v.vibratoOffset + bendTerm + kPitchOrigin;
  // Adding 6 lines the table up with F sharp. Note 69 with no other terms gives semitone 75: index
  // 3, block 6 - 2 = 4 and frequency number 577.
  const int32_t semitone = (pitch >> 8) + 6;  // floor division
  const int32_t block = std::clamp(semitone / 12 - (semitone % 12 < 0 ? 1 : 0) - 2, 0, 7);
  // The second modulo keeps the index within 0 to 11 for a negative semitone.
  const int32_t index = ((semitone % 12) + 12) % 12;
  const int32_t fraction = pitch & 255;
  const int32_t number = std::min<int32_t>(
      1023, kFrequencyNumbers[index] +
                (kFrequencyNumbers[index + 1] - kFrequencyNumbers[index]) * fraction / 256);
  // Kept without the key-on bit, so KeyOff can write it as it stands.
  v.keyRegister = static_cast<uint8_t>((number >> 8) | block * 4);
  const int reg = RegisterIndex(voice);
  WriteBoth(p, 0xA0 + reg, number & 255);
  WriteBoth(p, 0xB0 + reg, v.keyRegister | (keyOn ? 0x20 : 0));
}

void TarvexFxWriteVoiceLevels(SdlTarvexFxPlayer* p, int voice) {
  const TarvexFxVoice& v = p->voices[voice];
  const uint8_t* t = v.timbre;
  const int channel = v.channel < kTarvexFxChannelCount ? v.channel : 0;
  const int volume = p->channels[channel].volume;
  const int pan = p->channels[channel].pan;
  const int index = OffsetIndex(p, voice);
  const int m = kModulatorOffset[index];
  const int r = kCarrierOffset[index];
  const bool additive = (t[10] & 1) != 0;

  // Loudness is the opposite of attenuation, so it can be scaled by the volume. Level 10 at
  // velocity 63 gives 53: volume 255 makes it 52 and attenuation 11, volume 128 makes it 26 and
  // attenuation 37.
  const int heard = ((63 - (t[6] & 63)) - VelocityAttenuation(v.velocity, t[12])) * volume;
  const int carrier = std::clamp(63 - (heard >> 8), 0, 63) | (t[6] & 0xC0);
  WritePannedLevel(p, 0x40 + r, carrier, pan);

  // -1 leaves the modulator register as it was last written.
  int modulator = -1;
  if (t[13] != 0) {
    modulator = std::clamp((t[1] & 63) + VelocityAttenuation(v.velocity, t[13]), 0, 63) | (t[1] & 0xC0);
  } else if (p->stereo && additive) {
    modulator = t[1];
  }
  if (modulator < 0) return;
  // In additive mode the modulator is heard directly and must be panned like the carrier.
  // Otherwise its level shapes the tone, which has to be the same on both sides.
  if (additive) {
    WritePannedLevel(p, 0x40 + m, modulator, pan);
  } else {
    WriteBoth(p, 0x40 + m, modulator);
  }
}

void TarvexFxAdvanceService(SdlTarvexFxPlayer* p) {
  // Called once per output frame. 22,050 / 60 is 367.5, so carrying the phase makes the gaps
  // alternate between 367 and 368 frames.
  p->servicePhase += kServiceRate;
  if (p->servicePhase < kTarvexFxOutputRate) return;
  p->servicePhase -= kTarvexFxOutputRate;
  TarvexFxServiceSoundEffects(p);
  for (int n = 0; n < p->melodicVoices; ++n) {
    TarvexFxVoice& v = p->voices[n];
    if (v.timbre == nullptr || v.channel >= kTarvexFxChannelCount) continue;
    const TarvexFxChannel& c = p->channels[v.channel];
    const bool moving = v.stage == 0 || (v.stage >= 2 && v.stage <= 4);
    // A voice with a resting envelope and no vibrato needs no register writes. Released voices are
    // still served while their release moves.
    if (!moving && c.vibratoSpeed == 0) continue;
    MoveEnvelope(v);
    if (c.vibratoSpeed != 0) {
      v.vibratoPhase = static_cast<uint8_t>(v.vibratoPhase + c.vibratoSpeed);
      const int phase = v.vibratoPhase;
      // A triangle from 0 up to 64, down to -64 and back to 0 as the 8-bit phase wraps. The speed
      // is added to the phase at each service, so speed 4 takes 64 services for one cycle.
      const int triangle = phase < 64 ? phase : phase <= 191 ? 128 - phase : phase - 256;
      v.vibratoOffset = (triangle * c.vibratoDepth) >> 4;  // floor division by 16
    }
    // Stages 0 and 1 belong to a released note, whose key-on bit must stay clear or the note would
    // start again.
    TarvexFxWriteVoiceFrequency(p, n, v.stage > 1 ? 1 : 0);
  }
}

// One frame without the sequencer: the service still runs, but the song does not move on.
void TarvexFxProduceFrame(SdlTarvexFxPlayer* p, int16_t* out, int32_t gain) {
  TarvexFxRenderFrames(p, out, 1, gain, false);
}

static_assert(kSdlOpl2ChipRate <= 3 * kTarvexFxOutputRate,
              "a block holds three chip samples for each of its frames");

// A block in two passes: first every frame's sequencer events and service, whose register
// writes each generate the samples owed before them, then the frames' output from the samples,
// each frame the average of its own (or the last frame's again when it took none).
int TarvexFxRenderFrames(SdlTarvexFxPlayer* p, int16_t* buffer, int frames, int32_t gain,
                         bool sequence) {
  const int64_t g = std::min(gain, kMaxGain);
  const auto scaled = [g](int32_t sample) {
    // The product is formed in 64 bits, as a loud sample times the gain can pass 32. Gain 32,767
    // leaves the sample unchanged.
    return Saturate(static_cast<int32_t>(sample * g / kMaxGain));
  };
  const int chips = p->stereo ? 2 : 1;
  int done = 0;
  while (done < frames) {
    const int block = std::min(frames - done, kTarvexFxBlockFrames);
    int n = 0;
    for (; n < block; ++n) {
      if (sequence) {
        TarvexFxAdvanceSequencer(p);
        // The frame in which the song ends is not counted or rendered; the frames before it still
        // are.
        if (p->finished) break;
      }
      TarvexFxAdvanceService(p);
      p->resamplePhase += p->chipRate;
      uint8_t count = 0;
      // Counts the chip samples that fall into this frame. The leftover phase carries over, so
      // counts vary from frame to frame but keep the chip's rate on average.
      while (p->resamplePhase >= kTarvexFxOutputRate) {
        p->resamplePhase -= kTarvexFxOutputRate;
        ++count;
      }
      // Stored because the samples are made later; the second pass needs the counts to split them
      // up again.
      p->blockCounts[n] = count;
      for (int chip = 0; chip < chips; ++chip) p->owedSamples[chip] += count;
    }
    // Makes the samples owed since the last register write, without which the second pass would
    // read past what was generated.
    for (int chip = 0; chip < chips; ++chip) CatchUp(p, chip);
    const int16_t* left = p->blockSamples[0];
    const int16_t* right = p->blockSamples[1];
    int16_t* out = buffer + 2 * done;
    for (int i = 0; i < n; ++i, out += 2) {
      const int count = p->blockCounts[i];
      if (count != 0) {
        int32_t l = 0;
        int32_t r = 0;
        for (int k = 0; k < count; ++k) {
          l += left[k];
          if (p->stereo) r += right[k];
        }
        left += count;
        right += count;
        p->lastLeft = l / count;
        // Mono runs chip 0 alone and copies its output to the right.
        p->lastRight = p->stereo ? r / count : p->lastLeft;
      }
      // Added to what the buffer holds and clipped, so several sources can be mixed in turn.
      out[0] = static_cast<int16_t>(Saturate(out[0] + scaled(p->lastLeft)));
      out[1] = static_cast<int16_t>(Saturate(out[1] + scaled(p->lastRight)));
    }
    // Done after the output has read the samples; the next block then fills the buffers from the
    // start.
    p->heldSamples[0] = 0;
    p->heldSamples[1] = 0;
    done += n;
    if (n < block) break;
  }
  return done;
}
