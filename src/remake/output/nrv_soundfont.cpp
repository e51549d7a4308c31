// The SoundFont layer on the system's SoundFont synthesiser library: the image read through
// memory callbacks, presets listed once, channels driven directly, output rendered in chunks and
// added into the caller's buffer.
#include "remake/output/nrv_soundfont.h"

#include <SDL.h>
#include <fluidsynth.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace {

// Plays a SoundFont held in memory through FluidSynth. NrvLoadSoundFont calls the current loader,
// which builds a FluidSoundFont; its Load sets up the synthesiser and passes the image's address
// and size inside a made-up file name, which the memory callbacks turn back into a readable file.
// The presets are then listed, and an index into that list is what FindPreset returns and
// SetPreset takes. Channel calls go straight to the synthesiser, and Render adds its output to
// what the buffer already holds.
constexpr int kChunkFrames = 256;
constexpr const char* kMemoryPrefix = "&nrv-soundfont:";

// The image as the library's loader reads it: its open callback gets only the name, so the name
// carries the address and size of the caller's bytes.
struct MemoryFile {
  // Borrowed from the caller; CloseMemory does not free it.
  const uint8_t* bytes;
  size_t size;
  // Never beyond size, so size - at cannot wrap.
  size_t at;
};

void* OpenMemory(const char* name) {
  uintptr_t address = 0;
  size_t size = 0;
  const size_t prefix = std::strlen(kMemoryPrefix);
  // Both numbers must parse: "&nrv-soundfont:1000:4096" means 4,096 bytes at address 0x1000. Names
  // without the prefix are refused.
  if (std::strncmp(name, kMemoryPrefix, prefix) != 0 ||
      std::sscanf(name + prefix, "%" SCNxPTR ":%zu", &address, &size) != 2 || address == 0) {
    return nullptr;
  }
  // An allocation failure returns null, which the library takes as a failed open; no exception may
  // cross its C code.
  return new (std::nothrow) MemoryFile{reinterpret_cast<const uint8_t*>(address), size, 0};
}

int ReadMemory(void* buffer, fluid_long_long_t count, void* handle) {
  auto* file = static_cast<MemoryFile*>(handle);
  // All or nothing: with 10 bytes left, a request for 20 fails and the position stays.
  if (count < 0 || static_cast<uint64_t>(count) > file->size - file->at) return FLUID_FAILED;
  std::memcpy(buffer, file->bytes + file->at, static_cast<size_t>(count));
  file->at += static_cast<size_t>(count);
  return FLUID_OK;
}

int SeekMemory(void* handle, fluid_long_long_t offset, int origin) {
  auto* file = static_cast<MemoryFile*>(handle);
  // SEEK_SET counts from 0, the value left when neither test below matches.
  fluid_long_long_t base = 0;
  if (origin == SEEK_CUR) base = static_cast<fluid_long_long_t>(file->at);
  if (origin == SEEK_END) base = static_cast<fluid_long_long_t>(file->size);
  const fluid_long_long_t target = base + offset;
  // The position just after the last byte is allowed, as in a file.
  if (target < 0 || static_cast<uint64_t>(target) > file->size) return FLUID_FAILED;
  file->at = static_cast<size_t>(target);
  return FLUID_OK;
}

fluid_long_long_t TellMemory(void* handle) {
  return static_cast<fluid_long_long_t>(static_cast<MemoryFile*>(handle)->at);
}

int CloseMemory(void* handle) {
  delete static_cast<MemoryFile*>(handle);
  return FLUID_OK;
}

// The library reports on standard error by default; the remake says what went wrong itself.
void QuietLog(int, const char*, void*) {}

void SilenceLibrary() {
  static std::once_flag once;
  // The log functions belong to the whole library, not to one synthesiser, so they are set once
  // however many SoundFonts are loaded.
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) {
      fluid_set_log_function(level, QuietLog, nullptr);
    }
  });
}

// Owns the settings and the synthesiser. Load must succeed before the other methods are used.
class FluidSoundFont final : public NrvSoundFont {
 public:
  ~FluidSoundFont() override {
    // The synthesiser was built on the settings, so it goes first. Either may be null after a
    // failed Load.
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    if (settings_ != nullptr) delete_fluid_settings(settings_);
  }

