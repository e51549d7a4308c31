// Joystick calibration: the "j.cal" file (exact bytes, short and long files, writes that fail
// leaving the old file whole), what the page shows for a stick position under each dead zone,
// and the wizard run on an SDL virtual joystick as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "fixtures/file_limits.h"
#include "fixtures/temp_dir.h"
#include "launcher/calibration_file.h"
#include "launcher/calibration_session.h"
#include "launcher_test_support.h"
#include "virtual_devices.h"

namespace {

namespace fs = std::filesystem;
using zv1_launcher::CalibrationMessage;
using zv1_launcher::CalibrationStep;
using zv1_launcher::JoystickCalibration;
using zv1_launcher::StickView;
using zv1_launcher::StickViewInput;
using zv_fixtures::ReadWholeFile;
using zv_fixtures::TempDir;

// The seven 16-bit values are stored in the order device, x and y minimum, x and y maximum, x and
// y centre, low byte first, so 0x1234 becomes 34 12 and the file is 14 bytes.
TEST(CalibrationFile, SevenLittleEndianValuesInGamedat) {
  TempDir dir;
  dir.MakeDir("zv/gamedat");
  EXPECT_EQ(zv1_launcher::joystick_calibration_path(dir.Join("zv")), dir.Join("zv/gamedat/j.cal"));
  // Without a game data folder there is nowhere to keep the file, and the answer is an empty path.
  // Callers have to expect it, as remove does below.
  EXPECT_EQ(zv1_launcher::joystick_calibration_path(dir.Join("none")), fs::path());
  // An existing file is found whatever the case of its name. Answering with the lower-case name
  // here would leave a second file beside J.CAL on a case-sensitive file system.
  dir.WriteFile("zv/gamedat/J.CAL", "");
  EXPECT_EQ(zv1_launcher::joystick_calibration_path(dir.Join("zv")), dir.Join("zv/gamedat/J.CAL"));

  const fs::path path = dir.Join("zv/gamedat/J.CAL");
  std::string error;
  ASSERT_TRUE(zv1_launcher::write_joystick_calibration(
      path, {1, 0x1234, 2, 65535, 4, 32768, 0x0100}, &error));
  // The explicit length is needed because the literal holds zero bytes, and a plain C string would
  // end at the first of them.
  EXPECT_EQ(ReadWholeFile(path), std::string("\x01\x00\x34\x12\x02\x00\xFF\xFF\x04\x00\x00\x80"
                                             "\x00\x01", 14));
  EXPECT_EQ(zv1_launcher::read_joystick_calibration(path),
            (JoystickCalibration{1, 0x1234, 2, 65535, 4, 32768, 0x0100}));

  // One byte short of the seven values: the file is refused as a whole, not filled up with
  // defaults.
  dir.WriteFile("short.cal", std::string(13, '\x01'));
  EXPECT_FALSE(zv1_launcher::read_joystick_calibration(dir.Join("short.cal")));
  // The first 14 bytes count and the six after them are ignored. Two bytes of 0x01 make 0x0101 in
  // whichever order they are read.
  dir.WriteFile("long.cal", std::string(14, '\x01') + "rest!!");
  EXPECT_EQ(zv1_launcher::read_joystick_calibration(dir.Join("long.cal")),
            (JoystickCalibration{0x0101, 0x0101, 0x0101, 0x0101, 0x0101, 0x0101, 0x0101}));
  EXPECT_FALSE(zv1_launcher::read_joystick_calibration(dir.Join("missing.cal")));

  EXPECT_TRUE(zv1_launcher::remove_joystick_calibration(path, &error));
  EXPECT_FALSE(fs::exists(path));
  // Removing is about the end state: a file that is already gone, or an empty path, is a success
  // and not an error.
  EXPECT_TRUE(zv1_launcher::remove_joystick_calibration(path, &error)) << "nothing to remove";
  EXPECT_TRUE(zv1_launcher::remove_joystick_calibration(fs::path(), &error));
}

TEST(CalibrationFile, AWriteThatFailsKeepsTheOldCalibrationWhole) {
  TempDir dir;
  const std::string old(14, '\x02');
  const fs::path path = dir.WriteFile("GAMEDAT/j.cal", old);
  const JoystickCalibration next{0, 1000, 1000, 60000, 60000, 30000, 30000};
  std::string error;
  // Starts as true so that the check below fails if the lambda does not store the result of the
  // write.
  bool written = true;
  // The limit of 8 bytes is below the 14 that a calibration takes, so the write cannot complete.
  // Writing straight over the old file would leave it cut or mixed; the old bytes must survive.
  ASSERT_TRUE(zv_fixtures::WithFileSizeLimit(
      8, [&] { written = zv1_launcher::write_joystick_calibration(path, next, &error); }));
  EXPECT_FALSE(written);
  EXPECT_EQ(error, std::strerror(EFBIG));
  EXPECT_EQ(ReadWholeFile(path), old);

  // Through a link the file it names is replaced and the link stays.
  const fs::path target = dir.WriteFile("elsewhere.cal", old);
  // The link takes the place of the regular file. Its target still holds the old bytes, so reading
  // the new values from the target shows that the write went through the link.
  fs::remove(path);
  fs::create_symlink(target, path);
  ASSERT_TRUE(zv1_launcher::write_joystick_calibration(path, next, &error));
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(zv1_launcher::read_joystick_calibration(target), next);
}

// The page opens on whatever an installation holds as "j.cal": a pipe of that name must not stall
// the launcher's event loop, and a folder of that name is neither read nor removed.
TEST(CalibrationFile, APipeOrAFolderNamedLikeTheFileIsNoCalibration) {
  TempDir dir;
  const fs::path pipe = dir.Join("zv/GAMEDAT/j.cal");
  dir.MakeDir("zv/GAMEDAT");
  // Opening a pipe for reading normally blocks until someone opens it for writing. Nobody does
  // here, so a reader that opens it the plain way would hang this test.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_FALSE(zv1_launcher::read_joystick_calibration(pipe)) << "read without a writer";

  const fs::path folder = dir.MakeDir("other/GAMEDAT/j.cal");
  EXPECT_FALSE(zv1_launcher::read_joystick_calibration(folder));
  std::string error;
  // The folder is empty, so a general remove call that also takes empty folders would delete it.
  // The file type has to be checked first, and EISDIR is the error reported.
  EXPECT_FALSE(zv1_launcher::remove_joystick_calibration(folder, &error));
  EXPECT_EQ(error, std::strerror(EISDIR));
  EXPECT_TRUE(fs::is_directory(folder));
}

// The view for one raw position (0..65535 on both axes), with the dead zone in percent. Without a
// stored calibration the full range applies. Whether the stored one was accepted is not returned;
// tests that need it call compute_stick_view themselves.
StickView View(int x, int y, float dead_zone, std::optional<JoystickCalibration> stored = {},
               int device = 0) {
  StickViewInput input;
  input.reading = {true, x, y, false};
  input.stored = stored;
  input.device = device;
  input.dead_zone = dead_zone;
  return zv1_launcher::compute_stick_view(input).view;
}

// Readings run from -9 to 9. The full range has nine steps of 3,639 on a side, 32,751 in total, so
// its left end is 32,767 - 32,751 = 16. The percentage is rounded first: 21.6 acts as 22, two
// whole steps, while 22.5 acts as 23, where d = 7,532 and the reading jumps from 0 to 2.
TEST(CalibrationView, TheGamesReadingUnderEachDeadZone) {
  struct Case {
    float dead_zone;
    int offset;  // from the centre 32,767, to the right
    int game;
  };
  const Case cases[] = {
      // Two of the game's steps of 3,639: 0 up to 7,277, 2 from 7,278.
      {22, 7277, 0}, {22, 7278, 2}, {22, 32751, 9}, {22, 40000, 9}, {22, 10916, 2}, {22, 10917, 3},
      {21.6f, 7278, 2},
      // One and three steps.
      {11, 3638, 0}, {11, 3639, 1}, {33, 10916, 0}, {33, 10917, 3},
      // Other zones: d = H x 32,751 / 100, then the rest stretched from k (1, or 2 from 23 on).
      {10, 3275, 0}, {10, 3276, 1}, {10, 32750, 8}, {10, 32751, 9},
      {25, 8187, 0}, {25, 8188, 2}, {22.5f, 7532, 0}, {22.5f, 7533, 2},
      {0, 1, 0}, {0, 2, 1}, {0, 3639, 1}, {0, 32751, 9},
  };
  // The same offset is tried to the right on x and upwards on y, where the sign must flip and
  // nothing else. An offset of 40,000 lies outside the raw range and must stay at 9.
  for (const Case& c : cases) {
    EXPECT_EQ(View(32767 + c.offset, 32767, c.dead_zone).game_x, c.game)
        << c.dead_zone << "% at +" << c.offset;
    EXPECT_EQ(View(32767, 32767 - c.offset, c.dead_zone).game_y, -c.game)
        << c.dead_zone << "% at -" << c.offset;
  }
  // The full range's square and the dead zone's edges.
  const StickView full = View(32768, 32768, 22);
  EXPECT_EQ(full, zv1_launcher::kRestingStick);
  // A dead zone of 0 still covers one position on either side of the centre, which is why offset 1
  // reads 0 and offset 2 reads 1 in the table.
  const StickView zero = View(32767, 32767, 0);
  EXPECT_EQ(zero.x_dead_min, 32766);
  EXPECT_EQ(zero.x_dead_max, 32768);
  const StickView ten = View(32767, 32767, 10);
  EXPECT_EQ(ten.x_dead_min, 32767 - 3275);
  EXPECT_EQ(ten.y_dead_max, 32767 + 3275);
}

// The dead zone is left at its default, which gives the two-step edges checked here.
TEST(CalibrationView, AStoredRangeAppliesToItsOwnJoystickOnly) {
  const JoystickCalibration stored{0, 1000, 1000, 60000, 60000, 30000, 30000};
  StickViewInput input;
  input.reading = {true, 30000, 30000, false};
  input.stored = stored;
  zv1_launcher::StickViewResult result = zv1_launcher::compute_stick_view(input);
  EXPECT_TRUE(result.stored_applies);
  // Steps of 29,000 / 9 = 3,222 below and 30,000 / 9 = 3,333 above the centre.
  EXPECT_EQ(result.view.x_min, 1002);
  EXPECT_EQ(result.view.x_max, 59997);
  EXPECT_EQ(result.view.x_center, 30000);
  EXPECT_EQ(result.view.x_dead_min, 30000 - 2 * 3222);
  EXPECT_EQ(result.view.x_dead_max, 30000 + 2 * 3333);
  // The two sides have their own step sizes. Three lower steps are 9,666, which would be only two
  // whole steps of the upper size 3,333.
  EXPECT_EQ(View(30000 + 3 * 3333, 30000, 22, stored).game_x, 3);
  EXPECT_EQ(View(30000 - 3 * 3222, 30000, 22, stored).game_x, -3);

  // Another joystick's calibration, or a range too small, is not the one in use.
  input.device = 1;
  EXPECT_FALSE(zv1_launcher::compute_stick_view(input).stored_applies);
  // The fallback is the full range, whose left end is 16, and no part of the rejected calibration.
  EXPECT_EQ(zv1_launcher::compute_stick_view(input).view.x_min, 16);
  // One side below 4,096 is enough to refuse the calibration: 30,000 - 25,905 = 4,095 to the left
  // in the first, 34,095 - 30,000 = 4,095 downwards in the second.
  for (const JoystickCalibration& narrow :
       {JoystickCalibration{0, 25905, 1000, 60000, 60000, 30000, 30000},
        JoystickCalibration{0, 1000, 1000, 60000, 34095, 30000, 30000}}) {
    // Back to the joystick the calibration belongs to. Otherwise the device mismatch left from
    // above would refuse it and the range would go untested.
    input.device = 0;
    input.stored = narrow;
    EXPECT_FALSE(zv1_launcher::compute_stick_view(input).stored_applies);
  }
  input.stored = JoystickCalibration{0, 25904, 25904, 34096, 34096, 30000, 30000};
  EXPECT_TRUE(zv1_launcher::compute_stick_view(input).stored_applies) << "4,096 on every side";
}

// A page on a window whose game folder has a GAMEDAT folder, and a joystick to move.
struct Page {
  Page() : window(zv_launcher_tests::MakeWindow()), stick(Stick()), session(window) {
    dir.MakeDir("zv/GAMEDAT");
    window->set_game_directory(dir.Join("zv"));
  }
  // Static so that a test can plug in a second stick of the same kind. It has the two axes and two
  // buttons that the tests use.
  static zv_launcher_tests::VirtualDevice Stick() {
    return zv_launcher_tests::VirtualDevice::Stick("Stick", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2,
                                                   0);
  }
  // The stick at a raw position (0..65535), then one step of the page.
  void Move(int x, int y) {
    // SDL axes are signed 16-bit values, the page counts from 0: raw 0 is sent as -32768, 32768 as
    // 0 and 65535 as 32767.
    stick.axis(0, static_cast<int16_t>(x - 32768));
    stick.axis(1, static_cast<int16_t>(y - 32768));
    session.tick();
  }
  // A tick follows both the press and the release, so the session sees the button go down and come
  // up again, and the next Press counts as a new one.
  void Press() {
    stick.button(0, true);
    session.tick();
    stick.button(0, false);
    session.tick();
  }
  // One full wizard run with the same values on both axes. The order is fixed by the steps: upper
  // left, lower right, centre. The stick moves before the press because the step must have seen
  // the position when it is confirmed.
  void Calibrate(int low, int high, int centre) {
    window->invoke_calibration_start();
    Move(low, low);
    Press();
    Move(high, high);
    Press();
    Move(centre, centre);
    Press();
  }
  // The raw bytes, so that comparing two results shows a change in any part of the file.
  std::string File() const { return ReadWholeFile(dir.Join("zv/GAMEDAT/j.cal")); }

