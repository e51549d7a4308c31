// The MT-32 path: creation with the ROM set and the game's instrument upload, parts shared by
// music and effects, the effect note programs and sample-accurate rendering.
#include "port/audio/mt32_synth.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "port/audio/mt32_roms.h"
#include "port/audio/tarvexfx_player.h"

namespace {

// Plays music and sound effects on one emulated MT-32 and renders both into the caller's buffer.
// SdlCreateMt32Synth loads the ROMs and uploads the instruments; SdlMixMt32 then walks each buffer
// frame by frame, calls the music stepper and runs EffectTick 60 times a second. Short messages go
// out through SdlSendMt32, which first renders up to the current frame so that each event sounds
// at its own place. Music and effects share parts 2 to 9 through two rings of channel numbers, one
// free and one in use, and a part's state tells which side plays on it.
constexpr uint8_t kFreeHead = 11;
// The two heads are indices in next beside the channel numbers. A head that points to itself is an
// empty ring, and a channel that points to itself is in neither ring.
constexpr uint8_t kInUseHead = 12;
constexpr int kFirstPart = 2;
constexpr int kLastPart = 9;
constexpr int kRhythmChannel = 10;
// MIDI programs end at 127, so 255 cannot be mistaken for one.
constexpr uint8_t kNone = 255;
constexpr uint32_t kFullVolume = 256;
constexpr int kTimbreBytes = 246;
constexpr char kDisplayText[] = "Tarvex Sound System!";

int ReportVersion(const void*) { return 0; }
void IgnoreDebug(void*, const char*, void*) {}
void IgnoreDisplay(void*, const char*) {}
const SdlMt32ReportTable g_stSdlMt32ReportTable = {ReportVersion, IgnoreDebug, nullptr, nullptr,
                                                   IgnoreDisplay, {}};
const SdlMt32ReportHandler g_stSdlMt32Report = {&g_stSdlMt32ReportTable};

// The queue is flushed after each message, so a long upload does not pile up in it.
void SendSysex(SdlMt32Synth* s, const std::vector<uint8_t>& message) {
  s->api->play_sysex(s->context, message.data(), static_cast<uint32_t>(message.size()));
  s->api->flush_midi_queue(s->context);
}

// A Roland DT1 message to the three-byte address with its data and checksum.
std::vector<uint8_t> DataSet(const uint8_t address[3], const uint8_t* data, size_t length) {
  std::vector<uint8_t> message = {0xF0, 0x41, 0x10, 0x16, 0x12, address[0], address[1], address[2]};
  message.insert(message.end(), data, data + length);
  uint32_t sum = 0;
  for (size_t i = 5; i < message.size(); ++i) sum += message[i];
  // The checksum brings address and data to a multiple of 128: a sum of 254 gives 2. The outer
  // remainder turns 128 into 0 when the sum is already a multiple, since a data byte must stay
  // below 128.
  message.push_back(static_cast<uint8_t>((128 - sum % 128) % 128));
  message.push_back(0xF7);
  return message;
}

// Searches both rings for the channel's predecessor, so the caller need not know which one holds
// it. A channel in neither ring is left alone.
void Unlink(SdlMt32Synth* s, int channel) {
  for (const uint8_t head : {kFreeHead, kInUseHead}) {
    for (uint8_t at = head; s->next[at] != head; at = s->next[at]) {
      if (s->next[at] == channel) {
        s->next[at] = s->next[channel];
        s->next[channel] = static_cast<uint8_t>(channel);
        return;
      }
    }
  }
}

// The channel must be out of both rings first, or the links of its old ring break. Adding at the
// tail keeps the entry that has waited longest right behind the head.
void Append(SdlMt32Synth* s, uint8_t head, int channel) {
  uint8_t at = head;
  while (s->next[at] != head) at = s->next[at];
  s->next[at] = static_cast<uint8_t>(channel);
  s->next[channel] = head;
}

bool IsPart(int channel) { return channel >= kFirstPart && channel <= kLastPart; }

// Controller 123 is MIDI's All Notes Off.
void AllNotesOff(SdlMt32Synth* s, int channel) { SdlMt32Controller(s, channel, 123, 0); }

// Channels count from 1 here and from 0 in the status byte, so channel 10 is sent as 9. program
// counts from 0.
void ProgramChange(SdlMt32Synth* s, int channel, int program) {
  SdlSendMt32(s, 0xC0 | (channel - 1), program, 0);
}

void NoteOn(SdlMt32Synth* s, int channel, int note, int velocity) {
  SdlSendMt32(s, 0x90 | (channel - 1), note, velocity);
}

void NoteOff(SdlMt32Synth* s, int channel, int note) {
  SdlSendMt32(s, 0x80 | (channel - 1), note, 0);
}

// Scales the song's own channel volume by the music setting, where 256 leaves it unchanged: 100 at
// setting 128 gives 50.
uint32_t MusicVolume(const SdlMt32Synth* s, int channel) {
  return s->volumeWanted[channel] * s->musicVolume / kFullVolume;
}

// Moves the part to the tail of the in-use ring and cuts loose any effect slot that still plays on
// it. Channels outside 2 to 9 are ignored.
void SdlClaimMt32Channel(SdlMt32Synth* s, int channel, int priority) {
  if (!IsPart(channel)) return;
  Unlink(s, channel);
  Append(s, kInUseHead, channel);
  s->priority[channel] = static_cast<int8_t>(priority);
  if (!s->effectsEnabled) return;
  for (SdlMt32EffectSlot& slot : s->slots) {
    if (slot.channel == channel) slot.channel = 0;
  }
}

void SdlFreeMt32Channel(SdlMt32Synth* s, int channel) {
  if (!IsPart(channel)) return;
  AllNotesOff(s, channel);
  // Idle lets the next music event on this channel take the part over.
  s->state[channel] = kSdlMt32Idle;
  Unlink(s, channel);
  Append(s, kFreeHead, channel);
}

// Bytes 4 and 5, low byte first, give the length in ticks of a sixtieth of a second: 60 and 0 last
// one second.
uint16_t Period(const uint8_t* r) { return static_cast<uint16_t>(r[4] | r[5] << 8); }

void FinishSlot(SdlMt32Synth* s, SdlMt32EffectSlot* slot) {
  // A slot with channel 0 may arrive here; the part check in SdlFreeMt32Channel ignores it.
  SdlFreeMt32Channel(s, slot->channel);
  slot->channel = 0;
  slot->record = nullptr;
}

void SdlStartMt32Step(SdlMt32Synth* s, SdlMt32EffectSlot* slot) {
  const uint8_t* r = slot->record;
  // Byte 1 holds the program plus one. Zero means there is nothing to play, and the part goes
  // straight back.
  if (r == nullptr || r[1] == 0 || slot->channel == 0) {
    FinishSlot(s, slot);
    return;
  }
  const int c = slot->channel;
  if (s->state[c] != kSdlMt32Effect) {
    AllNotesOff(s, c);
    // From here on SdlMt32MusicEvent only remembers the song's settings for this part, unless the
    // effect's priority is negative.
    s->state[c] = kSdlMt32Effect;
  }
  ProgramChange(s, c, r[1] - 1);
  SdlMt32Controller(s, c, 7, slot->volume);
  SdlMt32Controller(s, c, 10, slot->pan);
  NoteOn(s, c, r[2], r[3]);
  slot->note = r[2];
  slot->ticksLeft = Period(r);
}

void PlayAgain(SdlMt32Synth* s, SdlMt32EffectSlot* slot) {
  NoteOn(s, slot->channel, slot->note, slot->record[3]);
  slot->ticksLeft = Period(slot->record);
}

// Ends the record: the next one when chained, else the part goes back.
void EndRecord(SdlMt32Synth* s, SdlMt32EffectSlot* slot) {
  // The flag in byte 0 chains to the record that follows in the table. The last record has no
  // successor, so its chain flag is ignored.
  const uint8_t* r = slot->record;
  const uint8_t* last = s->effectRecords + (s->effectCount - 1) * kTarvexFxEffectRecordBytes;
  if ((r[0] & kTarvexFxEffectChain) && r < last) {
    slot->record = r + kTarvexFxEffectRecordBytes;
    SdlStartMt32Step(s, slot);
  } else {
    FinishSlot(s, slot);
  }
}

void EffectTick(SdlMt32Synth* s) {
  for (SdlMt32EffectSlot& slot : s->slots) {
    // A held record has no end of its own: it sounds until it is stopped, replaced or loses its
    // part.
    if (slot.record == nullptr || slot.channel == 0 || (slot.record[0] & kTarvexFxEffectHeld)) continue;
    // A period of 0 is not counted below zero and so ends at the first tick.
    if (slot.ticksLeft > 0) --slot.ticksLeft;
    if (slot.ticksLeft != 0) continue;
    const uint8_t* r = slot.record;
    NoteOff(s, slot.channel, slot.note);
    if (r[0] & kTarvexFxEffectSlide) {
      // A slide moves one semitone each period toward byte 6. From 60 to 62 it plays 60, 61 and
      // 62; when 62 runs out, it starts again at 60 if the record repeats, and otherwise the
      // record ends.
      if (slot.note != r[6]) {
        slot.note = static_cast<uint8_t>(slot.note < r[6] ? slot.note + 1 : slot.note - 1);
        PlayAgain(s, &slot);
      } else {
        slot.note = r[2];
        if (r[0] & kTarvexFxEffectRepeat) {
          PlayAgain(s, &slot);
        } else {
          EndRecord(s, &slot);
        }
      }
    } else if (r[0] & kTarvexFxEffectRepeat) {
      PlayAgain(s, &slot);
    } else {
      EndRecord(s, &slot);
    }
  }
}

// Renders the frames before frame and leaves frame itself for after the coming message. It works
// in chunks because the scratch buffer has a fixed size.
void RenderUpTo(SdlMt32Synth* s, uint32_t frame) {
  while (s->rendered < frame) {
    const uint32_t count = std::min<uint32_t>(frame - s->rendered, kSdlMt32RenderChunk);
    // Two samples make a frame, so frame 100 starts at sample 200.
    int16_t* out = s->target + 2 * s->rendered;
    if (s->mix) {
      int16_t scratch[2 * kSdlMt32RenderChunk];
      s->api->render_bit16s(s->context, scratch, count);
      for (uint32_t i = 0; i < 2 * count; ++i) {
        // The sum is held at the 16-bit limits: 30,000 + 10,000 becomes 32,767 instead of wrapping
        // to a negative sample.
        out[i] = static_cast<int16_t>(std::clamp(out[i] + scratch[i], -32768, 32767));
      }
    } else {
      s->api->render_bit16s(s->context, out, count);
    }
    s->rendered += count;
  }
}

// A whole ROM's buffer passes to *kept even when the library refuses it, and SdlDestroyMt32Synth
// frees it after the context. Two halves are merged by the library and freed here.
bool AddRom(SdlMt32Synth* s, const SdlMt32RomEntry* first, const SdlMt32RomEntry* second,
            uint8_t** kept) {
  size_t firstSize = 0;
  uint8_t* firstData = SdlReadMt32File(first->path, &firstSize);
  if (firstData == nullptr) return false;
  if (second == nullptr) {
    *kept = firstData;
    return s->api->add_rom_data(s->context, firstData, firstSize, nullptr) > 0;
  }
  size_t secondSize = 0;
  uint8_t* secondData = SdlReadMt32File(second->path, &secondSize);
  const bool added = secondData != nullptr &&
                     s->api->merge_and_add_rom_data(s->context, firstData, firstSize, nullptr,
                                                    secondData, secondSize, nullptr) > 0;
  SDL_free(firstData);
  SDL_free(secondData);
  return added;
}

void UploadInstruments(SdlMt32Synth* s, const uint8_t* instruments, uint32_t size) {
  const uint32_t count = SdlMt32InstrumentCount(instruments, size);
  for (uint32_t k = 0; k < count; ++k) {
    const uint8_t* record = instruments + 1 + k * kSdlMt32TimbreRecordBytes;
    const uint8_t timbre = static_cast<uint8_t>(k % 64);
    // The address advances by 2 x 128 bytes per timbre and wraps after 64 of them, in step with
    // the timbre number, so record 64 overwrites record 0.
    const uint8_t timbreAddress[3] = {0x08, static_cast<uint8_t>((2 * k) % 128), 0x00};
    SendSysex(s, DataSet(timbreAddress, record, kTimbreBytes));
    // Patch byte 0 wraps to patch 127, as the driver's byte arithmetic did.
    const uint32_t offset = 8u * (static_cast<uint8_t>(record[kTimbreBytes] - 1) % 128u);
    // Addresses carry 7 bits a byte. A record whose last byte is 21 sets patch 20 at offset 160,
    // which is sent as 1 and 32.
    const uint8_t patchAddress[3] = {0x05, static_cast<uint8_t>(offset >> 7),
                                     static_cast<uint8_t>(offset & 0x7F)};
    // The patch points to the timbre number just uploaded; group 2 is the MT-32's timbre memory.
    const uint8_t patch[8] = {0x02, timbre, 0x18, 0x32, 0x18, 0x00, 0x00, 0x00};
    SendSysex(s, DataSet(patchAddress, patch, sizeof patch));
  }
}

}  // namespace