  // On failure it returns at once and leaves what it has made to the destructor.
  bool Load(const uint8_t* bytes, size_t size) {
    settings_ = new_fluid_settings();
    if (settings_ == nullptr) return false;
    // The settings have to be in place before new_fluid_synth, which reads them to size channels
    // and voices.
    fluid_settings_setnum(settings_, "synth.sample-rate", kNrvSynthRate);
    fluid_settings_setint(settings_, "synth.midi-channels", kNrvSynthChannels);
    fluid_settings_setint(settings_, "synth.polyphony", kNrvSynthVoices);
    fluid_settings_setint(settings_, "synth.reverb.active", 0);
    fluid_settings_setint(settings_, "synth.chorus.active", 0);
    // Every call comes under the remake's device lock already.
    fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
    // All samples are read at load, so the caller's image may go at once.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 0);
    // Notes end when the track ends them, however short.
    fluid_settings_setint(settings_, "synth.min-note-length", 0);
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr) return false;
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings_);
    if (loader == nullptr) return false;
    fluid_sfloader_set_callbacks(loader, OpenMemory, ReadMemory, SeekMemory, TellMemory, CloseMemory);
    // The synthesiser takes ownership of the loader and deletes it with itself.
    fluid_synth_add_sfloader(synth_, loader);
    char name[64];
    // At most 15 characters of prefix, 16 hex digits, a colon and 20 digits: 52, which fits the 64
    // with its terminator.
    std::snprintf(name, sizeof name, "%s%" PRIxPTR ":%zu", kMemoryPrefix, reinterpret_cast<uintptr_t>(bytes), size);
    font_ = fluid_synth_sfload(synth_, name, 0);
    if (font_ == FLUID_FAILED) return false;
    fluid_sfont_t* font = fluid_synth_get_sfont_by_id(synth_, font_);
    if (font == nullptr) return false;
    // The order found here fixes the preset indexes for the object's life.
    fluid_sfont_iteration_start(font);
    while (fluid_preset_t* preset = fluid_sfont_iteration_next(font)) {
      presets_.emplace_back(fluid_preset_get_banknum(preset), fluid_preset_get_num(preset));
    }
    SetGainDb(kNrvSynthStartGainDb);
    return true;
  }

  int FindPreset(int bank, int number) override {
    for (size_t i = 0; i < presets_.size(); ++i) {
      // With duplicates the first in the SoundFont's order wins.
      if (presets_[i] == std::make_pair(bank, number)) return static_cast<int>(i);
    }
    return -1;
  }
  void SetGainDb(float db) override {
    // Decibels to a linear factor: 0 dB is 1.0, -12 dB about 0.25, and minus infinity an exact 0.
    fluid_synth_set_gain(synth_, std::isinf(db) && db < 0 ? 0.0f : std::pow(10.0f, db / 20.0f));
  }
  void SoundsOff(int channel) override { fluid_synth_all_sounds_off(synth_, channel); }
  void Control(int channel, int control, int value) override {
    if (control >= 0 && control <= 127) fluid_synth_cc(synth_, channel, control, value);
  }
  // A pedal value of 0 lifts the sustain pedal, which lets the held notes go into their release.
  void ReleaseSustained(int channel) override { fluid_synth_cc(synth_, channel, kSustainPedal, 0); }
  void PitchWheel(int channel, int value) override { fluid_synth_pitch_bend(synth_, channel, value); }
  void SetPreset(int channel, int preset) override {
    // Ignores the -1 that FindPreset returns for no match; the channel keeps its preset.
    if (preset < 0 || static_cast<size_t>(preset) >= presets_.size()) return;
    fluid_synth_program_select(synth_, channel, font_, presets_[preset].first, presets_[preset].second);
  }
  void NoteOn(int channel, int key, int velocity) override { fluid_synth_noteon(synth_, channel, key, velocity); }
  void NoteOff(int channel, int key) override { fluid_synth_noteoff(synth_, channel, key); }
  void SetTuning(int channel, float semitones) override {
    // The generator counts in cents: half a semitone is 50.
    fluid_synth_set_gen(synth_, channel, GEN_FINETUNE, semitones * 100.0f);
  }
  void Render(float* out, int frames) override {
    while (frames > 0) {
      const int n = frames < kChunkFrames ? frames : kChunkFrames;
      // Left goes to the even places and right to the odd ones. The library overwrites its target,
      // so it writes to chunk_ and the loop below adds that to out. For 600 frames the passes are
      // 256, 256 and 88.
      fluid_synth_write_float(synth_, n, chunk_, 0, 2, chunk_, 1, 2);
      for (int i = 0; i < 2 * n; ++i) out[i] += chunk_[i];
      out += 2 * n;
      frames -= n;
    }
  }

 private:
  static constexpr int kSustainPedal = 64;

  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  int font_ = FLUID_FAILED;
  std::vector<std::pair<int, int>> presets_;  // bank and number, in the SoundFont's order
  // Scratch space kept in the object, so rendering needs no allocation or large stack array.
  float chunk_[2 * kChunkFrames] = {};
};

std::unique_ptr<NrvSoundFont> LoadLibrarySoundFont(const uint8_t* bytes, size_t size) {
  SilenceLibrary();
  auto synth = std::make_unique<FluidSoundFont>();
  // Null is tested before Load runs. The library's own messages are silenced, so the error text is
  // set here.
  if (bytes == nullptr || !synth->Load(bytes, size)) {
    SDL_SetError("The SoundFont synthesiser refused the SoundFont");
    return nullptr;
  }
  return synth;
}

NrvSoundFontLoader pfnNrvSoundFontLoader = LoadLibrarySoundFont;

}  // namespace

std::unique_ptr<NrvSoundFont> NrvLoadSoundFont(const uint8_t* bytes, size_t size) {
  return pfnNrvSoundFontLoader(bytes, size);
}

void NrvSetSoundFontLoader(NrvSoundFontLoader loader) {
  // Affects later loads only; SoundFonts already loaded keep their synthesiser.
  pfnNrvSoundFontLoader = loader != nullptr ? loader : LoadLibrarySoundFont;
}
