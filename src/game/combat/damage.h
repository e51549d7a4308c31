// Damage, explosions and debris: what a hit does to shields, armour and the systems inside, who
// is credited with a kill, and everything an explosion leaves behind.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

constexpr int kPlayerComponentCount = 9;
constexpr int kComponentIonDrive = 0;
constexpr int kComponentPowerPlant = 1;
constexpr int kComponentShieldGenerator = 2;
constexpr int kComponentComputer = 3;
constexpr int kComponentInterCom = 4;
constexpr int kComponentTargetTrack = 5;
constexpr int kComponentAccelAbsorbers = 6;
constexpr int kComponentEjector = 7;
constexpr int kComponentRepair = 8;
constexpr int kPlayerDamageRows = 5;
constexpr int kPlayerDamageColumns = 10;
constexpr int kHitDebrisTypeCount = 3;
constexpr int kExplosionDebrisRows = 4;
constexpr int kExplosionDebrisPieces = 7;
constexpr int16_t kBreakUpCounter = 8;  // frames a fighter breaks up before its debris flies
constexpr int32_t kTypeBreakUpExplosion = 49;
constexpr int32_t kTypeSmallExplosion = 50;

// Radio message numbers sent here.
constexpr int16_t kMessageCapitalShipHit = 4;
constexpr int16_t kMessageKillRemark = 5;
constexpr int16_t kMessageTaunt = 6;
constexpr int16_t kMessageDeathCry = 7;
constexpr int16_t kMessageFriendlyFire = 10;

// Damage level of each of the player's nine components, 0 intact .. 4, for the flight.
extern int8_t acPlayerComponentDamageList[kPlayerComponentCount];
constexpr int32_t kMostDestroyedGuns = 5;            // a ship loses no more guns to hits
extern uint8_t acShipDestroyedWeaponCountArray[10];  // destroyed guns per ship slot, 0-5
extern uint8_t acShipCommunicatorArray[10];          // 255 once the ship's radio is destroyed
extern int32_t bCurrentPlayerDestroyed;              // 1 once the player was killed this flight
// The system a hit on the player reaches: by what hit and from which side (row), at random
// (column): 0 gun shot, 1 other object, 2 gun shot from behind, 3 other from behind, 4 asteroid
// or ship.
extern const int16_t asPlayerDamageSystemTable[kPlayerDamageRows][kPlayerDamageColumns];
// The debris types a hit throws off, and the four rows of seven a break-up scatters.
extern const int32_t aeShipHitDebrisTypes[kHitDebrisTypeCount];
extern const int32_t aaeExplosionDebris[kExplosionDebrisRows][kExplosionDebrisPieces];

// The flight's results that the mission scoring reads (raised here, reset by mission set-up,
// kept by the scoring).
extern int16_t nMissionMedalScoreValue;           // the player's own score of the flight
extern int16_t nWingmanKillCount;                 // kills by the player's wingman this flight
extern int16_t nPlayerKillTotal;                  // kills by the player this flight
extern int32_t nCurrentWingmanKilledThisMission;  // 1 once a wingman died this flight

// Back to the program-start state.
void ResetDamage();

// A hit of damage points on victim travelling along the unit vector direction, from hitter (a
// shot, a ship, an asteroid, or a blast's root owner): 1 when the victim was destroyed.
int inflict_damage(int16_t hitter, int16_t victim, int32_t damage, const FixedVector* direction);
// Destroys victim, credited to hitter (-1 none): 1 when destroyed (or, for the player,
// killed), 0 when it escaped.
int explode(int16_t hitter, int16_t victim);
// The damage left after the armour on side (0 front, 1 rear, 2 right, 3 left) goes inside:
// 1 when the victim was destroyed.
int internal_damage(int16_t hitter, int16_t victim, int32_t damage, int32_t side);
int your_internal_damage(int16_t hitter, int32_t damage, int32_t side);
// The radio remark after a destroying hit.
void send_appropriate_message(int16_t hitter, int16_t victim);
// Credits killer (a ship slot) with the destruction of victim.
void analyze_kill(int16_t killer, int16_t victim);
// Adds mission-event points of kind; who 0 is the player.
void affect_mission_score(int16_t who, int32_t kind, int32_t value);

// Starts the explosion of any object: the slot that carries the explosion sprite.
int16_t Explosion(int16_t slot);
// The explosion sprite of a ship: its slot (the ship's own when no other is free), or -1.
int16_t ShipExplosion(int16_t ship);
// Pushes and damages the ships near source.
void explosion_shock_wave(int16_t source, int16_t strength);
// A secondary blast on a ship's hull: 1 when a sprite was placed.
int onboard_explosion(int16_t ship);
// count pieces of debris at the point of a hit.
void Create_ship_hit_debris(int16_t hitter, int32_t count);
// Removes a broken-up ship and scatters its debris.
void Create_explosion_debris(int16_t ship);
// Brings the next enemy wave when no enemy fighter is left.
void check_next_wave();

// The player's slow self-repair, once per cockpit frame.
void repair_internal_damage();
// A ship's condition in percent (100 for objects that are not ships).
int16_t evaluate_damage(int16_t ship);
