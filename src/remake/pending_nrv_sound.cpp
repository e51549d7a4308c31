// Stand-in for the remake's sound device and SoundFont music until they are built: every call
// behaves as the mixer does without a device (nothing plays, nothing is stored), and no music
// is ever requested of a synthesiser.
#include "remake/nrv_flight.h"
#include "remake/nrv_music.h"
#include "remake/nrv_sound.h"

int SdlInitNrvSound(const char*) { return 0; }
void SdlFreeNrvSound() {}
int SdlPlayNrvSound(int32_t, int32_t) { return -1; }
void SdlStopNrvSound(int32_t) {}
int SdlNrvSoundPlaying(int32_t) { return 0; }
void SdlStopNrvAfterburnerSound() {}
void SdlStopNrvSounds() {}
void SdlHoldNrvSound(int32_t) {}
void SdlPauseNrvSound(int32_t) {}
int SdlNrvSoundPaused() { return 0; }
void SdlApplyNrvSoundOptions() {}
int SdlQueueNrvPcm(const uint8_t*, size_t, uint32_t, int32_t, float) { return 0; }
void SdlClearNrvPcm() {}
int SdlNrvPcmPlaying() { return 0; }
int32_t SdlNrvPcmTicks() { return 0; }
int SdlNrvSoundEffect(int32_t, int32_t) { return 0; }

int SdlInitNrvMusic() { return 0; }
void SdlFreeNrvMusic() {}
void SdlPlayNrvMusic(const char*, int32_t) {}
void SdlStopNrvMusic() {}
void SdlRefreshNrvMusic() {}
void SdlMixNrvMusic(float*, int) {}
void SdlUpdateNrvFlightMusic() {}
