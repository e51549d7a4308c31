// The TarvexFx sequencer: its clock, the driver's loop, leave, marker and branch events, the
// runaway limits, percussion, and the Standard MIDI files it refuses.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/audio_fakes.h"
#include "fixtures/music_data.h"
#include "port/audio/tarvexfx_player.h"

namespace {

using zv_fixtures::Bytes;
using zv_fixtures::DriverEvent;
using zv_fixtures::EndOfTrack;
using zv_fixtures::LogOf;
using zv_fixtures::MidiEvent;

struct PlayerDeleter {
  void operator()(SdlTarvexFxPlayer* p) const { SdlDestroyTarvexFxPlayer(p); }
};
using Player = std::unique_ptr<SdlTarvexFxPlayer, PlayerDeleter>;

const Bytes& Bank() {
  static const Bytes bank = zv_fixtures::BuildTimbreBank({zv_fixtures::TimbreSpec{}});
  return bank;
}

Player Load(const Bytes& song) {
  return Player(SdlCreateTarvexFxPlayer(song.data(), static_cast<uint32_t>(song.size()), Bank().data(),
                                        static_cast<uint32_t>(Bank().size())));
}

Bytes Marker(int value) { return DriverEvent(3, {static_cast<uint8_t>(value)}); }

// A track whose driver events jump to other events: jumps maps an event's index to the index of
// the event it jumps to; the offset is worked out from where the bytes fall. Event i's data may
// carry one extra byte (the branch value) after the offset.
Bytes TrackWithJumps(std::vector<MidiEvent> events, const std::map<size_t, size_t>& jumps,
                     uint16_t division = 96) {
  std::vector<size_t> starts;
  size_t position = 0;
  for (const MidiEvent& e : events) {
    starts.push_back(position);
    position += zv_fixtures::VariableLength(e.delta).size() + e.bytes.size();
  }
  for (const auto& [from, to] : jumps) {
    const size_t data = starts[from] + zv_fixtures::VariableLength(events[from].delta).size() + 3;
    const auto offset = static_cast<int16_t>(static_cast<int64_t>(data) - static_cast<int64_t>(starts[to]));
    events[from].bytes[3] = static_cast<uint8_t>(offset);
    events[from].bytes[4] = static_cast<uint8_t>(offset >> 8);
  }
  return zv_fixtures::BuildMidiFile(0, division, {zv_fixtures::BuildMidiTrack(events)});
}

// An "MTrk" chunk of raw bytes.
Bytes RawTrack(const Bytes& body) {
  Bytes chunk = zv_fixtures::AsBytes("MTrk");
  zv_fixtures::AppendLe32(&chunk, 0);
  chunk[4] = static_cast<uint8_t>(body.size() >> 24);
  chunk[5] = static_cast<uint8_t>(body.size() >> 16);
  chunk[6] = static_cast<uint8_t>(body.size() >> 8);
  chunk[7] = static_cast<uint8_t>(body.size());
  chunk.insert(chunk.end(), body.begin(), body.end());
  return chunk;
}

Bytes Jump(uint8_t type, int value = -1) {
  Bytes data = {0, 0};
  if (value >= 0) data.push_back(static_cast<uint8_t>(value));
  return DriverEvent(type, data);
}

// Steps the player up to frames times; the markers it showed, in order, without repeats.
std::vector<int> Markers(SdlTarvexFxPlayer* p, int frames) {
  std::vector<int> seen;
  for (int i = 0; i < frames && SdlStepTarvexFxPlayer(p); ++i) {
    const int marker = SdlTarvexFxPlayerSequencePosition(p);
    if (seen.empty() || seen.back() != marker) seen.push_back(marker);
  }
  return seen;
}

TEST(TarvexFxSequencer, NinetySixTicksAtDivision96AndTheStartTempoTakeHalfASecond) {
  zv_fixtures::RegisterLogChips logged;
  const Bytes song = zv_fixtures::BuildMidiFile(
      0, 96, {zv_fixtures::BuildMidiTrack({{0, zv_fixtures::NoteOn(0, 60, 100)},
                                           {96, zv_fixtures::NoteOff(0, 60)},
                                           {0, EndOfTrack()}})});
  Player p = Load(song);
  ASSERT_NE(p, nullptr);
  SdlStepTarvexFxPlayer(p.get());  // time 0: the note-on
  EXPECT_EQ(LogOf(p->chips[0])->registers[0xB0] & 0x20, 0x20);
  for (int frame = 1; frame < 11025; ++frame) SdlStepTarvexFxPlayer(p.get());
  EXPECT_EQ(LogOf(p->chips[0])->registers[0xB0] & 0x20, 0x20) << "still held after 11,024 frames";
  SdlStepTarvexFxPlayer(p.get());
  EXPECT_EQ(LogOf(p->chips[0])->registers[0xB0] & 0x20, 0) << "released at frame 11,025";
  EXPECT_TRUE(SdlTarvexFxPlayerFinished(p.get()));
}

TEST(TarvexFxSequencer, DriverEventsLoopLeaveMarkAndBranch) {
  zv_fixtures::RegisterLogChips logged;
  struct Case {
    const char* what;
    Bytes song;
    bool leave;      // leave-at-loop set from the start
    int32_t branch;
    std::vector<int> markers;
    bool finished;
  };
  // 0 marker 1, 1 marker 2 (10 ticks on), 2 loop to 0, 3 leave point, 4 marker 3, 5 end.
  const Bytes loop = TrackWithJumps({{0, Marker(1)}, {10, Marker(2)}, {10, Jump(0)}, {0, DriverEvent(1, {})},
                                     {0, Marker(3)}, {10, EndOfTrack()}},
                                    {{2, 0}});
  // 0 marker 1, 1 jump when leaving to 4, 2 marker 2, 3 end, 4 marker 9, 5 end.
  const Bytes leaveJump = TrackWithJumps({{0, Marker(1)}, {10, Jump(2)}, {0, Marker(2)}, {10, EndOfTrack()},
                                          {0, Marker(9)}, {10, EndOfTrack()}},
                                         {{1, 4}});
  // 0 jump to 4 when the branch value differs from 1 (type 4) or equals it (type 5).
  auto branch = [](uint8_t type) {
    return TrackWithJumps({{0, Marker(1)}, {10, Jump(type, 1)}, {0, Marker(5)}, {10, EndOfTrack()},
                           {0, Marker(6)}, {10, EndOfTrack()}},
                          {{1, 4}});
  };
  const Case cases[] = {
      {"a loop plays on", loop, false, 0, {1, 2}, false},
      {"a loop left at its end", loop, true, 0, {1, 2}, true},
      {"jump when leaving, staying", leaveJump, false, 0, {1, 2}, true},
      {"jump when leaving, leaving", leaveJump, true, 0, {1, 9}, true},
      {"type 4, branch differs", branch(4), false, 0, {1, 6}, true},
      {"type 4, branch equal", branch(4), false, 1, {1, 5}, true},
      {"type 5, branch differs", branch(5), false, 0, {1, 5}, true},
      {"type 5, branch equal", branch(5), false, 1, {1, 6}, true},
  };
  for (const Case& c : cases) {
    Player p = Load(c.song);
    ASSERT_NE(p, nullptr) << c.what;
    if (c.leave) SdlLeaveTarvexFxPlayerAtLoop(p.get());
    SdlSetTarvexFxPlayerBranch(p.get(), c.branch);
    // 20 ticks at division 96 and 120 beats a minute are 2,297 frames; 20,000 frames are many
    // rounds of the loop.
    std::vector<int> seen = Markers(p.get(), 20000);
    if (!c.finished) seen.resize(2);
    EXPECT_EQ(seen, c.markers) << c.what;
    EXPECT_EQ(SdlTarvexFxPlayerFinished(p.get()) != 0, c.finished) << c.what;
  }

  // Told to leave while it loops: the loop no longer jumps and the leave point ends the song.
  Player p = Load(loop);
  Markers(p.get(), 5000);
  SdlLeaveTarvexFxPlayerAtLoop(p.get());
  EXPECT_EQ(Markers(p.get(), 5000).back(), 2);
  EXPECT_TRUE(SdlTarvexFxPlayerFinished(p.get()));
}

TEST(TarvexFxSequencer, JumpsOutsideTheTrackAndRunawayLoopsEndTheSong) {
  zv_fixtures::RegisterLogChips logged;
  // A loop whose offset points before the track's first event ends the track.
  const Bytes before = zv_fixtures::BuildMidiFile(
      0, 96, {zv_fixtures::BuildMidiTrack({{0, Marker(1)}, {10, DriverEvent(0, {0x40, 0})}, {10, Marker(2)}})});
  Player p = Load(before);
  EXPECT_EQ(Markers(p.get(), 5000), std::vector<int>{1});
  EXPECT_TRUE(SdlTarvexFxPlayerFinished(p.get()));

  // Events without delta time looping on themselves end the song at the 65,536th event.
  Player runaway = Load(TrackWithJumps({{0, Marker(1)}, {0, Jump(0)}}, {{1, 0}}));
  ASSERT_NE(runaway, nullptr);
  EXPECT_EQ(SdlStepTarvexFxPlayer(runaway.get()), 0);
  EXPECT_TRUE(SdlTarvexFxPlayerFinished(runaway.get()));
}

// Mended: at tempo 1 and division 32,767 one output frame is 1.5 million ticks, which the
// sequencer counted one by one on the audio thread.
TEST(TarvexFxSequencer, TicksFarShorterThanAFrameAreTakenInBoundedSteps) {
  zv_fixtures::RegisterLogChips logged;
  // Ticks between events only count down: a note-off 10,000,000 ticks on falls in the seventh
  // frame after the first (10,000,000 x 22,050 / 32,767,000,000 = 6.7 frames).
  const Bytes far = zv_fixtures::BuildMidiFile(
      0, 32767, {zv_fixtures::BuildMidiTrack({{0, zv_fixtures::Tempo(1)}, {0, zv_fixtures::NoteOn(0, 60, 100)},
                                              {10000000, zv_fixtures::NoteOff(0, 60)}, {0, EndOfTrack()}})});
  Player p = Load(far);
  ASSERT_NE(p, nullptr);
  for (int frame = 0; frame < 7; ++frame) SdlStepTarvexFxPlayer(p.get());
  EXPECT_FALSE(SdlTarvexFxPlayerFinished(p.get()));
  SdlStepTarvexFxPlayer(p.get());
  EXPECT_TRUE(SdlTarvexFxPlayerFinished(p.get()));

  // A note on every tick: one frame plays a bounded number of them and the song goes on.
  const Bytes dense = TrackWithJumps({{0, zv_fixtures::Tempo(1)}, {1, zv_fixtures::NoteOn(0, 60, 100)},
                                      {1, zv_fixtures::NoteOff(0, 60)}, {0, Jump(0)}},
                                     {{3, 1}}, 32767);
  Player d = Load(dense);
  ASSERT_NE(d, nullptr);
  SdlStepTarvexFxPlayer(d.get());
  LogOf(d->chips[0])->writes.clear();
  SdlStepTarvexFxPlayer(d.get());
  size_t keyOns = 0;
  for (const auto& w : LogOf(d->chips[0])->writes) keyOns += w.first == 0xB0 && (w.second & 0x20) ? 1 : 0;
  EXPECT_GT(keyOns, 0u);
  EXPECT_LE(keyOns, 4096u);
  EXPECT_FALSE(SdlTarvexFxPlayerFinished(d.get()));
}

TEST(TarvexFxSequencer, PercussionNotesMapToTheirPseudoChannelsOrPlayNothing) {
  zv_fixtures::RegisterLogChips logged;
  auto drum = [](int note) {
    return zv_fixtures::BuildMidiFile(0, 96, {zv_fixtures::BuildMidiTrack({{0, zv_fixtures::NoteOn(9, note, 100)},
                                                                           {10, EndOfTrack()}})});
  };
  Player silent = Load(drum(39));
  SdlStepTarvexFxPlayer(silent.get());
  for (const TarvexFxVoice& v : silent->voices) EXPECT_FALSE(v.active);

  Player snare = Load(drum(38));  // pseudo-channel 10 at pitch 48
  SdlStepTarvexFxPlayer(snare.get());
  EXPECT_TRUE(snare->voices[0].active);
  EXPECT_EQ(snare->voices[0].channel, 10);
  EXPECT_EQ(snare->voices[0].note, 48);
}

TEST(TarvexFxSequencer, MalformedFilesAreRefused) {
  using zv_fixtures::BuildMidiFile;
  using zv_fixtures::BuildMidiTrack;
  const Bytes good = BuildMidiTrack({{0, EndOfTrack()}});
  auto withHeader = [&](uint16_t format, uint16_t division) { return BuildMidiFile(format, division, {good}); };
  Bytes shortHeader = BuildMidiFile(0, 96, {good});
  shortHeader[7] = 5;  // header length 5
  Bytes longChunk = BuildMidiFile(0, 96, {good});
  longChunk[17] = 0x40;  // the chunk claims 64 bytes
  const Bytes headerOnly = BuildMidiFile(0, 96, {});
  struct Case {
    const char* what;
    Bytes file;
  };
  const Case cases[] = {
      {"three tracks counted, two held", BuildMidiFile(1, 96, {good, good}, 3)},
      {"no tracks counted", BuildMidiFile(1, 96, {good}, 0)},
      {"33 tracks counted", BuildMidiFile(1, 96, std::vector<Bytes>(33, good))},
      {"format 3", withHeader(3, 96)},
      {"division 0", withHeader(0, 0)},
      {"SMPTE division", withHeader(0, 0xE728)},
      {"header shorter than 6", shortHeader},
      {"13 bytes", Bytes(headerOnly.begin(), headerOnly.begin() + 13)},
      {"chunk beyond the data", longChunk},
      {"data byte without running status", BuildMidiFile(0, 96, {BuildMidiTrack({{0, {60, 100}}})})},
      {"data byte with its top bit", BuildMidiFile(0, 96, {BuildMidiTrack({{0, {0x90, 0x80, 1}}})})},
      {"tempo 0", BuildMidiFile(0, 96, {BuildMidiTrack({{0, zv_fixtures::Tempo(0)}, {0, EndOfTrack()}})})},
      {"five-byte delta", BuildMidiFile(0, 96, {RawTrack({0x8F, 0x8F, 0x8F, 0x8F, 0x0F, 0xFF, 0x2F, 0})})},
      {"system exclusive past the end", BuildMidiFile(0, 96, {BuildMidiTrack({{0, {0xF0, 0x05, 1}}})})},
      {"status 0xF1", BuildMidiFile(0, 96, {BuildMidiTrack({{0, {0xF1}}})})},
      {"driver event past the end", BuildMidiFile(0, 96, {BuildMidiTrack({{0, {0xFE, 0, 9, 1}}})})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.file), nullptr) << c.what;
  }
  EXPECT_NE(Load(withHeader(0, 96)), nullptr) << "the well-formed file";
}

}  // namespace
