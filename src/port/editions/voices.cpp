// Voices: the voice catalog, the search for an installed voice pack, the briefing packets the
// scene voices are found in, and the start, query and stop of scene and radio voices.
#include "port/editions/voices.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "port/audio/voice_clip.h"
#include "port/editions/message_key.h"
#include "port/editions/scene_tables.h"
#include "port/editions/towns.h"
#include "port/editions/towns_audio.h"
#include "port/editions/voice_catalog.h"
#include "port/paths.h"
#include "port/tarvex_lzw.h"
#include "port/whole_file.h"

namespace {

// Turns a scene record or radio message into a catalog key, pairs it with the message key of its
// text, and plays the file the catalog lists for that pair. A catalog has to be loaded before
// briefing packets are registered, because loading drops the remembered packets and registering
// does nothing while the catalog is empty. Scene and radio voices share one clip, so a flag
// records which kind was asked for last, and the queries and the radio stop depend on it.
constexpr size_t kProbeSuffixLength = 18;  // "/Elvan/rig0000.wav"
constexpr size_t kLongestJoinedPath = 8191;

// The block belongs to the caller; this keeps only its address, so SdlForgetVoicePacket must run
// before the block is freed.
struct VoicePacket {
  const uint8_t* data;
  uint32_t size;
  uint32_t subTables;
  int16_t section;
};

VoiceCatalog voiceCatalog;
// Points either into the image held by voiceCatalog or at installedVoiceRoot, so it has to be
// cleared or set again whenever the catalog changes.
const char* voiceRoot = nullptr;
char installedVoiceRoot[kSdlPathSize];
std::vector<VoicePacket> voicePackets;  // newest last
// Set to 1 by a radio request and to 0 by a scene request, even when no clip starts.
uint8_t radioVoice = 0;
int listeningCloseup = 0;

void ResetVoices() {
  SdlStopVoice();
  voiceCatalog = {};
  voiceRoot = nullptr;
  voicePackets.clear();
  radioVoice = 0;
}

// The program's own catalog of the voice packs, "voices/segacd.dat" beside the program; false
// with SDL's error text set when its path cannot be made.
bool InstalledVoiceCatalogPath(std::string* path) {
  // SDL allocates this string and ends it with a path separator, so the file name is appended
  // directly and the string is released with SDL_free.
  char* base = SDL_GetBasePath();
  if (base == nullptr) return false;
  *path = std::string(base) + "voices/segacd.dat";
  SDL_free(base);
  if (path->size() >= kSdlPathSize) {
    SDL_SetError("The voice catalog's path is too long");
    return false;
  }
  return true;
}

}  // namespace

int SdlVoiceFileUsable(const char* path) {
  SDL_AudioSpec spec;
  uint32_t length = 0;
  // The file is really decoded, so a wrong format fails here and not at play time; the samples are
  // dropped at once, and SDL_FreeWAV accepts null.
  uint8_t* data = SdlLoadVoiceWav(path, &spec, &length);
  SDL_FreeWAV(data);
  return data != nullptr ? 1 : 0;
}

int SdlLoadVoiceCatalog(const char* path) {
  // The old voices go before the file is read, so a failed load leaves no voices rather than the
  // earlier ones.
  ResetVoices();
  std::vector<uint8_t> bytes;
  const SdlBoundedRead read =
      SdlReadBoundedFile(path, kVoiceCatalogLowest, kVoiceCatalogHighest, &bytes);
  if (read == SdlBoundedRead::kCannotOpen) {
    SDL_SetError("Couldn't open %s: %s", path, std::strerror(errno));
    return 0;
  }
  if (read != SdlBoundedRead::kRead || !SdlParseVoiceCatalog(std::move(bytes), &voiceCatalog)) {
    voiceCatalog = {};
    SDL_SetError("Invalid ZV1 voice catalog: %s", path);
    return 0;
  }
  // Valid only while voiceCatalog keeps its image, since the root string lies inside it.
  voiceRoot = voiceCatalog.root;
  return 1;
}

