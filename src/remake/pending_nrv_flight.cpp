// Stand-in for the remake's flight hand-offs until its flight path is built: the remake never
// flies, and it carries no ammunition; the cockpit hand-offs are never asked for. (Its effect
// call and flight music are the mixer's and the music's own.)
#include <cstdint>

#include "remake/nrv_flight.h"

uint8_t aNrvWeaponAmmo[kNrvAmmoShipSlots][kNrvAmmoMounts];
uint8_t aNrvInitialWeaponAmmo[kNrvAmmoShipTypes][kNrvAmmoMounts];

int SdlNrvFlightActive() { return 0; }

int32_t bNrvExplosionGlare = 0;
int32_t nNrvSpaceGlareTicks = 0;
int32_t anNrvWeaponNoticeTicks[2] = {};

int32_t nNrvCinemaResult = 0;
int32_t SdlNrvVisitCinema(int32_t, int16_t, int32_t) { return 0; }

void SdlUpdateNrvFlightCamera() {}

int SdlNrvMessageShowing() { return 0; }
NrvScannerGeometry stNrvCockpitScanner = {};
void SdlNrvTransmit(int16_t, int16_t) {}
void SdlDrawNrvCockpitReadout(int32_t, const char*) {}
int SdlNrvAutopilotValid(int32_t) { return 0; }
void SdlNrvFlagReached(int32_t, int32_t) {}
int SdlNrvComponentMalfunction(int32_t) { return 0; }
void SdlNrvCockpitDamage(int32_t) {}
