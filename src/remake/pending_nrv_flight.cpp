// Stand-in for the remake's flight hand-offs until its flight path is built: the remake never
// flies, and it carries no ammunition.
#include <cstdint>

#include "remake/nrv_flight.h"

uint8_t aNrvWeaponAmmo[kNrvAmmoShipSlots][kNrvAmmoMounts];
uint8_t aNrvInitialWeaponAmmo[kNrvAmmoShipTypes][kNrvAmmoMounts];

int SdlNrvFlightActive() { return 0; }

int32_t bNrvExplosionGlare = 0;
int32_t nNrvSpaceGlareTicks = 0;
int32_t anNrvWeaponNoticeTicks[2] = {};

void SdlUpdateNrvFlightCamera() {}
void SdlUpdateNrvFlightMusic() {}
