// The TarvexFx sound effects: 36 built-in note programs on the stereo effect player, each owned
// by a source, with priorities deciding which sound gives up its channel.
#include <algorithm>

#include "port/audio/tarvexfx_player.h"

namespace {

// Plays sound effects from a table of 8-byte records on a stereo player of their own. A request
// picks a slot and one of channels 1 to 8, points the slot at its record and starts the first
// note. From then on the 60 Hz service counts the slot's ticks down and slides, repeats, chains or
// ends the note. That service runs while frames are rendered, so an effect's length follows the
// frames mixed. Nothing here takes a lock: callers must keep requests and mixing on one player
// from overlapping.
constexpr int kFirstEffectChannel = 1;
constexpr int kLastEffectChannel = 8;

// flags, program + 1, note, velocity, period (u16, ticks), slide target, 0.
constexpr uint8_t kEffectRecords[kTarvexFxEffectCount][kTarvexFxEffectRecordBytes] = {
    {0, 1, 64, 64, 60, 0, 0, 0},    {2, 2, 0, 64, 1, 0, 127, 0},    {0, 39, 64, 64, 60, 0, 0, 0},
    {0, 4, 64, 64, 60, 0, 0, 0},    {0, 7, 64, 64, 6, 0, 0, 0},     {0, 8, 64, 64, 30, 0, 0, 0},
    {0, 9, 64, 64, 10, 0, 0, 0},    {0, 10, 64, 64, 60, 0, 0, 0},   {0, 11, 64, 64, 6, 0, 0, 0},
    {0, 12, 64, 64, 10, 0, 0, 0},   {4, 13, 64, 64, 60, 0, 0, 0},   {4, 14, 64, 64, 60, 0, 0, 0},
    {0, 15, 64, 64, 6, 0, 0, 0},    {8, 19, 64, 64, 60, 0, 0, 0},   {4, 20, 64, 64, 60, 0, 0, 0},
    {0, 21, 64, 64, 60, 0, 0, 0},   {4, 22, 64, 64, 60, 0, 0, 0},   {2, 23, 84, 64, 6, 0, 57, 0},
    {0, 24, 64, 64, 60, 0, 0, 0},   {2, 41, 24, 64, 2, 0, 127, 0},  {0, 42, 64, 64, 40, 0, 0, 0},
    {0, 43, 64, 64, 40, 0, 0, 0},   {0, 45, 64, 64, 5, 0, 0, 0},    {0, 46, 64, 64, 5, 0, 0, 0},
    {0, 47, 64, 64, 5, 0, 0, 0},    {0, 48, 64, 64, 40, 0, 0, 0},   {0, 64, 64, 64, 40, 0, 0, 0},
    {0, 125, 64, 64, 40, 0, 0, 0},  {0, 62, 64, 64, 40, 0, 0, 0},   {0, 63, 64, 64, 40, 0, 0, 0},
    {0, 106, 64, 64, 60, 0, 0, 0},  {8, 107, 64, 64, 40, 0, 0, 0},  {0, 109, 64, 64, 60, 0, 0, 0},
    {0, 110, 64, 64, 80, 0, 0, 0},  {0, 111, 64, 64, 40, 0, 0, 0},  {0, 112, 64, 64, 60, 0, 0, 0},
};

uint8_t Flags(const uint8_t* r) { return r[0]; }
// Stored one higher than the program, so 0 can mean no instrument: effect 3 holds 39 and plays
// program 38.
uint8_t Instrument(const uint8_t* r) { return r[1]; }
uint8_t Note(const uint8_t* r) { return r[2]; }
uint8_t Velocity(const uint8_t* r) { return r[3]; }
// Low byte first: 60, 0 gives 60 ticks, one second.
int16_t Period(const uint8_t* r) { return static_cast<int16_t>(r[4] | r[5] << 8); }
uint8_t SlideTarget(const uint8_t* r) { return r[6]; }

// Compares addresses, so r must point into kEffectRecords itself, not at a copy.
bool IsLastRecord(const uint8_t* r) { return r == kEffectRecords[kTarvexFxEffectCount - 1]; }

// Leaves channel, serial and priority in place; callers still read them after freeing.
void FreeSlot(TarvexFxSoundEffect* slot) {
  slot->record = nullptr;
  slot->active = 0;
}

void ReleaseNote(SdlTarvexFxPlayer* p, const TarvexFxSoundEffect& slot) {
  TarvexFxNoteOff(p, slot.channel, slot.note);
}

void ServiceSlot(SdlTarvexFxPlayer* p, TarvexFxSoundEffect* slot) {
  const uint8_t* r = slot->record;
  if (--slot->ticksLeft != 0) return;
  ReleaseNote(p, *slot);
  // A slide moves one semitone per period, up or down, and the target note sounds for a full
  // period too. Effect 18 goes from 84 down to 57 at 6 ticks each: 28 notes, 168 ticks.
  if ((Flags(r) & kTarvexFxEffectSlide) && slot->note != SlideTarget(r)) {
    slot->note = static_cast<uint8_t>(slot->note < SlideTarget(r) ? slot->note + 1 : slot->note - 1);
    TarvexFxNoteOn(p, slot->channel, slot->note, Velocity(r));
    slot->ticksLeft = Period(r);
    return;
  }
  // A slide has moved the note away from the record's, so a repeat must start over from the first
  // one.
  slot->note = Note(r);
  if (Flags(r) & kTarvexFxEffectRepeat) {
    TarvexFxNoteOn(p, slot->channel, slot->note, Velocity(r));
    slot->ticksLeft = Period(r);
  } else if ((Flags(r) & kTarvexFxEffectChain) && !IsLastRecord(r)) {
    // The next record plays in the same slot, with the channel, volume, pan, source and priority
    // of the first.
    slot->record = r + kTarvexFxEffectRecordBytes;
    TarvexFxStartSoundEffectRecord(p, slot);
  } else {
    const int channel = slot->channel;
    FreeSlot(slot);
    TarvexFxControlChange(p, channel, 123, 0);
  }
}

}  // namespace

