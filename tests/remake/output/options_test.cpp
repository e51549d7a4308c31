// The remake's options file, its option keys with their notice, and the volume dialog.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "fixtures/file_limits.h"
#include "fixtures/nrv_flight_stage.h"
#include "fixtures/temp_dir.h"
#include "remake/flight/nrv_session.h"
#include "remake/output/nrv_options.h"
#include "remake/output/nrv_volume_dialog.h"

namespace {

TEST(NrvOptionsFile, AllFiveValuesAreReadAndSnappedToTheSteps) {
  const struct {
    const char* text;
    bool read;
    NrvOptions options;
  } cases[] = {
      {"Music=1\nSound=0\nText=5\nMusicVolume=90\nSoundVolume=5\n", true, {1, 0, 1, 84, 0}},
      {"Music=0\nSound=1\nText=0\nMusicVolume=250\nSoundVolume=84\n", true, {0, 1, 0, 100, 84}},
      {"Music=1\nSound=1\nText=1\nMusicVolume=-3\nSoundVolume=13\n", true, {1, 1, 1, 0, 0}},
      // Numbers past an int's range, as a hand may write them: nonzero is on, and a volume of
      // 100 or more is 100.
      {"Music=4294967296\nSound=-4294967296\nText=8589934592\nMusicVolume=4294967295\nSoundVolume=4294967386\n",
       true, {1, 1, 1, 100, 100}},
      {"Music=0\nSound=0\nText=0\nMusicVolume=99999999999999999999999\nSoundVolume=-4294967196\n", true,
       {0, 0, 0, 100, 0}},
      {"Music=1\nSound=1\nText=1\nMusicVolume=70\n", false, {7, 7, 7, 7, 7}},
      {"Volume=3\n", false, {7, 7, 7, 7, 7}},
  };
  for (const auto& c : cases) {
    NrvOptions o{7, 7, 7, 7, 7};
    EXPECT_EQ(NrvParseOptions(c.text, &o), c.read) << c.text;
    EXPECT_EQ(o.Music, c.options.Music) << c.text;
    EXPECT_EQ(o.Sound, c.options.Sound) << c.text;
    EXPECT_EQ(o.Text, c.options.Text) << c.text;
    EXPECT_EQ(o.MusicVolume, c.options.MusicVolume) << c.text;
    EXPECT_EQ(o.SoundVolume, c.options.SoundVolume) << c.text;
  }
}

TEST(NrvVolumeDialog, ReleaseHeightsGiveTheSteps) {
  const struct {
    int32_t y;
    int step;
  } cases[] = {{0, 0}, {50, 0}, {51, 1}, {62, 1}, {63, 2}, {73, 2}, {74, 3}, {85, 3},
               {86, 4}, {97, 4}, {98, 5}, {109, 5}, {110, 6}, {121, 6}, {122, 7}, {300, 7}};
  for (const auto& c : cases) EXPECT_EQ(NrvVolumeStepAtHeight(c.y), c.step) << c.y;
  EXPECT_EQ(NrvDraggedKnobTop(7), 3);
  EXPECT_EQ(NrvDraggedKnobTop(8), 3);
  EXPECT_EQ(NrvDraggedKnobTop(94), 89);
  EXPECT_EQ(NrvDraggedKnobTop(95), 89);
}

SDL_Event Key(SDL_Keycode key, bool pressed, uint16_t mod = 0, bool repeat = false) {
  SDL_Event e{};
  e.type = pressed ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = pressed ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = mod;
  return e;
}

// The options keys on a remake window, with the options file in this binary's preference folder.
class OptionKeys : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stage_.ok()) << stage_.error();
    ASSERT_TRUE(NrvOptionsPath(path_, sizeof path_));
    std::remove(path_);
    SdlLoadNrvOptions(nrvResourcePath);
  }
  void TearDown() override {
    std::remove(path_);
    SdlFreeNrvOptions();
  }
  int Press(SDL_Keycode key, uint16_t mod = KMOD_LCTRL, bool repeat = false) {
    SDL_Event e = Key(key, true, mod, repeat);
    return SdlHandleNrvOptionKey(stage_.window(), &e);
  }
  std::string File() const { return zv_fixtures::ReadWholeFile(path_); }
  void PushToDialog(const SDL_Event& e) {
    SDL_Event copy = e;
    SDL_PushEvent(&copy);
  }
  // A left press or release at a point of the dialog (its origin is 63, 19 on the screen).
  void Click(int32_t x, int32_t y, bool pressed) {
    SDL_Event e{};
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(stage_.window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    // Window coordinates: the renderer takes them to its 320 x 240 logical ones.
    e.button.x = (kNrvDialogX + x) * 3 + 1;
    e.button.y = (kNrvDialogY + y) * 3 + 1;
    SDL_PushEvent(&e);
  }
  zv_fixtures::NrvFlightStage stage_;
  char path_[4096] = {};
};

