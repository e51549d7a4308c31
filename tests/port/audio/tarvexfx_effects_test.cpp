// The TarvexFx sound effects: slides, the steal rule by priority and a source's own channel.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/audio_fakes.h"
#include "fixtures/music_data.h"
#include "port/audio/tarvexfx_player.h"

namespace {

// Drives the sound-effect half of the player without mixing audio: each test builds a fresh
// player, starts effects by source and priority, and steps time by calling the service function
// directly. Results are read straight from the player's slot and voice arrays, so a change to
// those fields reaches these tests. The deleter lets every exit from a test, including a failed
// ASSERT, destroy its player.
struct PlayerDeleter {
  void operator()(SdlTarvexFxPlayer* p) const { SdlDestroyTarvexFxPlayer(p); }
};
using Player = std::unique_ptr<SdlTarvexFxPlayer, PlayerDeleter>;

// The bank is a local freed on return, so the tests hold only if the player keeps no pointer into
// it.
Player EffectPlayer() {
  const zv_fixtures::Bytes bank = zv_fixtures::BuildTimbreBank({zv_fixtures::TimbreSpec{}});
  return Player(SdlCreateTarvexFxSoundPlayer(bank.data(), static_cast<uint32_t>(bank.size())));
}

// Points into the player's own array: later calls can change or free the slot under the pointer,
// and it dies with the player. Null means the source has no active slot.
const TarvexFxSoundEffect* SlotOf(const SdlTarvexFxPlayer* p, int32_t source) {
  for (const TarvexFxSoundEffect& slot : p->effects) {
    if (slot.active && slot.source == source) return &slot;
  }
  return nullptr;
}

int ActiveSlots(const SdlTarvexFxPlayer* p) {
  int n = 0;
  for (const TarvexFxSoundEffect& slot : p->effects) n += slot.active ? 1 : 0;
  return n;
}

TEST(TarvexFxEffects, SlidesMoveOneSemitonePerPeriodToTheirTarget) {
  zv_fixtures::RegisterLogChips logged;
  struct Case {
    int effect;
    int from;
    int to;
    int period;
  };
  // Effect 18 falls from 84 to 57: 27 steps of 6 service calls, 162 in all, then one more period
  // of 6 ends it.
  const Case cases[] = {{2, 0, 127, 1}, {18, 84, 57, 6}, {20, 24, 127, 2}};
  for (const Case& c : cases) {
    Player p = EffectPlayer();
    ASSERT_EQ(SdlPlayTarvexFxSoundEffect(p.get(), c.effect, 127, 64, 5, 0), 1);
    const int steps = c.to > c.from ? c.to - c.from : c.from - c.to;
    for (int step = 1; step <= steps; ++step) {
      for (int tick = 0; tick < c.period; ++tick) TarvexFxServiceSoundEffects(p.get());
      const TarvexFxSoundEffect* slot = SlotOf(p.get(), 5);
      ASSERT_NE(slot, nullptr) << "effect " << c.effect << " step " << step;
      EXPECT_EQ(slot->note, c.from + (c.to > c.from ? step : -step)) << "effect " << c.effect;
      int sounding = 0;
      // Each step must release the previous note as it keys the next, or the count would climb
      // above one.
      for (const TarvexFxVoice& v : p->voices) sounding += v.active ? 1 : 0;
      EXPECT_EQ(sounding, 1) << "keyed again, effect " << c.effect;
    }
    // The target note sounds for a full period before the slot is freed.
    for (int tick = 0; tick < c.period; ++tick) TarvexFxServiceSoundEffects(p.get());
    EXPECT_EQ(SlotOf(p.get(), 5), nullptr) << "effect " << c.effect << " ends at its target";
  }
}

TEST(TarvexFxEffects, ANinthEffectTakesTheOldestChannelOfNoHigherPriority) {
  zv_fixtures::RegisterLogChips logged;
  Player p = EffectPlayer();
  for (int source = 0; source < 8; ++source) {
    ASSERT_EQ(SdlPlayTarvexFxSoundEffect(p.get(), 1, 127, 64, source, 5), 1);
  }
  EXPECT_EQ(SdlPlayTarvexFxSoundEffect(p.get(), 1, 127, 64, 20, 4), 0) << "lower than all";
  EXPECT_EQ(ActiveSlots(p.get()), 8);
  // Read before the steal, because source 0 has no slot to look up afterwards.
  const uint8_t oldestChannel = SlotOf(p.get(), 0)->channel;
  ASSERT_EQ(SdlPlayTarvexFxSoundEffect(p.get(), 1, 127, 64, 21, 5), 1) << "equal priority";
  EXPECT_EQ(SlotOf(p.get(), 0), nullptr);
  EXPECT_EQ(SlotOf(p.get(), 21)->channel, oldestChannel);
  EXPECT_EQ(ActiveSlots(p.get()), 8);
}

TEST(TarvexFxEffects, TheSameSourceKeepsItsSlotAndChannel) {
  zv_fixtures::RegisterLogChips logged;
  Player p = EffectPlayer();
  ASSERT_EQ(SdlPlayTarvexFxSoundEffect(p.get(), 1, 127, 64, 3, 0), 1);
  ASSERT_EQ(SdlPlayTarvexFxSoundEffect(p.get(), 12, 127, 64, 7, 2), 1);
  // A copy, not a pointer: the replay reuses this slot, and a pointer would compare it with
  // itself.
  const TarvexFxSoundEffect first = *SlotOf(p.get(), 7);
  ASSERT_EQ(SdlPlayTarvexFxSoundEffect(p.get(), 12, 90, 10, 7, 9), 1);
  EXPECT_EQ(ActiveSlots(p.get()), 2);
  const TarvexFxSoundEffect* again = SlotOf(p.get(), 7);
  EXPECT_EQ(again->channel, first.channel);
  EXPECT_EQ(again->serial, first.serial);
  EXPECT_EQ(again->priority, 2) << "the new priority is not taken";
  EXPECT_EQ(again->volume, 90);
  // The afterburner is held: no tick ends it; stopping all effects does.
  for (int tick = 0; tick < 600; ++tick) TarvexFxServiceSoundEffects(p.get());
  EXPECT_NE(SlotOf(p.get(), 7), nullptr);
  SdlStopTarvexFxSoundEffects(p.get());
  EXPECT_EQ(ActiveSlots(p.get()), 0);
  for (const TarvexFxVoice& v : p->voices) EXPECT_FALSE(v.active);
}

TEST(TarvexFxEffects, EffectsOutsideTheTableAreRefused) {
  zv_fixtures::RegisterLogChips logged;
  Player p = EffectPlayer();
  // Ids 0 and 37 probe both ends of the table; a null player must also give 0 instead of being
  // dereferenced.
  EXPECT_EQ(SdlPlayTarvexFxSoundEffect(p.get(), 0, 127, 64, 1, 0), 0);
  EXPECT_EQ(SdlPlayTarvexFxSoundEffect(p.get(), 37, 127, 64, 1, 0), 0);
  EXPECT_EQ(SdlPlayTarvexFxSoundEffect(nullptr, 1, 127, 64, 1, 0), 0);
}

}  // namespace
