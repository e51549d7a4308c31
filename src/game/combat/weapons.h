// Weapons and firing: launching shots, missiles and mines, the AI's firing decision, turrets and
// flak, the afterburner and brake, the player's throttle, the upkeep of guns, shields and fuel,
// and the exhaust flames fixed to the ships on screen.
#pragma once

#include <cstdint>

#include "game/flight/vector_types.h"

constexpr int kGunTypeCount = 4;  // gun types 24-27
constexpr int32_t kTypeLaserCannon = 24;
constexpr int32_t kTypeNeutronGun = 25;
constexpr int32_t kTypeMassDriver = 26;
constexpr int32_t kTypeCapitalGun = 27;  // the capital ships' turret gun; its shot, kTypeFlakShell
constexpr int32_t kTypeDumbFire = 28;    // 28-32 missiles
constexpr int32_t kTypeHeatSeeker = 29;
constexpr int32_t kTypeFriendOrFoe = 30;
constexpr int32_t kTypeImageRecognition = 31;
constexpr int32_t kTypeHeavyMissile = 32;
constexpr int32_t kTypeFlakBurst = 48;      // the explosion a flak burst shows
constexpr uint8_t kLaunchGraceFrames = 20;  // frames a new missile or mine ignores its owner
constexpr int16_t kAiRefireDelay = 12;      // frames after any weapon an AI ship fires
constexpr int32_t kTurretRange = 5000;      // whole units

// Frames between the player's shots of each gun type 24-27.
extern const int8_t acGunRefireDelay[kGunTypeCount];
// Frame number before which the afterburner sound is not started again (int16 wrapping).
extern int16_t nAfterburnerSoundDeadline;

// Back to the program-start state.
void ResetWeapons();

// Fires mount of ship: the slot of the new shot, missile or mine, or -1 when no slot was free
// (then nothing else changes).
int16_t fire_weapon(int16_t ship, int16_t mount);
// Lays a mine of type from mount (lifetime -1: 20 frames): its slot, or -1.
int16_t drop_mine(int16_t ship, int16_t mount, int32_t type, int32_t lifetime);
// Fires every gun mount of ship whose state byte is 0, in mount order, until one finds no slot.
void fire_fixed_projectile_weapon(int16_t ship);
// Fires the ship's first missile mount (the player's selected one): its slot, or -1.
int16_t fire_missile(int16_t ship);
// The AI firing decision of one decision turn: which mounts of ship fire at target.
void fire(int16_t ship, int16_t target);
// The capital ships' turrets and flak: 0 when no enemy is within 5000, else 1.
int fire_turrets(int16_t ship);
// One flak burst or flak shell aimed at the ship's target from p: its slot, or -1.
int16_t pop_flack(int16_t ship, int32_t range, const FixedVector* p);

// The AI's afterburner burst of frames and its brake.
void fire_afterburner(int16_t ship, int32_t frames);
void fire_super_brake(int16_t ship);
// The player's afterburner key, once per frame while held.
void your_afterburner();
// The player's throttle: the set speed changes by step whole units within 0..top speed.
void accelerate(int32_t step);

// Per-frame upkeep called by the world update.
void replenish_weapon_energy_bank(int16_t ship);
void replenish_shields(int16_t ship);
void housekeep_power_plant_and_fuel(int16_t ship);

// Exhaust flames and child sprites of a drawn frame, after projection.
void place_exhaust_on_ships();
void reposition_fixed_child_objects();

// The first slot 0-63 owned by owner with that class, or -1.
int16_t find_child_object(int16_t owner, int32_t objectClass);
// The first slot 0-9 owned by owner with that class aimed at target (-1: any), or -1.
int16_t find_child_ship(int16_t owner, int32_t objectClass, int16_t target);
// The first mount of ship with that weapon type, or -1.
int16_t find_weapon(int16_t ship, int32_t type);