int SdlFindVoiceDirectory(const char* folder, char* output, size_t size) {
  if (output != nullptr && size > 0) output[0] = '\0';
  if (folder == nullptr || output == nullptr || size == 0 ||
      std::strlen(folder) > kSdlPathSize - 1) {
    SDL_ClearError();
    return 0;
  }
  std::string base = folder;
  for (char& c : base) {
    if (c == '\\') c = '/';
  }
  while (base.size() >= 2 && base.back() == '/') base.pop_back();
  std::vector<const char*> candidates = {"Data/Voice", "Zvorlith/Data/Voice"};
  // For an installation in "X/Games/ZV1", in any letter case, the pack may also lie two folders
  // up: the probe then leads to "X/Data/Voice". The compared ending is 10 characters long.
  if (base.size() >= 10 && SdlEqualIgnoringCase(base.c_str() + base.size() - 10, "/Games/ZV1")) {
    candidates.push_back("../../Data/Voice");
  }
  int found = 0;
  for (const char* candidate : candidates) {
    const std::string probe = base + "/" + candidate + "/Elvan/rig0000.wav";
    char resolved[kSdlPathSize];
    if (probe.size() >= kSdlPathSize || !SdlResolvePath(probe.c_str(), resolved, sizeof resolved))
      continue;
    if (!SdlVoiceFileUsable(resolved)) continue;
    // Cuts the probe's tail off the resolved path: "/g/Data/Voice/Elvan/rig0000.wav" has 31
    // characters, and the first 13 are "/g/Data/Voice".
    const size_t length = std::strlen(resolved) - kProbeSuffixLength;
    if (length + 1 <= size) {
      std::memcpy(output, resolved, length);
      output[length] = '\0';
      found = 1;
    }
    // The first usable pack ends the search even when its folder does not fit in output; the
    // result is then 0 and output stays empty.
    break;
  }
  // Failed probes can leave SDL error text behind, although a missing pack is a normal answer
  // here.
  SDL_ClearError();
  return found;
}

int SdlLoadInstalledVoices(const char* folder) {
  ResetVoices();
  char found[kSdlPathSize];
  if (!SdlFindVoiceDirectory(folder, found, sizeof found)) return 1;
  std::string catalog;
  if (!InstalledVoiceCatalogPath(&catalog) || !SdlLoadVoiceCatalog(catalog.c_str())) return 0;
  // Must follow the catalog load, which points voiceRoot at the catalog's own root. The static
  // copy outlives found, which is gone when this function returns.
  std::memcpy(installedVoiceRoot, found, sizeof installedVoiceRoot);
  voiceRoot = installedVoiceRoot;
  std::fprintf(stderr, "Detected Sega CD voices: %s\n", found);
  return 1;
}

int SdlInstalledVoicesPlayable(const char* folder) {
  char found[kSdlPathSize];
  std::string path;
  std::vector<uint8_t> bytes;
  VoiceCatalog catalog;
  // The steps run in order and stop at the first failure. The catalog is parsed into a local, so
  // voiceCatalog and a playing clip are untouched.
  const bool playable =
      SdlFindVoiceDirectory(folder, found, sizeof found) && InstalledVoiceCatalogPath(&path) &&
      SdlReadBoundedFile(path.c_str(), kVoiceCatalogLowest, kVoiceCatalogHighest, &bytes) ==
          SdlBoundedRead::kRead &&
      SdlParseVoiceCatalog(std::move(bytes), &catalog);
  SDL_ClearError();
  return playable ? 1 : 0;
}

void SdlShutdownVoices() { ResetVoices(); }

void SdlRegisterVoicePacket(const char* path, int32_t section, void* block, uint32_t size) {
  // Runs before any check: a new load may reuse the address of an old packet, and the old entry
  // must go even if the new block is no briefing.
  SdlForgetVoicePacket(block);
  if (section < 0 || block == nullptr || path == nullptr || voiceCatalog.entries.empty()) return;
  if (!SdlEqualIgnoringCase(SdlPathBaseName(path), "BRIEFING.000") || size > kPacketSectionLimit)
    return;
  const auto* data = static_cast<const uint8_t*>(block);
  const uint32_t subTables = SdlBriefingSubTables(section);
  std::vector<SceneSubTable> tables;
  // The tables serve only as a check here; SdlPlaySceneVoice reads them again from the block.
  if (!SdlReadSceneTables(data, size, subTables, &tables)) return;
  voicePackets.push_back({data, size, subTables, static_cast<int16_t>(section)});
}

