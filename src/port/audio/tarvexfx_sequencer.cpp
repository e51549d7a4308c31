// The TarvexFx music sequencer: Standard MIDI files with the driver's own loop, leave, marker and
// branch events, clocked by the 22,050 Hz output, driving the OPL2 voices or the MT-32.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "port/audio/mt32_synth.h"
#include "port/audio/tarvexfx_player.h"

namespace {

constexpr uint32_t kMicrosecondsPerSecond = 1000000;
constexpr uint8_t kMetaEvent = 0xFF;
constexpr uint8_t kDriverEvent = 0xFE;
constexpr uint8_t kMetaEndOfTrack = 0x2F;
constexpr uint8_t kMetaTempo = 0x51;
// Channels count from 0 here, so 9 is the tenth MIDI channel, the usual drum channel.
constexpr int kPercussionChannel = 9;
constexpr int kHighestPercussionNote = 76;
// Rounds of due events one output frame may play. A file whose ticks are far shorter than a
// frame (tempo 1 at division 32,767 asks for 1.5 million a frame) would otherwise stall the audio
// thread; past this the rest of the frame's time is dropped and the song plays slower.
constexpr uint32_t kEventRoundsPerFrame = 4096;

// Where a drum note is sent: a channel whose program holds the drum's timbre, and the fixed note
// to play there.
struct Percussion {
  uint8_t channel;
  uint8_t pitch;
};

// The pseudo-channel and pitch of each percussion note 35..76; channel 0 = not played.
constexpr Percussion PercussionFor(int note) {
  // Several notes can share one sound: 35 and 36 both give channel 9, pitch 48. A note without a
  // case, such as 39, gets channel 0, which is free to mean silence because the listed drums use
  // channels 9 and up.
  switch (note) {
    case 35: case 36: return {9, 48};
    case 37: return {17, 48};
    case 38: return {10, 48};
    case 40: return {11, 48};
    case 41: case 43: return {12, 42};
    case 45: case 47: return {12, 47};
    case 48: case 50: return {12, 52};
    case 42: return {16, 71};
    case 44: return {15, 71};
    case 46: return {13, 71};
    case 49: return {14, 79};
    case 51: return {18, 77};
    case 56: return {20, 71};
    case 67: return {20, 89};
    case 68: return {20, 84};
    case 60: return {25, 72};
    case 61: return {25, 79};
    case 62: return {24, 79};
    case 63: return {19, 64};
    case 64: return {19, 58};
    case 75: return {19, 96};
    case 69: return {21, 48};
    case 70: return {22, 72};
    case 73: return {23, 36};
    default: return {0, 0};
  }
}

// Big-endian, as MIDI files store numbers. The caller must have checked that four bytes are there.
uint32_t ReadBe32(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 |
         static_cast<uint32_t>(b[2]) << 8 | b[3];
}
uint16_t ReadBe16(const uint8_t* b) { return static_cast<uint16_t>(b[0] << 8 | b[1]); }

// A variable-length number of at most four bytes: true with the cursor behind it.
bool ReadVariable(const uint8_t** cursor, const uint8_t* end, uint32_t* value) {
  uint32_t result = 0;
  for (int i = 0; i < 4; ++i) {
    if (*cursor >= end) return false;
    const uint8_t byte = *(*cursor)++;
    // Seven bits a byte, highest group first: 0x81 0x48 gives 1, then 1 * 128 + 72 = 200. Four
    // bytes fill 28 bits, so the result cannot overflow.
    result = result << 7 | (byte & 0x7F);
    if ((byte & 0x80) == 0) {
      *value = result;
      return true;
    }
  }
  return false;  // the fourth byte had its top bit set
}

// Loads the wait before the track's next event. Running out of data, or a broken number, finishes
// the track, so a track without an end-of-track event still ends.
void ReadNextDelta(TarvexFxTrack* track) {
  uint32_t delta;
  if (track->cursor >= track->end || !ReadVariable(&track->cursor, track->end, &delta)) {
    track->finished = 1;
    return;
  }
  track->delta = delta;
}

// Finishes the tracks and silences whichever device is playing. On the OPL2 side, channel -1 means
// every voice and also leaves rhythm mode.
void EndSong(SdlTarvexFxPlayer* p) {
  for (uint32_t t = 0; t < p->trackCount; ++t) p->tracks[t].finished = 1;
  if (p->mt32 != nullptr) {
    SdlMt32StopSong(p->mt32);
  } else {
    TarvexFxAllNotesOff(p, -1);
  }
  p->finished = 1;
}

void StopTrackChannel(SdlTarvexFxPlayer* p, const TarvexFxTrack& track) {
  // The channel is that of the track's last channel event; before the first one the running status
  // is 0, which gives channel 0. Controller 123 is all notes off.
  const int channel = track.runningStatus & 0x0F;
  if (p->mt32 != nullptr) {
    SdlMt32Controller(p->mt32, channel + 1, 123, 0);
  } else {
    TarvexFxControlChange(p, channel, 123, 0);
  }
}

// Jumps to the event's first data byte less the offset; a target outside the track ends it.
void Jump(SdlTarvexFxPlayer* p, TarvexFxTrack* track, const TarvexFxTrackEvent& event) {
  // A jump skips the note-offs that lie ahead, so the sounding notes are stopped first or they
  // would hang.
  StopTrackChannel(p, *track);
  // The offset is signed and little-endian, and it is subtracted: bytes 0x10 0x00 go back 16 bytes
  // from the data, a negative offset goes forward. The target is compared as an integer before it
  // becomes a cursor.
  const auto offset = static_cast<int16_t>(event.data[0] | event.data[1] << 8);
  const intptr_t target = reinterpret_cast<intptr_t>(event.data) - offset;
  if (target < reinterpret_cast<intptr_t>(track->start) || target >= reinterpret_cast<intptr_t>(track->end)) {
    track->finished = 1;
    return;
  }
  // The target must be a delta time, not a status byte, because TarvexFxPlayDueEvents reads the
  // next delta from here. Running status carries over from before the jump.
  track->cursor = reinterpret_cast<const uint8_t*>(target);
}

// A driver event; false when it ended the song.
bool PlayDriverEvent(SdlTarvexFxPlayer* p, TarvexFxTrack* track, const TarvexFxTrackEvent& e) {
  // A jump needs two offset bytes and a conditional one a third byte to compare. Shorter events
  // are ignored, which keeps the reads inside the event's data.
  const bool canJump = e.length >= 2;
  const bool hasValue = e.length >= 3;
  // Types 0 and 2 are opposites: 0 jumps until leaving is requested, 2 jumps once it is. Types 4
  // and 5 likewise jump on a branch value that differs from, or equals, the third byte.
  switch (e.type) {
    case 0:
      if (canJump && !p->leaveAtLoop) Jump(p, track, e);
      break;
    case 1:
      if (p->leaveAtLoop) {
        EndSong(p);
        return false;
      }
      break;
    case 2:
      if (canJump && p->leaveAtLoop) Jump(p, track, e);
      break;
    case 3:
      if (e.length >= 1) p->sequenceMarker = e.data[0];
      break;
    case 4:
      if (hasValue && p->branch != e.data[2]) Jump(p, track, e);
      break;
    case 5:
      if (hasValue && p->branch == e.data[2]) Jump(p, track, e);
      break;
    default: break;
  }
  return true;
}

void PlayOpl2ChannelEvent(SdlTarvexFxPlayer* p, const TarvexFxTrackEvent& e) {
  const int channel = e.status & 0x0F;
  const int d1 = e.data[0];
  // Program change and channel pressure carry one data byte, so the second must not be read for
  // them.
  const int d2 = e.length > 1 ? e.data[1] : 0;
  switch (e.status & 0xF0) {
    case 0x80:
    case 0x90: {
      // A note-on with velocity 0 counts as a note-off, as MIDI defines.
      const bool on = (e.status & 0xF0) == 0x90 && d2 != 0;
      int target = channel;
      int note = d1;
      if (channel == kPercussionChannel) {
        const Percussion drum = d1 <= kHighestPercussionNote ? PercussionFor(d1) : Percussion{0, 0};
        // Note-offs take this same path, so a drum's off reaches the channel and pitch its on was
        // given.
        if (drum.channel == 0) return;
        target = drum.channel;
        note = drum.pitch;
      }
      if (on) {
        TarvexFxNoteOn(p, target, note, d2);
      } else {
        TarvexFxNoteOff(p, target, note);
      }
      break;
    }
    case 0xB0: TarvexFxControlChange(p, channel, d1, d2); break;
    case 0xC0: TarvexFxProgramChange(p, channel, d1); break;
    case 0xE0: TarvexFxPitchBend(p, channel, d1, d2); break;
    default: break;  // key and channel pressure
  }
}

// Walks one track chunk as loading checks it: every event must decode, and no tempo may be 0.
bool CheckTrack(const uint8_t* start, const uint8_t* end) {
  // The walk is straight through and follows no jumps. Playback can therefore reach byte positions
  // not decoded here, and TarvexFxPlayDueEvents still handles events that fail to read.
  const uint8_t* cursor = start;
  uint8_t running = 0;
  while (cursor < end) {
    uint32_t delta;
    if (!ReadVariable(&cursor, end, &delta)) return false;
    TarvexFxTrackEvent e;
    if (!TarvexFxReadTrackEvent(&cursor, end, &running, &e)) return false;
    // A tempo of 0 would make the cost of a tick 0, and TarvexFxAdvanceSequencer divides by that
    // cost.
    if (e.status == kMetaEvent && e.type == kMetaTempo && e.length == 3 &&
        (e.data[0] | e.data[1] | e.data[2]) == 0) {
      return false;
    }
    // Bytes behind the end-of-track event are not examined.
    if (e.status == kMetaEvent && e.type == kMetaEndOfTrack) break;
  }
  return true;
}

}  // namespace

