// Voice catalogs and voice packs as the program entry and the game's timing code use them.
#pragma once

#include <cstdint>

// 1, or 0 with SDL's error text set.
int SdlLoadVoiceCatalog(const char* path);
// 1 when no voice pack is installed in the folder or the installed one loaded; 0 when a found
// pack or the program's base folder is unusable.
int SdlLoadInstalledVoices(const char* folder);
// Stops the voice and frees the catalog and the remembered packets.
void SdlShutdownVoices();
// 1 while a scene voice (not a radio voice) plays.
int SdlSceneVoicePlaying();
// Drops the voice clip that is playing.
void SdlStopVoice();
// Non-zero while a radio voice line plays; stops it.
int SdlRadioVoicePlaying();
void SdlStopRadioVoice();
// Plays the radio line of a speech set (0-13) and message (0-10) from the communication file,
// the player's rank (0-4) choosing among recorded variants.
void SdlPlayRadioVoice(const char* file, int32_t set, int32_t message, int32_t rank,
                       const char* text);
// Remembers a loaded packet (briefings) for the scene-voice lookup; told of every load.
void SdlRegisterVoicePacket(const char* path, int32_t section, void* block, uint32_t size);
// Forgets a remembered packet; called before its block is freed.
void SdlForgetVoicePacket(void* block);
