// The launcher's side of "j.cal": where an installation keeps it, and the game's reader, writer
// and remover with the error number they leave turned into the text the page shows.
#include "launcher/calibration_file.h"

#include <cerrno>
#include <cstring>

#include "launcher/launcher_paths.h"

namespace zv1_launcher {
namespace {

// The input/output error stands in where a failure left no error number.
std::string ErrorText(int error) { return std::strerror(error != 0 ? error : EIO); }

}  // namespace

std::filesystem::path joystick_calibration_path(const std::filesystem::path& installation) {
  const std::optional<std::filesystem::path> gamedat =
      find_child_case_insensitive(installation, "GAMEDAT");
  if (!gamedat) return {};
  if (std::optional<std::filesystem::path> file =
          find_child_case_insensitive(*gamedat, kJoystickCalibrationFileName)) {
    return *file;
  }
  return *gamedat / kJoystickCalibrationFileName;
}

std::optional<JoystickCalibration> read_joystick_calibration(const std::filesystem::path& path) {
  JoystickCalibration calibration{};
  if (ReadJoystickCalibrationFile(path.c_str(), &calibration) != JoystickCalibrationRead::kRead) {
    return std::nullopt;
  }
  return calibration;
}

bool write_joystick_calibration(const std::filesystem::path& path,
                                const JoystickCalibration& calibration, std::string* error) {
  if (WriteJoystickCalibrationFile(path.c_str(), calibration)) return true;
  *error = ErrorText(errno);
  return false;
}

bool remove_joystick_calibration(const std::filesystem::path& path, std::string* error) {
  if (path.empty() || RemoveJoystickCalibrationFile(path.c_str())) return true;
  *error = ErrorText(errno);
  return false;
}

}  // namespace zv1_launcher