// Decodes one event, without its delta, for both the load check and playback. It works on a copy
// of the cursor, so a failure leaves the cursor and running status as they were. The event's data
// points into the track and lives no longer than that buffer.
int TarvexFxReadTrackEvent(const uint8_t** cursor, const uint8_t* end, uint8_t* runningStatus,
                           TarvexFxTrackEvent* event) {
  const uint8_t* c = *cursor;
  if (c >= end) return 0;
  uint8_t status = *c;
  if (status < 0x80) {
    // A byte below 0x80 here is already data and reuses the last channel status; 0 means there has
    // been none to reuse.
    if (*runningStatus == 0) return 0;
    status = *runningStatus;
  } else {
    ++c;
  }
  *event = TarvexFxTrackEvent{};
  event->status = status;
  if (status < 0xF0) {
    // The mask catches 0xC0 and 0xD0, which have one data byte; the other channel events have two.
    const uint32_t count = (status & 0xE0) == 0xC0 ? 1 : 2;
    if (static_cast<size_t>(end - c) < count) return 0;
    for (uint32_t i = 0; i < count; ++i) {
      // Data bytes stay within 0 to 127, so notes and controller values need no further range
      // check.
      if (c[i] >= 0x80) return 0;
    }
    event->data = c;
    event->length = count;
    *runningStatus = status;
    *cursor = c + count;
    return 1;
  }
  uint32_t length;
  // From here on the running status is left alone, so a channel event after a meta, driver or
  // system exclusive event may still omit its status.
  if (status == 0xF0 || status == 0xF7) {
    if (!ReadVariable(&c, end, &length)) return 0;
  } else if (status == kMetaEvent) {
    if (c >= end) return 0;
    event->type = *c++;
    if (!ReadVariable(&c, end, &length)) return 0;
  } else if (status == kDriverEvent) {
    // A driver event has a plain one-byte length, not a variable-length one, so it holds at most
    // 255 data bytes.
    if (static_cast<size_t>(end - c) < 2) return 0;
    event->type = *c++;
    length = *c++;
  } else {
    return 0;
  }
  if (static_cast<size_t>(end - c) < length) return 0;
  event->data = c;
  event->length = length;
  *cursor = c + length;
  return 1;
}

