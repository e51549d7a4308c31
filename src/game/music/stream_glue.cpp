// The game's glue over the uq stream player: the streams folder, starting the stream on the
// first command that needs it, and the music-complete flag the scenes wait on.
#include <cstdio>
#include <cstring>

#include "game/music/music_scripts.h"
#include "game/music/wave_effects.h"
#include "game/runtime/disc_discovery.h"
#include "port/audio/audio_devices.h"
#include "port/printable_text.h"
#include "port/program_entry.h"
#include "uq/Src/Streamer/uq_streamer.h"
#include "uq/win95/dsp/uq_dsp.h"

namespace {

constexpr int32_t kStartIntensity = 25;

// The program entry starts the stream player whenever the uq audio is enabled; before that (and
// in a game run without the audio start) the glue has nothing to drive.
bool InUse() { return bUqAudioEnabled && (dwUqStreamerStatus & kUqStreamerInitialised); }

void StartPlaying() {
  bStreamerAudioRunning = 1;
  uq_streamer_audio_play();
}

}  // namespace

void InitializeAudioStreamer(SDL_Window* window) {
  if (!bUqAudioEnabled) return;
  uq_streamer_configure(kUqConfigFlag, 1);
  uq_streamer_configure(kUqConfigWindow, reinterpret_cast<intptr_t>(window));
  uq_streamer_init();
  uq_streamer_set_intensity(kStartIntensity);
}

void Streamer_open(const char* name) {
  if (!InUse()) return;
  const char* folder = LocateStreamsDirOnDisc();
  if (folder == nullptr) ShowNoticeMessageBox("Unable to locate streamed music.");
  // Mended: folder and name were copied unchecked into the path buffer.
  const int length = std::snprintf(szStreamerPathBuffer, sizeof szStreamerPathBuffer, "%s%s",
                                   folder, name);
  if (length < 0 || static_cast<size_t>(length) >= sizeof szStreamerPathBuffer) {
    std::fprintf(stderr, "Cannot play the stream file \"%s\": its path is too long.\n",
                 SdlPrintableText(name, std::strlen(name), true).c_str());
    szStreamerPathBuffer[0] = '\0';
    if (dwUqStreamerStatus & kUqStreamerOpen) uq_streamer_close_stream_file();
  } else {
    uq_streamer_open_stream_file(szStreamerPathBuffer);
  }
  bStreamerAudioRunning = 0;
}

void Streamer_close() {
  if (InUse()) uq_streamer_close_stream_file();
}

void Streamer_stop() {
  if (!InUse() || !bStreamerAudioRunning) return;
  uq_streamer_audio_stop();
  bStreamerAudioRunning = 0;
}

void ClearStreamerTrigger() {
  if (bUqAudioEnabled) uq_streamer_set_trigger(-1);
}

void Streamer_trigger(int32_t tag) {
  if (!InUse()) return;
  if (bStreamerAudioRunning) {
    if (tag >= 0) uq_streamer_set_trigger(tag);
    return;
  }
  if (tag >= 0) uq_streamer_force_trigger(tag);
  StartPlaying();
}

void ForceStreamerTrigger(int32_t tag) {
  if (!InUse()) return;
  if (tag >= 0) uq_streamer_force_trigger(tag);
  if (!bStreamerAudioRunning) StartPlaying();
}

void SetStreamerIntensity(int32_t value) {
  if (!InUse()) return;
  uq_streamer_set_intensity(value);
  if (!bStreamerAudioRunning) StartPlaying();
}

void SetMusicStreamVolume(int32_t gain) {
  if (bUqAudioEnabled) uq_streamer_set_volume(static_cast<uint16_t>(gain));
}

void UpdateStreamerStoppedFlag() {
  if (!InUse() || SdlUsingTarvexFxMusic()) return;
  nMusicTrackComplete = (dwUqStreamerStatus & kUqStreamerPlayRequested) != 0 ? 0 : 1;
}
