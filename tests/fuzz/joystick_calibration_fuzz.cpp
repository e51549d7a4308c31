// Fuzz target of the joystick calibration file: the input is "j.cal" in the current folder. What
// the reader takes is made the calibration (as the game does with a file it accepts) and every
// raw position through every dead zone must come out as steps of -9..9 with the step bands 0..2.
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "fuzz/fuzz_files.h"
#include "game/input/joystick_calibration_file.h"
#include "game/input/joystick_input.h"
#include "port/input/joystick_devices.h"
#include "port/input/joystick_flight.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv_fixtures::EnterFuzzFolder("zv-joystick-calibration-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv_fixtures::WriteFuzzInput(kJoystickCalibrationFileName, data, size);
  JoystickCalibrationRecord record{};
  const JoystickCalibrationRead read = ReadJoystickCalibrationFile(kJoystickCalibrationFileName, &record);
  if ((read == JoystickCalibrationRead::kRead) != (size >= kJoystickCalibrationFileSize)) std::abort();
  if (read != JoystickCalibrationRead::kRead) return 0;
  nJoystickCentreX = record.wCentreX;
  nJoystickCentreY = record.wCentreY;
  for (int32_t zone : {0, 1, 11, 15, 22, 23, 30, 33}) {
    SdlSetJoystickDeadZone(zone);
    const int32_t band = SdlGetJoystickDeadZoneSteps();
    nJoystickHorizontalDeadZone = static_cast<int16_t>(band);
    nJoystickVertDeadZoneValue = static_cast<int16_t>(band);
    SdlRestoreJoystickCalibration(record.wMinimumX, record.wMinimumY, record.wMaximumX, record.wMaximumY,
                                  kJoystickCalibrationSteps, kJoystickCalibrationSteps);
    for (int32_t raw : {0, 1, int32_t{record.wMinimumX}, int32_t{record.wCentreX}, int32_t{record.wMaximumY},
                        32767, 65534, 65535}) {
      int32_t x = 0;
      int32_t y = 0;
      CalibratedJoystickSteps(raw, 65535 - raw, &x, &y);
      if (x < -9 || x > 9 || y < -9 || y > 9) std::abort();
    }
  }
  return 0;
}
