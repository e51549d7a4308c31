// The TarvexFx output on the emulated chips, sample for sample: the busy song and eight effects
// (effects started and stopped between buffers, the chips falling idle and waking again) in
// buffers of uneven sizes, on each OPL2 core. The checksums were taken from the player as it
// clocked its chips one sample per call; the chips' own blocks must give the same samples as one
// sample a call.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/music_data.h"
#include "port/audio/opl2_chip.h"
#include "port/audio/tarvexfx_player.h"

namespace {

struct PlayerDeleter {
  void operator()(SdlTarvexFxPlayer* p) const { SdlDestroyTarvexFxPlayer(p); }
};
using Player = std::unique_ptr<SdlTarvexFxPlayer, PlayerDeleter>;

SdlOpl2Core nCore = SdlOpl2Core::kWoody;
SdlOpl2Chip* CoreChip() { return SdlCreateOpl2ChipOfCore(nCore); }

// A chip of the chosen core asked for one sample a call, whatever its caller asks for.
class OneSampleAtATime final : public SdlOpl2Chip {
 public:
  OneSampleAtATime() : chip_(SdlCreateOpl2ChipOfCore(nCore)) {}
  void Reset() override { chip_->Reset(); }
  void Write(uint8_t reg, uint8_t value) override { chip_->Write(reg, value); }
  void Generate(int16_t* out, int32_t count) override {
    for (int32_t i = 0; i < count; ++i) chip_->Generate(out + i, 1);
  }

 private:
  std::unique_ptr<SdlOpl2Chip> chip_;
};
SdlOpl2Chip* OneSampleChip() { return new OneSampleAtATime; }

struct ScopedFactory {
  explicit ScopedFactory(SdlOpl2ChipFactory factory) { SdlSetOpl2ChipFactory(factory); }
  ~ScopedFactory() { SdlSetOpl2ChipFactory(nullptr); }
};

uint64_t Fnv1a(uint64_t hash, const std::vector<int16_t>& samples) {
  for (const int16_t sample : samples) {
    for (const int shift : {0, 8}) {
      hash ^= static_cast<uint8_t>(static_cast<uint16_t>(sample) >> shift);
      hash *= 0x100000001B3ull;
    }
  }
  return hash;
}

// Two of the cores draw the rhythm section's noise from the C library's random numbers.
constexpr unsigned kNoiseSeed = 1;
constexpr uint64_t kFnvStart = 0xCBF29CE484222325ull;
// Buffer sizes that go round: the device's 1,470 frames, single frames, and odd lengths.
constexpr int kBufferSizes[] = {1470, 1, 777, 2048, 3, 1470, 64, 1000};

// Eight seconds of the busy song at a gain below full; *unmixed counts the frames of the buffers
// that were not mixed to their end.
uint64_t MusicChecksum(SdlOpl2ChipFactory factory, int* unmixed) {
  ScopedFactory scoped(factory);
  std::srand(kNoiseSeed);
  const zv_fixtures::Bytes bank = zv_fixtures::BuildBusyBank();
  const zv_fixtures::Bytes song = zv_fixtures::BuildBusySong();
  Player p(SdlCreateTarvexFxPlayer(song.data(), static_cast<uint32_t>(song.size()), bank.data(),
                                   static_cast<uint32_t>(bank.size())));
  if (p == nullptr) return 0;
  uint64_t hash = kFnvStart;
  *unmixed = 0;
  for (int i = 0, mixed = 0; mixed < 8 * 22050; ++i) {
    const int frames = kBufferSizes[i % 8];
    std::vector<int16_t> buffer(2 * static_cast<size_t>(frames), 0);
    const int done = SdlMixTarvexFxPlayer(p.get(), buffer.data(), frames, 30000);
    *unmixed += frames - done;
    mixed += frames;
    hash = Fnv1a(hash, buffer);
  }
  return hash;
}

// Effects on the stereo player: eight at once, panned across, then a pause long enough for
// both chips to fall idle, then single shots and slides again; all stopped at the end.
uint64_t EffectsChecksum(SdlOpl2ChipFactory factory) {
  ScopedFactory scoped(factory);
  std::srand(kNoiseSeed);
  const zv_fixtures::Bytes bank = zv_fixtures::BuildBusyBank();
  Player p(SdlCreateTarvexFxSoundPlayer(bank.data(), static_cast<uint32_t>(bank.size())));
  if (p == nullptr) return 0;
  static const int kEffects[8] = {12, 11, 15, 17, 14, 32, 12, 11};
  uint64_t hash = kFnvStart;
  for (int i = 0; i < 160; ++i) {
    if (i == 0) {
      for (int e = 0; e < 8; ++e) {
        SdlPlayTarvexFxSoundEffect(p.get(), kEffects[e], 100, 16 * e, e, 0);
      }
    }
    if (i == 40) SdlStopTarvexFxSoundEffects(p.get());
    if (i >= 80 && i % 9 == 0) {
      SdlPlayTarvexFxSoundEffect(p.get(), 2 + i % 30, 90, i % 128, i % 5, 0);
    }
    if (i == 150) SdlStopTarvexFxSoundEffects(p.get());
    const int frames = kBufferSizes[i % 8];
    std::vector<int16_t> buffer(2 * static_cast<size_t>(frames), 0);
    SdlMixTarvexFxSoundEffects(p.get(), buffer.data(), frames, 32767);
    hash = Fnv1a(hash, buffer);
  }
  return hash;
}

struct CoreCase {
  SdlOpl2Core core;
  const char* name;
  uint64_t music;
  uint64_t effects;
};

TEST(TarvexFxOutput, EachCoreGivesTheSameSamplesAsWhenItWasClockedOneSampleAtATime) {
  const CoreCase cases[] = {
      {SdlOpl2Core::kNuked, "cycle-exact", 0xCC5222A2D6E4E9FDull, 0xDD323EF6664E392Aull},
      {SdlOpl2Core::kWoody, "default", 0x17369DB8612C8939ull, 0xA8CB7D74D456F412ull},
      {SdlOpl2Core::kMame, "fast", 0xF30B7F9BA5E6DFBDull, 0x68A08ED3CD2FD9CFull},
  };
  for (const CoreCase& c : cases) {
    nCore = c.core;
    int unmixed = 0;
    const uint64_t music = MusicChecksum(CoreChip, &unmixed);
    EXPECT_EQ(unmixed, 0) << c.name << ": the looped song plays on";
    const uint64_t effects = EffectsChecksum(CoreChip);
    EXPECT_EQ(music, c.music) << c.name;
    EXPECT_EQ(effects, c.effects) << c.name;
    EXPECT_EQ(MusicChecksum(OneSampleChip, &unmixed), music) << c.name;
    EXPECT_EQ(EffectsChecksum(OneSampleChip), effects) << c.name;
  }
  nCore = SdlOpl2Core::kWoody;
}

}  // namespace
