// Stand-in for malfunctions and cockpit damage until they are built: nothing malfunctions, a
// component hit only raises its level, and the cockpit shows no holes.
#include <cstdint>

#include "game/cockpit/cockpit_damage.h"
#include "game/combat/damage.h"

const char* const apszComponentNames[kComponentNameCount] = {
    "Ion drive",    "Power plant",     "Shield gen'r",   "Computer sys",  "InterCom unit",
    "Target track", "Accel absorbers", "Ejector system", "Repair systems"};

int malf(int32_t) { return 0; }
void malf_sound() {}

int32_t damage_your_component(int32_t component, int32_t amount, int32_t cap) {
  if (component < 0 || component >= kPlayerComponentCount) return 0;
  int32_t level = acPlayerComponentDamageList[component] + amount;
  if (level > cap) level = cap;
  acPlayerComponentDamageList[component] = static_cast<int8_t>(level);
  return level;
}

void place_damage_on_cockpit(int32_t) {}
void RestoreCockpitExplosionIfVisible() {}