TEST_F(OptionKeys, ToggleKeysWriteTheFileAndShowANotice) {
  EXPECT_EQ(Press(SDLK_b), 1);
  EXPECT_EQ(nrvOptions.Text, 0);
  EXPECT_STREQ(szNrvNotice, "Text messages off");
  EXPECT_EQ(File(), "Music=1\nSound=1\nText=0\nMusicVolume=100\nSoundVolume=100\n");
  // Held down: the repeats and the release are swallowed and change nothing.
  EXPECT_EQ(Press(SDLK_b, KMOD_LCTRL, true), 1);
  SDL_Event release = Key(SDLK_b, false, KMOD_LCTRL);
  EXPECT_EQ(SdlHandleNrvOptionKey(stage_.window(), &release), 1);
  EXPECT_EQ(nrvOptions.Text, 0);
  EXPECT_EQ(Press(SDLK_n), 1);
  EXPECT_STREQ(szNrvNotice, "Sound off");
  EXPECT_EQ(Press(SDLK_u), 1);
  EXPECT_STREQ(szNrvNotice, "Music off");
  EXPECT_EQ(File(), "Music=0\nSound=0\nText=0\nMusicVolume=100\nSoundVolume=100\n");
  // Read back at the next start, which removes what a write killed before its rename left.
  const std::string stale = std::string(path_) + ".c0ffee";
  std::FILE* part = std::fopen(stale.c_str(), "w");
  ASSERT_NE(part, nullptr);
  std::fclose(part);
  nrvOptions = NrvOptions{1, 1, 1, 100, 100};
  SdlLoadNrvOptions(nrvResourcePath);
  EXPECT_EQ(nrvOptions.Music, 0);
  EXPECT_EQ(nrvOptions.Sound, 0);
  EXPECT_FALSE(std::filesystem::exists(stale));
  // Without Ctrl, or another key, it is no option key.
  EXPECT_EQ(Press(SDLK_b, 0), 0);
  EXPECT_EQ(Press(SDLK_m), 0);
}

TEST_F(OptionKeys, OptionKeysAreSwallowedWhileTheDialogIsOpen) {
  bNrvVolumeDialogOpen = 1;
  EXPECT_EQ(Press(SDLK_v), 1);
  EXPECT_EQ(Press(SDLK_b), 1);
  bNrvVolumeDialogOpen = 0;
  EXPECT_EQ(nrvOptions.Text, 1);
  EXPECT_EQ(File(), "");
}

// A drag that started on the music slider sets the volume from the release's height, wherever
// the release is; Return keeps it.
TEST_F(OptionKeys, ADragReleasedBesideTheSliderSetsItsVolume) {
  Click(30, 60, true);
  Click(200, 80, false);  // 80: step 3, 56
  PushToDialog(Key(SDLK_RETURN, true));
  EXPECT_EQ(Press(SDLK_v), 1);
  EXPECT_EQ(bNrvVolumeDialogOpen, 0);
  EXPECT_EQ(nrvOptions.MusicVolume, 56);
  EXPECT_EQ(nrvOptions.SoundVolume, 100);
  EXPECT_EQ(File(), "Music=1\nSound=1\nText=1\nMusicVolume=56\nSoundVolume=100\n");
}

