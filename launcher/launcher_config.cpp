// The settings file "launcher.ini": its reader, its writer and the in-flight updater of its
// flight_fps line. The file is plain UTF-8 text that users may edit, so every value is checked
// before it reaches the option block, and anything unexpected is skipped line by line.
#include "launcher/launcher_config.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "launcher/utf8_text.h"
#include "port/launcher_options.h"
#include "port/preference_folder.h"
#include "port/whole_file.h"

namespace zv1_launcher {
namespace {

// Settings travel here as plain text in both directions. Loading reads the whole file, walks it
// line by line while remembering the current section, and either sets one field of the option
// block or collects a binding line; the collected lines reach the block only at the end. Saving
// builds the complete text from the block and replaces the file, so comments and unknown lines of
// the old file do not survive it. The flight rate updater needs no block: it edits the file's own
// text and passes the other lines through. One table drives the integer settings for both reader
// and writer.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kMaxFlightFpsText = 7;
// One byte of the field is left for the terminating zero.
constexpr size_t kMaxModelText = kLauncherModelSize - 1;

// The member pointer lets one loop read and write all these fields. A bit of 0 can never match the
// command line's mask, so such a setting is always taken from the file.
struct IntegerSetting {
  const char* key;
  int32_t SdlLauncherOptions::*field;
  uint32_t command_line_bit;  // 0: always read
  int32_t maximum;
};

// Also the order in which the writer writes them.
constexpr IntegerSetting kIntegerSettings[] = {
    {"language", &SdlLauncherOptions::language, kSdlCmdLanguage, 3},
    {"fullscreen", &SdlLauncherOptions::fullscreen, kSdlCmdFullscreen, 1},
    {"autosave", &SdlLauncherOptions::autosave, kSdlCmdAutosave, 1},
    {"enhanced_renderer", &SdlLauncherOptions::enhanced_renderer, kSdlCmdEnhanced, 1},
    {"ega_dither", &SdlLauncherOptions::ega_dither, kSdlCmdEga, 1},
    {"hires_hud_fonts", &SdlLauncherOptions::hires_hud_fonts, kSdlCmdHiresHud, 1},
    {"frame_interpolation", &SdlLauncherOptions::frame_interpolation, kSdlCmdInterpolate, 1},
    {"cockpitless_view", &SdlLauncherOptions::cockpitless_view, kSdlCmdCockpitless, 1},
    {"cheat_mode", &SdlLauncherOptions::cheat_mode, kSdlCmdCheats, 1},
    {"joystick_rumble", &SdlLauncherOptions::joystick_rumble, kSdlCmdRumble, 1},
    {"joystick_mode", &SdlLauncherOptions::joystick_mode, kSdlCmdJoystickMode, 5},
    {"joystick_source", &SdlLauncherOptions::joystick_source, 0, 4},
    {"joystick_axes", &SdlLauncherOptions::joystick_axes, kSdlCmdJoystickAxes, 6},
    {"joystick_dead_zone", &SdlLauncherOptions::joystick_dead_zone, kSdlCmdDeadZone, 33},
    {"joystick_mouse_turning", &SdlLauncherOptions::joystick_mouse_turning, kSdlCmdMouseTurning,
     1},
    {"gyro_aiming", &SdlLauncherOptions::gyro_aiming, kSdlCmdGyro, 1},
    {"music_device", &SdlLauncherOptions::music_device, kSdlCmdMusic, 2},
    {"sound_device", &SdlLauncherOptions::sound_device, kSdlCmdSound, 2},
};

// None holds before the first header and after an unknown one; lines met in that state are
// dropped.
enum class Section { None, Launcher, Keys, Pad };

// The carriage return counts as blank so that files with CRLF line ends parse like the others:
// "1\r" trims to "1".
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A whole decimal number (digits after an optional minus sign) between 0 and maximum. Digits go
// on being checked after the value is out of range, so a long digit string cannot overflow.
bool ParseBoundedInteger(std::string_view text, int32_t maximum, int32_t* value) {
  // The sign is only remembered here, because "-0" is accepted as 0 while "-1" is refused once the
  // digits are known.
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  // Catches a lone minus sign as well as an empty text.
  if (text.empty()) return false;
  int64_t number = 0;
  bool in_range = true;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // With a maximum of 33, "3355" goes 3, 33, 335 and stops accumulating there; the last digit is
    // only checked for being a digit.
    if (in_range) {
      number = number * 10 + (c - '0');
      in_range = number <= maximum;
    }
  }
  if (!in_range || (negative && number != 0)) return false;
  *value = static_cast<int32_t>(number);
  return true;
}

// A path value: one pair of enclosing quotes removed; then it must be an absolute, valid UTF-8
// path of 1 to 4,095 bytes without a line break.
bool ParsePathValue(std::string_view value, std::string* path) {
  // The length test keeps a single quote character from serving as both ends of a pair.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  if (value.empty() || value.size() >= kLauncherTextSize) return false;
  if (value.find_first_of("\r\n") != std::string_view::npos) return false;
  // The emptiness test above makes front() valid here.
  if (!IsValidUtf8(value) || value.front() != '/') return false;
  *path = std::string(value);
  return true;
}

// Reader and writer share this test, so the writer never emits a model text that the reader would
// refuse.
bool IsModelText(std::string_view text) {
  if (text.empty() || text.size() > kMaxModelText) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '_' || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

bool IsBindingKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

// An empty value passes, so a line such as "fire=" is kept in the binding text, whereas an empty
// launcher setting is ignored. The characters in extra are allowed besides lower-case letters,
// digits and the minus sign.
bool IsBindingValue(std::string_view value, std::string_view extra) {
  for (char c : value) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!plain && extra.find(c) == std::string_view::npos) return false;
  }
  return true;
}