const uint8_t* SdlGetTarvexFxSoundRecords(int* count) {
  if (count != nullptr) *count = kTarvexFxEffectCount;
  return kEffectRecords[0];
}

SdlTarvexFxPlayer* SdlCreateTarvexFxSoundPlayer(const uint8_t* bank, uint32_t length) {
  SdlTarvexFxPlayer* p = TarvexFxCreatePlayer();
  if (p == nullptr) return nullptr;
  if (!TarvexFxInitializePlayer(p, bank, length)) {
    SdlDestroyTarvexFxPlayer(p);
    return nullptr;
  }
  p->stereo = 1;
  return p;
}

// Expects record, channel, volume and pan to be set in the slot. Program and controllers go out
// before the note-on so that the note starts with them. Returns 0 and frees the slot when the
// record has no instrument.
int TarvexFxStartSoundEffectRecord(SdlTarvexFxPlayer* p, TarvexFxSoundEffect* slot) {
  const uint8_t* r = slot->record;
  if (Instrument(r) == 0) {
    FreeSlot(slot);
    return 0;
  }
  const int channel = slot->channel;
  TarvexFxProgramChange(p, channel, Instrument(r) - 1);
  TarvexFxControlChange(p, channel, 7, slot->volume);
  TarvexFxControlChange(p, channel, 10, slot->pan);
  slot->note = Note(r);
  slot->ticksLeft = Period(r);
  TarvexFxNoteOn(p, channel, slot->note, Velocity(r));
  return 1;
}

