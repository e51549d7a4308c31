// Fuzz target of the FM Towns edition's own files: the input is an installation folder (the
// files of fuzz_archive.h; the executable "ZV.EXP" as a patched file), written afresh for each
// input. As the program starts on it: the edition is detected from MODULE.000 and COMMUNIC.JAT,
// the install table is built in, the Japanese text is taken from the executable and its texts
// translated, measured and drawn, and the edition's audio is started (SDL's dummy device) from
// the executable's sample names and the CUE sheet, whose BIN files are probed on the disk. Then
// every effect and some radio messages are played, CD tracks are requested, the ring is refilled
// and buffers are mixed by hand. Japanese text must come only from the edition's data and its
// supported executable; texts translate to terminated texts; drawing stays inside the viewport;
// channels play only samples that loaded, from within them.
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "fuzz/fuzz_screen.h"
#include "fuzz/fuzz_archive.h"
#include "fuzz/fuzz_files.h"
#include "game/campaign/campaign_state.h"
#include "game/campaign/game_entry.h"
#include "game/music/music_scripts.h"
#include "game/render/text_fonts.h"
#include "game/render/viewport.h"
#include "game/runtime/install_table.h"
#include "port/editions/towns.h"
#include "port/editions/towns_audio.h"
#include "port/editions/towns_executable.h"

namespace {

std::string sFuzzFolder;
Viewport stView;
TextContext stContext;

// Texts the executable pairs: the rank names and those of the seeds' executables, and others.
std::vector<std::string> EnglishTexts() {
  std::vector<std::string> texts(apszPilotRankNames, apszPilotRankNames + kRankCount);
  for (int i = 5; i < 34; ++i) texts.push_back("towns text " + std::to_string(i));
  texts.push_back("NOT A TEXT OF THE EXECUTABLE");
  texts.push_back("");
  return texts;
}

void CheckText() {
  static const std::vector<std::string> english = EnglishTexts();
  const bool japanese = SdlUsingTownsJapanese() != 0;
  for (const std::string& text : english) {
    const char* translated = SdlTranslateTownsText(text.c_str());
    if (translated == nullptr || (!japanese && translated != text.c_str())) std::abort();
    const size_t length = std::strlen(translated);
    const int width = SdlMeasureTownsText(translated);
    if (width >= 320 || (width >= 0 && !japanese)) std::abort();
    stContext.nCursorX = static_cast<int16_t>(stView.left + static_cast<int>(length % 7));
    stContext.nCursorY = static_cast<int16_t>(stView.top + 2);
    stContext.cAlignment = static_cast<uint8_t>(length % 3);
    pCurTextContext = &stContext;
    if (SdlDrawTownsText(translated) != (width >= 0 ? 1 : 0)) std::abort();
    for (const char* p = translated; *p != '\0'; ++p) SdlDrawTownsCharacter(static_cast<uint8_t>(*p));
  }
  for (const char* name : {"GAMEDAT/BRIEFING.001", "MIDGAME.V05", "COMMUNIC.DAT", "..\\COMMUNIC.DAT"}) {
    if (std::strlen(SdlTownsFilename(name)) != std::strlen(name)) std::abort();
  }
  zv_fixtures::CheckViewportGuards(stView);
}

void Mix() {
  std::vector<uint8_t> buffer(256 * 4);
  SDL_LockAudioDevice(SdlTownsAudioDevice());
  SdlMixTownsAudio(buffer.data(), static_cast<int>(buffer.size()));
  SDL_UnlockAudioDevice(SdlTownsAudioDevice());
}

void CheckChannels() {
  for (int32_t c = 0; c < kTownsChannelCount; ++c) {
    const TownsChannelView channel = SdlGetTownsChannel(c);
    if (channel.playing && (channel.pan < 0 || channel.pan > 127 || channel.volume < 0 || channel.volume > 127)) {
      std::abort();
    }
  }
}

void PlayAudio() {
  if (!SdlInitializeTownsAudio()) return;
  SDL_PauseAudioDevice(SdlTownsAudioDevice(), 1);
  nMusicPlaybackMode = 4;
  for (int32_t effect = 0; effect <= kTownsEffectCount + 1; ++effect) {
    const int32_t handle = SdlPlayTownsEffect(effect, 127, effect * 3, effect % 5 == 0 ? -1 : effect, effect % 4 == 0);
    if (handle != 0 && ((handle & kTownsEffectHandleBit) == 0 || effect < 1 || effect > kTownsEffectCount)) {
      std::abort();
    }
  }
  CheckChannels();
  Mix();
  const int32_t messages[][3] = {{0, 0, 0}, {3, 7, 2}, {13, 10, 4}, {5, 2, 5}, {14, 0, 0}};
  for (const auto& message : messages) {
    const int started = SdlPlayTownsRadio(message[0], message[1], message[2]);
    if (started != SdlTownsRadioPlaying()) std::abort();
    Mix();
  }
  for (const int32_t request : {19, 23, 0, 25, 21, 40, 41}) {
    nCurrentMusicTrack = request;
    SdlTownsMusicCommand(request, request == 25 ? 1 : 0);
    for (int frame = 0; frame < 2; ++frame) {
      SdlServiceTownsAudio();
      Mix();
    }
    CheckChannels();
  }
  SdlStopTownsRadio();
  SdlStopTownsEffects();
  SdlShutdownTownsAudio();
}

}  // namespace

// The edition's audio device, for this target one that mixes only when asked (SDL's own would
// run a thread, and closing it at the end of each input would wait for that thread's next
// buffer); the calls the edition makes of SDL's devices land here.
extern "C" {
SDL_AudioDeviceID SDL_OpenAudioDevice(const char*, int, const SDL_AudioSpec* desired, SDL_AudioSpec* obtained,
                                      int) {
  if (desired == nullptr || desired->callback == nullptr) return 0;
  if (obtained != nullptr) *obtained = *desired;
  return 7;
}
void SDL_CloseAudioDevice(SDL_AudioDeviceID) {}
void SDL_PauseAudioDevice(SDL_AudioDeviceID, int) {}
void SDL_LockAudioDevice(SDL_AudioDeviceID) {}
void SDL_UnlockAudioDevice(SDL_AudioDeviceID) {}
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  sFuzzFolder = zv_fixtures::EnterFuzzFolder("zv-towns-edition-fuzz");
  unsetenv("ZV1_TOWNS_CUE");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  // The game's text context, drawing into a viewport off the screen's corner.
  stView = zv_fixtures::FuzzViewport(30, 20, 200, 40, 0);
  stContext.pViewport = &stView;
  stContext.cForeground = 15;
  stContext.cBackground = 255;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv_fixtures::WriteFuzzArchive("zv", zv_fixtures::ReadFuzzArchive(data, size));
  if (chdir("zv") != 0) std::abort();
  SdlResetTownsData();
  ReleaseInstallTable();
  const bool towns = SdlUsingTownsData() != 0;
  if (towns) {
    LoadInstallDat();
    for (int32_t index = 0; index < 76; ++index) {
      const char* name = SdlTownsInstallName(index);
      if (name != nullptr && std::strcmp(DiskFileName(index), name) != 0) std::abort();
    }
  }
  const int japanese = SdlSetTownsLanguage(1);
  if (japanese != SdlUsingTownsJapanese() || (japanese && !towns)) std::abort();
  CheckText();
  PlayAudio();
  SdlSetTownsLanguage(0);
  ReleaseInstallTable();
  SdlResetTownsData();
  if (chdir(sFuzzFolder.c_str()) != 0) std::abort();
  return 0;
}