uint32_t SdlMt32InstrumentCount(const uint8_t* instruments, uint32_t size) {
  // An empty section has no count byte at all; without this its count would be read past the
  // data and (size - 1) / 247 would wrap to a huge number.
  if (instruments == nullptr || size == 0) return 0;
  const uint32_t count = instruments[0];
  // The count byte and the records must fit together. With 500 bytes and a count of 3, 741 is too
  // much, and 499 / 247 leaves 2 whole records.
  if (uint64_t{count} * kSdlMt32TimbreRecordBytes >= size) return (size - 1) / kSdlMt32TimbreRecordBytes;
  return count;
}

void SdlSendMt32(SdlMt32Synth* s, int status, int data1, int data2) {
  if (s == nullptr) return;
  // Sound up to the current frame is rendered with the old settings first. Outside SdlMixMt32
  // target is null and the message goes out directly.
  if (s->target != nullptr) RenderUpTo(s, s->frame);
  const uint32_t message = static_cast<uint32_t>(status & 0xFF) |
                           static_cast<uint32_t>(data1 & 0x7F) << 8 |
                           static_cast<uint32_t>(data2 & 0x7F) << 16;
  s->api->play_msg(s->context, message);
}

// Returns null with the reason in SDL's error text when a step fails. The synth is released with
// SdlDestroyMt32Synth.
SdlMt32Synth* SdlCreateMt32Synth(uint32_t sampleRate, const uint8_t* instruments, uint32_t size) {
  auto* table = static_cast<SdlMt32RomEntry*>(SDL_calloc(kSdlMt32RomTableSize, sizeof(SdlMt32RomEntry)));
  if (table == nullptr) {
    SDL_SetError("Out of memory.");
    return nullptr;
  }
  SdlMt32RomSet set;
  char message[kSdlMt32FolderSize + 256];
  if (!SdlFindMt32RomSet(g_szSdlMt32RomDirectory, g_szSdlMt32Machine, table, &set, message, sizeof message)) {
    SDL_free(table);
    // Passed through %s because the message contains the folder name, in which a percent sign
    // would be read as a format.
    SDL_SetError("%s", message);
    return nullptr;
  }
  const SdlMt32Api* api = SdlMt32Library();
  auto* s = static_cast<SdlMt32Synth*>(SDL_calloc(1, sizeof(SdlMt32Synth)));
  if (api == nullptr || s == nullptr) {
    SDL_free(table);
    SDL_free(s);
    if (s == nullptr) SDL_SetError("Out of memory.");
    return nullptr;
  }
  s->api = api;
  s->context = api->create_context(g_stSdlMt32Report, nullptr);
  if (s->context == nullptr || !AddRom(s, set.control, set.controlSecond, &s->controlRom) ||
      !AddRom(s, set.pcm, set.pcmSecond, &s->pcmRom)) {
    SDL_SetError("libmt32emu rejected the %s ROMs.", set.machine);
    SDL_free(table);
    SdlDestroyMt32Synth(s);
    return nullptr;
  }
  // The set's ROM entries point into the table, so it had to last until both ROMs were added.
  // set.machine is an array of its own and stays usable below.
  SDL_free(table);
  // The output rate has to be set before the synth is opened to take effect.
  api->set_stereo_output_samplerate(s->context, sampleRate);
  api->set_samplerate_conversion_quality(s->context, 2);
  const int opened = api->open_synth(s->context);
  if (opened != 0) {
    SDL_SetError("libmt32emu could not start the %s (error %d).", set.machine, opened);
    SdlDestroyMt32Synth(s);
    return nullptr;
  }
  api->set_output_gain(s->context, 0.5f);
  api->set_reverb_output_gain(s->context, 0.5f);
  // A write to address area 7F resets the MT-32's parameters, so it comes before the display text
  // and the instruments, which it would otherwise wipe.
  SendSysex(s, {0xF0, 0x41, 0x10, 0x16, 0x12, 0x7F, 0x00, 0x7F, 0x00, 0x02, 0xF7});
  const uint8_t displayAddress[3] = {0x20, 0x00, 0x00};
  SendSysex(s, DataSet(displayAddress, reinterpret_cast<const uint8_t*>(kDisplayText),
                       sizeof kDisplayText - 1));
  UploadInstruments(s, instruments, size);

  s->effectRecords = SdlGetTarvexFxSoundRecords(&s->effectCount);
  s->sampleRate = sampleRate;
  // Each entry must point to itself before the first Append. With the zeros from SDL_calloc,
  // Append would circle at entry 0 and never meet its head.
  for (int i = 0; i < 13; ++i) s->next[i] = static_cast<uint8_t>(i);
  for (int c = kFirstPart; c <= kLastPart; ++c) Append(s, kFreeHead, c);
  for (int c = 1; c <= 16; ++c) {
    s->programSent[c] = kNone;
    s->programWanted[c] = kNone;
    s->volumeWanted[c] = 127;
    s->panWanted[c] = 64;
  }
  s->musicVolume = kFullVolume;
  s->effectVolume = kFullVolume;
  s->effectsEnabled = 1;
  return s;
}