int SdlPlayTarvexFxSoundEffect(SdlTarvexFxPlayer* p, int effect, int volume, int pan,
                               int32_t source, int32_t priority) {
  if (p == nullptr || effect < 1 || effect > kTarvexFxEffectCount) return 0;
  volume = std::clamp(volume, 0, 127);
  pan = std::clamp(pan, 0, 127);
  TarvexFxSoundEffect* freeSlot = nullptr;
  TarvexFxSoundEffect* same = nullptr;
  for (TarvexFxSoundEffect& slot : p->effects) {
    if (!slot.active) {
      freeSlot = &slot;
    } else if (slot.source == source) {
      same = &slot;
      break;
    }
  }
  TarvexFxSoundEffect* target;
  uint8_t channel;
  uint64_t serial;
  int32_t keptPriority = priority;
  if (same != nullptr) {
    // The source's new sound takes over its old one, channel, place in age and priority.
    ReleaseNote(p, *same);
    FreeSlot(same);
    target = same;
    channel = same->channel;
    // With its old serial kept, a source that retriggers does not grow younger and can still be
    // first to lose its channel.
    serial = same->serial;
    keptPriority = same->priority;
  } else {
    bool used[kLastEffectChannel + 1] = {};
    for (const TarvexFxSoundEffect& slot : p->effects) {
      if (slot.active && slot.channel <= kLastEffectChannel) used[slot.channel] = true;
    }
    // 0 stands for none found, as effect channels start at 1.
    channel = 0;
    for (int c = kFirstEffectChannel; c <= kLastEffectChannel && channel == 0; ++c) {
      if (!used[c]) channel = static_cast<uint8_t>(c);
    }
    if (channel == 0) {
      // The oldest sound of equal or lower priority gives way, not the one of lowest priority. If
      // the request has 5 and serials 10 and 11 have priorities 5 and 2, serial 10 goes. When
      // every sound ranks higher, the request is dropped and nothing changes.
      TarvexFxSoundEffect* oldest = nullptr;
      for (TarvexFxSoundEffect& slot : p->effects) {
        if (slot.active && slot.priority <= priority && (oldest == nullptr || slot.serial < oldest->serial)) {
          oldest = &slot;
        }
      }
      if (oldest == nullptr) return 0;
      ReleaseNote(p, *oldest);
      FreeSlot(oldest);
      channel = oldest->channel;
      if (freeSlot == nullptr) freeSlot = oldest;
    }
    // Active slots hold different channels, so at most 8 of the 32 are busy and a free one was
    // found.
    target = freeSlot;
    serial = p->effectSerial++;
  }
  *target = TarvexFxSoundEffect{};
  target->record = kEffectRecords[effect - 1];
  target->serial = serial;
  target->source = source;
  target->priority = keptPriority;
  target->channel = channel;
  target->volume = static_cast<uint8_t>(volume);
  target->pan = static_cast<uint8_t>(pan);
  target->active = 1;
  return TarvexFxStartSoundEffectRecord(p, target);
}

// Held effects are never counted down: they last until replaced, displaced or stopped.
void TarvexFxServiceSoundEffects(SdlTarvexFxPlayer* p) {
  for (TarvexFxSoundEffect& slot : p->effects) {
    if (slot.active && slot.record != nullptr && !(Flags(slot.record) & kTarvexFxEffectHeld)) {
      ServiceSlot(p, &slot);
    }
  }
}

void SdlStopTarvexFxSoundEffects(SdlTarvexFxPlayer* p) {
  if (p == nullptr) return;
  for (TarvexFxSoundEffect& slot : p->effects) {
    if (!slot.active) continue;
    const int channel = slot.channel;
    FreeSlot(&slot);
    TarvexFxControlChange(p, channel, 123, 0);
  }
  TarvexFxAllNotesOff(p, -1);
}

void SdlMixTarvexFxSoundEffects(SdlTarvexFxPlayer* p, int16_t* buffer, int frames, int32_t gain) {
  if (p == nullptr || buffer == nullptr || frames <= 0) return;
  TarvexFxRenderFrames(p, buffer, frames, gain, false);
}
