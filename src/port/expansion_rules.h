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
