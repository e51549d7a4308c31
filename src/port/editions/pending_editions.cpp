// Stand-ins for languages, the German text, voices and the FM Towns edition until they are
// built: English text only, no voices, no FM Towns data.
#include <SDL.h>

#include "port/editions/german_text.h"
#include "port/editions/towns.h"
#include "port/editions/translations.h"
#include "port/editions/voices.h"

// Each function gives the answer of an absent feature, so callers can run their usual paths
// without special cases. Texts and file names come back as the same pointer, queries say no, and
// the shutdown calls have nothing to release. Requests that cannot be met return 0, several of
// them with an SDL error text, while choosing English or switching the Towns language off
// succeeds.
int SdlSetLanguage(int32_t language) {
  if (language == kSdlLanguageEnglish) return 1;
  if (language == kSdlLanguageJapanese && !SdlUsingTownsJapanese()) {
    SDL_SetError("Japanese requires FM Towns game data");
    return 0;
  }
  SDL_SetError("translation catalogs are not available in this build yet");
  return 0;
}

void SdlShutdownTranslations() {}
const char* SdlTranslateText(const char*, const char* text) { return text; }

// 1 means go on: the reader is left untouched and the section is read as stored.
int SdlTranslatePacketSection(const char*, int32_t, PacketSectionReader*) { return 1; }

int SdlLoadGermanText(const char*) { return 0; }
int SdlUsingGermanText() { return 0; }
int SdlCountGermanText(const char*) { return 0; }

// Asking for a particular catalog fails with an error text, whereas the search for installed
// voices below reports success with nothing loaded.
int SdlLoadVoiceCatalog(const char* path) {
  SDL_SetError("voice catalogs are not available in this build yet: %s", path);
  return 0;
}

int SdlLoadInstalledVoices(const char*) { return 1; }
int SdlFindVoiceDirectory(const char*, char* found, size_t size) {
  // The result is made an empty string when there is room for one, so a caller that ignores the
  // return value does not read an unset buffer.
  if (found != nullptr && size > 0) found[0] = '\0';
  SDL_ClearError();
  return 0;
}
void SdlShutdownVoices() {}
int SdlSceneVoicePlaying() { return 0; }
int SdlPlaySceneVoice(const void*, const void*, int32_t) { return 0; }
int SdlListeningCloseup() { return 0; }
void SdlRegisterVoicePacket(const char*, int32_t, void*, uint32_t) {}
void SdlForgetVoicePacket(void*) {}

// The expansion test also asks this, and the 0 lets it go on to the packet files.
int SdlUsingTownsData() { return 0; }

int SdlSetTownsLanguage(int enable) {
  if (!enable) return 1;
  if (!SdlUsingTownsData()) {
    SDL_SetError("Japanese requires FM Towns game data");
    return 0;
  }
  SDL_SetError("the FM Towns Japanese text is not available in this build yet");
  return 0;
}

int SdlUsingTownsJapanese() { return 0; }
const char* SdlTranslateTownsText(const char* text) { return text; }
int32_t SdlPlayTownsEffect(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
const char* SdlTownsFilename(const char* name) { return name; }
void SdlLoadTownsInstallTable() {}
int SdlDrawTownsText(const char*) { return 0; }
int SdlDrawTownsCharacter(int) { return 0; }
// -1 cannot be mistaken for a measured width, as 0 could for an empty text.
int SdlMeasureTownsText(const char*) { return -1; }

int SdlInitializeTownsAudio() {
  SDL_SetError("the FM Towns mixer is not available in this build yet");
  return 0;
}

void SdlShutdownTownsAudio() {}
void SdlServiceTownsAudio() {}
int SdlStopTownsEffect(int) { return 0; }
void SdlStopTownsEffects() {}
void SdlTownsMusicCommand(int, int) {}
int SdlHandleTownsTextInputEvent(const SDL_Event*) { return 0; }
// The output buffer is not written, so it keeps whatever the caller had put there.
void SdlTranslateRadio(const char*, int32_t, int32_t, char*, int32_t) {}
