// The cockpit: loading it for a mission, the screen layouts of the views and the per-frame
// update.
#pragma once

#include <cstdint>

// The cockpit number: the player's ship type 0-3, 10 the second expansion's ship, 4 the
// training simulator.
extern uint8_t cCurrentCockpitView;
// The cockpit's view geometry packet: int16 offsets, entry mode + 1 that of the mode's screen
// view geometry; null while no cockpit is loaded.
extern void* pCurrentScreenViewportPkt;
// The cockpit shapes the start-up preloads, ended by a null target.
struct PacketResourceDescriptor;
extern PacketResourceDescriptor aCockpitResourceDescriptors[];

// Loads cockpit number for a mission: 0.
int InitializeCockpitResources(int32_t cockpit);
// Redraws the screen for screen view mode (0-3 cockpit views, 4-7 outside layouts) and sets
// up the space view buffer: 0.
int initialize_cockpit(int32_t mode);
// The per-frame cockpit update (lights, gauges, VDUs, stranding).
void update_cockpit();
// Palette entries 185-190 to black and the space background to (0, 0, 32).
void ResetCockpitPaletteEntries();
// Ends the flight as stranded when the carrier is destroyed and no enemy is near.
void check_stranded();
// Releases the loaded cockpit when the flight ends.
void free_cockpit();
