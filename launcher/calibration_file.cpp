// The joystick calibration file "j.cal". The game reads it at start, so it is replaced whole:
// a write cut short must never leave a file that still reads as a calibration.
#include "launcher/calibration_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "launcher/launcher_paths.h"
#include "port/le_bytes.h"
#include "port/whole_file.h"

namespace zv1_launcher {
namespace {

std::string ErrorText(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace

std::array<uint8_t, kCalibrationFileBytes> encode_joystick_calibration(
    const JoystickCalibration& c) {
  std::array<uint8_t, kCalibrationFileBytes> bytes{};
  const uint16_t values[] = {c.device, c.x_min, c.y_min, c.x_max, c.y_max, c.x_center, c.y_center};
  for (size_t i = 0; i < std::size(values); ++i) {
    SdlWriteLe16(bytes.data(), bytes.size(), 2 * i, values[i]);
  }
  return bytes;
}

std::optional<JoystickCalibration> decode_joystick_calibration(const uint8_t* bytes, size_t size) {
  if (bytes == nullptr || size < kCalibrationFileBytes) return std::nullopt;
  const auto value = [&](size_t i) { return SdlReadLe16(bytes, size, 2 * i); };
  return JoystickCalibration{value(0), value(1), value(2), value(3), value(4), value(5), value(6)};
}

std::filesystem::path joystick_calibration_path(const std::filesystem::path& installation) {
  const std::optional<std::filesystem::path> gamedat =
      find_child_case_insensitive(installation, "GAMEDAT");
  if (!gamedat) return {};
  if (std::optional<std::filesystem::path> file = find_child_case_insensitive(*gamedat, "j.cal")) {
    return *file;
  }
  return *gamedat / "j.cal";
}

std::optional<JoystickCalibration> read_joystick_calibration(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  uint8_t bytes[kCalibrationFileBytes];
  file.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  return decode_joystick_calibration(bytes, static_cast<size_t>(file.gcount()));
}

bool write_joystick_calibration(const std::filesystem::path& path,
                                const JoystickCalibration& calibration, std::string* error) {
  const auto bytes = encode_joystick_calibration(calibration);
  errno = 0;
  if (SdlReplaceWholeFile(path.c_str(), bytes.data(), bytes.size()) ==
      SdlWholeFileWrite::kReplaced) {
    return true;
  }
  *error = ErrorText(errno);
  return false;
}

bool remove_joystick_calibration(const std::filesystem::path& path, std::string* error) {
  if (path.empty()) return true;
  std::error_code failure;
  std::filesystem::remove(path, failure);
  if (!failure) return true;
  *error = failure.message();
  return false;
}

}  // namespace zv1_launcher
