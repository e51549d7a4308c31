// The install table read from INSTALL.DAT, completed for the DOS release and the expansions.
#include "game/runtime/install_table.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/runtime/data_file.h"
#include "game/runtime/guarded_memory.h"
#include "port/editions/data_editions.h"
#include "port/editions/towns.h"
#include "port/expansion_rules.h"
#include "port/paths.h"
#include "port/printable_text.h"
#include "port/program_entry.h"

DiskFileRecord* pDiskFileRecords = nullptr;
int32_t nDiskFileRecordCount = 0;

namespace {

constexpr uint32_t kRecordBytes = sizeof(DiskFileRecord);
// The table holds at least 85 ids' worth of records, and two more: one for id 0 in front of
// index 0, one empty record that ends it.
constexpr uint32_t kMinimumTableBytes = 1360;
constexpr const char kPlaceholderName[] = " ";  // the name of an id INSTALL.DAT does not list

// The game showed nothing here and waited for a key on a black window; a run that cannot find
// its files is a failure, so it says why on standard error and ends with status 1 at once.
[[noreturn]] void EndWithoutInstallTable(const char* reason) {
  SdlReportFailure(reason);
  std::exit(1);
}

// The game's own line does not say where it looked, and a start from the wrong folder is the
// usual cause: the folder is named, and where the game must be started from.
[[noreturn]] void EndWithoutInstallDat(int16_t error) {
  char here[kSdlPathSize];
  const std::string folder =
      getcwd(here, sizeof here) != nullptr ? SdlPrintableText(here, std::strlen(here), true) : "?";
  std::string text = "Unable to open INSTALL.DAT\n";
  if (error == ENOENT) {
    text += "There is no INSTALL.DAT in " + folder +
            ": start the program from the game's installation folder, the one that holds the "
            "GAMEDAT folder.";
  } else {
    text += "INSTALL.DAT in " + folder + " cannot be opened: " + std::strerror(error) + ".";
  }
  SdlReportFailure(text.c_str());
  std::exit(1);
}

DiskFileRecord ReadRecord(const uint8_t* bytes) {
  DiskFileRecord record;
  std::memcpy(record.szFileName, bytes, sizeof record.szFileName);
  // A damaged name without its terminator must not run into the next fields.
  record.szFileName[sizeof record.szFileName - 1] = '\0';
  record.bDiskNumber = bytes[13];
  record.bGroupCode = bytes[14];
  record.bFileId = bytes[15];
  return record;
}

}  // namespace

int LoadInstallDat() {
  if (SdlUsingTownsData()) {
    SdlLoadTownsInstallTable();
    return 0;
  }
  const int descriptor = OpenDataFileOrDie("install.dat");
  if (descriptor < 0) EndWithoutInstallDat(nPacketError);
  const int64_t length = SdlFileLength(descriptor);
  uint8_t* image = nullptr;
  if (length >= 0 && length <= UINT32_MAX) {
    image = static_cast<uint8_t*>(AllocateGuardedMemory(static_cast<uint32_t>(length)));
  }
  if (image == nullptr || (length > 0 && !ReadDataFileAtOffset(descriptor, 0, length, image))) {
    FreeGuardedAllocation(image);
    CloseDataFile(descriptor);
    EndWithoutInstallTable("Unable to load INSTALL.DAT");
  }
  CloseDataFile(descriptor);

  const size_t recordCount = static_cast<size_t>(length) / kRecordBytes;
  size_t usedRecords = 0;
  uint32_t highestId = 0;
  while (usedRecords < recordCount && image[usedRecords * kRecordBytes] != 0) {
    const uint8_t id = image[usedRecords * kRecordBytes + 15];
    if (id != kDiskFileSkippedId && id > highestId) highestId = id;
    ++usedRecords;
  }

  const uint32_t tableBytes =
      (kRecordBytes * highestId > kMinimumTableBytes ? kRecordBytes * highestId : kMinimumTableBytes) +
      2 * kRecordBytes;
  auto* table = static_cast<DiskFileRecord*>(AllocateGuardedMemory(tableBytes));
  if (table == nullptr) {
    FreeGuardedAllocation(image);
    EndWithoutInstallTable("Unable to copy INSTALL.DAT");
  }
  for (uint32_t id = 0; id <= highestId; ++id) std::strcpy(table[id].szFileName, kPlaceholderName);
  for (size_t i = 0; i < usedRecords; ++i) {
    const DiskFileRecord record = ReadRecord(image + i * kRecordBytes);
    if (record.bFileId != kDiskFileSkippedId) table[record.bFileId] = record;
  }
  FreeGuardedAllocation(image);

  ReleaseInstallTable();
  pDiskFileRecords = table + 1;
  nDiskFileRecordCount = static_cast<int32_t>(tableBytes / kRecordBytes) - 1;
  if (SdlUsingDosData()) SdlCompleteDosInstallTable(pDiskFileRecords);
  SdlSelectDw2Files(pDiskFileRecords);
  return 0;
}

void ReleaseInstallTable() {
  if (pDiskFileRecords != nullptr) FreeGuardedAllocation(pDiskFileRecords - 1);
  pDiskFileRecords = nullptr;
  nDiskFileRecordCount = 0;
}

int RewriteDiskFileGraphicsExtensions(int32_t graphicsType) {
  const char letter = graphicsType == 3 ? 't' : graphicsType == 1 ? 'e' : 'v';
  for (int32_t i = 0; i < nDiskFileRecordCount && pDiskFileRecords[i].szFileName[0] != '\0'; ++i) {
    char* dot = std::strchr(pDiskFileRecords[i].szFileName, '.');
    if (dot != nullptr && (dot[1] == 'V' || dot[1] == 'v')) dot[1] = letter;
  }
  return 0;
}

void FillGraphicSuffix(char* name, uint32_t number, int32_t digits) {
  if (name == nullptr || digits < 0) return;
  char* dot = std::strchr(name, '.');
  if (dot == nullptr) return;
  for (int32_t i = digits; i > 0; --i) {
    dot[i] = static_cast<char>('0' + number % 10);
    number /= 10;
  }
  dot[digits + 1] = '\0';
}

const DiskFileRecord* FindDiskFileRecord(int32_t index) {
  if (pDiskFileRecords == nullptr || index < -1 || index >= nDiskFileRecordCount) return nullptr;
  return &pDiskFileRecords[index];
}

const char* DiskFileName(int32_t index) {
  const DiskFileRecord* record = FindDiskFileRecord(index);
  return record != nullptr ? record->szFileName : "";
}

int DiskFileNamed(int32_t index) {
  const char* name = DiskFileName(index);
  return name[0] != '\0' && std::strcmp(name, kPlaceholderName) != 0 ? 1 : 0;
}
