// The remake's own save store, "nrv-saves.dat" (or "nrv-demo-saves.dat") in the preference
// folder: eight slots of the game's 828-byte saved-game record, as the saved-game slots, the
// autosave, the title's continue and the carrier's bunks reach it.
#pragma once

#include <cstdint>

constexpr int kNrvSaveSlots = 8;
constexpr int kNrvLastDrumlokDeath = 55;

// Wingman-killed entry 2 of the campaign state, set aside while data set 2 gives roster record 2
// to another pilot; kept with each save (0-55).
extern int16_t nNrvDrumlokDeath;
// The slot the title's continue loads (the used slot saved last), -1 for none.
extern int32_t nNrvContinueSlot;

// Reads and checks the save file once at start-up against the campaign tables of the data file
// (data sets 0-2 with full data, one mission with the demo's): 0 when saving is allowed (also with
// no file yet), -1 with SDL's error text otherwise, and nothing will then overwrite the file.
int SdlLoadNrvSaves(const char* dataPath, int full);
// 1 while saving is allowed.
int SdlNrvSavesReady();
// Back to the start state: nothing read, saving not allowed, no continue slot.
void NrvResetSaves();
// Copies the remake's used slot 0-7 (828 bytes) into buffer: 1, or 0 (buffer untouched).
int SdlReadNrvSaveGame(int slot, uint8_t* buffer);
// Stores an 828-byte record in slot 0-7 and rewrites the whole file: 1, or 0 with SDL's error
// text (the file then as it was).
int SdlWriteNrvSaveGame(int slot, const uint8_t* buffer);
// Saves the running campaign into the slot: 0, or -1 with SDL's error text.
int SdlSaveNrvGame(int slot);
// Loads the slot into the running campaign: 0, or -1 with SDL's error text.
int SdlLoadNrvGame(int slot);
