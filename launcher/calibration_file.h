// The joystick calibration file "j.cal" in an installation's GAMEDAT folder, as the launcher's
// calibration page reads, writes and removes it: seven 16-bit little-endian values.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace zv1_launcher {

constexpr size_t kCalibrationFileBytes = 14;

// Raw stick positions 0..65535 (32768 at rest) of the corners and the centre.
struct JoystickCalibration {
  uint16_t device = 0;  // 0 the first joystick, 1 the second
  uint16_t x_min = 0;
  uint16_t y_min = 0;
  uint16_t x_max = 0;
  uint16_t y_max = 0;
  uint16_t x_center = 0;
  uint16_t y_center = 0;
  bool operator==(const JoystickCalibration&) const = default;
};

std::array<uint8_t, kCalibrationFileBytes> encode_joystick_calibration(
    const JoystickCalibration& calibration);
// The record in the first 14 bytes; none for fewer.
std::optional<JoystickCalibration> decode_joystick_calibration(const uint8_t* bytes, size_t size);

// GAMEDAT/j.cal of the installation, both names found without regard to case: the file as found,
// else the GAMEDAT folder as found with "j.cal"; empty when there is no GAMEDAT folder.
std::filesystem::path joystick_calibration_path(const std::filesystem::path& installation);
// None when the file cannot be opened or is shorter than 14 bytes (the rest of a longer file is
// ignored).
std::optional<JoystickCalibration> read_joystick_calibration(const std::filesystem::path& path);
// Replaces the file whole (a file beside it, renamed over it; through a link to its target):
// false with the system's error text when it could not, the old file then untouched.
bool write_joystick_calibration(const std::filesystem::path& path,
                                const JoystickCalibration& calibration, std::string* error);
// True when the file was removed or was not there; false with the system's error text.
bool remove_joystick_calibration(const std::filesystem::path& path, std::string* error);

}  // namespace zv1_launcher
