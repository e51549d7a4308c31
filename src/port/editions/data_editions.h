// Edition tests of the installed data: DOS data, the expansions, the remake's resources; and
// the DOS release's completion of the install table.
#pragma once

struct DiskFileRecord;

// 1 when the DOS release's data is installed: the first section of "MODULE.000" (or, failing
// that, of "CAMP.000") is LZW-compressed. Decided once the file is found.
int SdlUsingDosData();
// 1 when the named file's first section is compressed, 0 when not, -1 when the file cannot be
// opened; looked for as "GAMEDAT/<name>" first, then as the name alone.
int SdlLzwArchive(const char* name);
// Adds the DOS release's records (indexes 36 to 84) to the install table.
void SdlCompleteDosInstallTable(DiskFileRecord* table);
// 1 when expansion 1 or 2 is installed; nPacketError is left as it was.
int SdlHasDarkwake(int expansion);
// 1 when the remake's resources are under folder; SDL's error text is cleared.
int SdlHasNrvResources(const char* folder);
// Forgets the cached DOS-data and FM Towns answers (tests, a change of installation).
void SdlResetDataEditions();
