// Voice catalogs and voice packs: finding an installed pack, remembering loaded briefing packets,
// and speaking scene texts and radio messages through the audio core's voice clip.
#pragma once

#include <cstddef>
#include <cstdint>

#include "port/audio/voice_clip.h"

// Loads the catalog at path, dropping the earlier catalog, entries and remembered packets (and
// stopping the clip) first: 1, or 0 with SDL's error text set.
int SdlLoadVoiceCatalog(const char* path);
// 1 when the file is a WAV recording of 44 bytes to 32 MiB that SDL reads, with 1 or 2 channels of
// unsigned 8-bit or signed 16-bit samples at 4,000 to 96,000 Hz.
int SdlVoiceFileUsable(const char* path);
// The voice pack under an installation folder: 1 with its folder written (in the case the disk
// has it), else 0 with output empty; SDL's error text is cleared either way (the launcher asks it
// for the voice label of an installation).
int SdlFindVoiceDirectory(const char* folder, char* output, size_t size);
// 1 when no voice pack is installed in the folder or the installed one loaded (with the
// program's "voices/segacd.dat"); 0 when a found pack's catalog cannot be loaded.
int SdlLoadInstalledVoices(const char* folder);
// 1 when the voices installed in the folder can play: a voice pack is found there and the
// program's "voices/segacd.dat" reads as a voice catalog. Loads nothing and leaves the voices as
// they are; SDL's error text is cleared (the launcher asks it for an installation's voice mark).
int SdlInstalledVoicesPlayable(const char* folder);
// Stops the voice and frees the catalog and the remembered packets.
void SdlShutdownVoices();
// Remembers a loaded packet (briefings) for the scene-voice lookup; told of every load.
void SdlRegisterVoicePacket(const char* path, int32_t section, void* block, uint32_t size);
// Forgets a remembered packet; called before its block is freed.
void SdlForgetVoicePacket(void* block);
// Speaks the scene record shown (a 13-byte record of the sub-table whose first record is first):
// 1 when a clip started. closeup: the head on the screen is not the speaker.
int SdlPlaySceneVoice(const void* first, const void* shown, int32_t closeup);
// Speaks a radio message of the communication file (speaker 0..13, record 0..10, the player's
// rank): 1 when a clip started; FM Towns data plays its own radio samples.
int SdlPlayRadioVoice(const char* file, int32_t speaker, int32_t record, int32_t rank, const char* text);
// Plays the clip the catalog lists for a place and the text's message key: 1 when it started.
int PlayVoiceMapping(const char* key, const char* text);
// 1 while a scene voice (not a radio voice) plays.
int SdlSceneVoicePlaying();
// Non-zero while a radio voice line (or the FM Towns radio sample) plays.
int SdlRadioVoicePlaying();
// The close-up flag given with the scene voice last started.
int SdlListeningCloseup();
// Stops the radio voice line and the FM Towns radio sample.
void SdlStopRadioVoice();
