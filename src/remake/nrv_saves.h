// The remake's own save store, as the saved-game slots and the autosave reach it while the
// remake flies.
#pragma once

#include <cstdint>

// Copies the remake's slot 0-7 (828 bytes) into buffer: 1, or 0 when it holds nothing.
int SdlReadNrvSaveGame(int slot, uint8_t* buffer);
// Stores an 828-byte slot in the remake's store: 1 when written.
int SdlWriteNrvSaveGame(int slot, const uint8_t* buffer);
// Saves the running campaign into the remake's slot: 1, or 0 with SDL's error text set.
int SdlSaveNrvGame(int slot);
