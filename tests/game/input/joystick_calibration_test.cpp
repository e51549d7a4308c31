// The joystick calibration file "j.cal" (its bytes, reading, replacing, removing, damaged files)
// and the game-side joystick reading on SDL virtual sticks: the choice of the active slot, the
// calibration loaded or defaulted, calibrated steps, double clicks and the calibration dialogue.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/file_limits.h"
#include "fixtures/input_events.h"
#include "fixtures/raster_data.h"
#include "fixtures/temp_dir.h"
#include "fixtures/virtual_joysticks.h"
#include "game/flight/player_controls.h"
#include "game/input/input_queue.h"
#include "game/input/joystick_calibration_file.h"
#include "game/input/joystick_input.h"
#include "game/input/mouse_cursor.h"
#include "game/render/modal_panel.h"
#include "game/runtime/event_manager.h"
#include "port/input/joystick_devices.h"
#include "port/input/joystick_flight.h"
#include "port/program_entry.h"

namespace {

using zv_fixtures::ReadWholeFile;
using zv_fixtures::ScopedCurrentDir;
using zv_fixtures::ScopedJoysticks;
using zv_fixtures::TempDir;
using zv_fixtures::VirtualDevice;

// Takes ints because values such as 0xFE could not be written in a braced list of signed chars
// without a narrowing error.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

// A calibration file's bytes, little-endian by hand.
std::string CalibrationFile(std::initializer_list<uint16_t> values) {
  // The bytes are split by shifting rather than through the encoder under test, so the expected
  // contents do not depend on the code they check.
  std::string bytes;
  for (uint16_t value : values) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>(value >> 8));
  }
  return bytes;
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

TEST(JoystickCalibrationFile, FieldsAreLittleEndianInTheirOrder) {
  // Both bytes of 0x1234 differ, so a swapped order would show. 0xFEDC and 0x8001 have the top bit
  // set, which would expose a field treated as signed on the way back.
  const JoystickCalibrationRecord record = {1, 0x1234, 0x0010, 0xFEDC, 0x8001, 0x7FFF, 0x00FF};
  uint8_t bytes[kJoystickCalibrationFileSize];
  EncodeJoystickCalibration(record, bytes);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), sizeof bytes),
            Bytes({0x01, 0x00, 0x34, 0x12, 0x10, 0x00, 0xDC, 0xFE, 0x01, 0x80, 0xFF, 0x7F, 0xFF, 0x00}));
  JoystickCalibrationRecord back{};
  ASSERT_TRUE(DecodeJoystickCalibration(bytes, sizeof bytes, &back));
  EXPECT_EQ(back, record);
  // The record needs all 14 bytes, seven values of two bytes each. With 13 the decoder refuses
  // instead of filling in part of it.
  EXPECT_FALSE(DecodeJoystickCalibration(bytes, sizeof bytes - 1, &back));
}

