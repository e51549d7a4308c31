// The expansion rules: which data files, saved-game file and ships a campaign uses, and the
// second expansion's rules that the flight code consults.
#pragma once

#include <cstdint>

struct DiskFileRecord;

// Names the second-expansion slots of the install table (indexes 72 to 75) for the chosen
// campaign; called at the end of LoadInstallDat.
void SdlSelectDw2Files(DiskFileRecord* table);

// 1 when the searching ship must ignore the candidate while the expansion's disguise holds.
int SdlDw2Overlooks(int16_t searcher, int16_t candidate);

// 1 while the second expansion's data set is active and the remake's flight is not.
int SdlPlayingDw2();
// Adjusts the ship types for the campaign's data set before each mission.
void SdlSetCampaignShips();
// The second expansion's disguise: cleared at each sphere, started by a nav point's trigger
// (1 when it took the trigger), told of hits.
void SdlDw2ClearDisguise();
int SdlDw2StartDisguise(int16_t navPoint, int16_t target, int32_t kind);
void SdlDw2DisguiseHit(int16_t object, int16_t ship);