int TarvexFxLoadMidi(SdlTarvexFxPlayer* p, const uint8_t* data, uint32_t length) {
  if (p == nullptr || data == nullptr || length <= 13 || std::memcmp(data, "MThd", 4) != 0) return 0;
  const uint32_t headerLength = ReadBe32(data + 4);
  // The length is at least 14 here, so the subtraction cannot wrap.
  if (headerLength < 6 || headerLength > length - 8) return 0;
  const uint16_t format = ReadBe16(data + 8);
  const uint16_t tracks = ReadBe16(data + 10);
  const uint16_t division = ReadBe16(data + 12);
  // The top bit of the division marks SMPTE timing, which the tick clock does not handle. The
  // format is range-checked and then plays no part: the tracks run side by side in all three.
  if (format > 2 || tracks < 1 || tracks > kTarvexFxTrackLimit || division == 0 || (division & 0x8000)) {
    return 0;
  }
  if (!TarvexFxReplaceCopy(&p->music, &p->musicSize, data, length)) return 0;
  uint8_t* copy = p->music;
  // The old tracks point into the buffer just freed. With the count at 0, a load that fails below
  // leaves none of them reachable.
  p->trackCount = 0;

  uint32_t found = 0;
  size_t position = 8 + size_t{headerLength};
  while (found < tracks) {
    // The position never passes the length, because a chunk is measured against what remains
    // before it is stepped over.
    if (length - position < 8) return 0;
    const uint8_t* chunk = copy + position;
    const uint32_t chunkLength = ReadBe32(chunk + 4);
    if (chunkLength > length - position - 8) return 0;
    const uint8_t* start = chunk + 8;
    const uint8_t* end = start + chunkLength;
    // Chunks of another kind are skipped and do not count towards the number of tracks promised by
    // the header.
    if (std::memcmp(chunk, "MTrk", 4) == 0) {
      if (chunkLength != 0 && !CheckTrack(start, end)) return 0;
      p->tracks[found] = TarvexFxTrack{start, end, start, 0, 0, 0};
      ++found;
    }
    position += 8 + size_t{chunkLength};
  }
  p->trackCount = found;
  p->division = division;
  // An empty track finishes here at once; the others now hold the wait before their first event.
  for (uint32_t t = 0; t < found; ++t) ReadNextDelta(&p->tracks[t]);
  return 1;
}

