// The OPL2 layer over the OPL emulators of the AdLib library. A chip whose voices are all keyed
// off and whose output has died away is not clocked at all until a key goes on again.
#include "port/audio/opl2_chip.h"

#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

#include <memory>
#include <new>

// The DOSBox-lineage core: closer to the chip than the MAME core and fast enough for the whole
// DOS audio path; the cycle-exact core costs several times more (see bench/opl2_bench.cpp).
const SdlOpl2Core kSdlOpl2DefaultCore = SdlOpl2Core::kWoody;

namespace {

SdlOpl2ChipFactory pChipFactory = nullptr;

// Consecutive silent samples after the last key-off before the chip counts as idle: about 82 ms,
// longer than any stretch of zeros a sounding waveform produces.
constexpr uint32_t kSilentSamplesForIdle = 4096;

constexpr uint8_t kKeyOnBit = 0x20;
constexpr uint8_t kRhythmEnableBit = 0x20;
constexpr uint8_t kRhythmKeyBits = 0x1F;

class EmulatedChip final : public SdlOpl2Chip {
 public:
  explicit EmulatedChip(std::unique_ptr<Copl> core) : core_(std::move(core)) {
    Reset();
  }

  void Reset() override {
    core_->init();
    keyedChannels_ = 0;
    rhythm_ = 0;
    silentSamples_ = 0;
    idle_ = true;
  }

  void Write(uint8_t reg, uint8_t value) override {
    core_->write(reg, value);
    if (reg >= 0xB0 && reg <= 0xB8) {
      const uint16_t bit = static_cast<uint16_t>(1u << (reg - 0xB0));
      keyedChannels_ = (value & kKeyOnBit) ? (keyedChannels_ | bit) : (keyedChannels_ & ~bit);
    } else if (reg == 0xBD) {
      rhythm_ = value;
    }
    if (Keyed()) {
      idle_ = false;
      silentSamples_ = 0;
    }
  }

  int16_t Generate() override {
    if (idle_) return 0;
    short out[2] = {0, 0};  // the OPL3 core writes a stereo pair
    core_->update(out, 1);
    const int16_t sample = out[0];
    if (!Keyed()) {
      silentSamples_ = sample == 0 ? silentSamples_ + 1 : 0;
      if (silentSamples_ >= kSilentSamplesForIdle) idle_ = true;
    }
    return sample;
  }

 private:
  bool Keyed() const {
    return keyedChannels_ != 0 || ((rhythm_ & kRhythmEnableBit) && (rhythm_ & kRhythmKeyBits));
  }

  std::unique_ptr<Copl> core_;
  uint16_t keyedChannels_ = 0;
  uint8_t rhythm_ = 0;
  uint32_t silentSamples_ = 0;
  bool idle_ = true;
};

}  // namespace

SdlOpl2Chip* SdlCreateOpl2ChipOfCore(SdlOpl2Core core) {
  const int rate = static_cast<int>(kSdlOpl2ChipRate);
  std::unique_ptr<Copl> emulator;
  switch (core) {
    case SdlOpl2Core::kNuked:
      // An OPL3 core; in OPL2 mode every channel reaches both of its outputs, so the left one
      // is the chip's output.
      emulator.reset(new (std::nothrow) CNemuopl(rate));
      break;
    case SdlOpl2Core::kWoody: emulator.reset(new (std::nothrow) CWemuopl(rate, true, false)); break;
    case SdlOpl2Core::kMame: emulator.reset(new (std::nothrow) CEmuopl(rate, true, false)); break;
  }
  if (!emulator) return nullptr;
  return new (std::nothrow) EmulatedChip(std::move(emulator));
}

SdlOpl2Chip* SdlCreateOpl2Chip() {
  if (pChipFactory != nullptr) return pChipFactory();
  return SdlCreateOpl2ChipOfCore(kSdlOpl2DefaultCore);
}

void SdlSetOpl2ChipFactory(SdlOpl2ChipFactory factory) { pChipFactory = factory; }
