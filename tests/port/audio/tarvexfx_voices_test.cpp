// The TarvexFx player's register writes on a register-log chip, and its output on the real
// emulator: frequency numbers, voice stealing, rhythm mode, pan, a sine carrier's pitch and its
// decay after key-off.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "fixtures/audio_fakes.h"
#include "fixtures/music_data.h"
#include "port/audio/tarvexfx_player.h"

namespace {

using zv_fixtures::Bytes;
using zv_fixtures::LogOf;
using zv_fixtures::RegisterLogChip;
using zv_fixtures::TimbreSpec;
using Writes = std::vector<std::pair<uint8_t, uint8_t>>;

struct PlayerDeleter {
  void operator()(SdlTarvexFxPlayer* p) const { SdlDestroyTarvexFxPlayer(p); }
};
using Player = std::unique_ptr<SdlTarvexFxPlayer, PlayerDeleter>;

Player MakePlayer(const std::vector<TimbreSpec>& timbres, bool stereo = false) {
  const Bytes bank = zv_fixtures::BuildTimbreBank(timbres);
  SdlTarvexFxPlayer* p = stereo ? SdlCreateTarvexFxSoundPlayer(bank.data(), static_cast<uint32_t>(bank.size()))
                                : TarvexFxCreatePlayer();
  if (!stereo && p != nullptr) TarvexFxInitializePlayer(p, bank.data(), static_cast<uint32_t>(bank.size()));
  return Player(p);
}

RegisterLogChip* Chip(const Player& p, int n) { return LogOf(p->chips[n]); }

// The writes to the registers in [first, last] or 0xBD, in order.
Writes Filtered(const Writes& writes, uint8_t first, uint8_t last) {
  Writes out;
  for (const auto& w : writes) {
    if ((w.first >= first && w.first <= last) || w.first == 0xBD) out.push_back(w);
  }
  return out;
}

TEST(TarvexFxVoices, NotesGetTheFrequencyNumberAndBlockOfTheirSemitone) {
  zv_fixtures::RegisterLogChips logged;
  struct Case {
    int note;
    int number;
    int block;
  };
  // pitch = note x 256; s = note + 6; block = s / 12 - 2 (0..7); F of s mod 12 from F sharp.
  const Case cases[] = {
      {69, 577, 4},   // A above middle C
      {60, 686, 3},   // middle C
      {0, 686, 0},    // far below: block -2 is played at block 0
      {127, 514, 7},  // block 9 clamped
  };
  for (const Case& c : cases) {
    Player p = MakePlayer({TimbreSpec{}});
    Chip(p, 0)->writes.clear();
    TarvexFxNoteOn(p.get(), 0, c.note, 127);
    RegisterLogChip* chip = Chip(p, 0);
    EXPECT_EQ(chip->registers[0xA0], c.number & 0xFF) << "note " << c.note;
    EXPECT_EQ(chip->registers[0xB0], 0x20 | c.block << 2 | c.number >> 8) << "note " << c.note;
    EXPECT_EQ(Chip(p, 1)->registers[0xB0], chip->registers[0xB0]) << "both chips, note " << c.note;
  }
}

TEST(TarvexFxVoices, TheTenthNoteTakesTheOldestVoiceAndSilencesItFirst) {
  zv_fixtures::RegisterLogChips logged;
  Player p = MakePlayer({TimbreSpec{}});
  for (int n = 0; n < 9; ++n) TarvexFxNoteOn(p.get(), 0, 60 + n, 100);
  Chip(p, 0)->writes.clear();
  TarvexFxNoteOn(p.get(), 0, 80, 100);
  const Writes& w = Chip(p, 0)->writes;
  ASSERT_GE(w.size(), 2u);
  EXPECT_EQ(w[0], std::make_pair(uint8_t{0xA0}, uint8_t{0}));
  EXPECT_EQ(w[1], std::make_pair(uint8_t{0xB0}, uint8_t{0}));
  EXPECT_EQ(p->voices[0].note, 80);

  // A released voice is taken before any sounding one, without being silenced.
  TarvexFxNoteOff(p.get(), 0, 64);  // voice 4
  Chip(p, 0)->writes.clear();
  TarvexFxNoteOn(p.get(), 0, 81, 100);
  EXPECT_EQ(p->voices[4].note, 81);
  EXPECT_NE(Chip(p, 0)->writes[0].first, 0xA4);
}

TEST(TarvexFxVoices, RhythmTimbresEnterRhythmModeAndKeyTheirVoiceThroughTheRhythmRegister) {
  zv_fixtures::RegisterLogChips logged;
  TimbreSpec melodic;
  TimbreSpec bassDrum;
  bassDrum.program = 7;
  bassDrum.rhythm = 6;
  TimbreSpec nothing;
  nothing.program = 8;
  nothing.rhythm = 5;
  Player p = MakePlayer({melodic, bassDrum, nothing});
  Chip(p, 0)->writes.clear();
  TarvexFxProgramChange(p.get(), 3, 7);  // entering rhythm mode already at the program change
  const Writes enter = {{0xA6, 0}, {0xB6, 0}, {0xA7, 0}, {0xB7, 10}, {0xA8, 84}, {0xB8, 9}, {0xBD, 0x20}};
  EXPECT_EQ(Filtered(Chip(p, 0)->writes, 0xA0, 0xB8), enter);
  EXPECT_EQ(p->melodicVoices, 6);

  Chip(p, 0)->writes.clear();
  TarvexFxNoteOn(p.get(), 3, 48, 127);
  // Bit cleared, the bass drum's frequency without key-on (note 48: s = 54, block 2, F 686),
  // then its bit set.
  const Writes drum = {{0xBD, 0x20}, {0xA6, 686 & 0xFF}, {0xB6, 2 << 2 | 686 >> 8}, {0xBD, 0x30}};
  EXPECT_EQ(Filtered(Chip(p, 0)->writes, 0xA0, 0xB8), drum);

  // Controller 123 keys it off and, with no rhythm voice left, leaves rhythm mode.
  Chip(p, 0)->writes.clear();
  TarvexFxControlChange(p.get(), 3, 123, 0);
  EXPECT_EQ(Filtered(Chip(p, 0)->writes, 0xA0, 0xB8), (Writes{{0xBD, 0x20}, {0xBD, 0}}));
  EXPECT_EQ(p->melodicVoices, 9);

  // A rhythm timbre of byte 11 = 5 enters rhythm mode but keys nothing.
  TarvexFxProgramChange(p.get(), 4, 8);
  Chip(p, 0)->writes.clear();
  TarvexFxNoteOn(p.get(), 4, 60, 127);
  EXPECT_EQ(Filtered(Chip(p, 0)->writes, 0xA0, 0xB8), Writes{});
  EXPECT_EQ(p->melodicVoices, 6);
}

TEST(TarvexFxVoices, PanMovesTheCarrierLevelOfOneChip) {
  zv_fixtures::RegisterLogChips logged;
  struct Case {
    int pan;
    int left;   // chip 0's carrier total level
    int right;  // chip 1's
  };
  // Carrier total level 0 at velocity 100, full volume: unpanned level 0.
  const Case cases[] = {{127, 63, 0}, {0, 0, 63}, {64, 0, 0}, {96, 32, 0}};
  for (const Case& c : cases) {
    Player p = MakePlayer({TimbreSpec{}}, true);
    TarvexFxControlChange(p.get(), 1, 10, c.pan);
    TarvexFxNoteOn(p.get(), 1, 60, 100);
    EXPECT_EQ(Chip(p, 0)->registers[0x43], c.left) << "pan " << c.pan;
    EXPECT_EQ(Chip(p, 1)->registers[0x43], c.right) << "pan " << c.pan;
  }
}

// Output frames of the player at full gain, the service running as in the mixers.
std::vector<int16_t> Render(SdlTarvexFxPlayer* p, int frames) {
  std::vector<int16_t> out(2 * static_cast<size_t>(frames), 0);
  for (int i = 0; i < frames; ++i) TarvexFxProduceFrame(p, out.data() + 2 * i, 32767);
  return out;
}

double Rms(const std::vector<int16_t>& s, size_t first, size_t count) {
  double sum = 0;
  for (size_t i = first; i < first + count; ++i) sum += static_cast<double>(s[2 * i]) * s[2 * i];
  return std::sqrt(sum / static_cast<double>(count));
}

TEST(TarvexFxVoices, TheEmulatedChipPlaysASineCarrierAtItsPitchAndLetsItDecay) {
  Player p = MakePlayer({TimbreSpec{}});
  ASSERT_NE(p, nullptr);
  TarvexFxNoteOn(p.get(), 0, 69, 127);
  const std::vector<int16_t> held = Render(p.get(), 22050);
  // The spectral peak over 200..1000 Hz; F 577 at block 4 is 577 x 49,715 / 2^16 Hz.
  const double expected = 577.0 * 49715.0 / 65536.0;
  double bestFrequency = 0;
  double bestPower = 0;
  for (double f = 200; f <= 1000; f += 0.5) {
    double re = 0;
    double im = 0;
    for (size_t i = 2205; i < 22050; ++i) {
      const double phase = 2 * M_PI * f * static_cast<double>(i) / 22050.0;
      re += held[2 * i] * std::cos(phase);
      im += held[2 * i] * std::sin(phase);
    }
    if (re * re + im * im > bestPower) {
      bestPower = re * re + im * im;
      bestFrequency = f;
    }
  }
  EXPECT_NEAR(bestFrequency, expected, expected * 0.01);
  EXPECT_GT(Rms(held, 11025, 2205), 1000.0);

  TarvexFxNoteOff(p.get(), 0, 69);
  const std::vector<int16_t> released = Render(p.get(), 3 * 22050);
  double previous = Rms(held, 19845, 2205);
  for (size_t window = 0; window < 6; ++window) {
    const double now = Rms(released, window * 2205, 2205);
    EXPECT_LE(now, previous) << "window " << window;
    previous = now;
  }
  EXPECT_EQ(Rms(released, 2 * 22050, 22050), 0.0) << "the release has died away";
}

}  // namespace
