// Headless flights from the cockpit through the real flight loop, launched as the campaign step
// launches them: the panel follows the flight, hits show on it, the VDUs cycle and stack under
// the pilot's keys, and an objective is sighted, reached and achieved. Pictures of the cockpit
// are written as artefacts (artefacts/cockpit_*.png) for a reviewer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/cockpit_flight.h"
#include "fixtures/cockpit_packets.h"
#include "fixtures/mission_builder.h"
#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/cockpit/cockpit.h"
#include "game/cockpit/cockpit_damage.h"
#include "game/cockpit/hud_messages.h"
#include "game/cockpit/objectives.h"
#include "game/cockpit/readouts.h"
#include "game/cockpit/vdu_modes.h"
#include "game/combat/damage.h"
#include "game/flight/camera.h"
#include "game/flight/mission_records.h"
#include "game/flight/object_types.h"
#include "game/flight/object_world.h"
#include "game/flight/player_controls.h"
#include "game/flight/pointing.h"
#include "game/flight/space_flight.h"
#include "game/input/input_queue.h"
#include "game/render/palette_colours.h"
#include "port/editions/translations.h"

namespace {

using zv_fixtures::ScreenPixel;

constexpr int32_t kSkarel = 0;  // the player's ship type: cockpit 0

void Press(uint8_t key) { QueueInputEvent(kInputKeyDown, 0, 0, key, 0, 0); }

std::string Number(int32_t value) { return std::to_string(value); }

bool ReadoutShows(int index, const std::string& text) {
  const CockpitReadout& readout = aCockpitReadouts[index];
  return zv_fixtures::ScreenShowsText(*readout.pContext, readout.x, readout.y, text.c_str());
}

void Artefact(const std::string& name) {
  const std::string path = zv_fixtures::WritePresentedFrameArtefact(name);
  EXPECT_FALSE(path.empty()) << name;
  std::printf("Cockpit frame: %s\n", path.c_str());
}

// The rows of a slot's text that show its colour as drawn last (black while blinked off).
bool SlotShowsItsColour(int slot) {
  const HudMessageSlot& s = aCockpitHudMessageSlotsTable[slot];
  const Viewport* vdu = VduViewport(slot);
  int count = 0;
  for (int y = s.y; y < s.y + 6; ++y) {
    for (int x = vdu->left; x <= vdu->right; ++x) count += ScreenPixel(x, y) == s.nShownColour;
  }
  return count > 0;
}

// The fuel, the front shield and the front armour of cockpit 0 (gauges 0, 6 and 2: fuel fills up
// 215, 122 - 219, 152 over 31 rows; the front shield 109, 122 - 128, 125 and the front armour
// 114, 127 - 123, 130 over 4) follow the ship; the speeds show times 10 at (201, 105) and
// (112, 105); then an internal hit, a computer knocked out and a hole in the panel.
TEST(CockpitFlight, ThePanelFollowsTheFlightAndShowsItsDamage) {
  zv_fixtures::CockpitFlight flight(zv_fixtures::PatrolMission());
  ASSERT_EQ(flight.SetUp(5, kSkarel), 0);
  const int32_t fullFuel = GetObjectTypeField(kSkarel, kOtFuel);
  const int32_t fullShield = GetObjectTypeFieldAt(kSkarel, kOtShield, 0);
  ASSERT_GT(fullShield, 0);
  const int32_t fullArmour = GetObjectTypeFieldAt(kSkarel, kOtArmour, 0);
  bool speedsShown = false;
  bool fuelShown = false;
  bool shieldShown = false;
  std::vector<uint8_t> shieldLight;
  bool hitShown = false;
  bool knockedOut = false;
  bool holeShown = false;
  const FixedVector still{0, 0, 0};
  const int32_t result = flight.Fly(
      [&](int frame) {
        if (frame >= 2 && frame < 6) Press(kKeyEquals);
        if (frame == 9) {
          speedsShown =
              ReadoutShows(kSetSpeedReadout, Number(((anShipSpeed[kPlayerSlot] >> 8) & 0x7FFF) * 10)) &&
              ReadoutShows(kSpeedReadout,
                           Number(distance_between_points(&still, &aShipVelocity[kPlayerSlot]) * 10));
        }
        if (frame == 10) {
          Artefact("cockpit_undamaged");
          // As a hit on the tanks and the shield would leave them.
          anShipFuelsTable[kPlayerSlot] = fullFuel / 2;
          aasShipShield[kPlayerSlot][0] = 0;
          aasShipArmor[kPlayerSlot][0] = static_cast<int16_t>(fullArmour / 2);
        }
        if (frame == 12) {
          fuelShown = ScreenPixel(217, 137) == zv_fixtures::kGaugeEmptyColour &&
                      ScreenPixel(217, 138) == zv_fixtures::GaugeFullColour(0);
          // The shield's few points recharged since are below a quarter; half the armour fills
          // one of the gauge's four rows.
          shieldShown = aasShipShield[kPlayerSlot][0] * 4 < fullShield &&
                        ScreenPixel(118, 125) == zv_fixtures::kGaugeEmptyColour &&
                        ScreenPixel(118, 129) == zv_fixtures::kGaugeEmptyColour &&
                        ScreenPixel(118, 130) == zv_fixtures::GaugeFullColour(2) &&
                        ReadoutShows(kFrontShieldReadout, Number(aasShipShield[kPlayerSlot][0]));
        }
        if (frame >= 12 && frame < 40) shieldLight.push_back(ScreenPixel(101, 122));
        if (frame == 40) {
          // What internal damage does to the components and the cockpit (Part of the combat).
          damage_your_component(kComponentIonDrive, 2, 3);
          place_damage_on_cockpit(1);
        }
        if (frame == 42) hitShown = std::string(szComponentHitMessage) == "Ion drive HIT" && SlotShowsItsColour(0);
        if (frame == 45) {
          damage_your_component(kComponentComputer, 4, 4);
          Press(kKeyW);
        }
        if (frame == 47) {
          int snow = 0;
          for (int x = stLeftVdu.left; x <= stLeftVdu.right; ++x) {
            snow += ScreenPixel(x, 160) == cDarkGreenColour;
          }
          knockedOut = get_mode(kLeftVdu) == kVduModeStatic &&
                       get_mode(kRightVdu) == kVduModeStatic && snow > 0;
        }
        if (frame == 55) {
          holeShown = ScreenPixel(129, 96) == zv_fixtures::kHoleColour;
          Artefact("cockpit_damaged");
        }
      },
      56);
  EXPECT_EQ(result, kFlightAborted);
  EXPECT_TRUE(speedsShown);
  EXPECT_TRUE(fuelShown) << "the fuel gauge at half";
  EXPECT_TRUE(shieldShown) << "the shield and armour gauges and the shield readout";
  // From 0% the front shield light flips every frame, then more slowly as the shield recharges.
  int flips = 0;
  for (size_t i = 1; i < shieldLight.size(); ++i) flips += shieldLight[i] != shieldLight[i - 1];
  EXPECT_GE(flips, 2);
  EXPECT_TRUE(hitShown) << "the hit message on the left VDU";
  EXPECT_TRUE(knockedOut) << "the computer's malfunction puts both VDUs to static";
  EXPECT_TRUE(holeShown) << "the hit left a hole at damage position 1";
}

// The pilot's VDU keys on cockpit 0, each display written as an artefact.
TEST(CockpitFlight, TheVdusCycleAndStackUnderThePilotsKeys) {
  zv_fixtures::CockpitFlight flight(zv_fixtures::PatrolMission());
  ASSERT_EQ(flight.SetUp(5, kSkarel), 0);
  struct Step {
    int frame;
    uint8_t key;  // 0: the script sets the mode
    const char* artefact;
    int16_t left;
    int16_t right;
    int8_t rightDepth;
  };
  const Step steps[] = {
      {5, kKeyD, "cockpit_vdu_damage", kVduModeDamage, kVduModeNavigation, 0},
      {12, kKeyW, "cockpit_vdu_weapons", kVduModeWeapons, kVduModeNavigation, 0},
      {19, kKeyC, "cockpit_vdu_comm", kVduModeWeapons, kVduModeCommMenu, 1},
      {26, kKeyT, "cockpit_vdu_target", kVduModeWeapons, kVduModeTarget, 0},
      {33, kKeyN, "cockpit_vdu_navigation", kVduModeWeapons, kVduModeNavigation, 0},
      {40, kKeyN, nullptr, kVduModeWeapons, kVduModeNavigation, 0},
      {47, 0, "cockpit_vdu_info", kVduModeInfo, kVduModeNavigation, 0},
      {54, kKeyC, nullptr, kVduModeInfo, kVduModeCommMenu, 1},
      {61, kKeyEscape, nullptr, kVduModeInfo, kVduModeNavigation, 0},
  };
  struct Seen {
    int16_t left = -1;
    int16_t right = -1;
    int8_t rightDepth = -1;
  };
  std::vector<Seen> seen(std::size(steps));
  const int32_t result = flight.Fly(
      [&](int frame) {
        if (frame == 1) {
          acPlayerComponentDamageList[kComponentPowerPlant] = 2;
          acPlayerComponentDamageList[kComponentTargetTrack] = 1;
        }
        for (size_t i = 0; i < std::size(steps); ++i) {
          const Step& step = steps[i];
          if (frame == step.frame) {
            if (step.key != 0) {
              Press(step.key);
            } else {
              set_mode(kLeftVdu, kVduModeInfo);  // no control selects the information page
            }
          }
          if (frame == step.frame + 3) {
            seen[i] = Seen{get_mode(kLeftVdu), get_mode(kRightVdu), acVduModeStackDepth[1]};
            if (step.artefact != nullptr) Artefact(step.artefact);
          }
        }
        if (frame == 68) {
          vdu_malf(kLeftVdu, kNoSound);
          vdu_malf(kRightVdu, kNoSound);
        }
        if (frame == 70) Artefact("cockpit_vdu_static");
      },
      71);
  EXPECT_EQ(result, kFlightAborted);
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].frame);
    EXPECT_EQ(seen[i].left, steps[i].left);
    EXPECT_EQ(seen[i].right, steps[i].right);
    EXPECT_EQ(seen[i].rightDepth, steps[i].rightDepth);
  }
}

