// The remake's SoundFont music: its 32 tracks played inside the sound device's callback.
#pragma once

#include <cstdint>

int SdlInitNrvMusic();
void SdlFreeNrvMusic();
// Requests a track by file name at a level 0-50; another name stops the music.
void SdlPlayNrvMusic(const char* name, int32_t level);
void SdlStopNrvMusic();
// Repeats the last request (the options changed).
void SdlRefreshNrvMusic();
// Adds the music into frames of float stereo (the audio thread).
void SdlMixNrvMusic(float* buffer, int frames);
