// The joystick calibration file "j.cal" of the GAMEDAT folder, as the game and the launcher
// read, write and remove it: 14 bytes, seven unsigned 16-bit little-endian values.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr const char* kJoystickCalibrationFileName = "j.cal";
constexpr size_t kJoystickCalibrationFileSize = 14;
constexpr unsigned kJoystickCalibrationFileMode = 0600;  // for a new file; an old one keeps its own

// The file's seven values in their order: the device slot the calibration was made with (0 or
// 1), then raw positions 0..65535 of the stick at the upper left, the lower right and the centre.
struct JoystickCalibrationRecord {
  uint16_t wSlot;
  uint16_t wMinimumX;
  uint16_t wMinimumY;
  uint16_t wMaximumX;
  uint16_t wMaximumY;
  uint16_t wCentreX;
  uint16_t wCentreY;
  bool operator==(const JoystickCalibrationRecord& other) const = default;
};

enum class JoystickCalibrationRead {
  kRead,        // all seven values were read (bytes after the fourteenth are not looked at)
  kMissing,     // no such file, or not a regular file
  kShort,       // fewer than 14 bytes
  kUnreadable,  // opened, but reading failed
};

// The 14 bytes of a record, and the record in the first 14 of size bytes (false when shorter).
void EncodeJoystickCalibration(const JoystickCalibrationRecord& record,
                               uint8_t bytes[kJoystickCalibrationFileSize]);
bool DecodeJoystickCalibration(const uint8_t* bytes, size_t size, JoystickCalibrationRecord* record);

// The file that path names, its components matched without regard to case.
JoystickCalibrationRead ReadJoystickCalibrationFile(const char* path,
                                                    JoystickCalibrationRecord* record);
// Replaces the file whole (a temporary file renamed over it, through a link to its target,
// keeping an existing file's mode): true when it holds the record, false with the old file
// untouched and errno telling why (0 when the failure left no number).
bool WriteJoystickCalibrationFile(const char* path, const JoystickCalibrationRecord& record);
// True when the file is gone (also when there was none); false with errno telling why.
bool RemoveJoystickCalibrationFile(const char* path);
