// Damage, explosions and debris.
#pragma once

#include <cstdint>

#include "game/vector_types.h"

constexpr int kPlayerComponentCount = 9;
constexpr int kComponentEjector = 7;

// Damage level of each of the player's nine components, 0 intact .. 4, for the flight.
extern int8_t acPlayerComponentDamageList[kPlayerComponentCount];
extern uint8_t acShipDestroyedWeaponCountArray[10];  // destroyed guns per ship slot, 0-5
extern uint8_t acShipCommunicatorArray[10];          // 255 once the ship's radio is destroyed
extern int32_t bCurrentPlayerDestroyed;             // 1 once the player was killed this flight
extern int16_t nMissionMedalScoreValue;             // the player's medal score of the mission
extern int16_t nWingmanKillCount;                   // kills of the player's wing this mission
extern int16_t nPlayerKillTotal;                    // the player's kills this mission
extern int16_t nCurrentWingmanKilledThisMission;    // a named wingman died this mission

// Destroys victim, credited to hitter (-1 none): 1 when destroyed (or, for the player,
// killed), 0 when it escaped.
int explode(int16_t hitter, int16_t victim);
// Brings the next enemy wave when no enemy fighter is left.
void check_next_wave();
// A hit of damage points on victim travelling along the unit vector direction: 1 when the
// victim was destroyed.
int inflict_damage(int16_t hitter, int16_t victim, int32_t damage, const FixedVector* direction);
// The explosion sprite of a ship: its slot, or -1.
int16_t ShipExplosion(int16_t ship);
// Pushes and damages ships near source.
void explosion_shock_wave(int16_t source, int16_t strength);
// A secondary blast on a ship's hull: 1 when a sprite was placed.
int onboard_explosion(int16_t ship);
// Removes a broken-up ship and scatters its debris.
void Create_explosion_debris(int16_t ship);
