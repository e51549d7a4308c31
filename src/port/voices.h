// Voice catalogs and voice packs as the program entry and the game's timing code use them.
#pragma once

// 1, or 0 with SDL's error text set.
int SdlLoadVoiceCatalog(const char* path);
// 1 when no voice pack is installed in the folder or the installed one loaded; 0 when a found
// pack or the program's base folder is unusable.
int SdlLoadInstalledVoices(const char* folder);
// Stops the voice and frees the catalog and the remembered packets.
void SdlShutdownVoices();
// 1 while a scene voice (not a radio voice) plays.
int SdlSceneVoicePlaying();
