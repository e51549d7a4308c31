// The frame layer on a headless screen: presents, the dirty flag, palette entries, palette
// files, fades, frame timing and the modal text panel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/raster_data.h"
#include "fixtures/screen.h"
#include "fixtures/temp_dir.h"
#include "game/render/frame_layer.h"
#include "game/render/modal_panel.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "port/graphics/video.h"
#include "port/win32_calls.h"

namespace {

using zv_fixtures::ScopedScreen;

// Exercises presenting, palettes, fades, frame pacing and the modal panel on a screen that each
// test gets from the screen_ member, which exists before SetUp runs. The parts meet in shared
// globals: raster calls on the screen set the dirty flag that DIBslamReal clears, and the timing
// functions set the interval by which it paces its callers. A fade also keeps state between calls,
// so a test that leaves one unfinished must reset it. The panel tests derive from this fixture and
// add a font of known widths and a copy of the screen.
class FrameLayerTest : public ::testing::Test {
 protected:
  ScopedScreen screen_;
};

TEST_F(FrameLayerTest, ADirtyFramePresentsOnceAndEveryCallThrottles) {
  EXPECT_EQ(bPendingDIBSlam, 1);  // installing marks the frame dirty
  nFrameIntervalMs = 7;
  EXPECT_EQ(DIBslamReal(), 1);
  EXPECT_EQ(bPendingDIBSlam, 0);
  const uint32_t firstDeadline = static_cast<uint32_t>(nFrameDeadlineMs);
  // Nothing is dirty now, so the result is 0, yet the call still waits until the deadline set by
  // the first one. A loop that draws nothing therefore keeps its pace.
  EXPECT_EQ(DIBslamReal(), 0);
  EXPECT_GE(SdlGetTicks(), firstDeadline);
  EXPECT_GE(static_cast<uint32_t>(nFrameDeadlineMs), firstDeadline);
  // Every primitive on the screen's pixels marks the frame, a pixel read included.
  GetViewportPixel(&stScreenView, 5, 5);
  EXPECT_EQ(bPendingDIBSlam, 1);
}

TEST_F(FrameLayerTest, AViewportOnTheScreensLastRowDrawsThere) {
  Viewport bottom = stScreenView;
  bottom.top = kScreenHeight - 1;
  bottom.left = 10;
  // Coordinates are those of the screen, not offsets into the viewport: x 12 lands in column 12
  // although the viewport starts at 10. Column 9, just left of it, is refused below.
  EXPECT_EQ(DrawViewportPixel(&bottom, 12, kScreenHeight - 1, 9), 0);
  EXPECT_EQ(pDIBImage[(kScreenHeight - 1) * kScreenWidth + 12], 9);
  EXPECT_EQ(GetViewportPixel(&bottom, 12, kScreenHeight - 1), 9);
  EXPECT_EQ(DrawViewportPixel(&bottom, 9, kScreenHeight - 1, 9), kRasterOutside);
}

TEST_F(FrameLayerTest, UpdatePresentsOnlyARectangleThatMeetsTheScreen) {
  struct Case {
    int x1, y1, x2, y2, presented;
  };
  // Corners are inclusive, so 0,199 to 0,199 is one visible pixel and is presented. Column 320 and
  // row 200 lie just past the screen, and x2 = 5 below x1 = 10 makes an empty rectangle.
  const Case cases[] = {{-5, -5, 400, 400, 1}, {320, 0, 400, 10, 0}, {0, 0, -1, 5, 0},
                        {10, 10, 5, 20, 0},    {0, 199, 0, 199, 1},  {0, 200, 10, 300, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(DIBupdate(c.x1, c.y1, c.x2, c.y2), c.presented)
        << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2;
  }
}

TEST_F(FrameLayerTest, PaletteEntriesKeepTheirFlagWhenTheColourIsTheSame) {
  std::vector<uint8_t> triplets = zv_fixtures::DemoPaletteTriplets();
  DIBwholePaletteFromTriplets(triplets.data());
  // Triplets run red, green, blue, while the quads hold blue, green, red and a flag. Entry 40
  // starts at triplet byte 40 x 3 = 120, its red, which lands in quad byte 2.
  EXPECT_EQ(abDIBPaletteQuads[40][2], triplets[120]);
  EXPECT_EQ(abDIBPaletteQuads[40][3], kPaletteWholeChanged);
  EXPECT_EQ(g_pSdlPresentedPalette, &abDIBPaletteQuads[0][0]);
  PaletteRgbWords words;
  GetPaletteEntry(40, &words);
  // Writing back the colour just read must not replace the whole-palette flag with the
  // single-entry one.
  SetPaletteEntry(40, &words);
  EXPECT_EQ(abDIBPaletteQuads[40][3], kPaletteWholeChanged);
  words.green = 3;
  SetPaletteEntry(40, &words);
  EXPECT_EQ(abDIBPaletteQuads[40][1], 3);
  EXPECT_EQ(abDIBPaletteQuads[40][3], kPaletteEntryChanged);
  EXPECT_EQ(awPaletteRgbWordsList[40].green, 3);
  uint8_t list[256];
  uint8_t flags[256] = {};
  const int32_t active = CollectActivePaletteIndices(nullptr, list, 256);
  MarkActivePaletteEntries(nullptr, flags);
  EXPECT_EQ(active, 255);  // all but black
  EXPECT_EQ(list[0], 1);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[255], 1);
  // The count can be lower than the limit passed, so callers must go by the returned value.
  EXPECT_EQ(CollectActivePaletteIndices(nullptr, list, 10), 9);
}

TEST_F(FrameLayerTest, PaletteFilesLoadWithoutRegardToCaseAndShortOnesAreRefused) {
  zv_fixtures::TempDir dir;
  // The loads below use bare names, which resolve against the current directory.
  zv_fixtures::ScopedCurrentDir here(dir.path());
  std::vector<uint8_t> triplets = zv_fixtures::DemoPaletteTriplets();
  dir.WriteFile("GAME.PAL", zv_fixtures::BuildPaletteFile(triplets));
  ASSERT_EQ(LoadPaletteTripletsFile("game.pal"), 1);
  EXPECT_EQ(abDIBPaletteQuads[255][0], triplets[767]);
  EXPECT_EQ(abDIBPaletteQuads[255][2], triplets[765]);
  // One colour byte short, or empty: refused, and the palette stays as it was.
  const std::string whole = zv_fixtures::BuildPaletteFile(std::vector<uint8_t>(768, 40));
  for (const std::string& content : {whole.substr(0, whole.size() - 1), std::string()}) {
    dir.WriteFile("short.pal", content);
    EXPECT_EQ(LoadPaletteTripletsFile("SHORT.PAL"), 0) << content.size();
    EXPECT_EQ(abDIBPaletteQuads[255][0], triplets[767]) << content.size();
  }
  dir.WriteFile("short.pal", whole);
  EXPECT_EQ(LoadPaletteTripletsFile("SHORT.PAL"), 1);
  EXPECT_EQ(LoadPaletteTripletsFile("missing.pal"), 0);
}

TEST_F(FrameLayerTest, AFadeFromBlackToFullTakesSixtyThreeSteps) {
  std::vector<int16_t> values(768, 0);
  std::vector<int16_t> targets(768);
  for (int i = 0; i < 768; ++i) targets[i] = static_cast<int16_t>(i % 256);
  // The largest difference is 255 and moves by 4 a step, so 63 steps reach 252. The 3 left over is
  // below one step, which ends the fade short of its target.
  int steps = 0;
  while (StepPaletteTransition(values.data(), targets.data(), 768)) ++steps;
  EXPECT_EQ(steps, 63);
  EXPECT_EQ(values[255], 252);
  // Smaller differences move in proportion, so the components finish together rather than one
  // after another.
  EXPECT_NEAR(values[128], 128, 4);
  EXPECT_EQ(values[0], 0);
  // The next call starts a new fade; one whose largest difference is below 4 ends at once.
  std::vector<int16_t> near(3, 10);
  const int16_t close[3] = {12, 9, 13};
  // The differences are 2, 1 and 3, all under 4, so the values need not equal the targets when a
  // fade reports its end.
  EXPECT_EQ(StepPaletteTransition(near.data(), close, 3), 0);
  // A later call with more components than the fade began with stays within its state.
  std::vector<int16_t> more(768, 0);
  const std::vector<int16_t> bright(768, 200);
  EXPECT_EQ(StepPaletteTransition(more.data(), bright.data(), 8), 1);
  EXPECT_EQ(StepPaletteTransition(more.data(), bright.data(), 768), 1);
  // The fade began with 8 components, so component 300 has no state in it and keeps its value.
  EXPECT_EQ(more[300], 0);
  // The fade from 0 to 200 is still under way, and its state would carry over into the next one.
  ResetPaletteFade();
}

TEST_F(FrameLayerTest, FrameIntervalsAndTheInFlightRateKeys) {
  struct Case {
    float rate;
    int32_t interval;
  };
  // The interval is 1000 / rate with the fraction dropped: 32 gives 31.25, so 31, and 20.5 gives
  // 48.78, so 48.
  for (const Case& c : {Case{20.0f, 50}, Case{32.0f, 31}, Case{8.0f, 125}, Case{20.5f, 48}}) {
    fSpaceFlightFrameRate = c.rate;
    // A marker that the timing call must clear, so that no deadline from the old rate survives.
    nFrameDeadlineMs = 99;
    SetSpaceFlightFrameTiming();
    EXPECT_EQ(nFrameIntervalMs, c.interval) << c.rate;
    EXPECT_EQ(nFrameDeadlineMs, 0);
  }
  fSpaceFlightFrameRate = 32.0f;
  ReportSpaceFlightMaxFps(0.5f);
  // 32 is the upper limit: the step is ignored, but the message is still written.
  EXPECT_EQ(fSpaceFlightFrameRate, 32.0f);
  EXPECT_STREQ(szSpaceFlightFpsCapMessage, "Space Flight Max FPS : 32.0");
  fSpaceFlightFrameRate = 31.5f;
  // A marker again: 31.5 + 0.5 reaches 32, and the new interval of 31 must be applied at once.
  nFrameIntervalMs = 50;
  ReportSpaceFlightMaxFps(0.5f);
  EXPECT_EQ(nFrameIntervalMs, 31);
  fSpaceFlightFrameRate = 8.0f;
  ReportSpaceFlightMaxFps(-0.5f);
  // 8 is the lower limit, so a step down leaves the rate as it is.
  EXPECT_EQ(fSpaceFlightFrameRate, 8.0f);
  SetCinematicFrameTiming();
  ReportSpaceFlightMaxFps(0.5f);
  EXPECT_EQ(nFrameIntervalMs, kCinematicFrameIntervalMs);  // pacing off: interval untouched
  EXPECT_EQ(bSpaceFlightFrameTiming, 0);
}

// Font 1 for the panels: every character 10 wide, row 0 in the foreground.
class ModalPanelTest : public FrameLayerTest {
 protected:
  void SetUp() override {
    zv_fixtures::FontGlyphs font{};
    font.lineHeight = 3;
    font.foregroundMarker = 1;
    font.backgroundMarker = 2;
    for (int c = 1; c < 256; ++c) {
      const int width = c == 'W' ? 250 : 10;  // one very wide character
      font.widths[c] = static_cast<uint8_t>(width);
      // All three rows start as background and only the top one is then set to foreground. Each
      // character thus adds exactly its width in foreground pixels to one row, which lets
      // CountInRow measure text.
      font.glyphs[c].assign(3 * width, 2);
      for (int x = 0; x < width; ++x) font.glyphs[c][x] = 1;
    }
    zv_fixtures::UseModalPanelFont(font);
    // Neighbouring pixels differ, so a background put back at the wrong offset would fail the
    // comparison.
    for (int i = 0; i < kScreenPixelBytes; ++i) pDIBImage[i] = static_cast<uint8_t>(i * 31 / 7);
    before_.assign(pDIBImage, pDIBImage + kScreenPixelBytes);
  }