// Also takes a half-built synth from SdlCreateMt32Synth, with no context or ROM buffers yet. The
// ROM buffers are freed after the context that was given them.
void SdlDestroyMt32Synth(SdlMt32Synth* s) {
  if (s == nullptr) return;
  if (s->context != nullptr) {
    s->api->close_synth(s->context);
    s->api->free_context(s->context);
  }
  SDL_free(s->controlRom);
  SDL_free(s->pcmRom);
  SDL_free(s);
}

// Rendering waits until a message or the end of the buffer needs it: a message at frame 100 first
// renders frames 0 to 99. A non-zero mix adds to the buffer, zero overwrites it.
void SdlMixMt32(SdlMt32Synth* s, int16_t* buffer, int frames, int mix, SdlMt32Stepper stepper,
                void* argument) {
  if (s == nullptr || buffer == nullptr || frames <= 0) return;
  s->target = buffer;
  s->mix = mix;
  s->rendered = 0;
  for (int i = 0; i < frames; ++i) {
    s->frame = static_cast<uint32_t>(i);
    if (stepper != nullptr) stepper(argument);
    // The remainder carries over between ticks and buffers, which keeps the rate exact: at 22,050
    // Hz a tick falls after 368 and 367 frames in turn.
    s->tickAccumulator += 60;
    if (s->tickAccumulator >= s->sampleRate) {
      s->tickAccumulator -= s->sampleRate;
      EffectTick(s);
    }
  }
  RenderUpTo(s, static_cast<uint32_t>(frames));
  // Messages sent between buffers must not render into memory that the caller may have released.
  s->target = nullptr;
}

