// The remake's hand-offs that the shared flight simulation asks for while the remake flies.
#pragma once

#include <cstdint>

constexpr int kNrvAmmoShipSlots = 10;  // ship slots 0-9
constexpr int kNrvAmmoShipTypes = 22;  // ship types 0-21
constexpr int kNrvAmmoMounts = 10;     // one count per weapon mount

// Non-zero while the remake's flight mode is on; the flight code then takes its variants.
int SdlNrvFlightActive();
// Plays the game's effect 1..36 from object slot source (-1 none) on the remake's mixer: 1
// when a sound started.
int SdlNrvSoundEffect(int32_t effect, int32_t source);

// Ammunition per ship slot and mount while the remake flies; each shot of a mount uses one.
extern uint8_t aNrvWeaponAmmo[kNrvAmmoShipSlots][kNrvAmmoMounts];
// The remake's starting ammunition per ship type and mount.
extern uint8_t aNrvInitialWeaponAmmo[kNrvAmmoShipTypes][kNrvAmmoMounts];

extern int32_t bNrvExplosionGlare;   // 1 while an explosion glare shows
extern int32_t nNrvSpaceGlareTicks;  // ticks of glare left

// The remake's cosine x 256 of whole degrees (reduced modulo 360).
int32_t SdlNrvCos(int32_t degrees);
// The remake's own departure view of the autopilot: 0 when it ran to its end, else the reason
// it stopped: 1 quit, -1 it could not run or a drawing failed (SDL's error text set). A failure
// is never a positive value, which the flight loop would take for a quit.
int32_t SdlNrvVisitCinema(int32_t view, int16_t argument, int32_t frames);
// The last result of SdlNrvVisitCinema; any other value than 0 ends the autopilot jump.
extern int32_t nNrvCinemaResult;
// The remake's eye and flight music for a frame while it flies.
void SdlUpdateNrvFlightCamera();
void SdlUpdateNrvFlightMusic();
// Ticks the remake shows its gun (0) and release-weapon (1) notices.
extern int32_t anNrvWeaponNoticeTicks[2];

// The cockpit's hand-offs while the remake flies: whether its radio message shows, its speed
// readouts, its autopilot permission, its handling of a reached objective, a component's
// fault and a cockpit hit (damage region 0-2).
int SdlNrvMessageShowing();
// The remake's cockpit scanner: its centre and clip box on the screen, used in place of the
// cockpit's while the remake flies.
struct NrvScannerGeometry {
  int16_t nCentreX;
  int16_t nCentreY;
  int16_t nLeft;
  int16_t nTop;
  int16_t nRight;
  int16_t nBottom;
};
extern NrvScannerGeometry stNrvCockpitScanner;
// The remake's own radio message from a speaker slot.
void SdlNrvTransmit(int16_t speaker, int16_t message);
void SdlDrawNrvCockpitReadout(int32_t readout, const char* text);
int SdlNrvAutopilotValid(int32_t show);
void SdlNrvFlagReached(int32_t objective, int32_t silent);
int SdlNrvComponentMalfunction(int32_t component);
void SdlNrvCockpitDamage(int32_t region);