  // The order of the members matters: they are built from top to bottom and destroyed in reverse.
  // The virtual joystick support is there before the stick and outlives it, and the session, which
  // works with the window, goes first.
  TempDir dir;
  zv_launcher_tests::VirtualJoysticks sdl;
  std::shared_ptr<zv1_launcher::LauncherWindow> window;
  zv_launcher_tests::VirtualDevice stick;
  zv1_launcher::CalibrationSession session;
};

TEST(CalibrationPage, TheWizardRecordsTheExtremesAndSavesTheCalibration) {
  Page page;
  page.session.show();
  EXPECT_EQ(page.window->get_page(), 2);
  EXPECT_TRUE(page.window->get_calibration_connected());
  EXPECT_EQ(page.window->get_calibration_devices()->rows()[0], "Stick");
  EXPECT_FALSE(page.window->get_calibration_stored());

  // A button held when the wizard starts does not confirm the upper left.
  page.stick.button(1, true);
  // This tick lets the session see the button down before the wizard starts, so that it counts as
  // held and not as newly pressed.
  page.session.tick();
  page.window->invoke_calibration_start();
  EXPECT_EQ(page.window->get_calibration_step(), CalibrationStep::UpperLeft);
  page.Move(1000, 2000);
  EXPECT_EQ(page.window->get_calibration_step(), CalibrationStep::UpperLeft);
  page.stick.button(1, false);
  page.Move(500, 3000);  // further left counts; less far up does not undo the minimum
  // Moving back before confirming shows that the extremes are kept, not the position at the press:
  // x is the least of 1000, 500 and 4000, y the least of 2000, 3000 and 4000.
  page.Move(4000, 4000);
  EXPECT_EQ(page.window->get_calibration_stick().x_min, 500);
  EXPECT_EQ(page.window->get_calibration_stick().y_min, 2000);
  page.Press();
  EXPECT_EQ(page.window->get_calibration_step(), CalibrationStep::LowerRight);
  // The minima no longer move; the maxima are tracked from where the upper left was confirmed.
  page.Move(100, 100);
  page.Move(64000, 60000);
  page.Move(62000, 61000);
  EXPECT_EQ(page.window->get_calibration_stick().x_min, 500);
  EXPECT_EQ(page.window->get_calibration_stick().x_max, 64000);
  EXPECT_EQ(page.window->get_calibration_stick().y_max, 61000);
  // The step changes within the call, without a tick in between.
  page.window->invoke_calibration_record();  // the page's button confirms as well
  EXPECT_EQ(page.window->get_calibration_step(), CalibrationStep::Center);
  // Unlike the corners, the centre is simply where the stick stands when it is confirmed.
  page.Move(33000, 32000);
  page.Press();
  EXPECT_EQ(page.window->get_calibration_step(), CalibrationStep::Idle);
  EXPECT_EQ(page.window->get_calibration_message(), CalibrationMessage::Saved);
  EXPECT_EQ(zv1_launcher::read_joystick_calibration(page.dir.Join("zv/GAMEDAT/j.cal")),
            (JoystickCalibration{0, 500, 2000, 64000, 61000, 33000, 32000}));
  EXPECT_TRUE(page.window->get_calibration_stored());
  EXPECT_EQ(page.window->get_calibration_stick().x_center, 33000);

  page.session.close();
  EXPECT_EQ(page.window->get_page(), 0);
}

TEST(CalibrationPage, RangesTooSmallCancelsAndDisconnectsWriteNothing) {
  Page page;
  page.session.show();
  // Half-ranges of exactly 4,096 are accepted; 4,095 on any side is not.
  page.Calibrate(32768 - 4095, 32768 + 4096, 32768);
  EXPECT_EQ(page.window->get_calibration_message(), CalibrationMessage::Failed);
  EXPECT_EQ(page.File(), "");
  page.Calibrate(32768 - 4096, 32768 + 4096, 32768);
  EXPECT_EQ(page.window->get_calibration_message(), CalibrationMessage::Saved);
  const std::string saved = page.File();
  EXPECT_EQ(saved.size(), 14u);

  // Cancelled in the middle of a run, after an extreme position has been seen.
  page.window->invoke_calibration_start();
  page.Move(0, 0);
  page.window->invoke_calibration_cancel();
  EXPECT_EQ(page.window->get_calibration_step(), CalibrationStep::Idle);
  page.window->invoke_calibration_start();
  page.stick.unplug();
  // The unplugging is noticed on the next tick, which also ends the running wizard.
  page.session.tick();
  EXPECT_EQ(page.window->get_calibration_step(), CalibrationStep::Idle);
  EXPECT_FALSE(page.window->get_calibration_connected());
  page.window->invoke_calibration_start();
  EXPECT_EQ(page.window->get_calibration_step(), CalibrationStep::Idle) << "nothing to calibrate";
  // A single comparison at the end covers the cancel, the disconnect and the start without a
  // joystick.
  EXPECT_EQ(page.File(), saved);
}

TEST(CalibrationPage, AFailedSaveKeepsTheStoredCalibrationAsItIsOnDisk) {
  Page page;
  const std::string old("\x00\x00\x10\x27\x10\x27\x60\xEA\x60\xEA\x30\x75\x30\x75", 14);
  page.dir.WriteFile("zv/GAMEDAT/j.cal", old);  // 10000..60000 around 30000
  page.session.show();
  EXPECT_TRUE(page.window->get_calibration_stored());
  EXPECT_EQ(page.window->get_calibration_stick().x_center, 30000);

  bool saved = true;
  // The whole wizard runs under the limit because the save happens on its last press. The message
  // is read inside as well, and checked once the limit is lifted.
  ASSERT_TRUE(zv_fixtures::WithFileSizeLimit(8, [&] {
    page.Calibrate(1000, 64000, 32768);
    saved = page.window->get_calibration_message() == CalibrationMessage::Saved;
  }));
  EXPECT_FALSE(saved);
  EXPECT_EQ(page.window->get_calibration_message(), CalibrationMessage::SaveFailed);
  EXPECT_EQ(page.window->get_calibration_message_detail(), std::strerror(EFBIG));
  EXPECT_EQ(page.File(), old) << "the old calibration is whole";
  EXPECT_TRUE(page.window->get_calibration_stored()) << "and still the one in use";
  // The page returns to the centre on disk, not the 32,768 just recorded, so it shows what is
  // really in use.
  EXPECT_EQ(page.window->get_calibration_stick().x_center, 30000);

  zv_fixtures::ScopedPermissionChecks checks;
  // Root may write to read-only folders, so the failures below could not occur. The checks above
  // have already run by then.
  if (!checks.active()) GTEST_SKIP() << "root's permission override could not be dropped";
  {
    // Creating, replacing or deleting an entry needs write permission on the folder, not on the
    // file, so both the save and the reset must fail in this block.
    zv_fixtures::ScopedReadOnlyFolder read_only(page.dir.Join("zv/GAMEDAT"));
    page.Calibrate(1000, 64000, 32768);
    EXPECT_EQ(page.window->get_calibration_message(), CalibrationMessage::SaveFailed);
    EXPECT_EQ(page.window->get_calibration_message_detail(), std::strerror(EACCES));
    page.window->invoke_calibration_reset();
    EXPECT_EQ(page.window->get_calibration_message(), CalibrationMessage::RemoveFailed);
    EXPECT_TRUE(page.window->get_calibration_stored());
  }
  EXPECT_EQ(page.File(), old);
  // The folder is writable again once the block ends, so the same reset now succeeds.
  page.window->invoke_calibration_reset();
  EXPECT_EQ(page.window->get_calibration_message(), CalibrationMessage::Removed);
  EXPECT_FALSE(page.window->get_calibration_stored());
  EXPECT_FALSE(fs::exists(page.dir.Join("zv/GAMEDAT/j.cal")));
}

TEST(CalibrationPage, TheStoredJoystickIsChosenAndAFolderWithoutGamedatCannotSave) {
  Page page;
  // Plugged in after the page's own stick, it becomes joystick 1. Declared after the page, it is
  // also unplugged before the page's joystick support goes away.
  zv_launcher_tests::VirtualDevice second = Page::Stick();
  // The first two bytes name joystick 1. The rest make each of the six positions 0x1010, so the
  // range has no width: the device is still chosen, but the calibration is not used.
  page.dir.WriteFile("zv/GAMEDAT/j.cal", std::string("\x01\x00", 2) + std::string(12, '\x10'));
  page.session.show();
  EXPECT_EQ(page.window->get_calibration_device(), 1) << "the page opens on the calibrated stick";
  EXPECT_FALSE(page.window->get_calibration_stored()) << "a range too small";
  page.window->set_calibration_device(0);
  // Calibrate moves the page's own stick, which is joystick 0, so the page must leave the second
  // one.
  page.window->invoke_calibration_device_selected(0);
  page.session.close();

  page.window->set_game_directory(page.dir.Join("nothing"));
  page.session.show();
  page.Calibrate(1000, 64000, 32768);
  EXPECT_EQ(page.window->get_calibration_message(), CalibrationMessage::SaveFailed);
  // There is no folder and therefore no path to write to. No system call failed, so there is no
  // system error text to show.
  EXPECT_EQ(page.window->get_calibration_message_detail(), "");
  // With no path there is nothing to remove, which counts as removed, as in the file tests.
  page.window->invoke_calibration_reset();
  EXPECT_EQ(page.window->get_calibration_message(), CalibrationMessage::Removed);
}

}  // namespace