void SdlMt32Controller(SdlMt32Synth* s, int channel, int controller, int value) {
  if (channel < 1 || channel > 16) return;
  SdlSendMt32(s, 0xB0 | (channel - 1), controller, value);
}

void SdlMt32MusicEvent(SdlMt32Synth* s, int status, int data1, int data2) {
  if (s == nullptr || status >= 0xF0) return;
  const int c = (status & 0x0F) + 1;
  // Music takes over an idle part, or one held at a negative priority. Notes are silenced, and
  // volume and pan are sent again because an effect may have left its own there.
  if (s->state[c] == kSdlMt32Idle || (c <= 12 && s->priority[c] < 0)) {
    AllNotesOff(s, c);
    if (c != kRhythmChannel && s->programWanted[c] != s->programSent[c] && s->programWanted[c] != kNone) {
      ProgramChange(s, c, s->programWanted[c]);
      s->programSent[c] = s->programWanted[c];
    }
    SdlMt32Controller(s, c, 7, static_cast<int>(MusicVolume(s, c)));
    SdlMt32Controller(s, c, 10, s->panWanted[c]);
    s->state[c] = kSdlMt32Music;
    SdlClaimMt32Channel(s, c, 0);
  } else if (s->state[c] == kSdlMt32Music) {
    // Claiming again at each event moves the part to the ring's tail, so an effect in need takes
    // the part whose music has been quiet longest.
    SdlClaimMt32Channel(s, c, 0);
  }
  const bool music = s->state[c] == kSdlMt32Music;
  switch (status & 0xF0) {
    case 0x80:
      // A note-on with velocity 0 is a note-off in MIDI.
      if (music) NoteOn(s, c, data1, 0);
      break;
    case 0x90:
    case 0xE0:
      if (music) SdlSendMt32(s, status, data1, data2);
      break;
    case 0xB0:
      // Volume, pan and program are stored even while an effect holds the part, so the song's
      // settings can be restored afterwards. The stored volume is the unscaled one.
      if (data1 == 7) s->volumeWanted[c] = static_cast<uint8_t>(data2 & 0x7F);
      if (data1 == 10) s->panWanted[c] = static_cast<uint8_t>(data2 & 0x7F);
      if (music) {
        SdlMt32Controller(s, c, data1, data1 == 7 ? static_cast<int>(MusicVolume(s, c)) : data2);
      }
      break;
    case 0xC0:
      s->programWanted[c] = static_cast<uint8_t>(data1 & 0x7F);
      if (music) {
        ProgramChange(s, c, data1);
        s->programSent[c] = s->programWanted[c];
      }
      break;
    default: break;  // key and channel pressure
  }
}

