// MT-32 ROM discovery: every regular file of the ROM folder identified by the emulation library,
// then the first machine whose control and PCM ROMs are all there.
#include "port/audio/mt32_roms.h"

#include <SDL.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "port/audio/mt32emu_layer.h"

// Finds out which MT-32 or CM-32L ROMs a folder holds and picks the pair to emulate.
// SdlFindMt32RomSet has the emulation library identify the folder's files into a table, and
// SdlMatchMt32Machine then looks there for one machine's control and PCM ROMs, whole or as two
// halves. The chosen set points into that table, so the table must outlive it. The folder and
// machine kept here are copies that SdlCreateMt32Synth uses when it searches.
char g_szSdlMt32RomDirectory[kSdlMt32FolderSize] = "";
char g_szSdlMt32Machine[kSdlMt32MachineSize] = "";

namespace {

// Tried from first to last when no machine is named. The first complete one wins, so a folder with
// full sets for cm32l_1_02 and mt32_1_07 gives cm32l_1_02.
constexpr const char* kPreferredMachines[] = {
    "cm32l_1_02", "cm32l_1_00", "mt32_1_07", "mt32_1_06", "mt32_1_05", "mt32_1_04",
    "mt32_bluer", "mt32_2_07", "mt32_2_06", "mt32_2_04", "mt32_2_03", "cm32ln_1_00"};
constexpr size_t kMachineRomLimit = 16;

// Text that does not fit is cut and still ends with a zero byte; null becomes an empty string.
void CopyText(char* target, size_t size, const char* text) {
  std::snprintf(target, size, "%s", text != nullptr ? text : "");
}

bool EndsWith(const char* text, const char* suffix) {
  const size_t length = std::strlen(text);
  const size_t tail = std::strlen(suffix);
  return length >= tail && std::strcmp(text + length - tail, suffix) == 0;
}

// Files the ROM a library id names: whole, or first or second half.
void FileRom(const SdlMt32RomEntry* entry, const SdlMt32RomEntry** whole,
             const SdlMt32RomEntry** first, const SdlMt32RomEntry** second, const char* firstSuffix,
             const char* secondSuffix) {
  // An id ending in neither suffix counts as a whole ROM.
  if (EndsWith(entry->id, firstSuffix)) {
    *first = entry;
  } else if (EndsWith(entry->id, secondSuffix)) {
    *second = entry;
  } else {
    *whole = entry;
  }
}

// Identifies the file and adds it to the table when it is a control or PCM ROM.
void IdentifyFile(const SdlMt32Api* api, const char* path, SdlMt32RomEntry* entry, int* count) {
  size_t size = 0;
  uint8_t* data = SdlReadMt32File(path, &size);
  if (data == nullptr) return;
  SdlMt32RomInfo info = {};
  const int result = api->identify_rom_data(&info, data, size, nullptr);
  SDL_free(data);
  // Nothing is written and the count stays as it is for a rejected file, so the next file reuses
  // its table slot.
  if (result < 0) return;
  const char* id = info.controlRomId != nullptr ? info.controlRomId : info.pcmRomId;
  const char* description =
      info.controlRomId != nullptr ? info.controlRomDescription : info.pcmRomDescription;
  if (id == nullptr) return;
  CopyText(entry->path, sizeof entry->path, path);
  CopyText(entry->id, sizeof entry->id, id);
  CopyText(entry->description, sizeof entry->description, description != nullptr ? description : id);
  ++*count;
}

}  // namespace

void SdlSetMt32Roms(const char* folder, const char* machine) {
  CopyText(g_szSdlMt32RomDirectory, sizeof g_szSdlMt32RomDirectory, folder);
  CopyText(g_szSdlMt32Machine, sizeof g_szSdlMt32Machine, machine);
}

const char* SdlGetMt32RomDirectory() { return g_szSdlMt32RomDirectory; }
const char* SdlGetMt32Machine() { return g_szSdlMt32Machine; }

// size is written only on success, and the caller releases the result with SDL_free.
uint8_t* SdlReadMt32File(const char* path, size_t* size) {
  if (path == nullptr || size == nullptr) return nullptr;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return nullptr;
  struct stat status;
  uint8_t* data = nullptr;
  if (fstat(fileno(file), &status) == 0 && S_ISREG(status.st_mode) &&
      status.st_size >= static_cast<off_t>(kSdlMt32RomMinBytes) &&
      status.st_size <= static_cast<off_t>(kSdlMt32RomMaxBytes)) {
    const auto length = static_cast<size_t>(status.st_size);
    data = static_cast<uint8_t*>(SDL_malloc(length));
    // A short read drops the buffer, so the caller gets the whole file or null.
    if (data != nullptr && std::fread(data, 1, length, file) != length) {
      SDL_free(data);
      data = nullptr;
    }
    if (data != nullptr) *size = length;
  }
  std::fclose(file);
  return data;
}

