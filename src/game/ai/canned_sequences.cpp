// Canned sequences: scripted ships flying through their list of timed commands.
#include <cstdint>

#include "game/ai/ai_predicates.h"
#include "game/ai/autopilot.h"
#include "game/ai/mission_ai.h"
#include "game/combat/damage.h"
#include "game/combat/weapons.h"
#include "game/flight/object_world.h"

int32_t nCannedSceneMode = kCannedModeNone;
uint8_t bLandingAuthorized = 0;
uint8_t bRadioSilence = 0;
const CannedSequence* apShipCannedSequences[kShipSlotCount] = {};
int16_t asCannedSequencePositions[kShipSlotCount] = {};
int16_t asCannedCommands[kShipSlotCount] = {};

namespace {

constexpr int16_t kCommandWait = 0;
constexpr int16_t kCommandSteer = 1;
constexpr int16_t kCommandExplode = 2;
constexpr int16_t kCommandFire = 3;
constexpr int16_t kCommandAfterburner = 4;

int32_t CommandWords(int16_t command) {
  switch (command) {
    case kCommandWait:
      return 2;
    case kCommandSteer:
      return 5;
    default:
      return 1;
  }
}

}  // namespace

// Mended: a list has no end command, and the pointer went on past the list's last word into
// whatever followed it; at the end of the list (or at a command whose operands it cuts off)
// the ship now keeps no command and the sequence stops.
void advance_canned_sequence(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  const CannedSequence* sequence = apShipCannedSequences[ship];
  const int32_t at = asCannedSequencePositions[ship];
  if (sequence == nullptr || sequence->pWords == nullptr || at < 0 ||
      at >= sequence->nWordCount) {
    asCannedCommands[ship] = kCannedCommandNone;
    return;
  }
  const int16_t* words = sequence->pWords + at;
  const int16_t command = words[0];
  const int32_t size = CommandWords(command);
  if (at + size > sequence->nWordCount) {
    asCannedCommands[ship] = kCannedCommandNone;
    return;
  }
  asCannedCommands[ship] = command;
  asCannedSequencePositions[ship] = static_cast<int16_t>(at + size);
  switch (command) {
    case kCommandWait:
      asActionCounts[ship] = words[1];
      break;
    case kCommandSteer:
      anYawTarget[ship] = words[1];
      anPitchGoal[ship] = words[2];
      anRollGoal[ship] = words[3];
      anShipSpeed[ship] = words[4] * 256;
      break;
    case kCommandExplode:
      explode(-1, ship);
      break;
    case kCommandFire:
      fire_fixed_projectile_weapon(ship);
      break;
    case kCommandAfterburner:
      set_special(ship, kSpecialAfterburner);
      break;
    default:
      break;
  }
}

// A wait of 0 or less ends on its first frame rather than counting down past 0.
void update_canned_sequence(int16_t ship) {
  if (!IsShipSlot(ship)) return;
  switch (asCannedCommands[ship]) {
    case kCommandFire:
    case kCommandAfterburner:
      advance_canned_sequence(ship);
      break;
    case kCommandSteer:
      if (no_goal(ship)) advance_canned_sequence(ship);
      break;
    case kCommandWait:
      if (--asActionCounts[ship] <= 0) advance_canned_sequence(ship);
      break;
    default:
      break;
  }
}
