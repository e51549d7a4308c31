// The game-side joystick reading: raw samples through the port's device slots, the choice of the
// active slot, the calibration from "j.cal" or the defaults, and calibrated steps -9..9.
#include "game/input/joystick_calibration_file.h"
#include "game/input/joystick_input.h"
#include "port/input/joystick_devices.h"
#include "port/input/joystick_flight.h"

// Turns raw stick positions into signed steps around a calibrated centre.
// LoadJoystickCalibrationFile has to succeed first: it picks the slot and fills the centre, step
// sizes, limits and dead bands that the later reads share. After that, ReadCalibratedJoystick
// takes a raw sample of the active slot, bends and clamps it, and divides its distance from the
// centre by the step size of that side. A failed sample clears the active slot, so calibrated
// reads return 0 until a slot is chosen again.
InputDeviceSample aInputDevSamples[kInputDeviceCount] = {};
int16_t nCurrentActiveInputDevice = -1;
int32_t nJoystickCentreX = 0;
int32_t nJoystickCentreY = 0;
// Raw units per step, kept separately for the two sides of the centre because a stick need not
// rest midway between its ends.
int32_t nCurrentJoystickLeftScale = 0;
int32_t nJoystickRightScale = 0;
int32_t nJoystickUpScale = 0;
int32_t nJoystickDownScaleValue = 0;
// The limits lie a whole number of steps from the centre, so they can fall slightly inside the
// measured extremes.
int32_t nStickMinimumPositionX = 0;
int32_t nStickMaxX = 0;
int32_t nStickMinimumPositionY = 0;
int32_t nStickMaxY = 0;
// Dead bands are counted in steps, not raw units.
int16_t nJoystickHorizontalDeadZone = 0;
int16_t nJoystickVertDeadZoneValue = 0;
int32_t nCurrentJoystickFailureValue = 0;

namespace {

constexpr int32_t kHalfRangeFloor = 4095;  // a calibrated half-range must exceed this
constexpr int32_t kDefaultCentreMargin = 10;

bool IsSlot(int32_t slot) { return slot >= 0 && slot < kInputDeviceCount; }

int32_t AtLeastOne(int32_t value) { return value < 1 ? 1 : value; }

// Steps and range of one axis around its centre from the default calibration.
void DefaultAxis(int32_t centre, int32_t steps, int32_t* lowScale, int32_t* highScale,
                 int32_t* minimum, int32_t* maximum) {
  // With centre 32767 and 9 steps, the size is 32757 / 9 = 3639 and the range 16..65518. A centre
  // of 0 gives size 1, which keeps later divisions valid.
  const int32_t size = AtLeastOne((centre - kDefaultCentreMargin) / steps);
  *lowScale = size;
  *highScale = size;
  *minimum = centre - steps * size;
  *maximum = centre + steps * size;
}

// The step of one axis: negative below the centre, 0 inside the band.
int32_t AxisSteps(int32_t value, int32_t centre, int32_t lowScale, int32_t highScale, int32_t band) {
  // With centre 32767 and size 3639, a value of 20000 is 12767 / 3639 = 3 steps below: -3 for a
  // band of 2, but 0 for a band of 3. The band is not subtracted, so the result jumps from 0 to
  // band + 1.
  if (value < centre) {
    const int32_t steps = (centre - value) / AtLeastOne(lowScale);
    return steps > band ? -steps : 0;
  }
  if (value > centre) {
    const int32_t steps = (value - centre) / AtLeastOne(highScale);
    return steps > band ? steps : 0;
  }
  return 0;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : value > high ? high : value;
}

// The slot read first: 0 when present, else 1, else -1.
int16_t PresentSlot() {
  uint32_t values[6];
  const int present = SampleBothJoysticks(values, -1);
  return (present & 1) != 0 ? 0 : (present & 2) != 0 ? 1 : -1;
}

}  // namespace

// Returns 0 on success, the reverse of SampleJoystickDevice. Slot 1 has its buttons in bits 2 and
// 3 of the reading; they are shifted down so that both slots report bits 0 and 1.
int GetJoystickPosition(uint32_t* x, uint32_t* y, uint32_t* buttons, int32_t slot,
                        int32_t failureValue) {
  SdlJoystickReading reading{};
  if (!IsSlot(slot) || !SdlReadJoystick(slot, &reading)) {
    // Only the low 16 bits survive, so -1 is reported as 65535. The buttons get this value too, so
    // callers must test the return value before using them.
    const uint32_t failed = static_cast<uint16_t>(failureValue);
    *x = failed;
    *y = failed;
    *buttons = failed;
    return 1;
  }
  *x = static_cast<uint32_t>(reading.x);
  *y = static_cast<uint32_t>(reading.y);
  *buttons = static_cast<uint32_t>(slot == 1 ? reading.nButtons >> 2 : reading.nButtons) & 3u;
  return 0;
}

