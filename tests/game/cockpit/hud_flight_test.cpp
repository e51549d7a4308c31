// Headless flights from the cockpit through the real flight loop: the scanner shows the enemy
// ahead, the heat-seeker locks on it after its 18 frames and the head-up display frames it; the
// pilot opens the communication menu, tells the wingman to break and attack and hears it answer.
// The frames are written as artefacts (artefacts/cockpit_hud_lock.png, cockpit_comm_menu.png).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fixtures/cockpit_flight.h"
#include "fixtures/flight_world.h"
#include "fixtures/installation.h"
#include "fixtures/mission_builder.h"
#include "game/ai/mission_ai.h"
#include "game/cockpit/comm_menu.h"
#include "game/cockpit/hud_display.h"
#include "game/cockpit/missile_lock.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/weapons.h"
#include "game/flight/mission_setup.h"
#include "game/flight/object_world.h"
#include "game/flight/orientation.h"
#include "game/flight/player_controls.h"
#include "game/flight/screen_services.h"
#include "game/flight/space_flight.h"
#include "game/flight/vectors.h"
#include "game/input/input_queue.h"
#include "game/render/palette_colours.h"
#include "game/render/projection.h"

namespace {

using zv_fixtures::PresentedPixel;

constexpr int32_t kSkarel = 0;    // missiles 28, 28, 29 on mounts 2-4
constexpr int kScannerX = 159;    // cockpit 0's scanner centre
constexpr int kScannerY = 126;

void Press(uint8_t key) { QueueInputEvent(kInputKeyDown, 0, 0, key, 0, 0); }

void Artefact(const std::string& name) {
  const std::string path = zv_fixtures::WritePresentedFrameArtefact(name);
  EXPECT_FALSE(path.empty()) << name;
  std::printf("Cockpit frame: %s\n", path.c_str());
}

// A still enemy fighter distance units ahead of the player, turned as the player is (its tail
// to the player), held out of the mission AI; of the player's type, whose shapes the flight has
// loaded.
int16_t PlaceAhead(int32_t distance) {
  const int16_t slot = get_ship_slot();
  zv_fixtures::PlaceObject(slot, kSkarel, kSideEnemy, 0, 0, 0);
  aeShipMissionType[slot] = kMissionTypeCanned;
  copy_frame(kPlayerSlot, slot);
  aShipPositionsArray[slot] = aShipPositionsArray[kPlayerSlot];
  position_relative(&aShipPositionsArray[slot], &aShipFwdVec[kPlayerSlot], distance);
  anShipSpeed[slot] = 0;
  return slot;
}

void Stop() {
  anShipSpeed[kPlayerSlot] = 0;
  zero_vector(&aShipVelocity[kPlayerSlot]);
}

int32_t SelectedType() {
  const int32_t mount = nSelectedReleaseWeaponIndex;
  return mount >= 0 ? aShipWeaponsTable[kPlayerSlot].aMounts[mount].eWeaponType : -1;
}

TEST(HudFlight, TheScannerShowsTheEnemyAheadAndAHeatSeekerLocksOnIt) {
  zv_fixtures::MissionSpec mission = zv_fixtures::PatrolMission();
  mission.header[3] = -1;  // no wingmen
  mission.header[4] = -1;
  mission.ships[1].offset[1] = -6000;  // the carrier far below
  zv_fixtures::CockpitFlight flight(mission);
  ASSERT_EQ(flight.SetUp(7, kSkarel), 0);
  int16_t enemy = kNoSlot;
  int selectedFrame = -1;
  int lockedFrame = -1;
  int blips = 0;
  int blinkedOff = 0;
  bool pictured = false;
  bool bracketSeen = false;
  bool crossHairSeen = false;
  const int32_t result = flight.Fly(
      [&](int frame) {
        if (frame == 0) {
          Stop();
          enemy = PlaceAhead(3000);
        }
        // W on the weapon display steps the missiles until the heat-seeker is chosen.
        if (frame >= 1 && selectedFrame < 0 && frame % 2 == 1) {
          if (SelectedType() == kTypeHeatSeeker) {
            selectedFrame = frame;
          } else {
            Press(kKeyW);
          }
        }
        if (frame >= 3) {
          // The frame presented last was drawn at this space frame: the target's blip at the
          // scanner's centre blinks, red on odd frames.
          const uint8_t blip = PresentedPixel(kScannerX, kScannerY);
          if ((nCurrentSpaceFrameValue & 1) != 0) blips += blip == cRedColour;
          if ((nCurrentSpaceFrameValue & 1) == 0) blinkedOff += blip == cBlackColour;
        }
        if (lockedFrame < 0 && nTargetLockCountdown == 0) lockedFrame = frame;
        if (lockedFrame >= 0 && !pictured && bTargetBracketVisible != 0) {
          // The brackets of the last frame: red corners around the enemy in the view, whose
          // window starts at row 13 of the screen; the cross-hair at the view's centre.
          const int left = asObjectDrawPosX[enemy] + nScreenViewCornerX;
          const int y = asObjectDrawPosY[enemy] + nScreenViewCornerY;
          for (int x = left - 20; x < left; ++x) bracketSeen |= PresentedPixel(x, y) == cRedColour;
          for (int dy = -20; dy <= 20; ++dy) {
            for (int dx = -20; dx < 0; ++dx) {
              bracketSeen |= PresentedPixel(left + dx, y + dy) == cRedColour;
            }
          }
          crossHairSeen = PresentedPixel(nCurrentViewCenterPosX + nScreenViewCornerX + 4,
                                         nCurrentViewCenterPosY + nScreenViewCornerY) == 150;
          Artefact("cockpit_hud_lock");
          pictured = true;
        }
        if (pictured) nArcadeState = kFlightAborted;
      },
      120);
  EXPECT_EQ(result, kFlightAborted);
  ASSERT_NE(enemy, kNoSlot);
  EXPECT_EQ(acShipTargetTable[kPlayerSlot], enemy) << "the enemy ahead was targeted";
  ASSERT_GE(selectedFrame, 0) << "the heat-seeker was chosen";
  ASSERT_GE(lockedFrame, 0) << "the lock completed";
  EXPECT_GE(lockedFrame - selectedFrame, kHeatSeekerLockFrames - 2) << "after the lock time";
  EXPECT_LE(lockedFrame - selectedFrame, kHeatSeekerLockFrames + 2);
  EXPECT_GT(blips, 3) << "the blip at the scanner's centre";
  EXPECT_GT(blinkedOff, 3) << "and blinking";
  EXPECT_TRUE(pictured);
  EXPECT_TRUE(bracketSeen) << "the red brackets";
  EXPECT_TRUE(crossHairSeen) << "the cross-hair";
}

// The patrol's wingman (pilot 5, the first wingman) flies in formation; an enemy 9000 ahead is
// the target. C opens the recipient menu (a first C may only end a radio line that shows, which
// keeps the menu shut), 1 picks the wingman, 1 again "Break and attack.": the wingman breaks
// formation and answers yes on the radio at once with its own line 0.
TEST(HudFlight, TheWingmanToldToBreakAndAttackAnswersOnTheRadio) {
  zv_fixtures::CockpitFlight flight(zv_fixtures::PatrolMission());
  ASSERT_EQ(flight.SetUp(7, kSkarel), 0);
  int16_t wingman = kNoSlot;
  std::string recipientLine;
  std::string commandLine;
  std::string heard;
  int32_t objective = -2;
  int16_t speaker = kNoSlot;
  int step = 0;
  int stepFrame = 0;
  const int32_t result = flight.Fly(
      [&](int frame) {
        if (frame == 0) {
          wingman = nYourWingman;
          PlaceAhead(9000);
        }
        if (frame < 10 || frame < stepFrame + 2) return;
        stepFrame = frame;
        switch (step) {
          case 0:
            if (!IsCommChoiceMenuOpen()) {
              Press(kKeyC);
              return;
            }
            recipientLine = nCommMenuChoiceCount > 0 ? apszCommMenuChoiceTextTable[0] : "";
            Artefact("cockpit_comm_menu");
            Press(2);  // "1"
            step = 1;
            return;
          case 1:
            commandLine = nCommMenuChoiceCount > 0 ? apszCommMenuChoiceTextTable[0] : "";
            Press(2);
            step = 2;
            stepFrame = frame - 1;
            return;
          default:
            objective = IsShipSlot(wingman) ? aeShipObjectiveList[wingman] : -2;
            speaker = nCommSpeakerObject;
            heard = szHudMessageBuf;
            nArcadeState = kFlightAborted;
            return;
        }
      },
      60);
  EXPECT_EQ(result, kFlightAborted);
  ASSERT_TRUE(IsShipSlot(wingman));
  EXPECT_EQ(recipientLine, ShipCallName(wingman));
  EXPECT_EQ(commandLine, "Break and attack.");
  EXPECT_EQ(objective, kAiObjectiveBurst);
  EXPECT_EQ(speaker, wingman);
  const std::string yes = std::string(ShipCallName(wingman)) + ": " + zv_fixtures::SpeechLine(0, 0);
  EXPECT_EQ(heard, yes);
}

}  // namespace
