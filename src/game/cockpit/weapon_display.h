// The weapon display of the left VDU, as the firing code reaches it.
#pragma once

#include <cstdint>

// After a missile or mine left the player's mount: starts the release animation, removes the
// mount and selects a release weapon again, preferring the released type.
void RemovePlayerReleaseWeapon(int16_t mount);
