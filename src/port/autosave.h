// Checkpoints for the retry of a lost mission, and the autosave into the eighth saved-game slot.
#pragma once

#include <cstdint>

#include "game/campaign/campaign_state.h"

extern int32_t autosaveEnabled;     // 1 while autosave is on (the option block's setting)
// 0 ask before replacing another game's autosave, 1 this game owns slot 8, -1 off until reset.
extern int32_t autosavePermission;
extern int32_t missionCheckpointValid;                 // 1 when a retry can restore
extern CampaignState missionCheckpoint;                // the state before the mission
extern PilotEntry missionPilots[kRosterSize];          // the roster before the mission

// Sets autosaveEnabled and resets the permission to overwrite the slot.
void SdlConfigureAutosave(int32_t enabled);
// Permission 0 and no checkpoint (a return to the title, a new campaign, a pilot transfer).
void SdlResetAutosave();
// After a game was loaded: unless autosave is off, 1 when the flag is set (slot 8 named
// "autosave" was loaded), else 0.
void SdlResumeAutosave(int32_t ownsSlot);
void SdlCaptureMissionCheckpoint();
void SdlRestoreMissionCheckpoint();
// Offers the retry: 1 when the player chose it (the checkpoint is then restored).
int SdlRetryMission();
// Saves the running campaign into slot 8 when the rules allow.
void SdlAutosaveCampaign();
// Everything back to the program start (autosave off).
void SdlResetAutosaveState();
