// The TarvexFx driver's state behind the audio front, for the effect router and the tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "port/threads.h"

struct SDL_mutex;
struct SdlMt32Synth;
struct SdlTarvexFxPlayer;

extern uint8_t g_bSdlDosMusicInitialized;          // the driver runs
extern uint8_t g_bSdlTarvexFxServicesAllTracks;    // every track plays, else only track 19
extern uint8_t g_bSdlTarvexFxOwnsAudioDevice;      // the driver started the audio core's device
extern uint8_t* g_pSdlDosMusicArchive;             // the whole music archive (SDL's allocator)
extern size_t g_nSdlDosMusicArchiveSize;
extern uint8_t* g_pSdlDosAdlibTimbres;             // section 1 of the instrument file
extern uint32_t g_nSdlDosAdlibTimbreSize;
extern SdlMt32Synth* g_pSdlMt32;                   // the MT-32, or null
extern SdlTarvexFxPlayer* g_pSdlTarvexFxPlayer;    // the playing music
extern int32_t g_nSdlActiveMusicTrack;             // its track, -1 none
extern SdlTarvexFxPlayer* g_pSdlQueuedTarvexFxPlayer;  // waits for the playing one's loop end
extern int32_t g_nSdlQueuedMusicTrack;                 // its track, -1 none
extern SdlTarvexFxPlayer* g_pSdlTarvexFxSoundPlayer;   // the OPL2 effect player, or null
extern SDL_mutex* g_pSdlDosMusicMutex;                 // guards the players, the queue and the gains
extern SdlCriticalSection g_stSdlDosMusicAudioCriticalSection;  // handed to the audio core
extern uint8_t g_bSdlDosMusicAudioCriticalSectionInitialized;
extern int32_t g_nSdlMusicVolumeSetting;  // the game setting applied last, -1 none yet
extern int32_t g_nSdlSoundVolumeSetting;
extern int32_t g_nSdlDosMusicGain;        // 0..32,767
extern int32_t g_nSdlDosSoundGain;
extern uint32_t g_nSdlDosRapidFireTag;    // its low bit alternates the source of effect 8

// Makes the driver's mutex: SDL_CreateMutex (tests put a failing one in its place).
extern SDL_mutex* (*g_pfnSdlCreateDosMusicMutex)();
// Opens the device the driver owns: SdlStartAudio (tests look at the driver's state then).
extern int (*g_pfnSdlStartDosAudioDevice)(void (*mixer)(uint8_t* buffer, int bytes),
                                          SdlCriticalSection* section, uint32_t* tick);

// Applies changed game volume settings to the gains (takes the mutex).
void SdlUpdateDosAdlibMusicVolume();
