// Fuzz target of the MT-32 ROM folder: the input is a length byte and the requested machine
// (none when empty), then the ROM folder (the files of fuzz_archive.h), written afresh for each
// input. The emulation library is the fixtures' fake, which tells a ROM by the id at its start.
// The folder is described as the launcher and "--mt32-check" do, scanned for a set, and the
// synthesizer is made from it as the audio front does. A set found must be files of the folder of
// the ROM sizes the scan takes, its parts of the machine's own ROM ids (a whole ROM or both of
// its halves), and the synthesizer must take exactly those ROMs.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "fixtures/audio_fakes.h"
#include "fuzz/fuzz_archive.h"
#include "fuzz/fuzz_files.h"
#include "port/audio/mt32_roms.h"
#include "port/audio/mt32_synth.h"

namespace {

std::string sFolder;
SdlMt32RomEntry aTable[kSdlMt32RomTableSize];

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool EndsWith(const char* text, const char* suffix) {
  const size_t length = std::strlen(text);
  const size_t tail = std::strlen(suffix);
  return length >= tail && std::strcmp(text + length - tail, suffix) == 0;
}

// An entry of the table: one of the folder's files of a ROM's size, with a terminated id and
// description.
void CheckEntry(const SdlMt32RomEntry* entry) {
  if (entry < aTable || entry >= aTable + kSdlMt32RomTableSize) std::abort();
  if (std::memchr(entry->path, '\0', sizeof entry->path) == nullptr ||
      std::memchr(entry->id, '\0', sizeof entry->id) == nullptr ||
      std::memchr(entry->description, '\0', sizeof entry->description) == nullptr) {
    std::abort();
  }
  const std::string path = entry->path;
  struct stat status;
  if (path.compare(0, sFolder.size() + 1, sFolder + "/") != 0 ||
      path.find('/', sFolder.size() + 1) != std::string::npos || stat(entry->path, &status) != 0 ||
      !S_ISREG(status.st_mode) || status.st_size < static_cast<off_t>(kSdlMt32RomMinBytes) ||
      status.st_size > static_cast<off_t>(kSdlMt32RomMaxBytes)) {
    std::abort();
  }
}

void CheckSet(const SdlMt32RomSet& set, const std::string& machine) {
  if (set.control == nullptr || set.pcm == nullptr) std::abort();
  if (!machine.empty() && machine != set.machine) std::abort();
  for (const SdlMt32RomEntry* entry : {set.control, set.controlSecond, set.pcm, set.pcmSecond}) {
    if (entry != nullptr) CheckEntry(entry);
  }
  if (!StartsWith(set.control->id, "ctrl_") || StartsWith(set.pcm->id, "ctrl_")) std::abort();
  if (set.controlSecond != nullptr &&
      (!EndsWith(set.control->id, "_a") || !EndsWith(set.controlSecond->id, "_b"))) {
    std::abort();
  }
  if (set.pcmSecond != nullptr && (!EndsWith(set.pcm->id, "_l") || !EndsWith(set.pcmSecond->id, "_h"))) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sFolder = zv_fixtures::EnterFuzzFolder("zv-mt32-roms-fuzz") + "/roms";
  static auto* library = new zv_fixtures::FakeMt32Library;
  (void)library;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size - 1 < data[0]) return 0;
  const std::string machine(reinterpret_cast<const char*>(data + 1), data[0]);
  if (machine.find('\0') != std::string::npos) return 0;  // a command-line text has none
  zv_fixtures::WriteFuzzArchive("roms", zv_fixtures::ReadFuzzArchive(data + 1 + data[0], size - 1 - data[0]));

  SdlSetMt32Roms(sFolder.c_str(), machine.c_str());
  if (std::strcmp(SdlGetMt32Machine(), machine.substr(0, kSdlMt32MachineSize - 1).c_str()) != 0) {
    std::abort();
  }
  char text[4352];
  std::memset(text, 0x7F, sizeof text);
  const int described = SdlDescribeMt32Roms(sFolder.c_str(), SdlGetMt32Machine(), text, sizeof text);
  if (std::memchr(text, '\0', sizeof text) == nullptr || text[0] == '\0') std::abort();

  SdlMt32RomSet set;
  char message[kSdlMt32FolderSize + 256];
  const int found = SdlFindMt32RomSet(sFolder.c_str(), SdlGetMt32Machine(), aTable, &set, message, sizeof message);
  if (found != described) std::abort();
  if (!found) return 0;
  CheckSet(set, SdlGetMt32Machine());

  zv_fixtures::Mt32Log() = zv_fixtures::FakeMt32Log{};
  SdlMt32Synth* synth = SdlCreateMt32Synth(32000, nullptr, 0);
  if (synth == nullptr) std::abort();
  const zv_fixtures::FakeMt32Log& log = zv_fixtures::Mt32Log();
  const int merged = (set.controlSecond != nullptr ? 1 : 0) + (set.pcmSecond != nullptr ? 1 : 0);
  if (log.mergedRoms != merged || log.addedRoms != 2 - merged || !log.opened) std::abort();
  SdlDestroyMt32Synth(synth);
  return 0;
}