// The patrol's first destination is nav 1, 30000 ahead, here without its raiders and waves and
// with the carrier waiting beyond it: the autopilot stops a little over 1000 short of it, within its
// sighting range and its reach of 1500; the landing request to the carrier (which the
// communication menu would send) then counts the visited nav point as achieved.
TEST(CockpitFlight, AnObjectiveIsSightedReachedAndAchieved) {
  zv_fixtures::MissionSpec mission = zv_fixtures::PatrolMission();
  mission.navPoints.resize(2);
  mission.navPoints[0].ships.clear();
  mission.navPoints[1].ships = {1};
  mission.ships[1].offset[2] = 8000;  // beyond the nav point, out of the autopilot's way
  zv_fixtures::CockpitFlight flight(mission);
  ASSERT_EQ(flight.SetUp(5, kSkarel), 0);
  ASSERT_EQ(cCurrentObjective, 0);
  int beforeJump = -1;
  int sightedAfter = -1;
  int visitedAfter = -1;
  std::string report;
  int achievedAfter = -1;
  const int32_t result = flight.Fly(
      [&](int frame) {
        if (frame == 2) beforeJump = sighted(0) + visited(0);
        if (frame == 3) Press(kKeyA);
        if (frame == 6) {
          sightedAfter = sighted(0);
          visitedAfter = visited(0);
          const char* slot = aCockpitHudMessageSlotsTable[1].pText;
          report = slot != nullptr ? slot : "";
          Artefact("cockpit_objective_reached");
          request(kPlayerSlot, find_ship_index(stCurrentMissionHeader.asWords[kHeaderHomeBase]),
                  kRequestLanding);
        }
        if (frame == 7) achievedAfter = achieved(0);
      },
      8);
  EXPECT_EQ(result, kFlightAborted);
  EXPECT_EQ(beforeJump, 0);
  EXPECT_EQ(sightedAfter, 1);
  EXPECT_EQ(visitedAfter, 1);
  EXPECT_EQ(report, "Objective Reached");
  EXPECT_EQ(cCurrentObjective, 1) << "the next destination";
  EXPECT_EQ(achievedAfter, 1);
}

}  // namespace
