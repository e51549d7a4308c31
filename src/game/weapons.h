// Weapons and firing: the AI's firing decision, the player's throttle and afterburner, the
// launchers and the per-frame upkeep of guns, shields and fuel.
#pragma once

#include <cstdint>

// The AI firing decision of one decision turn: which mounts of ship fire at target.
void fire(int16_t ship, int16_t target);
// The player's throttle: the set speed changes by step whole units within 0..top speed.
void accelerate(int32_t step);
// The player's afterburner key, once per frame while held.
void your_afterburner();
// Fires every selected gun mount of ship.
void fire_fixed_projectile_weapon(int16_t ship);
// Fires the ship's missile (the player's selected one): its slot, or -1.
int16_t fire_missile(int16_t ship);
// Lays a mine of type from mount (lifetime -1: 20 frames): its slot, or -1.
int16_t drop_mine(int16_t ship, int16_t mount, int32_t type, int32_t lifetime);
// Per-frame upkeep called by the world update.
void replenish_weapon_energy_bank(int16_t ship);
void replenish_shields(int16_t ship);
void housekeep_power_plant_and_fuel(int16_t ship);
// Exhaust flames and child sprites of a drawn frame, after projection.
void place_exhaust_on_ships();
void reposition_fixed_child_objects();