void TarvexFxPlayDueEvents(SdlTarvexFxPlayer* p) {
  uint32_t played = 0;
  for (;;) {
    TarvexFxTrack* track = nullptr;
    // The search restarts at track 0 after each event, so when several tracks are due the
    // lowest-numbered one plays out its zero-delta events first.
    for (uint32_t t = 0; t < p->trackCount && track == nullptr; ++t) {
      if (!p->tracks[t].finished && p->tracks[t].delta == 0) track = &p->tracks[t];
    }
    if (track == nullptr) break;
    // A backward jump with no time in its loop would keep a track due for ever. The limit for one
    // call ends the song instead.
    if (played == kTarvexFxEventLimit) {
      EndSong(p);
      return;
    }
    ++played;
    TarvexFxTrackEvent e;
    if (!TarvexFxReadTrackEvent(&track->cursor, track->end, &track->runningStatus, &e)) {
      track->finished = 1;
      continue;
    }
    if (e.status == kDriverEvent) {
      if (!PlayDriverEvent(p, track, e)) return;
    } else if (e.status == kMetaEvent) {
      if (e.type == kMetaEndOfTrack) {
        track->finished = 1;
      } else if (e.type == kMetaTempo && e.length == 3) {
        const uint32_t tempo = static_cast<uint32_t>(e.data[0]) << 16 | e.data[1] << 8 | e.data[2];
        // A jump can land on bytes the load check did not decode as a tempo, so 0 is kept out here
        // too.
        if (tempo != 0) p->tempo = tempo;
      }
    } else if (e.status < 0xF0) {
      if (p->mt32 != nullptr) {
        SdlMt32MusicEvent(p->mt32, e.status, e.data[0], e.length > 1 ? e.data[1] : 0);
      } else {
        PlayOpl2ChannelEvent(p, e);
      }
    }
    // After a driver jump this reads the delta at the new place. A finished track is left alone.
    if (!track->finished) ReadNextDelta(track);
  }
  for (uint32_t t = 0; t < p->trackCount; ++t) {
    if (!p->tracks[t].finished) return;
  }
  EndSong(p);
}