TEST(JoystickCalibrationFile, WrittenWholeReadBackAndRemoved) {
  TempDir dir;
  const std::string path = dir.Join("j.cal");
  const JoystickCalibrationRecord record = {0, 1000, 2000, 64000, 63000, 32000, 33000};
  {
    // With a umask of 0 nothing is masked out, so the mode 0600 checked below has to come from the
    // writer itself.
    zv_fixtures::ScopedUmask umask(0);
    ASSERT_TRUE(WriteJoystickCalibrationFile(path.c_str(), record));
  }
  EXPECT_EQ(ReadWholeFile(path), CalibrationFile({0, 1000, 2000, 64000, 63000, 32000, 33000}));
  EXPECT_EQ(zv_fixtures::FileModeOf(path), 0600u) << "a new file is the user's alone";

  // What a write killed before its rename left goes at the next reading.
  const std::string stale = dir.WriteFile("j.cal.5a5a5a", "part");
  JoystickCalibrationRecord read{};
  EXPECT_EQ(ReadJoystickCalibrationFile(dir.Join("J.CAL").c_str(), &read), JoystickCalibrationRead::kRead)
      << "the name is matched without regard to case";
  EXPECT_EQ(read, record);
  EXPECT_FALSE(Exists(stale));

  // A file kept elsewhere through a link stays there, with its own mode.
  const std::string kept = dir.WriteFile("kept/calibration", CalibrationFile({0, 0, 0, 0, 0, 0, 0}));
  // A mode other than the writer's own 0600, so that a kept mode can be told from a newly made
  // file.
  chmod(kept.c_str(), 0644);
  ASSERT_EQ(unlink(path.c_str()), 0);
  ASSERT_EQ(symlink(kept.c_str(), path.c_str()), 0);
  ASSERT_TRUE(WriteJoystickCalibrationFile(path.c_str(), record));
  // lstat looks at the link itself. stat would follow it and could not tell whether the link had
  // been replaced by a plain file.
  struct stat link {};
  ASSERT_EQ(lstat(path.c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(ReadWholeFile(kept), CalibrationFile({0, 1000, 2000, 64000, 63000, 32000, 33000}));
  EXPECT_EQ(zv_fixtures::FileModeOf(kept), 0644u);

  EXPECT_TRUE(RemoveJoystickCalibrationFile(path.c_str()));
  EXPECT_FALSE(Exists(path));
  EXPECT_TRUE(RemoveJoystickCalibrationFile(path.c_str())) << "nothing left to remove is no failure";
}

TEST(JoystickCalibrationFile, DamagedAndMissingFilesAreTold) {
  TempDir dir;
  JoystickCalibrationRecord read{};
  EXPECT_EQ(ReadJoystickCalibrationFile(dir.Join("j.cal").c_str(), &read), JoystickCalibrationRead::kMissing);
  // Ten bytes are fewer than the 14 a record takes, and this is reported differently from a file
  // that is not there.
  dir.WriteFile("j.cal", std::string(10, '\x01'));
  EXPECT_EQ(ReadJoystickCalibrationFile(dir.Join("j.cal").c_str(), &read), JoystickCalibrationRead::kShort);
  // Bytes after the first 14 are ignored, so a longer file is still read.
  dir.WriteFile("j.cal", CalibrationFile({1, 2, 3, 4, 5, 6, 7}) + "more");
  EXPECT_EQ(ReadJoystickCalibrationFile(dir.Join("j.cal").c_str(), &read), JoystickCalibrationRead::kRead);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(read, (JoystickCalibrationRecord{1, 2, 3, 4, 5, 6, 7}));
  dir.MakeDir("folder/j.cal");
  EXPECT_EQ(ReadJoystickCalibrationFile(dir.Join("folder/j.cal").c_str(), &read),
            JoystickCalibrationRead::kMissing)
      << "a folder of that name is no calibration";
}

TEST(JoystickCalibrationFile, AFailedWriteKeepsTheOldFile) {
  // Root may write into a read-only folder, which would let the write succeed. The test therefore
  // runs only where permission checks really apply.
  zv_fixtures::ScopedPermissionChecks checks;
  if (!checks.active()) GTEST_SKIP() << "root's override of file permissions cannot be dropped";
  TempDir dir;
  const std::string old = CalibrationFile({0, 100, 100, 65000, 65000, 32000, 32000});
  const std::string path = dir.WriteFile("gamedat/j.cal", old);
  // The writer needs a new file in this folder before it can rename it over the old one. Refusing
  // new files makes it fail while the old calibration is still untouched.
  zv_fixtures::ScopedReadOnlyFolder readOnly(dir.Join("gamedat"));
  ASSERT_TRUE(readOnly.RefusesNewFiles());
  EXPECT_FALSE(WriteJoystickCalibrationFile(path.c_str(), JoystickCalibrationRecord{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(ReadWholeFile(path), old);
}

// The game's reading on virtual sticks, in a GAMEDAT folder of its own.
class JoystickReading : public testing::Test {
 protected:
  // The game opens "j.cal" relative to the current folder, so each test moves into its temporary
  // folder first. dir_ is declared before here_ because it must exist by then and must be
  // destroyed after it.
  JoystickReading() : here_(dir_.path()) {}
  // The double-click test moves this global clock by hand, so it is set back for whatever runs
  // next.
  ~JoystickReading() override { nTickCount60Hz = 0; }

  int32_t Band() { return SdlGetJoystickDeadZoneSteps(); }
  // Nine steps to each side on both axes. The dead zone is passed in at this moment, so a changed
  // dead zone or a changed set of sticks takes effect only after another Load.
  int Load() { return LoadJoystickCalibrationFile(9, 9, Band(), Band()); }

  TempDir dir_;
  ScopedCurrentDir here_;
  ScopedJoysticks joysticks_;
};

TEST_F(JoystickReading, WithoutADeviceNothingIsActive) {
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(nCurrentActiveInputDevice, -1);
  EXPECT_EQ(ReadCalibratedJoystick(), 0);
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t buttons = 0;
  // The last argument is the value reported on failure. The outputs are 32 bits wide but receive
  // only its low 16 bits, so -1 arrives as 65535.
  EXPECT_EQ(GetJoystickPosition(&x, &y, &buttons, 0, -1), 1);
  EXPECT_EQ(x, 65535u) << "a failed read reports the failure value as 16 bits";
  EXPECT_EQ(buttons, 65535u);
}

TEST_F(JoystickReading, NegativeSlotsAreRefused) {
  VirtualDevice stick = VirtualDevice::Stick(2, 2, 0);
  ASSERT_EQ(Load(), 1);
  SdlJoystickReading reading{};
  EXPECT_EQ(SdlReadJoystick(-1, &reading), 0);
  EXPECT_EQ(SdlReadJoystick(-32768, &reading), 0);
  // There are two slots, 0 and 1, so 2 is the first number past the end. It is refused like the
  // negative ones, even with a stick attached.
  EXPECT_EQ(SdlReadJoystick(2, &reading), 0);
  EXPECT_EQ(SdlReadJoystickAxisRange(-1, nullptr, nullptr, nullptr, nullptr), 0);
  InputDeviceSample sample{};
  EXPECT_EQ(SampleJoystickDevice(&sample, -1, 0), 0);
  EXPECT_EQ(SdlAcceptJoystickCalibration(-1, 0, 0, 65535, 65535, 32767, 32767), 0);
  uint32_t x = 0;
  uint32_t y = 0;
  uint32_t buttons = 0;
  // A refused slot still fills the outputs with the failure value, here 7, so they are never left
  // as they were.
  EXPECT_EQ(GetJoystickPosition(&x, &y, &buttons, -1, 7), 1);
  EXPECT_EQ(x, 7u);
}

// The defaults of a full-range axis with 9 steps: centre 32767, (32767 - 10) / 9 = 3639 a step.
TEST_F(JoystickReading, DefaultsComeFromTheAxisRange) {
  VirtualDevice stick = VirtualDevice::Stick(2, 2, 0);
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(nCurrentActiveInputDevice, 0);
  EXPECT_EQ(nJoystickCentreX, 32767);
  EXPECT_EQ(nJoystickCentreY, 32767);
  EXPECT_EQ(nCurrentJoystickLeftScale, 3639);
  EXPECT_EQ(nJoystickDownScaleValue, 3639);
  // The limits are rebuilt from whole steps and not taken from the axis range: 9 x 3639 = 32751,
  // so the minimum is 16 and the maximum 65518.
  EXPECT_EQ(nStickMinimumPositionX, 32767 - 9 * 3639);
  EXPECT_EQ(nStickMaxY, 32767 + 9 * 3639);
  EXPECT_EQ(nJoystickHorizontalDeadZone, 1) << "the default dead zone 22 ignores one step";
  EXPECT_EQ(nCurrentJoystickFailureValue, -1);
}

// "used" tells whether the file's values reach the scales, "kept" whether the file is still there
// after loading. They differ for a file that is complete but refused.
struct CalibrationCase {
  const char* name;
  std::string file;
  bool used;
  bool kept;
};

TEST_F(JoystickReading, TheCalibrationFileIsUsedRefusedOrDeleted) {
  // The values are slot, minimum x and y, maximum x and y, centre x and y. Each distance from
  // centre to limit must exceed 4095: in the second case 30000 - 25905 is exactly 4095, so the
  // whole file is refused. Only files too short for a record are deleted.
  const CalibrationCase cases[] = {
      {"half-ranges all above 4095", CalibrationFile({0, 1000, 2000, 64000, 62000, 30000, 31000}), true, true},
      {"one half-range of 4095", CalibrationFile({0, 25905, 2000, 64000, 62000, 30000, 31000}), false, true},
      {"made with an absent slot", CalibrationFile({1, 1000, 2000, 64000, 62000, 30000, 31000}), false, true},
      {"a slot number past the two", CalibrationFile({0xFFFF, 1000, 2000, 64000, 62000, 30000, 31000}), false, true},
      {"10 bytes", std::string(10, '\x10'), false, false},
      {"after its first value", CalibrationFile({0}), false, false},
  };
  VirtualDevice stick = VirtualDevice::Stick(2, 2, 0);
  for (const CalibrationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, because loading may have deleted the one before.
    dir_.WriteFile("j.cal", c.file);
    // Loading succeeds in every case: a refused or deleted file costs the player the calibration,
    // not the stick.
    ASSERT_EQ(Load(), 1);
    EXPECT_EQ(nCurrentActiveInputDevice, 0);
    EXPECT_EQ(Exists("j.cal"), c.kept);
    if (c.used) {
      EXPECT_EQ(nJoystickCentreX, 30000);
      EXPECT_EQ(nCurrentJoystickLeftScale, (30000 - 1000) / 9);
      EXPECT_EQ(nJoystickRightScale, (64000 - 30000) / 9);
      EXPECT_EQ(nJoystickUpScale, (31000 - 2000) / 9);
      EXPECT_EQ(nJoystickDownScaleValue, (62000 - 31000) / 9);
      // The division drops a remainder, so the limit is not quite the file's minimum: 29000 / 9 =
      // 3222, and 30000 - 9 x 3222 = 1002 instead of 1000.
      EXPECT_EQ(nStickMinimumPositionX, 30000 - 9 * ((30000 - 1000) / 9));
      EXPECT_EQ(nStickMaxY, 31000 + 9 * ((62000 - 31000) / 9));
    } else {
      EXPECT_EQ(nJoystickCentreX, 32767);
      EXPECT_EQ(nCurrentJoystickLeftScale, 3639);
    }
  }
}

TEST_F(JoystickReading, WithOnlySlotOneFilledSlotOneIsActive) {
  VirtualDevice first = VirtualDevice::Stick(2, 2, 0, SDL_JOYSTICK_TYPE_FLIGHT_STICK, "first");
  VirtualDevice second = VirtualDevice::Stick(2, 2, 0, SDL_JOYSTICK_TYPE_FLIGHT_STICK, "second");
  ASSERT_EQ(Load(), 1);
  ASSERT_EQ(nCurrentActiveInputDevice, 0);
  // The second stick keeps slot 1 when the first one leaves. Slot 0 is now empty, so the next load
  // has to move the active device.
  first.Detach();
  ASSERT_EQ(Load(), 1);
  EXPECT_EQ(nCurrentActiveInputDevice, 1);
  second.SetButton(1, true);
  // The lowest axis value is raw 0, the full travel to the left, and gives all nine steps.
  second.SetAxis(0, -32768);
  ASSERT_EQ(ReadCalibratedJoystick(), 1);
  EXPECT_EQ(aInputDevSamples[1].x, -9);
  EXPECT_EQ(aInputDevSamples[1].nButtons, 2) << "slot 1's button bits come down from their place";
}

// raw is the position from 0 to 65535 as the game sees it, and steps is the signed result after
// the dead zone.
struct StepCase {
  int32_t deadZone;
  int32_t raw;
  int32_t steps;
};

TEST_F(JoystickReading, CalibratedStepsFollowTheDeadZone) {
  // Default calibration: 3639 raw units a step from 32767.
  const StepCase cases[] = {
      {11, 36406, 1},  {11, 32767, 0},  {22, 36406, 0},  {22, 40045, 2},  {11, 29128, -1},
      {11, 65535, 9},  {11, 0, -9},     {33, 43683, 0},  {33, 43684, 3},
      {15, 32767 + 3275, 0},   // 10 % of the travel lies inside a dead zone of 15
      {15, 32767 + 4913, 1},   // just past 15 %: one step out
      {30, 32767 + 9826, 2},   // just past 30 %: two steps, past the band of one
  };
  VirtualDevice stick = VirtualDevice::Stick(2, 2, 0);
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "dead zone " << c.deadZone << ", raw " << c.raw);
    // Must come before Load, which takes over the band that belongs to this setting.
    ASSERT_EQ(SdlSetJoystickDeadZone(c.deadZone), 1);
    ASSERT_EQ(Load(), 1);
    // Turns the raw position back into SDL's signed axis value: 0 becomes -32768 and 65535 becomes
    // 32767, so the cast loses nothing.
    stick.SetAxis(0, static_cast<int16_t>(c.raw - 32768));
    ASSERT_EQ(ReadCalibratedJoystick(), 1);
    EXPECT_EQ(aInputDevSamples[0].x, c.steps);
  }
}

TEST_F(JoystickReading, ASecondPressWithinTheWindowIsADoubleClick) {
  zv_fixtures::ScopedInput input;
  VirtualDevice stick = VirtualDevice::Stick(2, 2, 0);
  ASSERT_EQ(Load(), 1);
  nInputDoubleClickInterval = 2;
  nInputTickScale = 20;
  struct Step {
    int32_t tick;
    bool pressed;
    int16_t doubleClick;
  };
  // The window is 2 x 20 = 40 sixtieths from the previous press.
  const Step steps[] = {{100, true, 0}, {110, false, 0}, {139, true, 1}, {150, false, 0},
                        {200, true, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.tick);
    nTickCount60Hz = step.tick;
    stick.SetButton(0, step.pressed);
    PollJoystickButtonEvents();
    // The button flips at every step, so each poll must report a change, for releases as well as
    // presses.
    EXPECT_EQ(asInputButton1Changed[0], 1);
    EXPECT_EQ(asInputButton1DoubleClick[0], step.doubleClick);
    ASSERT_NE(pInputEventTail, nullptr);
    EXPECT_EQ(pInputEventTail->wType, step.pressed ? kInputButtonDown : kInputButtonUp);
    EXPECT_EQ(pInputEventTail->nPrimary, 0) << "the first button's events";
    // A double click is marked in the secondary field of the event, with 3. Single presses and
    // releases carry 0 there.
    EXPECT_EQ(pInputEventTail->nSecondary, step.doubleClick ? 3 : 0);
    EXPECT_EQ(stHostMouseState.cPrimaryButton, step.pressed ? 1 : 0);
  }
  stick.SetButton(1, true);
  PollJoystickButtonEvents();
  EXPECT_EQ(asInputButton2Changed[0], 1);
  EXPECT_EQ(pInputEventTail->nPrimary, 1) << "the second button's event";
  FlushInputEvents();
  // The interval is a global, so it goes back to 0 for the tests that follow.
  nInputDoubleClickInterval = 0;
}

TEST_F(JoystickReading, TheMenuPointerFollowsTheStick) {
  zv_fixtures::ScopedInput input;
  VirtualDevice stick = VirtualDevice::Stick(2, 2, 0);
  ASSERT_EQ(SdlSetJoystickDeadZone(11), 1);
  ASSERT_EQ(Load(), 1);
  stMouseCursorState.x = 315;
  stMouseCursorState.y = 100;
  stick.SetAxis(0, 3 * 3639);   // three steps right
  // Raw is 32768 - 7279 = 25489, exactly 7278 or two steps below the centre. Without the extra 1
  // it would fall one unit short and count as a single step.
  stick.SetAxis(1, -2 * 3639 - 1);  // two steps up (the centre is 32767)
  PollMenuInputDevices();
  EXPECT_EQ(stMouseCursorState.x, 319) << "3 steps x 2 pixels, held on the screen";
  EXPECT_EQ(stMouseCursorState.y, 96);
  EXPECT_EQ(stHostMouseState.x, 319);
  // Axis 0 is raw 32768, one unit off the centre, which is no whole step. The pointer therefore
  // rests and this poll deals with the button alone.
  stick.SetAxis(0, 0);
  stick.SetAxis(1, 0);
  stick.SetButton(0, true);
  PollMenuInputDevices();
  EXPECT_EQ(stMouseCursorState.cPrimaryButton, 1);
  ASSERT_NE(pInputEventTail, nullptr);
  EXPECT_EQ(pInputEventTail->wType, kInputButtonDown);
  FlushInputEvents();
}

// The dialogue polls the device; the virtual stick plays the player's part at each poll.
class CalibrationDialogue : public JoystickReading {
 protected:
  // One position of the stick and its button, held for the given number of device updates.
  struct Pose {
    int16_t x;
    int16_t y;
    bool pressed;
    int polls;
  };

  // Each update of the stick applies the front pose and uses up one of its polls. When the script
  // is empty the stick simply stays as it was last set.
  void Play(VirtualDevice* stick, std::vector<Pose> script) {
    script_ = std::move(script);
    stick->OnUpdate([this, stick] {
      if (script_.empty()) return;
      Pose& pose = script_.front();
      stick->SetAxis(0, pose.x);
      stick->SetAxis(1, pose.y);
      stick->SetButton(0, pose.pressed);
      // The pose is a reference into the vector and becomes invalid with the erase, so this has to
      // be the last use of it.
      if (--pose.polls == 0) script_.erase(script_.begin());
    });
  }

  zv_fixtures::ScopedInput input_;
  // The stick's callback refers to this member. The sticks are local to the tests and so are gone
  // before the fixture is.
  std::vector<Pose> script_;
};

// Raw positions are axis + 32768.
TEST_F(CalibrationDialogue, FourPromptsWriteTheCalibrationFile) {
  VirtualDevice stick = VirtualDevice::Stick(2, 2, 0);
  zv_fixtures::UseModalPanelFont(zv_fixtures::TypefaceFont(1, 1, 0, 255));
  ASSERT_EQ(Load(), 1);
  // Every prompt takes a press and a release: first the start, then the upper left corner, the
  // lower right corner and the centre. The last release is held for one poll only, so the script
  // is used up when the dialogue ends.
  Play(&stick, {{0, 0, true, 3},           {0, 0, false, 3},
                {-30000, -31000, true, 3}, {0, 0, false, 3},
                {31000, 30000, true, 3},   {0, 0, false, 3},
                {-500, 700, true, 3},      {0, 0, false, 1}});
  CalibrateJoystickInteractive();
  // An empty script shows that the dialogue waited for every press and release and did not return
  // early.
  EXPECT_TRUE(script_.empty());
  // Adding 32768 gives the stored values: -30000 becomes 2768, 31000 becomes 63768 and the centre
  // of -500 becomes 32268. The leading 0 is the active slot.
  EXPECT_EQ(ReadWholeFile("j.cal"), CalibrationFile({0, 2768, 1768, 63768, 62768, 32268, 33468}));
  EXPECT_EQ(nJoystickCentreX, 32268);
  EXPECT_EQ(nCurrentJoystickLeftScale, (32268 - 2768) / 9);
  EXPECT_EQ(nJoystickDownScaleValue, (62768 - 33468) / 9);
  // A successful calibration sets the failure value to twice the right limit: 31500 / 9 = 3500 a
  // step, so the limit is 63768 and the value 127536, beyond any 16-bit position.
  EXPECT_EQ(nCurrentJoystickFailureValue, 2 * (32268 + 9 * ((63768 - 32268) / 9)));
}

TEST_F(CalibrationDialogue, AReversedStickFailsAndRemovesTheFile) {
  VirtualDevice stick = VirtualDevice::Stick(2, 2, 0);
  zv_fixtures::UseModalPanelFont(zv_fixtures::TypefaceFont(1, 1, 0, 255));
  dir_.WriteFile("j.cal", CalibrationFile({0, 1000, 2000, 64000, 62000, 30000, 31000}));
  ASSERT_EQ(Load(), 1);
  // The corner given as upper left is raw 62768 and the lower right one raw 2768, so the limits
  // lie on the wrong sides of the centre. The fifth press and release answer the failure message.
  Play(&stick, {{0, 0, true, 3},         {0, 0, false, 3},
                {30000, 30000, true, 3}, {0, 0, false, 3},  // "upper left" to the lower right
                {-30000, -30000, true, 3}, {0, 0, false, 3},
                {0, 0, true, 3},         {0, 0, false, 3},
                {0, 0, true, 3},         {0, 0, false, 1}});  // the FAILED! prompt
  CalibrateJoystickInteractive();
  EXPECT_TRUE(script_.empty());
  EXPECT_FALSE(Exists("j.cal"));
  EXPECT_EQ(nJoystickCentreX, 32767) << "the defaults again, at 8 steps a side";
  // 32757 / 8 = 4094, not the 3639 that Load gives with nine steps. The value therefore shows that
  // the dialogue itself set the defaults again.
  EXPECT_EQ(nCurrentJoystickLeftScale, (32767 - 10) / 8);
}

TEST_F(CalibrationDialogue, AStickThatCannotBeReadEndsIt) {
  VirtualDevice stick = VirtualDevice::Stick(2, 2, 0);
  zv_fixtures::UseModalPanelFont(zv_fixtures::TypefaceFont(1, 1, 0, 255));
  const std::string old = CalibrationFile({0, 1000, 2000, 64000, 62000, 30000, 31000});
  dir_.WriteFile("j.cal", old);
  ASSERT_EQ(Load(), 1);
  // Set after Load, which would otherwise choose slot 0 again.
  nCurrentActiveInputDevice = 1;  // as after its device was unplugged: slot 1 is empty
  // No script is needed: reading the empty slot fails, and the dialogue returns without waiting
  // for a button.
  CalibrateJoystickInteractive();
  EXPECT_EQ(ReadWholeFile("j.cal"), old) << "the old calibration stays";
  EXPECT_EQ(nJoystickCentreX, 30000);
  EXPECT_EQ(pModalTextPanel, nullptr) << "its panel is closed again";
}

}  // namespace
