// Fuzz target of the voice catalog reader and of the briefing sections the scene voices are found
// in. Inputs whose first byte is even are catalogs: any bytes through the check, which an accepted
// one must pass from its file too, every entry of it then looked up. Odd ones are a BRIEFING.000
// section (the rest of the input) registered for a fixed catalog whose clips lie in the fuzz
// folder, and every record of it played.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "port/editions/voice_catalog.h"
#include "port/editions/voices.h"

namespace {

// "ZVV1", one entry, root "." and the key of scene 0, record 0 of section 0 with a clip path.
std::vector<uint8_t> FixedCatalog() {
  const char key[] = "zv1/BRIEFING.000/packet/0/scene/0/record/0";
  const char id[] = "zv1:0123456789abcdef";
  const char path[] = "clip.wav";
  std::vector<uint8_t> bytes = {'Z', 'V', 'V', '1', 1, 0, 0, 0, 2, 0, '.', 0};
  for (uint16_t length : {sizeof key, sizeof id, sizeof path}) {
    bytes.push_back(static_cast<uint8_t>(length));
    bytes.push_back(static_cast<uint8_t>(length >> 8));
  }
  bytes.insert(bytes.end(), key, key + sizeof key);
  bytes.insert(bytes.end(), id, id + sizeof id);
  bytes.insert(bytes.end(), path, path + sizeof path);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv_fixtures::EnterFuzzFolder("zv-voice-fuzz");
  const std::vector<uint8_t> catalog = FixedCatalog();
  zv_fixtures::WriteFuzzInput("fixed.dat", catalog.data(), catalog.size());
  zv_fixtures::WriteFuzzInput("clip.wav", reinterpret_cast<const uint8_t*>("RIFF"), 4);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    VoiceCatalog catalog;
    const bool accepted =
        SdlParseVoiceCatalog(std::vector<uint8_t>(data + 1, data + size), &catalog);
    zv_fixtures::WriteFuzzInput("catalog.dat", data + 1, size - 1);
    if (SdlLoadVoiceCatalog("catalog.dat") != (accepted ? 1 : 0)) std::abort();
    // Only the catalog's own lookups: its clips may name any file under its root.
    for (const VoiceEntry& entry : catalog.entries) PlayVoiceMapping(entry.key, "no such text");
  } else {
    if (!SdlLoadVoiceCatalog("fixed.dat")) std::abort();
    std::vector<uint8_t> section(data + 1, data + size);
    for (int32_t index = 0; index < 4; ++index) {
      SdlRegisterVoicePacket("GAMEDAT/BRIEFING.000", index, section.data(),
                             static_cast<uint32_t>(section.size()));
      for (size_t at = 0; at + 13 <= section.size() && at < 4096; ++at) {
        SdlPlaySceneVoice(section.data() + (at / 13) * 13, section.data() + at, 0);
      }
      SdlPlayRadioVoice("COMMUNIC.DAT", data[0] % 16, index, data[0] % 7, "text");
    }
    SdlForgetVoicePacket(section.data());
  }
  SdlShutdownVoices();
  return 0;
}