void TarvexFxAdvanceSequencer(SdlTarvexFxPlayer* p) {
  // The first call plays the events at time 0 and adds no time to the clock.
  if (!p->started) {
    p->started = 1;
    if (p->mt32 != nullptr) SdlMt32RewindSong(p->mt32);
    TarvexFxPlayDueEvents(p);
    return;
  }
  // A tick is due when the sum reaches tempo * output rate. With division 480 and tempo 500,000 a
  // frame adds 480,000,000 and a tick costs 11,025,000,000, so one falls about every 23 frames.
  // The remainder is carried over, so rounding does not drift.
  p->tickAccumulator += uint64_t{p->division} * kMicrosecondsPerSecond;
  for (uint32_t round = 0; !p->finished; ++round) {
    // Worked out again in each round, since the events just played may have changed the tempo.
    const uint64_t tickCost = uint64_t{p->tempo} * kTarvexFxOutputRate;
    const uint64_t due = p->tickAccumulator / tickCost;
    if (due == 0) break;
    if (round == kEventRoundsPerFrame) {
      p->tickAccumulator %= tickCost;
      break;
    }
    // Every tick before the next event only counts down, so they are taken in one step.
    uint64_t step = due;
    // With 10 ticks due and deltas of 4 and 7, the step is 4: the first track becomes due and the
    // second keeps 3. The other 6 ticks wait for the next rounds.
    for (uint32_t t = 0; t < p->trackCount; ++t) {
      if (!p->tracks[t].finished) step = std::min<uint64_t>(step, p->tracks[t].delta);
    }
    step = std::max<uint64_t>(step, 1);
    p->tickAccumulator -= step * tickCost;
    for (uint32_t t = 0; t < p->trackCount; ++t) {
      if (!p->tracks[t].finished) p->tracks[t].delta -= static_cast<uint32_t>(step);
    }
    TarvexFxPlayDueEvents(p);
  }
}

SdlTarvexFxPlayer* SdlCreateTarvexFxPlayer(const uint8_t* track, uint32_t length,
                                           const uint8_t* bank, uint32_t bankLength) {
  SdlTarvexFxPlayer* p = TarvexFxCreatePlayer();
  if (p == nullptr) return nullptr;
  // The bank goes first, as it sets up the chips and channels. Both inputs are copied, so the
  // caller may release them afterwards.
  if (!TarvexFxInitializePlayer(p, bank, bankLength) || !TarvexFxLoadMidi(p, track, length)) {
    SdlDestroyTarvexFxPlayer(p);
    return nullptr;
  }
  return p;
}

SdlTarvexFxPlayer* SdlCreateTarvexFxMt32Player(const uint8_t* track, uint32_t length,
                                               SdlMt32Synth* synth) {
  if (synth == nullptr) return nullptr;
  SdlTarvexFxPlayer* p = TarvexFxCreatePlayer();
  if (p == nullptr) return nullptr;
  // The synth is borrowed: destroying the player does not free it. No bank is loaded, so note
  // events must go to the synth and not to the OPL2 voices.
  p->mt32 = synth;
  if (!TarvexFxLoadMidi(p, track, length)) {
    SdlDestroyTarvexFxPlayer(p);
    return nullptr;
  }
  return p;
}

// Adds to what the buffer holds and returns the frames mixed, which is fewer than asked for when
// the song ends on the way.
int SdlMixTarvexFxPlayer(SdlTarvexFxPlayer* p, int16_t* buffer, int frames, int32_t gain) {
  if (p == nullptr || buffer == nullptr || p->finished || frames <= 0) return 0;
  return TarvexFxRenderFrames(p, buffer, frames, gain, true);
}

// Moves the song on by one output frame without making sound. Returns 0 once the song has ended.
int SdlStepTarvexFxPlayer(SdlTarvexFxPlayer* p) {
  if (p == nullptr || p->finished) return 0;
  TarvexFxAdvanceSequencer(p);
  return p->finished ? 0 : 1;
}

int SdlTarvexFxPlayerFinished(const SdlTarvexFxPlayer* p) { return p == nullptr || p->finished ? 1 : 0; }

int32_t SdlTarvexFxPlayerSequencePosition(const SdlTarvexFxPlayer* p) {
  return p != nullptr ? p->sequenceMarker : 0;
}

// Sets a request that driver events 0, 1 and 2 act on when the song reaches them; nothing stops at
// once.
void SdlLeaveTarvexFxPlayerAtLoop(SdlTarvexFxPlayer* p) {
  if (p != nullptr) p->leaveAtLoop = 1;
}

void SdlSetTarvexFxPlayerBranch(SdlTarvexFxPlayer* p, int32_t value) {
  if (p != nullptr) p->branch = value;
}
