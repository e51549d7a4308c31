// The disk prompt's box after the game's own start-up, on a fixture installation whose disk 1
// marker is taken away: the box shown centred with its border and three centred lines, drawn
// again after each key until the disk is there, and the screen under it put back whole from
// whichever buffer kept it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/input_events.h"
#include "fixtures/installation.h"
#include "fixtures/temp_dir.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/game_entry.h"
#include "game/cockpit/cockpit.h"
#include "game/flight/ship_shapes.h"
#include "game/input/mouse_cursor.h"
#include "game/render/frame_layer.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/disk_prompt.h"
#include "game/runtime/event_manager.h"
#include "game/runtime/game_exit.h"
#include "game/runtime/game_startup.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_load.h"
#include "port/program_entry.h"
#include "port/graphics/video.h"

namespace {

// The installation's font 1 has 6-pixel cells and 9-pixel lines, so "Press any key when
// ready" is 144 pixels wide: the box is left 160 - 154 / 2 = 83, top 100 - 30 / 2 = 85, right
// 83 + 154 = 237, bottom 85 + 30 = 115. The lines are centred on the screen from row 87:
// "Please insert disk 1" (120 pixels) from column 100, "Press any key when ready." (150) from
// column 85, each starting with the stem of its "P".
constexpr int kLeft = 83, kTop = 85, kRight = 237, kBottom = 115;
constexpr uint8_t kBorder = 80, kClear = 15, kInk = 0;

uint8_t Pattern(int i) { return static_cast<uint8_t>(20 + (i * 7 + i / 320) % 50); }

// The first column of text ink in a line's rows inside the box, or -1.
int FirstInk(const uint8_t* frame, int firstRow) {
  for (int x = kLeft + 1; x < kRight; ++x) {
    for (int y = firstRow; y < firstRow + 9; ++y) {
      if (frame[y * 320 + x] == kInk) return x;
    }
  }
  return -1;
}

// What a presented frame shows of the box: its border whole, only the clear colour and ink
// inside, the three lines where they belong, and the pattern just outside.
void ExpectBox(const uint8_t* frame, const char* when) {
  SCOPED_TRACE(when);
  const auto at = [frame](int x, int y) { return frame[y * 320 + x]; };
  const auto edge = [&at](int x, int y) { return at(x, y) == kBorder ? 1 : 0; };
  int border = 0;
  for (int x = kLeft; x <= kRight; ++x) border += edge(x, kTop) + edge(x, kBottom);
  for (int y = kTop; y <= kBottom; ++y) border += edge(kLeft, y) + edge(kRight, y);
  EXPECT_EQ(border, 2 * (kRight - kLeft + 1) + 2 * (kBottom - kTop + 1));
  int strange = 0;
  for (int y = kTop + 1; y < kBottom; ++y) {
    for (int x = kLeft + 1; x < kRight; ++x) strange += at(x, y) != kClear && at(x, y) != kInk;
  }
  EXPECT_EQ(strange, 0);
  EXPECT_EQ(FirstInk(frame, 87), 100) << "Please insert disk 1";
  EXPECT_EQ(FirstInk(frame, 96), 119) << "into any drive: 84 pixels from column 118, the i inked "
                                          "from its second column";
  EXPECT_EQ(FirstInk(frame, 105), 85) << "Press any key when ready.";
  EXPECT_EQ(at(kLeft - 1, 100), Pattern(100 * 320 + kLeft - 1));
  EXPECT_EQ(at(160, kBottom + 1), Pattern((kBottom + 1) * 320 + 160));
}

// The DOS installation started as the game starts, from the hard disk; then the game is taken
// to be on floppies and disk 1's marker is gone.
class DiskPromptBox : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string root = zv_fixtures::WriteInstallation(dir_, "zv", zv_fixtures::Edition::kDos);
    inside_ = std::make_unique<zv_fixtures::ScopedCurrentDir>(root);
    ASSERT_EQ(EnterGameDataFolder(), 1);
    LoadInstallDat();
    LeaveGameDataFolder();
    bCurrentRunningFromHardDiskFlag = 1;
    bCurrentExpandedMemoryAvail = 1;
    ASSERT_EQ(LoadTarvexFxDrivers(), 0);
    ASSERT_EQ(bGraphicsActive, 1);
    bCurrentRunningFromHardDiskFlag = 0;
    marker_ = root + "/GAMEDAT/DISK.001";
  }
  void TearDown() override {
    LogMemoryUsage();
    ReleasePacketHandle(pMissionCampaignInfo);
    ReleasePacketHandle(pConstellationDefinitionsPtr);
    pConstellationDefinitionsPtr = nullptr;
    ReleasePacketHandle(pMouseCursorResource);
    FreeShapeSet(aCockpitResourceDescriptors, kLoadFlagQuiet);
    pCurrentEventManagerPump = nullptr;
    ResetShipShapes();
    ResetEventManager();
    ResetMouseCursor();
    ResetGameStartup();
    ResetDiskPrompts();
    InitCampaignState();
    ReleaseInstallTable();
    bCurrentRunningFromHardDiskFlag = 0;
  }

  // Prompts for the font file's disk: at the first key the disk is still missing, at the
  // second it is in. What each wait found presented comes back.
  std::vector<std::vector<uint8_t>> Prompt() {
    sShown.clear();
    sIdlePumps = 0;
    sMarker = marker_;
    pCurrentEventManagerPump = AnswerThePrompt;
    PromptInsertNumberedDisk(zv_fixtures::kFontFileIndex);
    pCurrentEventManagerPump = nullptr;
    return sShown;
  }

  // The player: each time a box is newly shown, a key (the second time with the disk in). The
  // pixel the box's corner put on the presented frame is taken off it once answered, so that
  // only a new present of the box is answered again. The box is presented before the wait
  // begins, so a wait whose first pumps show none has none to show: it is answered as well.
  static void AnswerThePrompt() {
    uint8_t& corner = g_abSdlLastFrame[kTop * 320 + kLeft];
    if (sShown.size() >= 2) return;
    if (corner != kBorder && ++sIdlePumps < 50) return;
    sIdlePumps = 0;
    sShown.emplace_back(g_abSdlLastFrame, g_abSdlLastFrame + kSdlFramePixels);
    corner = 0;
    if (sShown.size() == 2) std::fclose(std::fopen(sMarker.c_str(), "wb"));
    const SDL_Scancode key = sShown.size() == 1 ? SDL_SCANCODE_SPACE : SDL_SCANCODE_RETURN;
    zv_fixtures::PushKey(key, true);
    zv_fixtures::PushKey(key, false);
  }
  static inline std::vector<std::vector<uint8_t>> sShown;
  static inline std::string sMarker;
  static inline int sIdlePumps = 0;

  zv_fixtures::ScopedInput input_;
  zv_fixtures::TempDir dir_;
  std::unique_ptr<zv_fixtures::ScopedCurrentDir> inside_;  // GAMEDAT, once the start-up entered it
  std::string marker_;
};

