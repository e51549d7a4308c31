// The 47 maneuvers of the dogfighting AI: one turn of the ship's maneuver, and the handler of
// each maneuver number with its step machine.
#pragma once

#include <cstdint>

constexpr int32_t kManeuverCount = 47;
constexpr int32_t kNoManeuver = -1;

// The range and facings one turn of a maneuver works with: as perform_maneuver measured them
// at the start of the turn, unless a step measured again.
struct ManeuverMeasure {
  int32_t nRange;         // r, whole units less radii
  int32_t nFacing;        // f, the ship toward its target, -100..100
  int32_t nTargetFacing;  // g, the target back toward the ship
};
extern ManeuverMeasure stManeuverMeasure;
// The danger distance of the current turn: nearer than this the ship veers away.
extern int16_t nManeuverProximityRange;
// The chance in percent that a running maneuver is given up at the end of a turn, by number.
extern const uint8_t abManeuverRerollChance[kManeuverCount];

using ManeuverHandler = void (*)(int16_t ship, int16_t target);
// The handlers by maneuver number 0-46.
extern const ManeuverHandler apShipAiManeuverHandlers[kManeuverCount];

// Puts the maneuvers' globals back to their program-start state.
void ResetManeuvers();

// Runs one turn of the ship's maneuver against its target.
void perform_maneuver(int16_t ship);
// Ends the ship's maneuver: special state -1 and maneuver -1 with step and counter 0.
void maneuver_complete(int16_t ship);
// The next step of the ship's maneuver; a step that ended the maneuver is not advanced.
void AdvanceManeuverStep(int16_t ship);
// Steps 0 and 1 of the turn-and-kick and of the buzz: a random veer of veer degrees, then, once
// it is turned, an afterburner burst. True when the step was one of them.
bool VeerThenKick(int16_t ship, int32_t veer);

// The handlers (those that do not need the target ignore it).
void Mnone(int16_t ship, int16_t target);
void Mveer_away(int16_t ship, int16_t target);
void Mreset(int16_t ship, int16_t target);
void Mfull_ahead(int16_t ship, int16_t target);
void Mthink(int16_t ship, int16_t target);
void Mram_missile(int16_t ship, int16_t target);
void Mturn_n_kick(int16_t ship, int16_t target);
void Mtight_loop(int16_t ship, int16_t target);
void Mhard_break(int16_t ship, int16_t target);
void Msit_n_spin(int16_t ship, int16_t target);
void Mturn_n_spin(int16_t ship, int16_t target);
void Mburnout(int16_t ship, int16_t target);
void Mwabble(int16_t ship, int16_t target);
void Mroll_over(int16_t ship, int16_t target);
void Mhard_turn(int16_t ship, int16_t target);
void Mfish_hook(int16_t ship, int16_t target);
void Msplit_left(int16_t ship, int16_t target);
void Msit_n_fire(int16_t ship, int16_t target);
void Mkickit(int16_t ship, int16_t target);
void Mrout_me(int16_t ship, int16_t target);
void Mdrop_a_mine(int16_t ship, int16_t target);
void Msplit_right(int16_t ship, int16_t target);
void Mzig_zag(int16_t ship, int16_t target);
void Mgloat(int16_t ship, int16_t target);
void Mtail_fire(int16_t ship, int16_t target);
void Mtarget_missile(int16_t ship, int16_t target);
void Mstrafe_enemy(int16_t ship, int16_t target);
void Mbest_strafe(int16_t ship, int16_t target);
void Mstrafe_n_roll(int16_t ship, int16_t target);
void Mkill_missile(int16_t ship, int16_t target);
void Msuicide_run(int16_t ship, int16_t target);
void Mzig_zag_pitch(int16_t ship, int16_t target);
void ShipAiState35(int16_t ship, int16_t target);
void Mget_distance(int16_t ship, int16_t target);
void Mcorkscrew(int16_t ship, int16_t target);
void Mtry2tail(int16_t ship, int16_t target);
void Mzip_past(int16_t ship, int16_t target);
void Mbuzz_debris(int16_t ship, int16_t target);
void Mline_up_drop(int16_t ship, int16_t target);
void Mchill(int16_t ship, int16_t target);
void ShipAiState44(int16_t ship, int16_t target);