// Cuts the text to what fits and always terminates it: with a size of 8, a text of 10 bytes leaves
// 7 and the zero. The size must be at least 1.
void CopyText(char* field, size_t size, std::string_view text) {
  const size_t count = text.size() < size ? text.size() : size - 1;
  std::memcpy(field, text.data(), count);
  field[count] = '\0';
}

void ApplyLauncherSetting(std::string_view key, std::string_view value, SdlLauncherOptions* block) {
  if (value.empty()) return;
  const uint32_t given = block->command_line_settings;
  std::string path;
  if (key == "game_directory") {
    if (ParsePathValue(value, &path)) CopyText(block->game_directory, kLauncherTextSize, path);
  } else if (key == "mt32_roms") {
    if ((given & kSdlCmdMt32Roms) == 0 && ParsePathValue(value, &path)) {
      CopyText(block->mt32_roms, kLauncherTextSize, path);
    }
  } else if (key == "mt32_model") {
    if ((given & kSdlCmdMt32Model) == 0 && IsModelText(value)) {
      CopyText(block->mt32_model, kLauncherModelSize, value);
    }
  } else if (key == "flight_fps") {
    // The length is checked before the copy, which exists because the view is not zero-terminated
    // and the parser takes a C string.
    if ((given & kSdlCmdFlightFps) != 0 || value.size() > kMaxFlightFpsText) return;
    const int32_t halves = SdlParseFlightFps(std::string(value).c_str());
    // A negative result leaves the field as it was.
    if (halves >= 0) block->flight_fps_halves = halves;
  } else {
    for (const IntegerSetting& setting : kIntegerSettings) {
      // Once the key is found the search ends, even when the value is refused; an unknown key
      // simply runs off the table.
      if (key != setting.key) continue;
      int32_t number = 0;
      if ((given & setting.command_line_bit) == 0 &&
          ParseBoundedInteger(value, setting.maximum, &number)) {
        block->*setting.field = number;
      }
      return;
    }
  }
}

// A kept binding line is collected whole or not at all, within the field's 4,095 bytes.
void CollectBindingLine(std::string_view key, std::string_view value, std::string* text) {
  // Counts the key, the equals sign, the value and the line feed, so "up=w" needs 5 bytes. A line
  // that does not fit is dropped alone, and a shorter one after it may still be taken.
  const size_t length = key.size() + 1 + value.size() + 1;
  if (text->size() + length > kLauncherTextSize - 1) return;
  text->append(key);
  text->push_back('=');
  text->append(value);
  text->push_back('\n');
}

// Far beyond any settings file; a larger one is not read at all.
constexpr size_t kMaxConfigBytes = size_t{16} << 20;

