// The scenes' own action spheres: nav points 16-19 and the mission ships 32-45 they bring in.
#pragma once

#include <cstdint>

constexpr int16_t kTitleNavPoint = 16;
constexpr int16_t kTitleCreditsNavPoint = 17;
constexpr int16_t kVictoryNavPoint = 18;
constexpr int16_t kEscapeNavPoint = 19;
constexpr int16_t kFirstSceneMissionShip = 32;
constexpr int16_t kLastSceneMissionShip = 45;

// Writes the scenes' nav points and mission ships into the mission records (a mission's own
// records, 0-15 and 0-31, are left as they are).
void InstallSceneWorld();
// Marks the scene ships first..last as not yet created, so that their sphere brings them in
// again.
void ClearSceneShipStatus(int16_t first, int16_t last);