void SdlForgetVoicePacket(void* block) {
  for (size_t i = 0; i < voicePackets.size();) {
    if (voicePackets[i].data == block) {
      // The next packet moves into slot i, so i advances only when nothing was erased.
      voicePackets.erase(voicePackets.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

int SdlPlaySceneVoice(const void* first, const void* shown, int32_t closeup) {
  SdlStopVoice();
  radioVoice = 0;
  listeningCloseup = closeup;
  SdlStopTownsRadio();
  const auto* firstRecord = static_cast<const uint8_t*>(first);
  const auto* shownRecord = static_cast<const uint8_t*>(shown);
  // Searches from the newest packet back, matching a scene by the address of its first record and
  // not by its content.
  for (auto packet = voicePackets.rbegin(); packet != voicePackets.rend(); ++packet) {
    std::vector<SceneSubTable> tables;
    if (!SdlReadSceneTables(packet->data, packet->size, packet->subTables, &tables)) continue;
    for (uint32_t scene = 0; scene < tables.size(); ++scene) {
      const SceneSubTable& table = tables[scene];
      if (packet->data + table.start != firstRecord) continue;
      if (shownRecord < firstRecord || shownRecord >= packet->data + table.strings) continue;
      const auto distance = static_cast<uint32_t>(shownRecord - firstRecord);
      // With 13-byte records, a distance of 26 is record 2, while 20 falls inside a record and
      // ends the search.
      if (distance % kSceneRecordBytes != 0) return 0;
      const char* text = SdlSceneRecordText(packet->data, table, distance / kSceneRecordBytes);
      if (text == nullptr) return 0;
      char key[96];
      std::snprintf(key, sizeof key, "zv1/BRIEFING.000/packet/%d/scene/%u/record/%u",
                    packet->section, scene, distance / kSceneRecordBytes);
      return PlayVoiceMapping(key, text);
    }
  }
  return 0;
}

int SdlPlayRadioVoice(const char* file, int32_t speaker, int32_t record, int32_t rank,
                      const char* text) {
  SdlStopVoice();
  radioVoice = 1;
  if (SdlUsingTownsData()) return SdlPlayTownsRadio(speaker, record, rank);
  if (file == nullptr || text == nullptr ||
      !SdlEqualIgnoringCase(SdlPathBaseName(file), "COMMUNIC.DAT"))
    return 0;
  // The cast turns a negative number into a large one, so -1 becomes 65535 and fails the same
  // upper limit.
  if (static_cast<uint16_t>(record) > 10 || static_cast<uint16_t>(speaker) > 13) return 0;
  char key[96];
  if (rank >= 0 && rank <= 4) {
    std::snprintf(key, sizeof key, "common/COMMUNIC.DAT/speaker/%d/record/%d/rank/%d", speaker,
                  record, rank);
    // A rank's own recording comes first; when none is listed or it does not start, the line
    // shared by all ranks is tried.
    if (PlayVoiceMapping(key, text)) return 1;
  }
  std::snprintf(key, sizeof key, "common/COMMUNIC.DAT/speaker/%d/record/%d", speaker, record);
  return PlayVoiceMapping(key, text);
}

int PlayVoiceMapping(const char* key, const char* text) {
  if (key == nullptr || text == nullptr || voiceCatalog.entries.empty() || voiceRoot == nullptr)
    return 0;
  char id[kSdlMessageKeySize];
  SdlFormatMessageKey(text, id);
  // The parser admits only strictly ascending (key, id) pairs, so at most one entry can match. A
  // text with a different message key finds nothing, even at a listed place.
  const VoiceEntry* entry =
      SdlFindPlaceAndKey(voiceCatalog.entries, key, id, [](const VoiceEntry& e) { return e.key; },
                         [](const VoiceEntry& e) { return e.id; });
  if (entry == nullptr) return 0;
  const std::string joined = std::string(voiceRoot) + "/" + entry->path;
  char path[kSdlPathSize];
  if (joined.size() > kLongestJoinedPath || !SdlResolvePath(joined.c_str(), path, sizeof path)) {
    return 0;
  }
  return SdlPlayVoiceWav(path);
}

int SdlSceneVoicePlaying() { return SdlVoicePlaying() && radioVoice == 0 ? 1 : 0; }

int SdlRadioVoicePlaying() {
  if (SdlUsingTownsData()) return SdlTownsRadioPlaying();
  return radioVoice == 1 && SdlVoicePlaying() ? 1 : 0;
}

int SdlListeningCloseup() { return listeningCloseup; }

void SdlStopRadioVoice() {
  SdlStopTownsRadio();
  // A scene voice in the shared clip keeps playing.
  if (radioVoice == 1) SdlStopVoice();
}