bool ReadFileText(const std::string& path, std::string* text) {
  return SdlReadWholeFile(path.c_str(), kMaxConfigBytes, text);
}

bool ReplaceFile(const std::string& path, const std::string& text) {
  return SdlReplaceWholeFile(path.c_str(), text.data(), text.size()) == SdlWholeFileWrite::kReplaced;
}

}  // namespace

std::string launcher_config_path() {
  char folder[kLauncherTextSize];
  if (!SdlGetPreferenceFolder(folder, sizeof folder)) {
    // The empty path returned here makes loading do nothing, and saving and the flight rate update
    // report failure.
    std::fprintf(stderr, "Cannot locate launcher settings: %s\n", SDL_GetError());
    return {};
  }
  // No separator is inserted, so the folder text has to end with one.
  return std::string(folder) + "launcher.ini";
}

// Sections may appear more than once and in any order. For a repeated launcher key the last valid
// value wins, while repeated binding lines are all collected in file order.
void apply_launcher_config_text(std::string_view text, SdlLauncherOptions* block) {
  Section section = Section::None;
  std::string keys;
  std::string pad;
  bool first_line = true;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a line feed. Adding 1 to npos would wrap to 0 and hand the same text
    // back forever, hence the separate case.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Left in place, the mark would stand before the "[" and hide the first header.
    if (first_line && line.size() >= 3 && line.substr(0, 3) == kByteOrderMark) {
      line.remove_prefix(3);
    }
    first_line = false;
    // The values end up in zero-terminated fields, where an embedded zero would cut them short.
    if (line.find('\0') != std::string_view::npos) continue;
    line = Trim(line);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[') {
      // The match is exact and case-sensitive. An unknown header switches to None, so its lines
      // are not credited to the section before it.
      section = line == "[launcher]" ? Section::Launcher
                : line == "[keys]"   ? Section::Keys
                : line == "[pad]"    ? Section::Pad
                                     : Section::None;
      continue;
    }
    // Only the first equals sign separates, so a path may contain more of them. Comments count
    // only at the start of a line: "fullscreen=1 # on" has the value "1 # on" and is refused.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || section == Section::None) continue;
    const std::string_view key = Trim(line.substr(0, equals));
    const std::string_view value = Trim(line.substr(equals + 1));
    switch (section) {
      case Section::Launcher:
        ApplyLauncherSetting(key, value, block);
        break;
      case Section::Keys:
        if (IsBindingKey(key) && IsBindingValue(value, "%+,")) CollectBindingLine(key, value, &keys);
        break;
      case Section::Pad:
        if (IsBindingKey(key) && IsBindingValue(value, "")) CollectBindingLine(key, value, &pad);
        break;
      case Section::None:
        break;
    }
  }
  // Copied unconditionally, which clears the bindings already in the block when the file has none.
  CopyText(block->key_bindings, kLauncherTextSize, keys);
  CopyText(block->pad_bindings, kLauncherTextSize, pad);
}

void load_launcher_config(const std::string& path, SdlLauncherOptions* block) {
  if (path.empty()) return;
  SdlRemoveStaleTemporaries(path.c_str());
  std::string text;
  // A failed read is treated as an empty file: the bindings become empty and the other settings
  // keep their values.
  if (!ReadFileText(path, &text)) text.clear();
  apply_launcher_config_text(text, block);
}

std::string launcher_config_text(const SdlLauncherOptions& block) {
  // strnlen bounds the scan by the field's size even if no terminating zero is present.
  const std::string_view game_directory(block.game_directory,
                                        strnlen(block.game_directory, kLauncherTextSize));
  const std::string_view mt32_roms(block.mt32_roms, strnlen(block.mt32_roms, kLauncherTextSize));
  const std::string_view model(block.mt32_model, strnlen(block.mt32_model, kLauncherModelSize));
  std::string text = "[launcher]\n";
  // The quotes protect blanks at either end of the path from the reader's trimming. An unset
  // folder is written as "", which the reader refuses and so leaves its block alone.
  text += "game_directory=\"" + std::string(game_directory) + "\"\n";
  if (!mt32_roms.empty()) text += "mt32_roms=\"" + std::string(mt32_roms) + "\"\n";
  if (IsModelText(model)) text += "mt32_model=" + std::string(model) + "\n";
  for (const IntegerSetting& setting : kIntegerSettings) {
    text += std::string(setting.key) + "=" + std::to_string(block.*setting.field) + "\n";
  }
  text += "flight_fps=" + flight_fps_text(block.flight_fps_halves) + "\n";
  // Binding text is stored as ready-made lines and is written as it stands. The line feed is added
  // when missing so that a following header starts on its own line.
  const auto section = [&text](const char* header, const char* field) {
    const std::string_view body(field, strnlen(field, kLauncherTextSize));
    if (body.empty()) return;
    text += header;
    text += body;
    if (body.back() != '\n') text += '\n';
  };
  section("[keys]\n", block.key_bindings);
  section("[pad]\n", block.pad_bindings);
  return text;
}

