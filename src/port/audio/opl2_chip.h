// The OPL2 (YM3812) chip as the TarvexFx player uses it: register writes and blocks of output
// samples at the chip's own rate. The emulator sits behind this layer, so tests can put a
// register log in its place.
#pragma once

#include <cstdint>

// The OPL2 clock of 3,579,545 Hz divided by 72.
constexpr uint32_t kSdlOpl2ChipRate = 49715;

class SdlOpl2Chip {
 public:
  virtual ~SdlOpl2Chip() = default;
  // Every register to its power-on value.
  virtual void Reset() = 0;
  // Selects the register and writes its value (the chip's address and data ports in one).
  virtual void Write(uint8_t reg, uint8_t value) = 0;
  // The next count samples at kSdlOpl2ChipRate: the same samples as count calls of one sample
  // each, in one call (the player clocks its chips up to the next register write at once).
  virtual void Generate(int16_t* out, int32_t count) = 0;
};

// The emulator cores of the OPL2 library; kSdlOpl2DefaultCore is the one the game plays on.
enum class SdlOpl2Core { kNuked, kWoody, kMame };
extern const SdlOpl2Core kSdlOpl2DefaultCore;

using SdlOpl2ChipFactory = SdlOpl2Chip* (*)();

// A new chip from the factory set last, else an emulator of the default core; null when none can
// be had. The caller deletes it.
SdlOpl2Chip* SdlCreateOpl2Chip();
// An emulator of the given core.
SdlOpl2Chip* SdlCreateOpl2ChipOfCore(SdlOpl2Core core);
// Chips made from now on come from factory (null: the emulator again).
void SdlSetOpl2ChipFactory(SdlOpl2ChipFactory factory);
