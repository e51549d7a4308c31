// Loads the user's MT-32 emulation library with the dynamic loader and binds the calls we use.
#include "port/audio/mt32emu_layer.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {

// Resolves the emulator's entry points at run time and hands out one shared table of them. A table
// set as override wins over the library; otherwise the first call opens the library, binds the
// entries and publishes the table when it is complete, and later calls return that same table. On
// failure the result is null and SDL's error text says why, so callers must test it before use.
const SdlMt32Api* pOverride = nullptr;
SdlMt32Api stLoaded;
bool bLoaded = false;
void* pLibrary = nullptr;

// Tried in this order, so the versioned name wins when both are present.
constexpr const char* kLibraryNames[] = {"libmt32emu.so.2", "libmt32emu.so"};

template <typename Function>
bool Bind(Function* slot, const char* name) {
  *slot = reinterpret_cast<Function>(dlsym(pLibrary, name));
  if (*slot == nullptr) SDL_SetError("libmt32emu lacks %s", name);
  return *slot != nullptr;
}

// The chain stops at the first missing entry, which is the one the error text then names.
bool BindAll(SdlMt32Api* api) {
  return Bind(&api->create_context, "mt32emu_create_context") &&
         Bind(&api->free_context, "mt32emu_free_context") &&
         Bind(&api->add_rom_data, "mt32emu_add_rom_data") &&
         Bind(&api->merge_and_add_rom_data, "mt32emu_merge_and_add_rom_data") &&
         Bind(&api->set_stereo_output_samplerate, "mt32emu_set_stereo_output_samplerate") &&
         Bind(&api->set_samplerate_conversion_quality, "mt32emu_set_samplerate_conversion_quality") &&
         Bind(&api->open_synth, "mt32emu_open_synth") &&
         Bind(&api->close_synth, "mt32emu_close_synth") &&
         Bind(&api->set_output_gain, "mt32emu_set_output_gain") &&
         Bind(&api->set_reverb_output_gain, "mt32emu_set_reverb_output_gain") &&
         Bind(&api->play_sysex, "mt32emu_play_sysex") &&
         Bind(&api->flush_midi_queue, "mt32emu_flush_midi_queue") &&
         Bind(&api->play_msg, "mt32emu_play_msg") &&
         Bind(&api->render_bit16s, "mt32emu_render_bit16s") &&
         Bind(&api->identify_rom_data, "mt32emu_identify_rom_data") &&
         Bind(&api->get_rom_ids, "mt32emu_get_rom_ids");
}

}  // namespace

const SdlMt32Api* SdlMt32Library() {
  if (pOverride != nullptr) return pOverride;
  if (bLoaded) return &stLoaded;
  // The handle survives a failed bind, so a later call binds again without reopening the library.
  if (pLibrary == nullptr) {
    for (const char* name : kLibraryNames) {
      pLibrary = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (pLibrary != nullptr) break;
    }
    if (pLibrary == nullptr) {
      SDL_SetError("the MT-32 emulation library (libmt32emu) is not installed");
      return nullptr;
    }
  }
  // Binding fills a local table first; stLoaded therefore never holds a half-bound set.
  SdlMt32Api api = {};
  if (!BindAll(&api)) return nullptr;
  stLoaded = api;
  bLoaded = true;
  return &stLoaded;
}

void SdlSetMt32Library(const SdlMt32Api* api) { pOverride = api; }