  // Pixels of a colour in a row of the open panel.
  int CountInRow(int row, uint8_t colour) const {
    int count = 0;
    for (int x = pModalTextPanel->x1; x <= pModalTextPanel->x2; ++x) {
      count += pDIBImage[row * 320 + x] == colour;
    }
    return count;
  }

  std::vector<uint8_t> before_;
};

TEST_F(ModalPanelTest, TheQuickMessageIsCentredAndClosingPutsTheScreenBack) {
  // Opening a panel may switch the current text context; closing must bring this one back.
  TextContext* previous = pCurTextContext;
  ASSERT_NE(ShowModalTextPanel(1, "%s", "aaaaaaaaaa"), 0);  // 100 pixels
  ASSERT_NE(pModalTextPanel, nullptr);
  // 109 and 211 lie equally far from column 160, and the span of 103 pixels leaves a narrow margin
  // around the 100 of text.
  EXPECT_EQ(pModalTextPanel->x1, 109);
  EXPECT_EQ(pModalTextPanel->y1, 40);
  EXPECT_EQ(pModalTextPanel->x2, 211);
  EXPECT_EQ(pModalTextPanel->y2, 60);
  EXPECT_EQ(pDIBImage[40 * 320 + 109], 80);  // red border
  EXPECT_EQ(pDIBImage[50 * 320 + 110], 37);  // blue inside
  EXPECT_EQ(CountInRow(46, 15), 100);        // the text's top row at y1 + 6
  EXPECT_EQ(ReleaseModalTextPanel(), 1);
  EXPECT_EQ(pModalTextPanel, nullptr);
  EXPECT_EQ(pCurTextContext, previous);
  EXPECT_EQ(std::memcmp(pDIBImage, before_.data(), kScreenPixelBytes), 0);
  // The memory taken to save the covered pixels has been given back.
  EXPECT_EQ(nViewAllocTotal, 0);
  // With no panel open, a release does nothing and returns 0.
  EXPECT_EQ(ReleaseModalTextPanel(), 0);
}

TEST_F(ModalPanelTest, AWideMessageIsClampedAndPercentSignsAreShownAsText) {
  // 31 narrow characters and a wide one measure 560 pixels.
  ASSERT_NE(ShowModalTextPanel(-1, "%sW", std::string(31, 'w').c_str()), 0);
  // 560 pixels can't fit in 320, so the panel takes the full width instead of reaching past the
  // edges, where saving and restoring pixels would leave the rows.
  EXPECT_EQ(pModalTextPanel->x1, 0);
  EXPECT_EQ(pModalTextPanel->x2, 319);
  ReleaseModalTextPanel();
  EXPECT_EQ(std::memcmp(pDIBImage, before_.data(), kScreenPixelBytes), 0);
  ASSERT_NE(ShowModalTextPanel(1, "%s", "100%s"), 0);
  // 5 x 10 = 50 pixels. Were the finished text formatted a second time, its "%s" would be read as
  // a conversion with no argument behind it.
  EXPECT_EQ(CountInRow(46, 15), 50);  // five characters, "%s" included
  ReleaseModalTextPanel();
}

}  // namespace