void SdlMt32RewindSong(SdlMt32Synth* s) {
  if (s == nullptr) return;
  // Controller 121 is MIDI's Reset All Controllers.
  for (int c = kFirstPart; c <= kRhythmChannel; ++c) SdlMt32Controller(s, c, 121, 0);
}

void SdlMt32StopSong(SdlMt32Synth* s) {
  if (s == nullptr) return;
  for (int c = 1; c <= 16; ++c) {
    if (s->state[c] == kSdlMt32Music) AllNotesOff(s, c);
  }
}

void SdlSetMt32Volumes(SdlMt32Synth* s, uint32_t music, uint32_t effects) {
  if (s == nullptr) return;
  // Reaches only effects started later, because a slot's volume is fixed at its start. The music
  // volume is sent to the playing parts at once.
  s->effectVolume = effects;
  if (music == s->musicVolume) return;
  s->musicVolume = music;
  for (int c = kFirstPart; c <= kRhythmChannel; ++c) {
    if (s->state[c] == kSdlMt32Music) SdlMt32Controller(s, c, 7, static_cast<int>(MusicVolume(s, c)));
  }
}

int SdlStartMt32Effect(SdlMt32Synth* s, int effect, int volume, int pan, uint32_t id, int priority) {
  if (s == nullptr || effect < 1 || effect > s->effectCount) return 0;
  const int product = std::max(volume, 0) * static_cast<int>(s->effectVolume);
  // Full volume 127 at setting 256 gives 32,512 and so 127; 100 at setting 128 gives 50.
  const uint8_t volumeByte = product < 256 ? 0 : product > 32511 ? 127 : static_cast<uint8_t>(product / 256);
  SdlMt32EffectSlot* slot = nullptr;
  for (SdlMt32EffectSlot& candidate : s->slots) {
    // An effect with the same id restarts in its slot and on its part instead of sounding twice.
    // Ended slots keep their id, hence the channel test.
    if (candidate.channel != 0 && candidate.id == id) {
      slot = &candidate;
      break;
    }
  }
  int channel;
  if (slot != nullptr) {
    NoteOff(s, slot->channel, slot->note);
    channel = slot->channel;
  } else {
    for (SdlMt32EffectSlot& candidate : s->slots) {
      if (candidate.channel == 0) slot = &candidate;
    }
    if (slot == nullptr) return 0;
    // A free part comes first. Otherwise the in-use ring is walked from its oldest claim to the
    // first part whose priority is not above the new one; music parts have priority 0. Channel 0
    // means none was found.
    channel = s->next[kFreeHead] != kFreeHead ? s->next[kFreeHead] : 0;
    for (uint8_t at = s->next[kInUseHead]; channel == 0 && at != kInUseHead; at = s->next[at]) {
      if (s->priority[at] <= priority) channel = at;
    }
    if (channel == 0) return 0;
    // Must come before the slot receives its channel, because claiming clears every slot on that
    // channel.
    SdlClaimMt32Channel(s, channel, priority);
  }
  slot->flags = 0;
  slot->channel = static_cast<uint8_t>(channel);
  slot->volume = volumeByte;
  slot->pan = static_cast<uint8_t>(std::clamp(pan, 0, 127));
  slot->id = id;
  slot->record = s->effectRecords + (effect - 1) * kTarvexFxEffectRecordBytes;
  SdlStartMt32Step(s, slot);
  return 1;
}

void SdlStopMt32Effects(SdlMt32Synth* s) {
  if (s == nullptr || !s->effectsEnabled) return;
  // The slots are emptied first, so that EffectTick has nothing left to play on the parts handed
  // back below.
  for (SdlMt32EffectSlot& slot : s->slots) {
    slot.channel = 0;
    slot.record = nullptr;
  }
  for (int c = kFirstPart; c <= kLastPart; ++c) {
    if (s->state[c] != kSdlMt32Effect) continue;
    SdlFreeMt32Channel(s, c);
    AllNotesOff(s, c);
    if (s->programWanted[c] != kNone) {
      // Sent without comparing it with programSent, because the effect has changed the part's
      // instrument in the meantime.
      ProgramChange(s, c, s->programWanted[c]);
      s->programSent[c] = s->programWanted[c];
    }
    // The music's volume setting applies here as on every other controller 7 the music sends.
    SdlMt32Controller(s, c, 7, static_cast<int>(MusicVolume(s, c)));
    SdlMt32Controller(s, c, 10, s->panWanted[c]);
    // The part belongs to the music again but stays in the free ring until the next music event
    // claims it, so a new effect may take it before then.
    s->state[c] = kSdlMt32Music;
  }
}
