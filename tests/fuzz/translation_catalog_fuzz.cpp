// Fuzz target of the translation catalog reader: any bytes through the check; an accepted
// catalog must load from its file too, and then serves lookups and rebuilds fixed sections of
// every kind the packet hook translates (fonts, pictures, briefing scenes, mid-game scenes,
// mission-module records) and radio texts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "port/editions/translation_catalog.h"
#include "port/editions/translations.h"

namespace {

// Sections of each translated kind: the input's own bytes, and small well-formed scene tables.
void TranslateSections(const uint8_t* data, size_t size) {
  static const char* const kFiles[] = {"FONTS.FNT",  "TITLE.VGA",    "COCKPIT.VGA", "BRIEFING.000",
                                       "BRIEFING.002", "MIDGAME.V03", "MODULE.001"};
  uint8_t scenes[64] = {8, 0, 0, 0, 21, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 0};
  const uint32_t limited = static_cast<uint32_t>(size > 70000 ? 70000 : size);
  for (const char* file : kFiles) {
    for (int32_t section = 0; section < 7; ++section) {
      for (int pass = 0; pass < 2; ++pass) {
        const uint8_t* bytes = pass == 0 ? data : scenes;
        const uint32_t length = pass == 0 ? limited : 23;
        uint8_t* result = nullptr;
        uint32_t resultSize = 0;
        if (SdlTranslatePacketData(file, section, bytes, length, &result, &resultSize) &&
            result == nullptr && resultSize != length) {
          std::abort();  // no copy, so the size stays the input's
        }
        std::free(result);
      }
    }
  }
  char radio[84] = "Break and attack!";
  SdlTranslateRadio("COMMUNIC.DAT", 2, 3, radio, sizeof radio);
  if (std::memchr(radio, 0, sizeof radio) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv_fixtures::EnterFuzzFolder("zv-catalog-fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TranslationCatalog catalog;
  const bool accepted =
      SdlParseTranslationCatalog(std::vector<uint8_t>(data, data + size), &catalog);
  zv_fixtures::WriteFuzzInput("catalog.dat", data, size);
  if (SdlLoadTranslationCatalog("catalog.dat") != (accepted ? 1 : 0)) std::abort();
  if (accepted) {
    for (const TranslationMessage& message : catalog.messages) {
      FindTranslation(message.context, message.text);
      SdlTranslateText(message.context, message.key);
    }
    TranslateSections(data, size);
  }
  SdlShutdownTranslations();
  return 0;
}
