// The remake's music: QuickTime movies with one music track, read into a sorted list of timed
// note and controller events for the SoundFont player.
#pragma once

#include <cstddef>
#include <cstdint>

#include "remake/data/nrv_mac_fork.h"

constexpr int kNrvMusicParts = 32;
constexpr uint16_t kNrvDrumKitFlag = 0x4000;  // in an instrument: a drum kit
constexpr uint32_t kNrvMostMusicEvents = 500000;

enum NrvMusicEventKind : uint8_t { kNrvNoteOn = 0, kNrvNoteOff = 1, kNrvController = 2 };

struct NrvMusicEvent {
  uint32_t nTime;      // time units from the start
  uint32_t nSequence;  // the order in which the reader made it
  uint16_t nPart;      // 0-31
  uint16_t nValue;     // velocity, or the controller's 8.8 value
  uint8_t nKind;       // NrvMusicEventKind
  uint8_t nPitch;      // 0-127, or the controller number
};

struct NrvMusic {
  NrvMusicEvent* pEvents;  // SDL's allocator, freed by the owner
  uint32_t nEvents;
  uint32_t nTimeScale;  // time units per second
  uint32_t nDuration;   // time units
  uint16_t anInstruments[kNrvMusicParts];  // 0 none, else General MIDI 1-128 (+0x4000 drums)
};

// Reads the music at path: 0, or -1 with SDL's error text and the result cleared.
int NrvReadMusic(const char* path, NrvMusic* music);
// Frees the events and clears the result.
void NrvClearMusic(NrvMusic* music);
// The contents of the one atom of type in the container: 1, 0 when there is none, -1 when the
// container is malformed or holds two.
int NrvMusicAtom(const uint8_t* container, size_t size, const char* type, NrvSpan* out);
// Reads music event words: mode 1 the sample description's note requests, mode 0 a sample's
// events appended to the result (at most capacity in all) from *runningTime on. 0, or -1.
int NrvReadMusicEvents(const uint8_t* bytes, size_t size, NrvMusic* music, uint32_t capacity,
                       uint32_t* runningTime, int mode);
// The events' order: time, then sequence number (qsort's convention).
int NrvCompareMusicEvents(const void* a, const void* b);
