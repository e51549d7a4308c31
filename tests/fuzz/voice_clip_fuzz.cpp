// Fuzz target of the voice clips' WAV files: the input is the WAV file of a voice pack, both the
// probe file by which the pack is found ("Data/Voice/Elvan/rig0000.wav") and the clip a catalog
// lists for a radio message. With the audio core's device open (SDL's dummy driver), the pack is
// searched for as the launcher and the start-up do, the radio message is spoken as a
// transmission does it, and the talking head's mouth follows the clip while buffers of it are
// mixed. A clip may play only from a file the search takes, a clip that does not play leaves
// none playing, the mouth shows a shape 0 to 8, 9 or none, and animations are read no further
// than their 79 pairs.
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fixtures/editions_data.h"
#include "fuzz/fuzz_files.h"
#include "port/audio/audio_core.h"
#include "port/audio/voice_clip.h"
#include "port/editions/voices.h"
#include "port/threads.h"

namespace {

constexpr const char* kRadioText = "Break and attack!";
constexpr int kMixedBuffers = 6;

std::string sFolder;
SdlCriticalSection stSection = nullptr;
uint32_t nTicks = 0;

void Silence(uint8_t* buffer, int bytes) { std::memset(buffer, 0, static_cast<size_t>(bytes)); }

// Mouth animations: a pause before the shapes, shapes only, none, and 80 pairs without an end.
std::vector<std::vector<uint16_t>> Animations() {
  std::vector<uint16_t> unended;
  for (int i = 0; i < 80; ++i) unended.insert(unended.end(), {static_cast<uint16_t>(i % 9), 3});
  return {{9, 4, 2, 10, 5, 1, 9, 2, 0x8000}, {1, 3, 7, 20, 0x8001}, {0x8000}, unended};
}

void CheckMouth() {
  static const std::vector<std::vector<uint16_t>> animations = Animations();
  for (const std::vector<uint16_t>& animation : animations) {
    const int16_t frame = SdlVoiceMouthFrame(animation.data(), -1);
    if (frame < -1 || frame > 9) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sFolder = zv_fixtures::EnterFuzzFolder("zv-voice-clip-fuzz");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SdlInitializeCriticalSection(&stSection);
  if (!SdlStartAudio(Silence, &stSection, &nTicks)) std::abort();
  const zv_fixtures::Bytes catalog = zv_fixtures::BuildVoiceCatalog(
      ".", {{"common/COMMUNIC.DAT/speaker/3/record/7", kRadioText, "Data/Voice/radio/clip.wav"}});
  zv_fixtures::WriteFuzzInput("catalog.dat", catalog.data(), catalog.size());
  if (!SdlLoadVoiceCatalog("catalog.dat")) std::abort();
  if (mkdir("Data", 0755) != 0 || mkdir("Data/Voice", 0755) != 0 || mkdir("Data/Voice/Elvan", 0755) != 0 ||
      mkdir("Data/Voice/radio", 0755) != 0) {
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv_fixtures::WriteFuzzInput("Data/Voice/Elvan/rig0000.wav", data, size);
  zv_fixtures::WriteFuzzInput("Data/Voice/radio/clip.wav", data, size);

  char found[4096];
  const int usable = SdlFindVoiceDirectory(sFolder.c_str(), found, sizeof found);
  if (usable ? sFolder + "/Data/Voice" != found : found[0] != '\0') std::abort();

  const int spoken = SdlPlayRadioVoice("GAMEDAT/COMMUNIC.DAT", 3, 7, 2, kRadioText);
  if (spoken && !usable) std::abort();
  // How much of a clip is heard goes by the clock; one that does not play is none.
  if (!spoken && (SdlVoicePlaying() != 0 || SdlRadioVoicePlaying() != 0)) std::abort();
  CheckMouth();
  std::vector<uint8_t> buffer(kSdlAudioBufferFrames * kSdlAudioFrameBytes);
  for (int i = 0; i < kMixedBuffers; ++i) {
    SDL_LockAudioDevice(g_wAudioDevice);
    SdlMixVoiceClip(buffer.data(), static_cast<int>(buffer.size()));
    SDL_UnlockAudioDevice(g_wAudioDevice);
    CheckMouth();
  }
  SdlStopVoice();
  if (SdlVoicePlaying() != 0) std::abort();
  return 0;
}
