// The install table: the game's data files by file id, read from "INSTALL.DAT" in GAMEDAT.
#pragma once

#include <cstdint>

// One 16-byte record of INSTALL.DAT and of the table.
struct DiskFileRecord {
  char szFileName[13];  // NUL-terminated, DOS 8.3
  uint8_t bDiskNumber;  // the disk whose marker file the disk prompt looks for
  uint8_t bGroupCode;   // not read by the game
  uint8_t bFileId;      // 255: the entry is skipped
};
static_assert(sizeof(DiskFileRecord) == 16, "install-table records are 16 bytes");

constexpr uint8_t kDiskFileSkippedId = 255;

// The table, so that index k holds the file of id k + 1 and index -1 that of id 0. Every
// index up to the highest id has a name (at least the placeholder " "); for scanning code the
// table ends at the first record with an empty name. Null until LoadInstallDat.
extern DiskFileRecord* pDiskFileRecords;
// Records from index 0 to the table's end (its last record is always empty); 0 without one.
extern int32_t nDiskFileRecordCount;

// Builds the table from "install.dat" in the current folder (GAMEDAT), or the FM Towns
// edition's built-in one: 0. A missing or unreadable file ends the program with status 1.
int LoadInstallDat();
// Frees the table (tests and a second load).
void ReleaseInstallTable();
// Rewrites the letter after each name's first "." when it is a V: "t" for graphics type 3,
// "e" for type 1, "v" otherwise: 0.
int RewriteDiskFileGraphicsExtensions(int32_t graphicsType);
// Writes number as digits decimal digits (zero-padded, only its low digits when longer) right
// after the name's first "." and ends the name there; nothing without a ".".
void FillGraphicSuffix(char* name, uint32_t number, int32_t digits);
// The record of index -1 .. nDiskFileRecordCount - 1, or null.
const DiskFileRecord* FindDiskFileRecord(int32_t index);
// Its file name, or "" (which opens nothing) outside the table.
const char* DiskFileName(int32_t index);
// 1 when INSTALL.DAT named a file for the index (not the placeholder, inside the table).
int DiskFileNamed(int32_t index);
