// The OPL2 layer over the OPL emulators of the AdLib library, clocked in blocks. A chip whose
// voices are all keyed off and whose output has died away is not clocked at all until a key goes
// on again.
#include "port/audio/opl2_chip.h"

#include <adplug/emuopl.h>
#include <adplug/nemuopl.h>
#include <adplug/wemuopl.h>

#include <algorithm>
#include <cstring>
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

// Samples one call of an OPL3 core makes at most: it writes stereo pairs into the chip's own
// buffer, of which the left sample is the chip's output.
constexpr int32_t kStereoPairs = 512;

constexpr uint8_t kKeyOnBit = 0x20;
constexpr uint8_t kRhythmEnableBit = 0x20;
constexpr uint8_t kRhythmKeyBits = 0x1F;

class EmulatedChip final : public SdlOpl2Chip {
 public:
  EmulatedChip(std::unique_ptr<Copl> core, bool stereo) : core_(std::move(core)), stereo_(stereo) {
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

  // Once keyed off, a block never runs past the sample at which the chip would fall idle, so
  // the core is clocked exactly as often as one sample a call would clock it.
  void Generate(int16_t* out, int32_t count) override {
    while (count > 0) {
      if (idle_) {
        std::memset(out, 0, static_cast<size_t>(count) * sizeof *out);
        return;
      }
      const bool keyed = Keyed();
      int32_t n = count;
      if (!keyed) {
        n = std::min<int32_t>(n, static_cast<int32_t>(kSilentSamplesForIdle - silentSamples_));
      }
      Clock(out, n);
      if (!keyed) {
        for (int32_t i = 0; i < n; ++i) silentSamples_ = out[i] == 0 ? silentSamples_ + 1 : 0;
        if (silentSamples_ >= kSilentSamplesForIdle) idle_ = true;
      }
      out += n;
      count -= n;
    }
  }

 private:
  bool Keyed() const {
    return keyedChannels_ != 0 || ((rhythm_ & kRhythmEnableBit) && (rhythm_ & kRhythmKeyBits));
  }

  void Clock(int16_t* out, int32_t count) {
    if (!stereo_) {
      core_->update(out, count);
      return;
    }
    while (count > 0) {
      const int32_t n = std::min(count, kStereoPairs);
      core_->update(pairs_, n);
      for (int32_t i = 0; i < n; ++i) out[i] = pairs_[2 * i];
      out += n;
      count -= n;
    }
  }

  std::unique_ptr<Copl> core_;
  bool stereo_;
  short pairs_[2 * kStereoPairs] = {};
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
  return new (std::nothrow) EmulatedChip(std::move(emulator), core == SdlOpl2Core::kNuked);
}

SdlOpl2Chip* SdlCreateOpl2Chip() {
  if (pChipFactory != nullptr) return pChipFactory();
  return SdlCreateOpl2ChipOfCore(kSdlOpl2DefaultCore);
}

void SdlSetOpl2ChipFactory(SdlOpl2ChipFactory factory) { pChipFactory = factory; }
