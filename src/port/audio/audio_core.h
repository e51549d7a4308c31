// The one SDL audio device of the DOS and re-release data: its registered mixer and the two
// sources the core adds after it.
#pragma once

#include <cstdint>

#include "port/threads.h"

// Fills the whole buffer (length in bytes) on SDL's audio thread.
using SdlAudioMixer = void (*)(uint8_t* buffer, int bytes);

constexpr int kSdlAudioRate = 22050;          // frames a second
constexpr int kSdlAudioBufferFrames = 1470;   // one fifteenth of a second
constexpr int kSdlAudioFrameBytes = 4;        // 16-bit signed stereo

extern uint32_t g_wAudioDevice;                        // SDL audio device id, 0 when none is open
extern SdlAudioMixer g_pAudioMixer;                    // the registered mixer, null when none
extern SdlCriticalSection* g_pAudioCriticalSection;    // entered around every buffer
extern uint32_t* g_pAudioTick;                         // the caller's buffer counter, or null

// Opens the device with the mixer of the first caller: 1 (also when a device is already open,
// registering nothing), 0 for a null mixer, a missing or uninitialised critical section, or a
// device that SDL cannot open.
int SdlStartAudio(SdlAudioMixer mixer, SdlCriticalSection* section, uint32_t* tick);
// SDL's callback: the registered mixer, the TarvexFx output that joins a device it does not own,
// the voice clip, then the tick count, all inside the registered critical section.
void SdlAudioCallback(void* userdata, uint8_t* buffer, int bytes);
// Closes the device, drops the voice clip and the registrations and stops SDL's audio.
void SdlStopAudio();
