// Ship shapes and the common 3-D resources of flight.
#pragma once

constexpr int kShipResourceRows = 4;
constexpr int kShipResourcePackets = 37;

// Preloaded packets of the ship resource slots (4 rows of 37), cleared wherever a released
// packet appears.
extern void* aapPacketReferences[kShipResourceRows][kShipResourcePackets];
