// Screenshots: the pictures folder from the user-directories file, numbered files created new,
// the PNG decoded back against the presented frame, and the message over the frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/temp_dir.h"
#include "game/render/frame_layer.h"
#include "game/render/text_fonts.h"
#include "port/graphics/screenshot.h"
#include "port/graphics/video.h"

namespace {

using zv_fixtures::TempDir;

// Sets an environment variable for the test's lifetime (null unsets it).
class ScopedEnv {
 public:
  // The old value is copied into old_ before anything is set, because the pointer getenv returns
  // may no longer be valid once setenv or unsetenv has run.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Puts back what the constructor found. Nested guards on one variable undo each other in reverse
  // order: an inner one for XDG_CONFIG_HOME returns it to unset, then the fixture's own guard
  // restores the value from before the test.
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::string old_;
  // Tells a variable that was unset from one set to an empty string; old_ is empty in both cases,
  // so it can't decide alone.
  bool had_ = false;
};

class ScreenshotTest : public ::testing::Test {
 protected:
  // HOME points into a temporary directory and XDG_CONFIG_HOME is unset, so the lookup reads
  // home_'s .config and not the settings of whoever runs the tests.
  ScreenshotTest() : home_env_("HOME", home_.path().c_str()), config_env_("XDG_CONFIG_HOME", nullptr) {}

  void WriteUserDirs(const std::string& contents) { home_.WriteFile(".config/user-dirs.dirs", contents); }

  std::string Folder() const { return home_.Join("Pictures/Zerovane Screenshots"); }

