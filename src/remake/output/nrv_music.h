// The remake's music: its 32 QuickTime music tracks played through a SoundFont inside the
// mixer's callback, each event on its own output frame, each track looping.
#pragma once

#include <cstdint>

constexpr int kNrvMusicTracks = 32;
constexpr int kNrvFlightTracks = 10;
constexpr int32_t kNrvFlightMusicLevel = 25;
constexpr int32_t kNrvLoudestMusicLevel = 50;

// The tracks' file names in "MIDI/", in their fixed order.
extern const char* const apszNrvMusicTracks[kNrvMusicTracks];
// The in-flight choices by index 0-9 (patrol, strike, ... returning).
extern const char* const apszNrvFlightTracks[kNrvFlightTracks];

// Finds and loads the SoundFont and reads every track, while the remake's device is open: 0
// (also when music stays unavailable, with one line on standard error), -1 with SDL's error
// text for an over-long path or when memory runs out.
int SdlInitNrvMusic();
// Closes the synthesiser, frees the tracks and resets the player (no in-flight nav point).
void SdlFreeNrvMusic();
// Requests the track of that file name at level 0-50; the playing track is not restarted, a
// name that is none of the 32 stops the music.
void SdlPlayNrvMusic(const char* name, int32_t level);
// No track playing and none requested.
void SdlStopNrvMusic();
// Repeats the last request (the options changed).
void SdlRefreshNrvMusic();
// Adds frames of the music into the 48 kHz float stereo buffer (the mixer's callback).
void SdlMixNrvMusic(float* buffer, int frames);
// SdlUpdateNrvFlightMusic (the in-flight choice at each nav point) is declared with the flight's
// hand-offs in nrv_flight.h. The flight scene forgets the nav point it was chosen for here, so
// that a new mission chooses by its mission type first.
void NrvResetFlightMusic();

// The music gain of the options, the game's music volume setting and a request's level, and the
// synthesiser's gain in dB for it (minus infinity for 0).
double NrvMusicGain(int32_t musicVolume, int32_t volumeSetting, int32_t level);
float NrvMusicGainDb(double gain);