TEST_F(DiskPromptBox, StandsUntilTheDiskIsInAndLeavesTheScreenAsItWas) {
  enum class Keeper { kSpaceBuffer, kSceneBuffer, kOwnViewport, kNothing };
  struct Case {
    const char* name;
    Keeper keeper;
  };
  const Case cases[] = {{"the space view buffer kept it", Keeper::kSpaceBuffer},
                        {"the scene buffer kept it", Keeper::kSceneBuffer},
                        {"a viewport of the box's size kept it", Keeper::kOwnViewport},
                        {"no memory to keep it", Keeper::kNothing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(std::remove(marker_.c_str()), 0);
    for (int i = 0; i < kScreenPixelBytes; ++i) pDIBImage[i] = Pattern(i);
    Viewport* buffer = c.keeper == Keeper::kSpaceBuffer   ? &stSpaceBufferViewport
                       : c.keeper == Keeper::kSceneBuffer ? &stSceneBuffer
                                                          : nullptr;
    if (buffer != nullptr) {
      *buffer = Viewport{};
      buffer->left = 8;
      buffer->top = 20;
      buffer->right = 311;
      buffer->bottom = 147;
      ASSERT_EQ(AllocateViewport(buffer, 7, 0), 1);
    }
    std::vector<Viewport> filler;
    if (c.keeper == Keeper::kNothing) {
      while (nViewAllocTotal < kViewportAllocationSlots) {
        Viewport one{};
        ASSERT_EQ(AllocateViewport(&one, -1, 0), 1);
        filler.push_back(one);
      }
    }
    const int32_t allocations = nViewAllocTotal;
    TextContext* const context = pCurTextContext;

    const std::vector<std::vector<uint8_t>> shown = Prompt();

    ASSERT_EQ(shown.size(), 2u) << "one wait for each key";
    ExpectBox(shown[0].data(), "first wait");
    ExpectBox(shown[1].data(), "second wait");
    EXPECT_EQ(pCurTextContext, context);
    EXPECT_EQ(nViewAllocTotal, allocations);
    int wrong = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int i = y * 320 + x;
        const bool inBox = x >= kLeft && x <= kRight && y >= kTop && y <= kBottom;
        const uint8_t expected = c.keeper == Keeper::kNothing && inBox ? kClear : Pattern(i);
        wrong += pDIBImage[i] != expected || g_abSdlLastFrame[i] != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << "the screen put back and shown";
    if (buffer != nullptr) {
      // The lent area (the box's size at the buffer's corner) is left in the buffer's clear
      // colour, the rest as it was.
      const uint8_t cleared = c.keeper == Keeper::kSpaceBuffer ? 191 : 0;
      const int width = buffer->right - buffer->left + 1;
      int off = 0;
      for (int y = 0; y <= buffer->bottom - buffer->top; ++y) {
        for (int x = 0; x < width; ++x) {
          const bool lent = x < kRight - kLeft + 1 && y < kBottom - kTop + 1;
          off += buffer->pPixels[y * width + x] != (lent ? cleared : 7);
        }
      }
      EXPECT_EQ(off, 0);
      free_viewport(buffer);
      *buffer = Viewport{};
    }
    for (Viewport& one : filler) free_viewport(&one);
  }
}

}  // namespace