bool save_launcher_config(const std::string& path, const SdlLauncherOptions& block) {
  if (path.empty()) return false;
  // A line break inside a path would continue as a separate line of the file and could be read as
  // another setting. The binding fields are not tested because line feeds separate their entries.
  const auto has_line_break = [](const char* field) {
    const std::string_view text(field, strnlen(field, kLauncherTextSize));
    return text.find_first_of("\r\n") != std::string_view::npos;
  };
  if (has_line_break(block.game_directory) || has_line_break(block.mt32_roms)) return false;
  return ReplaceFile(path, launcher_config_text(block));
}

bool update_flight_fps_text(std::string_view text, int32_t halves, std::string* updated) {
  const std::string new_line = "flight_fps=" + flight_fps_text(halves) + "\n";
  std::string out;
  out.reserve(text.size() + new_line.size());
  // The mark stays where it was, and the header behind it counts as the header it is.
  if (text.substr(0, 3) == kByteOrderMark) {
    out += kByteOrderMark;
    text.remove_prefix(3);
  }
  bool in_launcher = false;
  bool written = false;
  // The text after the last line feed is a line only when it is not empty, so a file that ends
  // with a line feed keeps exactly one.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::string_view trimmed = Trim(line);
    if (!trimmed.empty() && trimmed.front() == '[') {
      // The section ends without a flight_fps line, so the new one goes in just before the next
      // header. Later [launcher] sections are then left alone.
      if (in_launcher && !written) {
        out += new_line;
        written = true;
      }
      in_launcher = trimmed == "[launcher]";
    } else if (in_launcher && !written) {
      const size_t equals = trimmed.find('=');
      // Blanks around the key are tolerated, so "flight_fps = 20" is replaced as a whole. A
      // commented line has the key "#flight_fps" and does not match.
      if (equals != std::string_view::npos && Trim(trimmed.substr(0, equals)) == "flight_fps") {
        out += new_line;
        written = true;
        continue;
      }
    }
    // The untrimmed line is copied, which keeps indentation and a carriage return.
    out += line;
    out += '\n';
  }
  // Reached when [launcher] is the file's last section and held no such line.
  if (!written && in_launcher) {
    out += new_line;
    written = true;
  }
  // Still unset only if no [launcher] header was met, and then the output parameter is not
  // touched.
  if (!written) return false;
  *updated = std::move(out);
  return true;
}

FlightFpsUpdate save_launcher_flight_fps(const std::string& path, int32_t halves) {
  // The rate counts half frames, so 16 to 64 means 8 to 32 frames per second.
  if (halves < 16 || halves > 64 || path.empty()) return FlightFpsUpdate::Failed;
  struct stat status {};
  // Only a missing file gives NoFile; other stat failures go on to the read.
  if (stat(path.c_str(), &status) != 0 && errno == ENOENT) return FlightFpsUpdate::NoFile;
  std::string text;
  if (!ReadFileText(path, &text)) return FlightFpsUpdate::Failed;
  std::string updated;
  if (!update_flight_fps_text(text, halves, &updated)) return FlightFpsUpdate::NoLauncherSection;
  return ReplaceFile(path, updated) ? FlightFpsUpdate::Written : FlightFpsUpdate::Failed;
}

std::string flight_fps_text(int32_t halves) {
  std::string text = std::to_string(halves / 2);
  if (halves % 2 != 0) text += ".5";
  return text;
}

}  // namespace zv1_launcher
