// Voice catalogs and voice packs as the program entry and the game's timing code use them.
#pragma once

#include "port/audio/voice_clip.h"

#include <cstddef>
#include <cstdint>

// 1, or 0 with SDL's error text set.
int SdlLoadVoiceCatalog(const char* path);
// 1 when no voice pack is installed in the folder or the installed one loaded; 0 when a found
// pack or the program's base folder is unusable.
int SdlLoadInstalledVoices(const char* folder);
// 1 with the folder of the voice pack installed for the installation folder written into found
// (size bytes), else 0 with found empty; SDL's error text is cleared.
int SdlFindVoiceDirectory(const char* folder, char* found, size_t size);
// Stops the voice and frees the catalog and the remembered packets.
void SdlShutdownVoices();
// 1 while a scene voice (not a radio voice) plays.
int SdlSceneVoicePlaying();
// Starts the voice pack's clip of a scene record (the scene's first record and this record of a
// remembered briefing packet; listening 1 when the head on screen is not the speaker): non-zero
// when a clip started.
int SdlPlaySceneVoice(const void* firstRecord, const void* record, int32_t listening);
// The listening flag given with the clip now playing.
int SdlListeningCloseup();
// Remembers a loaded packet (briefings) for the scene-voice lookup; told of every load.
void SdlRegisterVoicePacket(const char* path, int32_t section, void* block, uint32_t size);
// Forgets a remembered packet; called before its block is freed.
void SdlForgetVoicePacket(void* block);
