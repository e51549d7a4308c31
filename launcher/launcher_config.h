// The launcher's settings file "launcher.ini" in the per-user preference folder: the reader that
// completes the option block before the window opens, the writer after an accepted launch, and
// the updater of its flight_fps line while the game runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct SdlLauncherOptions;

namespace zv1_launcher {

// "launcher.ini" in the preference folder; empty (with "Cannot locate launcher settings: %s" on
// standard error) when SDL cannot name the folder.
std::string launcher_config_path();

// Completes the block from the file: settings the command line gave are kept, the key and pad
// binding texts always become the file's (empty without them, also for a missing file). Does
// nothing at all for an empty path.
void load_launcher_config(const std::string& path, SdlLauncherOptions* block);
// The same from the file's text.
void apply_launcher_config_text(std::string_view text, SdlLauncherOptions* block);

// The file's text for the block, as the writer writes it.
std::string launcher_config_text(const SdlLauncherOptions& block);
// Replaces the file whole with the block's settings: false (the old file untouched) when the
// path is empty, a path field holds a line break, or the write fails.
bool save_launcher_config(const std::string& path, const SdlLauncherOptions& block);

enum class FlightFpsUpdate {
  Written,            // the flight_fps line holds the new rate
  NoFile,             // there is no settings file (the launcher never ran): nothing to update
  NoLauncherSection,  // the file has no [launcher] section to hold the line
  Failed,             // a rate outside 16..64, an empty path, or a read or write failure
};
// Rewrites only the flight_fps line of the [launcher] section (adding it at the section's end
// when missing); every other byte stays as it was.
FlightFpsUpdate save_launcher_flight_fps(const std::string& path, int32_t halves);
// The updater's new text for the file's text, or false when it has no [launcher] section.
bool update_flight_fps_text(std::string_view text, int32_t halves, std::string* updated);

// "20" for 40 half frames per second, "20.5" for 41.
std::string flight_fps_text(int32_t halves);

}  // namespace zv1_launcher