void GetJoystickDevCaps(int32_t slot, int32_t* minimumX, int32_t* maximumX, int32_t* minimumY,
                        int32_t* maximumY) {
  if (!SdlReadJoystickAxisRange(slot, minimumX, maximumX, minimumY, maximumY)) {
    *minimumX = 0;
    *maximumX = 0;
    *minimumY = 0;
    *maximumY = 0;
  }
}

// Fills three values per slot, x, y and buttons, with slot 1 starting at index 3. The result is a
// bit mask: 1 for slot 0, 2 for slot 1, 3 for both.
int SampleBothJoysticks(uint32_t values[6], int32_t failureValue) {
  int present = 0;
  for (int32_t slot = 0; slot < kInputDeviceCount; ++slot) {
    uint32_t* out = values + 3 * slot;
    if (GetJoystickPosition(&out[0], &out[1], &out[2], slot, failureValue) == 0) present |= 1 << slot;
  }
  return present;
}

// A failure leaves the sample as it was and deselects the active device, whichever slot was asked
// for.
int SampleJoystickDevice(InputDeviceSample* sample, int32_t slot, int32_t failureValue) {
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t buttons = 0;
  if (!IsSlot(slot) || GetJoystickPosition(&x, &y, &buttons, slot, failureValue) != 0) {
    nCurrentActiveInputDevice = -1;
    return 0;
  }
  *sample = InputDeviceSample{static_cast<int32_t>(x), static_cast<int32_t>(y),
                              static_cast<int32_t>(buttons)};
  return 1;
}

int SdlAcceptJoystickCalibration(int32_t slot, int32_t minimumX, int32_t minimumY, int32_t maximumX,
                                 int32_t maximumY, int32_t centreX, int32_t centreY) {
  // The null outputs make this purely a test that the device answers.
  if (!IsSlot(slot) || !SdlReadJoystickAxisRange(slot, nullptr, nullptr, nullptr, nullptr)) return 0;
  // The comparison is strict: with centre 32768, a minimum of 28673 leaves 4095 and is refused,
  // while 28672 is accepted.
  return centreX - minimumX > kHalfRangeFloor && maximumX - centreX > kHalfRangeFloor &&
                 centreY - minimumY > kHalfRangeFloor && maximumY - centreY > kHalfRangeFloor
             ? 1
             : 0;
}

// The centre must already be stored, since it is read here rather than passed. With centre 30000,
// minimum 1000 and 9 steps, the left size is 29000 / 9 = 3222 and the limit 30000 - 28998 = 1002.
void SdlRestoreJoystickCalibration(int32_t minimumX, int32_t minimumY, int32_t maximumX,
                                   int32_t maximumY, int32_t xSteps, int32_t ySteps) {
  xSteps = AtLeastOne(xSteps);
  ySteps = AtLeastOne(ySteps);
  nCurrentJoystickLeftScale = AtLeastOne((nJoystickCentreX - minimumX) / xSteps);
  nJoystickRightScale = AtLeastOne((maximumX - nJoystickCentreX) / xSteps);
  nJoystickUpScale = AtLeastOne((nJoystickCentreY - minimumY) / ySteps);
  nJoystickDownScaleValue = AtLeastOne((maximumY - nJoystickCentreY) / ySteps);
  nStickMinimumPositionX = nJoystickCentreX - xSteps * nCurrentJoystickLeftScale;
  nStickMaxX = nJoystickCentreX + xSteps * nJoystickRightScale;
  nStickMinimumPositionY = nJoystickCentreY - ySteps * nJoystickUpScale;
  nStickMaxY = nJoystickCentreY + ySteps * nJoystickDownScaleValue;
}

