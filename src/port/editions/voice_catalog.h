// Voice catalogs ("ZVV1"): which recording of a voice pack speaks a text, found by the text's
// place (a briefing scene record or a radio message) and the message key of its English wording.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kVoiceCatalogLowest = 12;
constexpr size_t kVoiceCatalogHighest = 4194304;

struct VoiceEntry {
  const char* key;   // "zv1/BRIEFING.000/packet/..." or "common/COMMUNIC.DAT/speaker/..."
  const char* id;    // the message key of the English text
  const char* path;  // the WAV file, relative to the root
};

struct VoiceCatalog {
  std::vector<uint8_t> image;       // the whole file; the table points into it
  const char* root = nullptr;       // the folder the paths are relative to
  std::vector<VoiceEntry> entries;  // sorted by (key, id)
};

// Checks a catalog file image and builds its table (catalog->image takes the bytes): true, or
// false (the catalog emptied) on the first fault.
bool SdlParseVoiceCatalog(std::vector<uint8_t> bytes, VoiceCatalog* catalog);
