// Fuzz target of the launcher's settings file: any bytes through the reader, over a block with
// command-line marks taken from the first byte. What the reader takes must be within each
// setting's rules, the writer's text of it must read back to the same settings, and the in-flight
// updater must be stable under a second update.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "launcher/launcher_config.h"
#include "port/launcher_options.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

bool Terminated(const char* field, size_t size) { return std::memchr(field, '\0', size) != nullptr; }

bool OnlyCharacters(const char* text, const char* allowed) {
  for (const char* c = text; *c != '\0'; ++c) {
    const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '-' ||
                       *c == '=' || *c == '\n';
    if (!plain && std::strchr(allowed, *c) == nullptr) return false;
  }
  return true;
}

void CheckBlock(const SdlLauncherOptions& o) {
  Check(Terminated(o.game_directory, sizeof o.game_directory));
  Check(Terminated(o.mt32_roms, sizeof o.mt32_roms));
  Check(Terminated(o.mt32_model, sizeof o.mt32_model));
  Check(Terminated(o.key_bindings, sizeof o.key_bindings));
  Check(Terminated(o.pad_bindings, sizeof o.pad_bindings));
  Check(o.game_directory[0] == '\0' || o.game_directory[0] == '/');
  Check(o.mt32_roms[0] == '\0' || o.mt32_roms[0] == '/');
  Check(o.language >= 0 && o.language <= 3);
  Check(o.joystick_mode >= 0 && o.joystick_mode <= 5);
  Check(o.joystick_source >= 0 && o.joystick_source <= 4);
  Check(o.joystick_axes >= 0 && o.joystick_axes <= 6);
  Check(o.joystick_dead_zone >= 0 && o.joystick_dead_zone <= 33);
  Check(o.music_device >= 0 && o.music_device <= 2);
  Check(o.sound_device >= -1 && o.sound_device <= 2);
  Check(o.flight_fps_halves >= 16 && o.flight_fps_halves <= 64);
  Check(OnlyCharacters(o.key_bindings, "%+,"));
  Check(OnlyCharacters(o.pad_bindings, ""));
}

// Text fields up to their ends (a field written twice may keep bytes behind its end), every
// number field.
bool SameSettings(const SdlLauncherOptions& a, const SdlLauncherOptions& b) {
  const int32_t SdlLauncherOptions::*numbers[] = {
      &SdlLauncherOptions::fullscreen,        &SdlLauncherOptions::autosave,
      &SdlLauncherOptions::language,          &SdlLauncherOptions::enhanced_renderer,
      &SdlLauncherOptions::ega_dither,        &SdlLauncherOptions::hires_hud_fonts,
      &SdlLauncherOptions::frame_interpolation, &SdlLauncherOptions::cockpitless_view,
      &SdlLauncherOptions::cheat_mode,        &SdlLauncherOptions::joystick_rumble,
      &SdlLauncherOptions::joystick_mode,     &SdlLauncherOptions::joystick_source,
      &SdlLauncherOptions::joystick_axes,     &SdlLauncherOptions::joystick_dead_zone,
      &SdlLauncherOptions::joystick_mouse_turning, &SdlLauncherOptions::gyro_aiming,
      &SdlLauncherOptions::music_device,      &SdlLauncherOptions::sound_device,
      &SdlLauncherOptions::flight_fps_halves};
  for (auto field : numbers) {
    if (a.*field != b.*field) return false;
  }
  return std::strcmp(a.game_directory, b.game_directory) == 0 &&
         std::strcmp(a.mt32_roms, b.mt32_roms) == 0 &&
         std::strcmp(a.mt32_model, b.mt32_model) == 0 &&
         std::strcmp(a.key_bindings, b.key_bindings) == 0 &&
         std::strcmp(a.pad_bindings, b.pad_bindings) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  SdlLauncherOptions block;
  SdlInitLauncherOptions(&block);
  if (size > 0) block.command_line_settings = static_cast<uint32_t>(data[0]) << 8;
  zv1_launcher::apply_launcher_config_text(text, &block);
  CheckBlock(block);

  // What the writer makes of it reads back alike (the marks of the command line aside).
  block.command_line_settings = 0;
  if (std::strpbrk(block.game_directory, "\r\n") == nullptr &&
      std::strpbrk(block.mt32_roms, "\r\n") == nullptr) {
    const std::string written = zv1_launcher::launcher_config_text(block);
    SdlLauncherOptions again;
    SdlInitLauncherOptions(&again);
    zv1_launcher::apply_launcher_config_text(written, &again);
    Check(SameSettings(again, block));
  }

  const int32_t halves = 16 + static_cast<int32_t>(size % 49);
  std::string updated;
  if (zv1_launcher::update_flight_fps_text(text, halves, &updated)) {
    std::string twice;
    Check(zv1_launcher::update_flight_fps_text(updated, halves, &twice));
    Check(twice == updated);
  }
  return 0;
}