TEST_F(OptionKeys, CancelPutsBothVolumesBack) {
  PushToDialog(Key(SDLK_DOWN, true));
  PushToDialog(Key(SDLK_DOWN, true));
  PushToDialog(Key(SDLK_TAB, true));
  PushToDialog(Key(SDLK_DOWN, true));
  Click(40, 170, true);  // pressed on Cancel, released on Cancel
  Click(40, 170, false);
  EXPECT_EQ(Press(SDLK_v), 1);
  EXPECT_EQ(nrvOptions.MusicVolume, 100);
  EXPECT_EQ(nrvOptions.SoundVolume, 100);
  // The same changes kept with OK.
  PushToDialog(Key(SDLK_DOWN, true));
  PushToDialog(Key(SDLK_TAB, true));
  PushToDialog(Key(SDLK_DOWN, true));
  PushToDialog(Key(SDLK_DOWN, true));
  Click(150, 170, true);
  Click(150, 170, false);
  EXPECT_EQ(Press(SDLK_v), 1);
  EXPECT_EQ(nrvOptions.MusicVolume, 84);
  EXPECT_EQ(nrvOptions.SoundVolume, 70);
}

// What body writes on standard error, through a pipe: a file size limit binds the files a test
// would capture it in, not a pipe.
std::string StandardErrorOf(const std::function<void()>& body) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  std::fflush(stderr);
  const int kept = dup(2);
  dup2(ends[1], 2);
  close(ends[1]);
  body();
  std::fflush(stderr);
  dup2(kept, 2);
  close(kept);
  std::string text;
  char chunk[512];
  ssize_t count;
  while ((count = read(ends[0], chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(count));
  close(ends[0]);
  return text;
}

// A change that cannot be written holds for the run, is told in the notice and on standard error
// with the reason, and the old file stays as it was: a folder that takes no new file (the volume
// dialog, lowered and kept with Return), and a write cut short as on a full disk (a toggle).
TEST_F(OptionKeys, AChangeThatCannotBeWrittenIsToldAndTheOldFileKept) {
  const std::string old = "Music=1\nSound=1\nText=1\nMusicVolume=70\nSoundVolume=100\n";
  const std::string folder = std::string(path_).substr(0, std::string(path_).rfind('/'));
  std::FILE* file = std::fopen(path_, "w");
  ASSERT_NE(file, nullptr);
  std::fputs(old.c_str(), file);
  std::fclose(file);
  SdlLoadNrvOptions(nrvResourcePath);
  ASSERT_EQ(nrvOptions.MusicVolume, 70);
  {
    const zv_fixtures::ScopedPermissionChecks checks;
    if (!checks.active()) GTEST_SKIP() << "root's permission override cannot be dropped here";
    const zv_fixtures::ScopedReadOnlyFolder locked(folder);
    ASSERT_TRUE(locked.RefusesNewFiles());
    PushToDialog(Key(SDLK_DOWN, true));
    PushToDialog(Key(SDLK_RETURN, true));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Press(SDLK_v), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "NRV options not saved: Cannot create a temporary NRV options file beside " + std::string(path_) +
                  ": Permission denied; the previous options are unchanged\n");
  }
  EXPECT_EQ(nrvOptions.MusicVolume, 56) << "kept for the run";
  EXPECT_STREQ(szNrvNotice, "Options not saved");
  EXPECT_EQ(File(), old);

  bool limited = false;
  std::string told;
  ASSERT_TRUE(zv_fixtures::WithFileSizeLimit(10, [&] {
    told = StandardErrorOf([&] { limited = Press(SDLK_u) == 1; });
  }));
  EXPECT_TRUE(limited);
  EXPECT_EQ(nrvOptions.Music, 0);
  EXPECT_STREQ(szNrvNotice, "Music off (not saved)");
  EXPECT_EQ(told, "NRV options not saved: Cannot replace NRV options file " + std::string(path_) +
                      ": File too large; the previous options are unchanged\n");
  EXPECT_EQ(File(), old);
  EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().filename(), "nrv-demo.cfg")
      << "no temporary is left";
}

}  // namespace
