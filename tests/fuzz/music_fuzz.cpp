// Fuzz target of the TarvexFx readers: the input's first byte gives the length of a timbre bank
// that follows it (0: the fixtures' bank), the rest is a music track; the track is loaded and
// played for a few thousand frames on register-log chips, with effects on the bank, and the
// rest is also read as an MT-32 instrument section.
#include <cstdint>
#include <cstdlib>

#include "fixtures/audio_fakes.h"
#include "fixtures/music_data.h"
#include "port/audio/mt32_synth.h"
#include "port/audio/tarvexfx_player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const zv_fixtures::Bytes fallback = zv_fixtures::BuildTimbreBank({zv_fixtures::TimbreSpec{}});
  static zv_fixtures::RegisterLogChips logged;
  const size_t bankLength = data[0];
  if (size < 1 + bankLength) return 0;
  const uint8_t* bank = bankLength != 0 ? data + 1 : fallback.data();
  const auto bankSize = static_cast<uint32_t>(bankLength != 0 ? bankLength : fallback.size());
  const uint8_t* track = data + 1 + bankLength;
  const auto trackSize = static_cast<uint32_t>(size - 1 - bankLength);

  if (SdlMt32InstrumentCount(track, trackSize) * 247 > trackSize) std::abort();

  SdlTarvexFxPlayer* music = SdlCreateTarvexFxPlayer(track, trackSize, bank, bankSize);
  int16_t buffer[2 * 512] = {};
  for (int round = 0; round < 8 && music != nullptr; ++round) {
    if (SdlMixTarvexFxPlayer(music, buffer, 512, 32767) < 512) break;
  }
  SdlDestroyTarvexFxPlayer(music);

  SdlTarvexFxPlayer* effects = SdlCreateTarvexFxSoundPlayer(bank, bankSize);
  if (effects != nullptr) {
    for (int e = 1; e <= 36; e += 5) SdlPlayTarvexFxSoundEffect(effects, e, 127, e * 3, e % 4, e % 3);
    SdlMixTarvexFxSoundEffects(effects, buffer, 512, 32767);
    SdlStopTarvexFxSoundEffects(effects);
  }
  SdlDestroyTarvexFxPlayer(effects);
  return 0;
}
