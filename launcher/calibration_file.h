// The joystick calibration file "j.cal" in an installation's GAMEDAT folder, as the launcher's
// calibration page finds, reads, writes and removes it. The record and the file's reading and
// replacing are the game's own (game/input/joystick_calibration_file.h); the launcher adds the
// lookup in the installation and the system's error texts for the page.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/input/joystick_calibration_file.h"

namespace zv1_launcher {

// Raw stick positions 0..65535 (32768 at rest) of the corners and the centre, after the device
// (0 the first joystick, 1 the second).
using JoystickCalibration = JoystickCalibrationRecord;

// GAMEDAT/j.cal of the installation, both names found without regard to case: the file as found,
// else the GAMEDAT folder as found with "j.cal"; empty when there is no GAMEDAT folder.
std::filesystem::path joystick_calibration_path(const std::filesystem::path& installation);
// None when the file is missing, not a regular file, unreadable or shorter than 14 bytes (the
// rest of a longer file is ignored).
std::optional<JoystickCalibration> read_joystick_calibration(const std::filesystem::path& path);
// Replaces the file whole (a file beside it, renamed over it; through a link to its target,
// keeping the old file's mode): false with the system's error text when it could not, the old
// file then untouched.
bool write_joystick_calibration(const std::filesystem::path& path,
                                const JoystickCalibration& calibration, std::string* error);
// True when the file was removed or was not there (an empty path names none); false with the
// system's error text.
bool remove_joystick_calibration(const std::filesystem::path& path, std::string* error);

}  // namespace zv1_launcher