int SdlMatchMt32Machine(const char* machine, const SdlMt32RomEntry* table, int count,
                        SdlMt32RomSet* set) {
  *set = SdlMt32RomSet{};
  CopyText(set->machine, sizeof set->machine, machine);
  const SdlMt32Api* api = SdlMt32Library();
  if (api == nullptr || machine == nullptr) return 0;
  const char* ids[kMachineRomLimit] = {};
  const size_t found = api->get_rom_ids(ids, kMachineRomLimit, machine);
  const SdlMt32RomEntry* controlHalves[2] = {};
  const SdlMt32RomEntry* pcmHalves[2] = {};
  // The limit is tested beside found, so a count larger than the array cannot lead past the end of
  // ids.
  for (size_t i = 0; i < found && i < kMachineRomLimit; ++i) {
    if (ids[i] == nullptr) continue;
    for (int e = 0; e < count; ++e) {
      if (std::strcmp(table[e].id, ids[i]) != 0) continue;
      if (std::strncmp(ids[i], "ctrl_", 5) == 0) {
        FileRom(&table[e], &set->control, &controlHalves[0], &controlHalves[1], "_a", "_b");
      } else {
        FileRom(&table[e], &set->pcm, &pcmHalves[0], &pcmHalves[1], "_l", "_h");
      }
      // Of several files with the same id, the first in the table, and so in readdir order, is
      // used.
      break;
    }
  }
  // A whole ROM wins over halves, and a single half leaves the ROM missing.
  if (set->control == nullptr && controlHalves[0] != nullptr && controlHalves[1] != nullptr) {
    set->control = controlHalves[0];
    set->controlSecond = controlHalves[1];
  }
  if (set->pcm == nullptr && pcmHalves[0] != nullptr && pcmHalves[1] != nullptr) {
    set->pcm = pcmHalves[0];
    set->pcmSecond = pcmHalves[1];
  }
  return set->control != nullptr && set->pcm != nullptr ? 1 : 0;
}

int SdlFindMt32RomSet(const char* folder, const char* machine, SdlMt32RomEntry* table,
                      SdlMt32RomSet* set, char* message, size_t size) {
  *set = SdlMt32RomSet{};
  if (folder == nullptr || folder[0] == '\0') {
    std::snprintf(message, size, "No MT-32 ROM folder is set.");
    return 0;
  }
  DIR* directory = opendir(folder);
  if (directory == nullptr) {
    std::snprintf(message, size, "Cannot open the ROM folder %s.", folder);
    return 0;
  }
  const SdlMt32Api* api = SdlMt32Library();
  if (api == nullptr) {
    closedir(directory);
    std::snprintf(message, size, "The MT-32 cannot be emulated: %s.", SDL_GetError());
    return 0;
  }
  int count = 0;
  int read = 0;
  char path[kSdlMt32FolderSize];
  // The test of count keeps table[count] valid in the body. read also counts skipped entries, so
  // the scan ends after 512 entries whatever they are.
  for (dirent* entry = readdir(directory);
       entry != nullptr && read < kSdlMt32FolderEntryLimit && count < kSdlMt32RomTableSize;
       entry = readdir(directory)) {
    ++read;
    if (entry->d_name[0] == '.') continue;
    const int length = std::snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
    // A cut path could name a different file, so an overlong one is skipped.
    if (length < 0 || static_cast<size_t>(length) >= sizeof path) continue;
    struct stat status;
    // Tested before the file is opened, because opening a named pipe for reading would wait for a
    // writer.
    if (stat(path, &status) != 0 || !S_ISREG(status.st_mode)) continue;
    IdentifyFile(api, path, &table[count], &count);
  }
  closedir(directory);
  if (count == 0) {
    std::snprintf(message, size, "No MT-32 or CM-32L ROMs in %s.", folder);
    return 0;
  }
  if (machine != nullptr && machine[0] != '\0') {
    // A named machine has no fallback: when its set is incomplete the search fails, even if
    // another machine's ROMs are all there.
    if (SdlMatchMt32Machine(machine, table, count, set)) return 1;
    std::snprintf(message, size, "%s needs a control ROM and a PCM ROM that %s lacks.", machine, folder);
    return 0;
  }
  for (const char* candidate : kPreferredMachines) {
    // Each try clears set first, so a half-filled set of one candidate does not reach the next.
    if (SdlMatchMt32Machine(candidate, table, count, set)) return 1;
  }
  *set = SdlMt32RomSet{};
  std::snprintf(message, size, "%s has no matching pair of a control ROM and a PCM ROM.", folder);
  return 0;
}

int SdlDescribeMt32Roms(const char* folder, const char* machine, char* text, size_t size) {
  // 64 entries of 4,216 bytes come to 269,824 bytes, which is a lot for a stack.
  auto* table = static_cast<SdlMt32RomEntry*>(SDL_calloc(kSdlMt32RomTableSize, sizeof(SdlMt32RomEntry)));
  if (table == nullptr) {
    std::snprintf(text, size, "Out of memory.");
    return 0;
  }
  SdlMt32RomSet set;
  // text doubles as the message buffer, so on failure it already holds the reason.
  const int found = SdlFindMt32RomSet(folder, machine, table, &set, text, size);
  if (found) {
    std::snprintf(text, size, "%s%s and %s%s (%s)", set.control->description,
                  set.controlSecond != nullptr ? ", two halves," : "", set.pcm->description,
                  set.pcmSecond != nullptr ? ", two halves" : "", set.machine);
  }
  // Freed only after the text is made, because the set's entries lie in this table.
  SDL_free(table);
  return found;
}