  // Must stay declared before home_env_, whose initializer takes its path. Destruction runs the
  // other way, so HOME is restored before this directory object goes.
  TempDir home_;
  ScopedEnv home_env_;
  ScopedEnv config_env_;
};

TEST_F(ScreenshotTest, ThePicturesFolderComesFromTheUserDirectoriesFile) {
  // Starts as "x" so that the empty result proves the call wrote to the buffer.
  char folder[1024] = "x";
  SdlGetScreenshotFolder(folder, sizeof folder);
  EXPECT_STREQ(folder, "");  // no user-directories file
  home_.MakeDir("Pictures");
  // The first pictures line holds a relative path, neither absolute nor starting with $HOME, so it
  // is passed over and the second line gives the folder.
  WriteUserDirs("# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"Pictures\"\n"
                "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
  SdlGetScreenshotFolder(folder, sizeof folder);
  EXPECT_EQ(std::string(folder), Folder());
  // The test made just Pictures; the screenshots folder inside it was created by the call.
  EXPECT_TRUE(std::filesystem::is_directory(Folder()));
  // XDG_CONFIG_HOME takes the place of ~/.config.
  TempDir config;
  // An absolute path is taken as it stands, here the home directory itself, so the screenshots
  // folder lies directly in it.
  config.WriteFile("user-dirs.dirs", "XDG_PICTURES_DIR=\"" + home_.path() + "\"\n");
  ScopedEnv env("XDG_CONFIG_HOME", config.path().c_str());
  SdlGetScreenshotFolder(folder, sizeof folder);
  EXPECT_EQ(std::string(folder), home_.Join("Zerovane Screenshots"));
}

// Mended: the value's part before a NUL byte was made as the folder and returned as it.
TEST_F(ScreenshotTest, APicturesLineWhoseValueHoldsANulByteNamesNoFolder) {
  home_.MakeDir("Pictures");
  // The NUL sits inside the array, so sizeof counts it and everything after it; one byte is taken
  // off for the closing NUL. The escape ends before the "t", which is no octal digit.
  const char damaged[] = "XDG_PICTURES_DIR=\"$HOME/Pic\0tures\"\nXDG_DESKTOP_DIR=\"$HOME\"\n";
  // The constructor with a length keeps the embedded NUL. One from a plain C string would stop
  // after "Pic" and the damaged line would never be tested.
  WriteUserDirs(std::string(damaged, sizeof damaged - 1) + "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
  char folder[1024] = "x";
  SdlGetScreenshotFolder(folder, sizeof folder);
  EXPECT_EQ(std::string(folder), Folder()) << "the next pictures line is taken";
  EXPECT_FALSE(std::filesystem::exists(home_.Join("Pic")));
}

TEST_F(ScreenshotTest, TheSavedPictureIsThePresentedFrameAndNumbersGoPastExistingFiles) {
  home_.MakeDir("Pictures");
  WriteUserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
  zv_fixtures::ScopedScreen screen(640, 480);
  const std::vector<uint8_t> triplets = zv_fixtures::DemoPaletteTriplets();
  std::memcpy(abDIBPaletteQuads, zv_fixtures::PaletteQuadsFromTriplets(triplets).data(), 1024);
  // Neighbouring pixels differ by 2 or 3 before the cut to a byte, so a shifted or mirrored
  // picture would not match. Pixel 319 gets 319 * 7 / 3 = 744, which is 232 as a byte.
  for (int i = 0; i < kSdlFramePixels; ++i) pDIBImage[i] = static_cast<uint8_t>(i * 7 / 3);
  // The request is made before the frame is presented. Presenting writes the file and clears the
  // request, which the checks after DIBslamReal rely on.
  SdlRequestScreenshot();
  DIBslam();
  ASSERT_EQ(DIBslamReal(), 1);
  EXPECT_EQ(SdlScreenshotRequested(), 0);
  EXPECT_STREQ(g_szScreenshotMessage, "Saved screenshot 'zv1-00001.png'");

  int w = 0, h = 0, channels = 0;
  uint8_t* rgb = stbi_load((Folder() + "/zv1-00001.png").c_str(), &w, &h, &channels, 3);
  ASSERT_NE(rgb, nullptr);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 480);
  std::vector<uint8_t> shown(640 * 480 * 3);
  // Rows are 640 * 3 bytes with no padding, the layout stbi_load returns, so one memcmp can
  // compare the whole picture.
  ASSERT_EQ(SDL_RenderReadPixels(g_pSdlRenderer, nullptr, SDL_PIXELFORMAT_RGB24, shown.data(), 640 * 3), 0);
  EXPECT_EQ(std::memcmp(rgb, shown.data(), shown.size()), 0);
  // The top-left screen pixel, through the palette.
  EXPECT_EQ(rgb[0], triplets[0]);
  // The 640-wide output shows the 320-wide frame doubled, so output pixel 639 is frame pixel 319:
  // index 232, whose red value is triplets[696].
  EXPECT_EQ(rgb[3 * 639], triplets[3 * (319 * 7 / 3 % 256)]);
  stbi_image_free(rgb);

  const std::string kept = "not a picture";
  // Takes number 2 with a file that is no picture. The next screenshot must step over it to number
  // 3 and leave its bytes alone.
  home_.WriteFile("Pictures/Zerovane Screenshots/zv1-00002.png", kept);
  SdlRequestScreenshot();
  DIBslam();
  DIBslamReal();
  EXPECT_STREQ(g_szScreenshotMessage, "Saved screenshot 'zv1-00003.png'");
  EXPECT_EQ(zv_fixtures::ReadWholeFile(Folder() + "/zv1-00002.png"), kept);
  EXPECT_TRUE(std::filesystem::exists(Folder() + "/zv1-00003.png"));
}

TEST_F(ScreenshotTest, WithoutAFolderThePictureLandsInTheCurrentDirectory) {
  TempDir here;
  zv_fixtures::ScopedCurrentDir cd(here.path());
  const std::vector<uint8_t> rgb(4 * 2 * 3, 200);
  // This test writes no user-directories file, so there is no pictures folder and the bare file
  // name lands in the temporary current directory.
  EXPECT_STREQ(SdlSaveScreenshot(rgb.data(), 4, 2, 1), "Saved screenshot 'zv1-00001.png'");
  EXPECT_TRUE(std::filesystem::exists(here.Join("zv1-00001.png")));
  EXPECT_STREQ(SdlSaveScreenshot(nullptr, 4, 2, 0), "Could not save screenshot");
  // The name exists from the save above, so the write is refused and no file is replaced.
  EXPECT_EQ(SdlWritePng(here.Join("zv1-00001.png").c_str(), rgb.data(), 4, 2, 0), 0);
  // A width of 0 is refused before a file is left behind: the next call creates the same name and
  // succeeds, which it could not do if the file existed.
  EXPECT_EQ(SdlWritePng(here.Join("new.png").c_str(), rgb.data(), 0, 2, 0), 0);
  EXPECT_EQ(SdlWritePng(here.Join("new.png").c_str(), rgb.data(), 4, 2, 0), 1);
}

TEST_F(ScreenshotTest, TheMessageShowsForTwoSecondsInTheBrightestColour) {
  TempDir here;
  zv_fixtures::ScopedCurrentDir cd(here.path());
  zv_fixtures::ResetDrawingState();
  std::vector<uint8_t> frame(kSdlFramePixels, 5);
  std::vector<uint8_t> palette(1024, 0);
  // The other palette bytes are 0, so entry 0 ties with the rest for darkest, and the count of
  // zeros below expects it to be the one chosen.
  palette[4 * 9 + 1] = 255;  // entry 9 is the brightest, entry 0 the darkest
  const std::vector<uint8_t> rgb(3, 1);
  // Saving starts the message and its time limit; the one-pixel picture itself doesn't matter
  // here.
  SdlSaveScreenshot(rgb.data(), 1, 1, 0);
  // Font 1 must be 1 to 16 rows high for the message to show.
  zv_fixtures::FontGlyphs tall = zv_fixtures::TypefaceFont(1, 1, 2, 255);
  // One row over the limit. Getting the caller's own frame pointer back means that no message was
  // drawn.
  tall.lineHeight = 17;
  apTextFonts[1] = zv_fixtures::LoadFont(zv_fixtures::BuildFontPacket(tall));
  EXPECT_EQ(SdlScreenshotFrame(frame.data(), palette.data()), frame.data());
  ResetTextFonts();
  apTextFonts[1] = zv_fixtures::LoadFont(zv_fixtures::BuildFontPacket(zv_fixtures::TypefaceFont(1, 1, 2, 255)));
  const uint8_t* shown = SdlScreenshotFrame(frame.data(), palette.data());
  // While the message shows, the result is this separate buffer, so comparing pointers tells the
  // two states apart.
  ASSERT_EQ(shown, g_abScreenshotFrame);
  int bright = 0, dark = 0;
  // The frame is filled with 5, so pixels of 9 or 0 can come only from the message.
  for (int i = 0; i < kSdlFramePixels; ++i) {
    bright += shown[i] == 9;
    dark += shown[i] == 0;
  }
  EXPECT_GT(bright, 50);
  EXPECT_GT(dark, 0);
  EXPECT_EQ(SdlScreenshotMessageChanged(), 0);
  // Moves the end into the past instead of waiting. The change is then reported until
  // SdlScreenshotFrame has produced a frame without the message, after which the answer is 0
  // again.
  g_dwScreenshotMessageEnd = SDL_GetTicks() - 1;  // expired
  EXPECT_EQ(SdlScreenshotMessageChanged(), 1);
  EXPECT_EQ(SdlScreenshotFrame(frame.data(), palette.data()), frame.data());
  EXPECT_EQ(SdlScreenshotMessageChanged(), 0);
  zv_fixtures::ResetDrawingState();
}

}  // namespace
