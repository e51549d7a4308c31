// The expansion rules: which data files, saved-game file and ships a campaign uses, the second
// expansion's pilots and disguise, the check of an expansion's saved game and the pilot transfer.
#pragma once

#include <cstdint>

struct CampaignState;
struct DiskFileRecord;
struct PilotEntry;

// Names the second-expansion slots of the install table (indexes 72 to 75) for the chosen
// campaign; called at the end of LoadInstallDat.
void SdlSelectDw2Files(DiskFileRecord* table);
// The saved-game file of the running campaign: "SAVEGAME.WLD", "HALBEK.WLD" or "TROMVEL.WLD".
const char* SdlSaveGameFileName();

// 1 when the searching ship must ignore the candidate while the expansion's disguise holds.
int SdlDw2Overlooks(int16_t searcher, int16_t candidate);

// 1 while the second expansion's data set is active and the remake's flight is not.
int SdlPlayingDw2();
// Puts in (or takes out) the second expansion's enemy fighter, weapon load and ace names for the
// campaign's data set; called before each mission.
void SdlSetCampaignShips();
// Writes the second expansion's two wingmen into roster entries 2 and 5: whole records (a new
// campaign) or only name and call sign (a loaded game).
void SdlSetDw2Pilots(PilotEntry* roster, int wholeRecords);
// The second expansion's disguise: cleared at each sphere, started by a nav point's trigger
// (1 when it took the trigger), ended when the disguised ship hits or is hit by the enemy.
void SdlDw2ClearDisguise();
int SdlDw2StartDisguise(int16_t navPoint, int16_t target, int32_t kind);
int SdlDw2Disguised();
void SdlDw2DisguiseHit(int16_t object, int16_t ship);

// 1 when a saved game of an expansion may be loaded: the expansion is installed and the save's
// series, mission and counters lie within its series table.
int SdlValidateExpansionSave(const CampaignState* state);
// Carries the pilot of the base game's slot 0-7 into the expansion (1 or 2): 1 when done.
int SdlTransferPilot(int slot, int expansion);

// Takes the second expansion's ships out without restoring them and clears the disguise (tests).
void SdlResetExpansionRules();

extern uint8_t bSdlDw2Disguised;  // 1 while the disguise holds
