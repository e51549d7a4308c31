// The expansion rules: which data files, saved-game file and ships a campaign uses.
#pragma once

struct DiskFileRecord;

// Names the second-expansion slots of the install table (indexes 72 to 75) for the chosen
// campaign; called at the end of LoadInstallDat.
void SdlSelectDw2Files(DiskFileRecord* table);
