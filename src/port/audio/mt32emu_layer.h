// The MT-32 emulation library's C interface as this program uses it, loaded from the user's
// installed library at run time (it is not a build dependency). Tests put a fake in its place.
#pragma once

#include <cstddef>
#include <cstdint>

// What the library tells of one ROM image; ids and descriptions are null for the other kind.
struct SdlMt32RomInfo {
  const char* controlRomId;
  const char* controlRomDescription;
  const char* controlRomDigest;
  const char* pcmRomId;
  const char* pcmRomDescription;
  const char* pcmRomDigest;
};

// The report handler's table (version 0): the version query, debug and display messages; every
// other callback is absent.
struct SdlMt32ReportTable {
  int (*getVersionId)(const void* self);
  void (*printDebug)(void* instance, const char* format, void* arguments);
  void (*onErrorControlRom)(void* instance);
  void (*onErrorPcmRom)(void* instance);
  void (*showLcdMessage)(void* instance, const char* message);
  void* absent[10];
};
struct SdlMt32ReportHandler {
  const SdlMt32ReportTable* table;
};

using SdlMt32Context = void*;

// The library's calls, by their own names less the prefix. Return codes: negative on failure;
// adding a ROM answers a positive code.
struct SdlMt32Api {
  SdlMt32Context (*create_context)(SdlMt32ReportHandler handler, void* instance);
  void (*free_context)(SdlMt32Context context);
  int (*add_rom_data)(SdlMt32Context context, const uint8_t* data, size_t size, const void* digest);
  int (*merge_and_add_rom_data)(SdlMt32Context context, const uint8_t* first, size_t firstSize,
                                const void* firstDigest, const uint8_t* second, size_t secondSize,
                                const void* secondDigest);
  void (*set_stereo_output_samplerate)(SdlMt32Context context, double rate);
  void (*set_samplerate_conversion_quality)(SdlMt32Context context, int quality);
  int (*open_synth)(SdlMt32Context context);
  void (*close_synth)(SdlMt32Context context);
  void (*set_output_gain)(SdlMt32Context context, float gain);
  void (*set_reverb_output_gain)(SdlMt32Context context, float gain);
  int (*play_sysex)(SdlMt32Context context, const uint8_t* message, uint32_t length);
  void (*flush_midi_queue)(SdlMt32Context context);
  int (*play_msg)(SdlMt32Context context, uint32_t message);
  void (*render_bit16s)(SdlMt32Context context, int16_t* stereo, uint32_t frames);
  int (*identify_rom_data)(SdlMt32RomInfo* info, const uint8_t* data, size_t size, const void* digest);
  size_t (*get_rom_ids)(const char** ids, size_t capacity, const char* machineId);
};

// The library's calls, loaded on first use; null when it cannot be loaded, with SDL's error text
// saying why.
const SdlMt32Api* SdlMt32Library();
// Replaces the library (tests); null loads the installed one again on next use.
void SdlSetMt32Library(const SdlMt32Api* api);
