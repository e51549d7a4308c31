// Edition tests of the installed data and the DOS release's additions to the install table.
#include "port/editions/data_editions.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "game/runtime/data_file.h"
#include "game/runtime/install_table.h"
#include "game/runtime/packet_file.h"
#include "port/editions/towns.h"
#include "port/paths.h"
#include "port/tarvex_lzw.h"
#include "remake/data/nrv_resources.h"

namespace {

// The code tells the installed release apart by looking into its data files. One probe reads the
// head of a packet file and checks whether its first section is compressed; two such probes give
// the DOS answer, which stays cached until the reset. The expansion test goes through the install
// table instead, so that table must be loaded first, and the second expansion's files are found
// only once the DOS records have been added to it.
int nUsingDosData = -1;  // cached answer, -1 until the data was found

struct AddedRecord {
  int index;
  const char* name;
  uint8_t disk;
  uint8_t group;
  uint8_t id;
};

// Files of the DOS release that its INSTALL.DAT does not list.
const AddedRecord kDosAddedRecords[] = {
    {36, "SHIPTYPE.V14", 1, 2, 37}, {41, "SHIP.V19", 1, 2, 42},     {69, "MIDGAME.V06", 1, 6, 70},
    {70, "MIDGAME.V07", 1, 6, 71},  {72, "MODULE.002", 1, 7, 73},   {73, "BRIEFING.002", 1, 2, 74},
    {74, "CAMP.002", 1, 2, 75},     {75, "TITLE1.VGA", 1, 2, 76},   {80, "TALKING1.VGA", 1, 2, 81},
    {81, "PCSHIP.V05", 1, 4, 82},   {82, "COMMDW2.DAT", 1, 7, 83},  {83, "WINGMEN1.VGA", 1, 2, 84},
    {84, "MIDGAME.V08", 1, 6, 85},
};

struct FileSection {
  int index;
  int section;
};

// Each pair is an install-table index and a section that must be measurable: {62, 35} asks for
// section 35 of record 62, so a shorter file of the same name does not pass.
const FileSection kDarkwake1Files[] = {{61, 2}, {62, 35}, {52, 5}, {67, 6}, {68, 6}};
const FileSection kDarkwake2Files[] = {{74, 2}, {73, 37}, {72, 5}, {69, 6}, {70, 6},
                                       {84, 6}, {80, 3},  {81, 9}, {83, 1}, {75, 0}};
constexpr int kDarkwake2CommIndex = 82;
constexpr int64_t kDarkwake2CommMinimumBytes = 12320;

template <size_t N>
bool SectionsReadable(const FileSection (&files)[N]) {
  for (const FileSection& file : files) {
    if (GetPacketSize(DiskFileName(file.index), file.section) < 0) return false;
  }
  return true;
}

}  // namespace

// Byte 7 is the last byte of the first table entry and holds the section type, so eight bytes
// settle the question without unpacking anything.
int SdlLzwArchive(const char* name) {
  if (name == nullptr) return -1;
  char path[kSdlPathSize];
  int descriptor = -1;
  // snprintf returns the length it wanted; a name too long for the buffer skips the folder and is
  // tried alone.
  if (std::snprintf(path, sizeof path, "GAMEDAT/%s", name) < static_cast<int>(sizeof path)) {
    descriptor = SdlOpen(path, kDosOpenRead, 0);
  }
  if (descriptor < 0) descriptor = SdlOpen(name, kDosOpenRead, 0);
  if (descriptor < 0) return -1;
  uint8_t head[8];
  const ssize_t got = pread(descriptor, head, sizeof head, 0);
  close(descriptor);
  // A file too short for its first table entry has no compressed first section.
  if (got != static_cast<ssize_t>(sizeof head)) return 0;
  return head[7] == kPacketSectionLzw ? 1 : 0;
}

int SdlUsingDosData() {
  if (nUsingDosData >= 0) return nUsingDosData;
  const int module = SdlLzwArchive("MODULE.000");
  // A missing file is not cached, so a later call looks again once the data can be found.
  if (module < 0) return 0;
  // "CAMP.000" is opened only when the module's first section is not compressed; if it cannot be
  // opened, the answer is 0 and is cached.
  nUsingDosData = module == 1 || SdlLzwArchive("CAMP.000") == 1 ? 1 : 0;
  return nUsingDosData;
}

void SdlResetDataEditions() {
  nUsingDosData = -1;
  SdlResetTownsData();
}

// The table needs at least 85 entries, since the highest index written is 84. Whatever a listed
// index held before is cleared and replaced.
void SdlCompleteDosInstallTable(DiskFileRecord* table) {
  if (table == nullptr) return;
  for (const AddedRecord& added : kDosAddedRecords) {
    DiskFileRecord& record = table[added.index];
    std::memset(&record, 0, sizeof record);
    SDL_strlcpy(record.szFileName, added.name, sizeof record.szFileName);
    record.bDiskNumber = added.disk;
    record.bGroupCode = added.group;
    record.bFileId = added.id;
  }
  // Indexes 76 to 79 lie between the added records; an empty name there becomes one space, and a
  // name already present is kept.
  for (int index = 76; index <= 79; ++index) {
    if (table[index].szFileName[0] == '\0') SDL_strlcpy(table[index].szFileName, " ", 2);
  }
}

int SdlHasDarkwake(int expansion) {
  if (expansion != 1 && expansion != 2) return 0;
  if (pDiskFileRecords == nullptr || SdlUsingTownsData()) return 0;
  // A failed probe is an ordinary "not installed" here, so the packet error is put back
  // afterwards.
  const int16_t savedError = nPacketError;
  bool installed = expansion == 1 ? SectionsReadable(kDarkwake1Files) : SectionsReadable(kDarkwake2Files);
  if (installed && expansion == 2) {
    const int descriptor = SdlOpen(DiskFileName(kDarkwake2CommIndex), kDosOpenRead, 0);
    // This file is judged by length alone: 12320 bytes pass, 12319 do not.
    installed = descriptor >= 0 && SdlFileLength(descriptor) >= kDarkwake2CommMinimumBytes;
    if (descriptor >= 0) close(descriptor);
  }
  nPacketError = savedError;
  return installed ? 1 : 0;
}

int SdlHasNrvResources(const char* folder) {
  char path[kSdlPathSize];
  const int found = SdlFindNrvResources(folder, path, sizeof path);
  SDL_ClearError();
  return found;
}