int LoadJoystickCalibrationFile(int32_t xSteps, int32_t ySteps, int32_t xBand, int32_t yBand) {
  nCurrentJoystickFailureValue = -1;
  int16_t slot = PresentSlot();
  if (slot < 0) {
    nCurrentActiveInputDevice = -1;
    return 0;
  }
  xSteps = AtLeastOne(xSteps);
  ySteps = AtLeastOne(ySteps);
  JoystickCalibrationRecord stored{};
  bool accepted = false;
  switch (ReadJoystickCalibrationFile(kJoystickCalibrationFileName, &stored)) {
    case JoystickCalibrationRead::kRead:
      // Stored before the check because the restore below reads them; after a refusal the default
      // branch overwrites them.
      nJoystickCentreX = stored.wCentreX;
      nJoystickCentreY = stored.wCentreY;
      accepted = SdlAcceptJoystickCalibration(stored.wSlot, stored.wMinimumX, stored.wMinimumY,
                                              stored.wMaximumX, stored.wMaximumY, stored.wCentreX,
                                              stored.wCentreY) != 0;
      // Refused values leave the file for another device or a later calibration.
      if (!accepted) slot = PresentSlot();
      break;
    case JoystickCalibrationRead::kShort:
    case JoystickCalibrationRead::kUnreadable:
      RemoveJoystickCalibrationFile(kJoystickCalibrationFileName);
      break;
    case JoystickCalibrationRead::kMissing:
      break;
  }
  // Tested again because a refused calibration probes the devices a second time, and the stick may
  // have gone by then.
  if (slot < 0) {
    nCurrentActiveInputDevice = -1;
    return 0;
  }
  if (accepted) {
    // An accepted file overrides the probe: with both sticks present the probe gives 0, yet a file
    // for slot 1 selects slot 1.
    slot = static_cast<int16_t>(stored.wSlot);
    SdlRestoreJoystickCalibration(stored.wMinimumX, stored.wMinimumY, stored.wMaximumX,
                                  stored.wMaximumY, xSteps, ySteps);
  } else {
    int32_t minimumX = 0;
    int32_t maximumX = 0;
    int32_t minimumY = 0;
    int32_t maximumY = 0;
    GetJoystickDevCaps(slot, &minimumX, &maximumX, &minimumY, &maximumY);
    // A range of 0..65535 gives 32767. If the range cannot be read, the zeros give centre 0 and
    // steps of one unit.
    nJoystickCentreX = (minimumX + maximumX) / 2;
    nJoystickCentreY = (minimumY + maximumY) / 2;
    DefaultAxis(nJoystickCentreX, xSteps, &nCurrentJoystickLeftScale, &nJoystickRightScale,
                &nStickMinimumPositionX, &nStickMaxX);
    DefaultAxis(nJoystickCentreY, ySteps, &nJoystickUpScale, &nJoystickDownScaleValue,
                &nStickMinimumPositionY, &nStickMaxY);
  }
  nJoystickHorizontalDeadZone = static_cast<int16_t>(xBand);
  nJoystickVertDeadZoneValue = static_cast<int16_t>(yBand);
  nCurrentActiveInputDevice = slot;
  return 1;
}

void CalibratedJoystickSteps(int32_t rawX, int32_t rawY, int32_t* stepX, int32_t* stepY) {
  SdlShapeJoystickDeadZone(&rawX, &rawY);
  // Clamping bounds the step count. With centre 30000, size 2222 and limit 10002, a raw 0 would
  // give 13 steps; clamped, it gives 9.
  rawX = Clamp(rawX, nStickMinimumPositionX, nStickMaxX);
  rawY = Clamp(rawY, nStickMinimumPositionY, nStickMaxY);
  *stepX = AxisSteps(rawX, nJoystickCentreX, nCurrentJoystickLeftScale, nJoystickRightScale,
                     nJoystickHorizontalDeadZone);
  *stepY = AxisSteps(rawY, nJoystickCentreY, nJoystickUpScale, nJoystickDownScaleValue,
                     nJoystickVertDeadZoneValue);
}

int ReadCalibratedJoystick() {
  const int16_t slot = nCurrentActiveInputDevice;
  if (!IsSlot(slot)) return 0;
  InputDeviceSample& sample = aInputDevSamples[slot];
  if (!SampleJoystickDevice(&sample, slot, nCurrentJoystickFailureValue)) {
    // The failed read left the previous steps and buttons in place; without this they would seem
    // still held.
    sample = InputDeviceSample{0, 0, 0};
    return 0;
  }
  // The raw values are passed by copy, so writing the steps back into the same sample is sound.
  // The buttons stay as read.
  CalibratedJoystickSteps(sample.x, sample.y, &sample.x, &sample.y);
  return 1;
}
